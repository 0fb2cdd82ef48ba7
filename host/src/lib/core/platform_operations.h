#pragma once
// The platform operations the page may call besides the host commands:
// dialogs, events, window queries, application facts and path helpers, and
// the table of which operations the main window is granted.

#include <functional>
#include <string_view>

#include "command_registry.h"
#include "desktop_services.h"
#include "event_hub.h"
#include "startup_hook.h"
#include "user_dirs.h"
#include "window_port.h"

namespace inkwarden {

// Whether the main window may call operation `name` ("fs.read_text_file",
// "dialog.open", "window.inner_size", ...). Everything outside the table is
// refused, notably confirmation boxes ("dialog.ask", "dialog.confirm"),
// opening addresses through the platform opener ("opener.open_url") and
// changing the window ("window.set_title").
bool isOperationGranted(std::string_view name);

// The services the platform operations reach.
struct PlatformPorts {
  DesktopServices* services = nullptr;
  WindowPort* window = nullptr;
  EventHub* events = nullptr;
  const UserDirs* dirs = nullptr;
  EventEmitter emit;  // delivers an event to the page
};

// Registers the dialog, event, window, web view, application and path
// operations. The ports must outlive the registry.
void registerPlatformOperations(Registry& registry, const PlatformPorts& ports);

}  // namespace inkwarden
