#pragma once
// The WebKitGTK desktop window: one GTK window with a web view showing the
// embedded interface, wired to the portable core.

#include <optional>
#include <string>
#include <vector>

namespace inkwarden {

// Which self-check the window runs instead of the interface.
enum class SelfTestScenario {
  None,
  Normal,  // page checks against the script interface, then a held and released close
  Hang,    // the page stops answering a close request; the host must close anyway
};

// How the desktop window is started.
struct ShellOptions {
  std::vector<std::string> arguments;  // after the program name, for the start-up hook
  std::optional<std::string> executable;
  SelfTestScenario selfTest = SelfTestScenario::None;
  // Lets a WebDriver (WebKitWebDriver) control the window: end-to-end tests
  // type into the real window through it. Off unless asked for.
  bool automation = false;
};

// Opens the main window and runs its event loop until it closes. Returns
// the process exit code (in self-test mode: 0 only when every check passed).
int runDesktopShell(int argc, char** argv, const ShellOptions& options);

}  // namespace inkwarden
