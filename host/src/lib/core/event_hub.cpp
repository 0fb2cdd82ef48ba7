/*
 * Keeps a set of listener ids per event name. An event's entry is erased once its set empties, so
 * hasListeners is a key lookup, and repeated listens of one id collapse into one.
 */
#include "event_hub.h"

namespace inkwarden {

void EventHub::listen(std::string_view event, std::int64_t id) { listeners_[std::string(event)].insert(id); }

void EventHub::unlisten(std::string_view event, std::int64_t id) {
  const auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  if (it->second.empty()) listeners_.erase(it);
}

bool EventHub::hasListeners(std::string_view event) const { return listeners_.find(event) != listeners_.end(); }

void EventHub::clear() { listeners_.clear(); }

}  // namespace inkwarden
