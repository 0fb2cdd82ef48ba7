#pragma once
// Everything the host's commands work with, gathered in one place so the
// same command code runs under any windowing backend and in tests.

#include <cstdint>
#include <functional>

#include "desktop_services.h"
#include "path_rules.h"
#include "pending_open_path.h"
#include "user_dirs.h"

namespace inkwarden {

// The state and services the commands use. Owned by the backend; outlives
// every registry built from it.
struct HostContext {
  UserDirs dirs;
  PendingOpenFilePath* pending = nullptr;
  DesktopServices* services = nullptr;
  PathFlavor flavor = kNativePathFlavor;
  // Milliseconds since 1970-01-01 UTC; replaceable for tests.
  std::function<std::int64_t()> nowMs;
};

// The current time in whole milliseconds since 1970-01-01 UTC.
std::int64_t systemNowMs();

}  // namespace inkwarden
