/*
 * Keeps listeners as shared entries and delivers each event to a snapshot of the matching ones.
 * Removal and destruction set an entry's flag, which a running dispatch tests just before each
 * call.
 */
#include "platform/bridge/event.hpp"

#include <algorithm>

namespace fc::bridge {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

EventSource::EventSource() = default;

EventSource::~EventSource() {
  // A dispatch that is running holds its own references; make sure none of them calls into us again.
  for (auto& e : listeners_) e->removed = true;
}

ListenerId EventSource::addEventListener(std::string type, Listener listener) {
  // Ids count up from 1 and are not handed out again after a removal, so a stale id finds nothing.
  auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(type), std::move(listener)});
  listeners_.push_back(entry);
  return entry->id;
}

bool EventSource::removeEventListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](auto& e) { return e->id == id; });
  if (it == listeners_.end()) return false;
  (*it)->removed = true;
  listeners_.erase(it);
  return true;
}

bool EventSource::hasEventListener(std::string_view type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [type](auto& e) { return e->type == type; });
}

void EventSource::dispatchEvent(const Event& event) {
  // Copied pointers let listeners add or remove entries without disturbing the loop below, and
  // keep a function alive while it removes itself.
  std::vector<std::shared_ptr<Entry>> turn;
  for (auto& e : listeners_)
    if (e->type == event.type()) turn.push_back(e);
  for (auto& e : turn)
    if (!e->removed) e->fn(event);
}

}  // namespace fc::bridge
