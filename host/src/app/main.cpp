// Inkwarden's host executable.
//
//   inkwarden [FILE]                 the desktop window (FILE opens in the editor)
//   inkwarden --serve [--port N]     the web edition on 127.0.0.1 (port 8765 unless given)
//   inkwarden --self-test[=hang]     the window runs its own checks and exits
//   inkwarden --automation [FILE]    the window, controllable by WebKitWebDriver (tests)
//   inkwarden --list-resources       the embedded files, their types and sizes

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/web_edition.h"
#include "core/app_identity.h"
#include "core/startup_hook.h"
#include "gtk/desktop_shell.h"
#include "resources/embedded_resources.h"

using namespace inkwarden;

namespace {

void printUsage() {
  std::printf(
      "Usage: inkwarden [FILE]             open the editor window (FILE: a Markdown file to open)\n"
      "       inkwarden --serve [--port N] serve the web edition on 127.0.0.1 (default port 8765; 0: any free port)\n"
      "       inkwarden --self-test[=hang] run the window's self-checks and exit\n"
      "       inkwarden --list-resources   list the embedded interface files\n"
      "       inkwarden --version\n");
}

int listResources() {
  for (const auto& entry : embeddedResources().entries()) {
    std::printf("%s\t%.*s\t%llu\t%zu\n", std::string(entry.key).c_str(), static_cast<int>(entry.contentType.size()),
                entry.contentType.data(), static_cast<unsigned long long>(entry.originalSize), entry.compressed.size());
  }
  return 0;
}

bool parsePort(std::string_view text, std::uint16_t& port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool serve = false;
  // A fixed default keeps the web edition on one origin from run to run, so
  // the browser keeps its stored documents; --port 0 picks any free port.
  std::uint16_t port = 8765;
  ShellOptions shell;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") return printUsage(), 0;
    if (a == "--version") return std::printf("%s %s\n", kProductName.data(), kProductVersion.data()), 0;
    if (a == "--list-resources") return listResources();
    if (a == "--serve") serve = true;
    if (a == "--self-test") shell.selfTest = SelfTestScenario::Normal;
    if (a == "--self-test=hang") shell.selfTest = SelfTestScenario::Hang;
    if (a == "--automation") shell.automation = true;
    if (a == "--port" || a.rfind("--port=", 0) == 0) {
      const std::string value = a == "--port" ? (i + 1 < arguments.size() ? arguments[++i] : "") : a.substr(7);
      if (!parsePort(value, port)) {
        std::fprintf(stderr, "inkwarden: --port needs a number from 0 to 65535\n");
        return 2;
      }
    }
  }
  if (serve) return runWebEdition(port);

  shell.arguments = std::move(arguments);
  shell.executable = currentExecutablePath();
  return runDesktopShell(argc, argv, shell);
}
