#pragma once
// Taking a file path from the command line at start-up.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pending_open_path.h"

namespace inkwarden {

// The name of the event that announces a path taken at start-up.
inline constexpr std::string_view kOpenLocalFileRequestEvent = "open-local-file-request";

// Walks the arguments after the program name and returns the first that
// names an existing regular file, in the canonical absolute form the system
// reports (unchanged if that fails), made valid UTF-8. Skipped: empty
// arguments, arguments of two or more characters beginning with "--", the
// executable itself (when `executable` is known), paths where nothing exists
// and paths that are not regular files. Later arguments are not examined.
std::optional<std::string> findStartupFile(const std::vector<std::string>& arguments,
                                           const std::optional<std::string>& executable);

// Receives an event for the page: its name and its payload as JSON text.
using EventEmitter = std::function<void(std::string_view name, const std::string& payloadJson)>;

// The start-up hook: stores the path found by `findStartupFile` in `pending`
// and emits "open-local-file-request" with it. Does nothing when no argument
// qualifies; never fails.
void runStartupHook(const std::vector<std::string>& arguments, const std::optional<std::string>& executable,
                    PendingOpenFilePath& pending, const EventEmitter& emit);

// The path of the running executable, if the system reports it.
std::optional<std::string> currentExecutablePath();

}  // namespace inkwarden
