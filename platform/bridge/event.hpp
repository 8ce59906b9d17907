// Events and event sources, the way the platform's script side has them: an event carries a type text
// (and the two flags for propagation and cancelling, passed on unchanged); an event source keeps listeners
// by type text and calls them at once, in registration order, when an event of that type is dispatched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc::bridge {

using ListenerId = std::uint64_t;

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
  virtual ~Event();
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }

 private:
  std::string type_;
  bool bubbles_;
  bool cancelable_;
};

class EventSource {
 public:
  using Listener = std::function<void(const Event&)>;

  EventSource();
  virtual ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  // Registers `listener` for events of `type`; the id removes it again.
  ListenerId addEventListener(std::string type, Listener listener);

  // Registers a listener that receives the event as E; events of that type that are not E are skipped.
  template <class E>
  ListenerId on(std::string type, std::function<void(const E&)> listener) {
    return addEventListener(std::move(type), [fn = std::move(listener)](const Event& e) {
      if (auto* typed = dynamic_cast<const E*>(&e)) fn(*typed);
    });
  }

  // Removes a listener; false when no such listener is registered. A listener removed while an event is
  // being dispatched is not called for it if its turn has not come yet.
  bool removeEventListener(ListenerId id);
  bool hasEventListener(std::string_view type) const;

  // Calls the listeners registered for the event's type when the dispatch starts, in registration order;
  // listeners added meanwhile first hear the next event. Returns when every listener has run.
  void dispatchEvent(const Event& event);

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    Listener fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace fc::bridge
