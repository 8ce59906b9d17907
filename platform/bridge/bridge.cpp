/*
 * Carries calls from the script side straight to a native side, and carries status reports back
 * through a queue that only the pump empties. A report goes from the native side through its
 * context into the shared bridge state, and from there to the context's listeners. Contexts hold
 * that state weakly, and the state holds contexts weakly, so neither keeps the other alive. A
 * context has to be attached after a shared pointer owns it, because queueing a report needs a
 * weak pointer to it.
 */
#include "platform/bridge/bridge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

namespace fc::bridge {

// The variant's index picks the name, so the names must stand in the order of Value's
// alternatives.
std::string_view kindName(const Value& v) {
  static constexpr std::string_view names[] = {"none", "Boolean", "int", "Number", "String", "ByteArray"};
  return names[v.index()];
}

namespace detail {

struct BridgeState {
  struct Queued {
    // Weak, so a waiting report doesn't keep its context alive; the pump drops the report once the
    // context is gone.
    std::weak_ptr<NativeContext> context;
    StatusReport report;
  };
  std::map<std::string, Bridge::Factory, std::less<>> factories;
  std::vector<std::weak_ptr<NativeContext>> contexts;
  std::deque<Queued> queue;
  std::vector<std::function<void()>> tasks;
  std::shared_ptr<TraceSink> sink;
  bool pumping = false;

  void trace(std::string_view line) {
    if (sink) sink->write(line);
  }
};

}  // namespace detail

// The base is initialised before the members, so the message is formatted while both strings are
// still intact and they are moved from only afterwards.
NativeCallError::NativeCallError(std::string extensionId, std::string function, const std::string& what)
    : std::runtime_error(fmt::format("native call \"{}\" of {}: {}", function, extensionId, what)),
      extensionId_(std::move(extensionId)),
      function_(std::move(function)) {}

// --- trace sinks

TraceSink::~TraceSink() = default;

void TraceLog::write(std::string_view line) { lines_.emplace_back(line); }

void StreamTraceSink::write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

// --- native side

NativeSide::NativeSide() = default;
NativeSide::~NativeSide() = default;
void NativeSide::poll() {}

void NativeSide::report(std::string code, std::string level, Value attachment) {
  StatusReport r{std::move(code), std::move(level), std::move(attachment)};
  // A side may report from its own constructor, before it has a context; such reports are kept in
  // order until attach queues them.
  if (context_)
    context_->enqueue(std::move(r));
  else
    early_.push_back(std::move(r));
}

StatusReport* NativeSide::deliveringReport() { return context_ ? context_->delivering_ : nullptr; }

const std::string& NativeSide::extensionId() const {
  // A static empty string lets the function return a reference even while there is no context.
  static const std::string none;
  return context_ ? context_->extensionId() : none;
}

// --- native context

NativeContext::NativeContext(std::weak_ptr<detail::BridgeState> bridge, std::string extensionId,
                             std::string contextType, std::unique_ptr<NativeSide> native)
    : bridge_(std::move(bridge)),
      extensionId_(std::move(extensionId)),
      contextType_(std::move(contextType)),
      native_(std::move(native)) {}

NativeContext::~NativeContext() {
  for (auto& l : listeners_) l->removed = true;
  // The native side may still report while it shuts down; nobody can hear that any more.
  native_->context_ = nullptr;
  native_.reset();
}

Value NativeContext::call(std::string_view function, std::vector<Value> args) {
  try {
    return native_->call(function, args);
  } catch (const NativeCallError&) {
    // Already names its extension and function, so it passes through without a second wrapping.
    throw;
  } catch (const std::exception& e) {
    throw NativeCallError(extensionId_, std::string(function), e.what());
  }
}

ListenerId NativeContext::addStatusListener(StatusListener listener) {
  // Shared ownership lets a running delivery, which works on a copy of the list, see the removed
  // flag set on the same object.
  auto l = std::make_shared<Listener>(Listener{nextId_++, std::move(listener)});
  listeners_.push_back(l);
  return l->id;
}

bool NativeContext::removeStatusListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l->id == id; });
  if (it == listeners_.end()) return false;
  (*it)->removed = true;
  listeners_.erase(it);
  return true;
}

// Sets the context pointer first, then moves the early reports to the bridge queue. It can't run
// in the constructor, where weak_from_this would still be empty.
void NativeContext::attach() {
  native_->context_ = this;
  for (auto& r : std::exchange(native_->early_, {})) enqueue(std::move(r));
}

void NativeContext::enqueue(StatusReport report) {
  // If the bridge state is already gone, the report is dropped silently.
  if (auto state = bridge_.lock()) state->queue.push_back({weak_from_this(), std::move(report)});
}

