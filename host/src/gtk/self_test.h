#pragma once
// The self-test mode: the real window loads a check page that exercises the
// script interface, reports each check, then goes through a close request.

#include <functional>
#include <string>
#include <string_view>

#include "core/command_registry.h"

namespace inkwarden {

// Where the check page is served (only in self-test mode).
inline constexpr std::string_view kSelfTestPathPrefix = "/__self_test__/";

// Collects the page's report and how the window ended, and turns them into
// the exit code.
class SelfTest {
 public:
  explicit SelfTest(bool hangScenario) : hang_(hangScenario) {}

  // The address of the check page for this scenario.
  std::string startUrl() const;

  // Adds the commands only the check page uses: "selftest_report" (prints
  // the results) and "selftest_user_close" (runs `userClose`, which must
  // behave like the title bar's close button).
  void registerCommands(Registry& commands, std::function<void()> userClose);

  void noteCloseHeld() { ++held_; }
  // Records the first reason the window closed for.
  void noteClosedBy(const std::string& reason) {
    if (closedBy_.empty()) closedBy_ = reason;
  }
  // Ends the run if the window is still open after a minute.
  void armWatchdog();

  // Prints the summary; 0 when every check passed and the window closed as
  // the scenario expects.
  int exitCode() const;

 private:
  bool hang_;
  int held_ = 0;
  int passed_ = 0;
  int failed_ = 0;
  bool reported_ = false;
  std::string closedBy_;
};

}  // namespace inkwarden
