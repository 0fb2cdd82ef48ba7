/*
 * Drives a self-test run from the host side. startUrl names the check page, the two registered
 * commands count its reported results and pass on its close request, and the watchdog ends a run
 * whose window never closes. exitCode then turns the counts and the recorded close reason into 0
 * or 1.
 */
#include "self_test.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "core/app_identity.h"

namespace inkwarden {

std::string SelfTest::startUrl() const {
  return std::string(kAppOrigin) + std::string(kSelfTestPathPrefix) + "index.html?scenario=" + (hang_ ? "hang" : "normal");
}

void SelfTest::registerCommands(Registry& commands, std::function<void()> userClose) {
  commands.add("selftest_report", [this](const Json& args) {
    const auto results = args.value("results", Json::array());
    for (const auto& r : results) {
      const bool ok = r.value("ok", false);
      (ok ? passed_ : failed_) += 1;
      std::printf("%s %s: %s\n", ok ? "PASS" : "FAIL", r.value("name", "?").c_str(), r.value("detail", "").c_str());
    }
    if (args.contains("note")) std::printf("[page] %s\n", args.value("note", "").c_str());
    // Only a report with at least one result counts, and once set the flag stays set through later
    // empty reports.
    reported_ = reported_ || !results.empty();
    std::fflush(stdout);
    return Outcome::success();
  });
  commands.add("selftest_user_close", [userClose](const Json&) {
    userClose();
    return Outcome::success();
  });
}

void SelfTest::armWatchdog() {
  // A one-shot timer that holds a raw pointer to this object, so the SelfTest must outlive the
  // main loop; "timeout" is recorded only if no other reason came first.
  g_timeout_add_seconds(60, [](gpointer data) {
    auto* self = static_cast<SelfTest*>(data);
    std::printf("self-test: timed out with the window still open\n");
    self->noteClosedBy("timeout");
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }, this);
}

int SelfTest::exitCode() const {
  // The hang scenario passes only when the window was forced shut; the normal one needs at least
  // one held close and the page closing the window itself.
  const bool closeOk = hang_ ? closedBy_ == "forced" : (held_ >= 1 && closedBy_ == "page");
  const bool ok = reported_ && failed_ == 0 && closeOk;
  std::printf("self-test: %d passed, %d failed; close held %d time(s), closed by %s; %s\n", passed_, failed_, held_,
              closedBy_.empty() ? "nothing" : closedBy_.c_str(), ok ? "OK" : "FAILED");
  std::fflush(stdout);
  return ok ? 0 : 1;
}

}  // namespace inkwarden
