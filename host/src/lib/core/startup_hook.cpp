/*
 * Finds the first command-line argument that names an existing regular file, stores it for the
 * interface, then announces it with an event. The interface can also take the stored path later,
 * so a missed event does not lose the path.
 */
#include "startup_hook.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "utf8.h"

namespace fs = std::filesystem;

namespace inkwarden {

std::optional<std::string> findStartupFile(const std::vector<std::string>& arguments,
                                           const std::optional<std::string>& executable) {
  for (const auto& argument : arguments) {
    // Only a "--" prefix is skipped; a single "-" or "-x" is still examined as a path.
    if (argument.empty() || (argument.size() >= 2 && argument.compare(0, 2, "--") == 0)) continue;
    // An embedded NUL would cut the path short at the system call, so such arguments are skipped.
    if (argument.find('\0') != std::string::npos) continue;
    std::error_code ec;
    const fs::path path(argument);
    // The same file under another spelling ("./inkwarden") is still the
    // executable.
    if (executable && (argument == *executable || fs::equivalent(path, *executable, ec))) continue;
    const auto status = fs::status(path, ec);
    // status follows symbolic links, so a link to a regular file qualifies.
    if (ec || !fs::exists(status) || !fs::is_regular_file(status)) continue;

    const auto canonical = fs::canonical(path, ec);
    // If canonicalization fails, the argument text is used as given.
    return toValidUtf8(ec ? argument : canonical.string());
  }
  return std::nullopt;
}

void runStartupHook(const std::vector<std::string>& arguments, const std::optional<std::string>& executable,
                    PendingOpenFilePath& pending, const EventEmitter& emit) {
  auto path = findStartupFile(arguments, executable);
  if (!path) return;
  // The path is stored before emitting, so a listener reacting to the event already finds it
  // pending.
  pending.store(*path);
  try {
    if (emit) emit(kOpenLocalFileRequestEvent, nlohmann::json(*path).dump());
  } catch (...) {
    // A failed emission is ignored: the interface also asks for the pending path.
  }
}

std::optional<std::string> currentExecutablePath() {
  std::error_code ec;
  // Read from /proc, which Linux provides; where it is missing the result is nothing.
  auto path = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return path.string();
}

}  // namespace inkwarden
