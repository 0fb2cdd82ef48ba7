/*
 * Scripts the desktop's dialogs and opener for tests: each dialog call records its options and
 * returns the next queued outcome, messages are kept as "title: text", and opened addresses are
 * kept while openError is returned as the opener's result.
 */
#pragma once
// A scripted stand-in for the desktop's dialogs and opener.

#include <deque>
#include <string>
#include <vector>

#include "core/desktop_services.h"

namespace inkwarden::testing {

class FakeDesktopServices final : public DesktopServices {
 public:
  std::deque<DialogOutcome> openAnswers, saveAnswers;
  std::vector<OpenDialogOptions> openCalls;
  std::vector<SaveDialogOptions> saveCalls;
  std::vector<std::string> opened, messages;
  std::string openError;

  DialogOutcome showOpenDialog(const OpenDialogOptions& options) override {
    openCalls.push_back(options);
    return next(openAnswers);
  }
  DialogOutcome showSaveDialog(const SaveDialogOptions& options) override {
    saveCalls.push_back(options);
    return next(saveAnswers);
  }
  void showMessage(std::string_view title, std::string_view text, std::string_view) override {
    messages.push_back(std::string(title) + ": " + std::string(text));
  }
  std::string openUri(std::string_view uri) override {
    opened.emplace_back(uri);
    return openError;
  }

  // chose builds an uncancelled outcome holding one path.
  static DialogOutcome chose(std::string path) { return DialogOutcome{false, {std::move(path)}, {}}; }
  static DialogOutcome cancelled() { return DialogOutcome{true, {}, {}}; }

 private:
  // An empty queue answers as a cancelled dialog, so a test only queues the answers it checks.
  static DialogOutcome next(std::deque<DialogOutcome>& answers) {
    if (answers.empty()) return cancelled();
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace inkwarden::testing
