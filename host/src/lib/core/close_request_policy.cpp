/*
 * Closes at once when nobody listens or the acknowledgement deadline has passed; otherwise asks
 * the page.
 */
#include "close_request_policy.h"

namespace inkwarden {

CloseAction CloseRequestPolicy::onCloseRequest(bool pageListens, std::int64_t nowMs) {
  if (!pageListens || shouldForceClose(nowMs)) return CloseAction::CloseNow;
  // Repeat requests keep the first time, so the deadline runs from the first announcement.
  if (!awaitingAck_) {
    awaitingAck_ = true;
    askedAtMs_ = nowMs;
  }
  return CloseAction::AskPage;
}

}  // namespace inkwarden
