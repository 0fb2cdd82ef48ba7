#pragma once
// When a close request closes the window and when it is held for the page.

#include <cstdint>

namespace inkwarden {

// What to do with a close request.
enum class CloseAction {
  CloseNow,  // nobody holds the window open (or the page stopped answering)
  AskPage,   // announce the request to the page and keep the window open
};

// The page subscribes to close requests so it can save before the window
// goes away; it then closes the window itself. The host announces each
// request and waits, but a page that does not even acknowledge a request
// within `kAckTimeoutMs` (a hung script, a crashed renderer) must not keep
// the window open forever: the window is then closed anyway.
class CloseRequestPolicy {
 public:
  // How long the page has to acknowledge a close request.
  static constexpr std::int64_t kAckTimeoutMs = 5000;

  explicit CloseRequestPolicy(std::int64_t ackTimeoutMs = kAckTimeoutMs) : ackTimeoutMs_(ackTimeoutMs) {}

  // A close request (title bar, window menu, keyboard, or the page's own
  // close call) at time `nowMs`.
  CloseAction onCloseRequest(bool pageListens, std::int64_t nowMs);

  // The page acknowledged the announced request.
  void onAcknowledged() { awaitingAck_ = false; }

  // The page was reloaded or its process ended: nothing is pending.
  void onPageReset() { awaitingAck_ = false; }

  // Whether an announced request went unanswered for too long.
  bool shouldForceClose(std::int64_t nowMs) const { return awaitingAck_ && nowMs - askedAtMs_ >= ackTimeoutMs_; }

  std::int64_t ackTimeoutMs() const { return ackTimeoutMs_; }

 private:
  std::int64_t ackTimeoutMs_;
  bool awaitingAck_ = false;
  std::int64_t askedAtMs_ = 0;
};

}  // namespace inkwarden