void NativeContext::deliver(StatusReport& report) {
  // Puts the previous pointer back even when a listener throws, so no pointer to a finished report
  // stays behind.
  struct Current {
    StatusReport*& slot;
    StatusReport* previous;
    ~Current() { slot = previous; }
  } current{delivering_, delivering_};
  delivering_ = &report;
  // Iterating a copy keeps the loop valid when listeners are added or removed meanwhile; one added
  // now first hears the next report.
  auto turn = listeners_;
  for (auto& l : turn)
    if (!l->removed) l->fn(report);
}

// --- bridge

Bridge::Bridge() : state_(std::make_shared<detail::BridgeState>()) {}
Bridge::~Bridge() = default;

void Bridge::provide(std::string extensionId, Factory factory) {
  // A second call for the same id replaces the factory; contexts already made keep their native
  // side.
  state_->factories[std::move(extensionId)] = std::move(factory);
}

void Bridge::withdraw(std::string_view extensionId) {
  if (auto it = state_->factories.find(extensionId); it != state_->factories.end()) state_->factories.erase(it);
}

std::shared_ptr<NativeContext> Bridge::createExtensionContext(std::string_view extensionId,
                                                              std::string_view contextType) {
  auto it = state_->factories.find(extensionId);
  if (it == state_->factories.end()) return nullptr;
  std::unique_ptr<NativeSide> native;
  try {
    native = it->second();
  } catch (const std::exception& e) {
    state_->trace(fmt::format("native side of {} failed to start: {}", extensionId, e.what()));
    return nullptr;
  }
  if (!native) return nullptr;
  // The constructor is private, which rules out make_shared; the friend Bridge calls new itself.
  std::shared_ptr<NativeContext> context(
      new NativeContext(state_, std::string(extensionId), std::string(contextType), std::move(native)));
  context->attach();
  state_->contexts.push_back(context);
  return context;
}

void Bridge::post(std::function<void()> task) { state_->tasks.push_back(std::move(task)); }

std::size_t Bridge::pump() {
  auto state = state_;           // a handler may drop the bridge; its state stays until this pump ends
  if (state->pumping) return 0;  // reports are never delivered inside the handling of another one
  state->pumping = true;
  // Declared after the local state pointer and so destroyed before it: the flag is cleared while
  // the state still exists, also when something not derived from std::exception escapes.
  struct Done {
    detail::BridgeState& s;
    ~Done() { s.pumping = false; }
  } done{*state};

  // Taking the whole list out first means that a task posted by a running task waits for the next
  // pump.
  auto tasks = std::exchange(state->tasks, {});
  for (auto& task : tasks) {
    try {
      task();
    } catch (const std::exception& e) {
      state->trace(fmt::format("posted task failed: {}", e.what()));
    }
  }

  std::erase_if(state->contexts, [](auto& w) { return w.expired(); });
  // Works on a copy, because a poll that creates a context would grow the original vector during
  // the loop.
  for (auto& weak : std::vector(state->contexts)) {
    auto context = weak.lock();
    if (!context) continue;
    try {
      context->native_->poll();
    } catch (const std::exception& e) {
      state->trace(fmt::format("native side of {} failed to poll: {}", context->extensionId(), e.what()));
    }
  }

  std::size_t delivered = 0;
  // The count is fixed after tasks and polls, so their reports still go out in this pump, while
  // those made by handlers wait. With two waiting and one more made during the first, two are
  // delivered and one stays.
  for (std::size_t n = state->queue.size(); n > 0 && !state->queue.empty(); --n) {
    auto item = std::move(state->queue.front());
    state->queue.pop_front();
    auto context = item.context.lock();
    if (!context) continue;  // the context is gone, and with it everyone who could hear the report
    // Counted before delivery, so a report whose handler throws is included in the result.
    ++delivered;
    try {
      context->deliver(item.report);
    } catch (const std::exception& e) {
      state->trace(fmt::format("status report \"{}\" of {} was not handled to its end: {}", item.report.code,
                               context->extensionId(), e.what()));
    }
  }
  return delivered;
}

std::size_t Bridge::pendingReports() const { return state_->queue.size(); }

void Bridge::setTraceSink(std::shared_ptr<TraceSink> sink) { state_->sink = std::move(sink); }

void Bridge::trace(std::string_view line) { state_->trace(line); }

namespace {
// Not owned: whoever installs a bridge must keep it alive until it is replaced.
Bridge* installed = nullptr;
Bridge& builtin() {
  static Bridge b;
  return b;
}
}  // namespace

Bridge& Bridge::current() { return installed ? *installed : builtin(); }
void Bridge::setCurrent(Bridge* bridge) { installed = bridge; }

// Scopes nest by remembering the bridge they displaced, so they must end in the reverse order of
// their creation.
ScopedBridge::ScopedBridge(Bridge& bridge) : previous_(installed) { installed = &bridge; }
ScopedBridge::~ScopedBridge() { installed = previous_; }

void trace(std::string_view line) { Bridge::current().trace(line); }

}  // namespace fc::bridge
