#pragma once
// Which host events the page currently listens to.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace inkwarden {

// Event names the host itself emits to the page.
inline constexpr std::string_view kCloseRequestedEvent = "velvik://close-requested";
inline constexpr std::string_view kFocusChangedEvent = "velvik://focus";

// The page's subscriptions by event name. The page keeps the handlers; the
// host only needs to know whether anyone listens (a close request is held
// while the page listens for it).
class EventHub {
 public:
  void listen(std::string_view event, std::int64_t id);
  void unlisten(std::string_view event, std::int64_t id);
  bool hasListeners(std::string_view event) const;
  // Forgets every subscription (the page was reloaded or its process died).
  void clear();

 private:
  std::map<std::string, std::set<std::int64_t>, std::less<>> listeners_;
};

}  // namespace inkwarden
