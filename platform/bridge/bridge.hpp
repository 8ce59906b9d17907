// The native-extension bridge: what the phone's runtime gives the script side to reach native code.
//
// The script side asks the bridge for a native context by extension id; the context calls native
// functions by name and delivers the native side's status reports (a code text and a level text). On the
// desktop the native sides are C++ objects that the program registers per extension id; an id without one
// behaves as a phone without that extension: no context can be made.
//
// Everything runs on the program's one thread. Native sides never call into script-side code by
// themselves: their reports wait in the bridge until the program calls `pump()` between frames, which
// first lets every native side poll its devices (without blocking) and then delivers the waiting reports,
// one at a time, each handled to its end before the next.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/event.hpp"
#include "platform/bridge/value.hpp"

namespace fc::bridge {

class Bridge;
class NativeContext;
namespace detail {
struct BridgeState;
}

// The error that the bridge raises for a native call that cannot be made: a function the native side
// does not have, or a failure the native side raises for the call.
class NativeCallError : public std::runtime_error {
 public:
  NativeCallError(std::string extensionId, std::string function, const std::string& what);
  const std::string& extensionId() const { return extensionId_; }
  const std::string& function() const { return function_; }

 private:
  std::string extensionId_;
  std::string function_;
};

// One status report of a native side. `attachment` travels with the report for the native side's own
// use while the report is delivered (see NativeSide::deliveringReport); the script side reads only the
// code and the level.
struct StatusReport {
  std::string code;
  std::string level;
  Value attachment;
};

// Where trace lines go: the platform's diagnostic output, never shown to the player.
class TraceSink {
 public:
  virtual ~TraceSink();
  virtual void write(std::string_view line) = 0;
};

// A sink that keeps every line, for tests and tools that read the trace back.
class TraceLog : public TraceSink {
 public:
  void write(std::string_view line) override;
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// A sink that writes each line to a C stream (stderr by default), one line each.
class StreamTraceSink : public TraceSink {
 public:
  explicit StreamTraceSink(std::FILE* out = stderr) : out_(out) {}
  void write(std::string_view line) override;

 private:
  std::FILE* out_;
};

// The native side of one extension context. Subclasses implement the native functions; `poll` is called
// by every `Bridge::pump()` before reports are delivered, and must not block.
class NativeSide {
 public:
  NativeSide();
  virtual ~NativeSide();
  NativeSide(const NativeSide&) = delete;
  NativeSide& operator=(const NativeSide&) = delete;

  // Runs the native function `function` with `args`. Throw NativeCallError (or any std::exception, which
  // the context turns into one) for a function that does not exist.
  virtual Value call(std::string_view function, std::span<const Value> args) = 0;
  virtual void poll();

 protected:
  // Queues a status report; it is delivered by a later `Bridge::pump()`, never during this call.
  void report(std::string code, std::string level, Value attachment = {});
  // The report of this side that the bridge is delivering right now, or null: lets a native function that
  // the report's handler calls find the data that came with that very report.
  StatusReport* deliveringReport();
  const std::string& extensionId() const;

 private:
  friend class NativeContext;
  NativeContext* context_ = nullptr;
  std::vector<StatusReport> early_;  // reports made before the context took this side over
};

// The handle for one extension id: calls native functions and delivers status reports to its listeners.
class NativeContext : public std::enable_shared_from_this<NativeContext> {
 public:
  using StatusListener = std::function<void(const StatusReport&)>;

  ~NativeContext();
  NativeContext(const NativeContext&) = delete;
  NativeContext& operator=(const NativeContext&) = delete;

  const std::string& extensionId() const { return extensionId_; }
  const std::string& contextType() const { return contextType_; }

  // Calls a native function with the arguments in the order given and gives its result unchanged.
  // Raises NativeCallError when the native side has no such function or fails the call.
  Value call(std::string_view function, std::vector<Value> args = {});
  template <class... A>
  Value callWith(std::string_view function, A&&... args) {
    return call(function, std::vector<Value>{toValue(std::forward<A>(args))...});
  }

  ListenerId addStatusListener(StatusListener listener);
  bool removeStatusListener(ListenerId id);

  // The native side behind this context (tests and tools reach a desktop side's own settings this way).
  NativeSide& native() { return *native_; }

 private:
  friend class Bridge;
  friend class NativeSide;
  NativeContext(std::weak_ptr<detail::BridgeState> bridge, std::string extensionId, std::string contextType,
                std::unique_ptr<NativeSide> native);
  void attach();
  void enqueue(StatusReport report);
  void deliver(StatusReport& report);

  std::weak_ptr<detail::BridgeState> bridge_;
  std::string extensionId_;
  std::string contextType_;
  std::unique_ptr<NativeSide> native_;
  struct Listener {
    ListenerId id;
    StatusListener fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Listener>> listeners_;
  ListenerId nextId_ = 1;
  StatusReport* delivering_ = nullptr;
};

class Bridge {
 public:
  using Factory = std::function<std::unique_ptr<NativeSide>()>;

  Bridge();
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Gives the extension id a native side: every context made for it gets a new one from `factory`.
  void provide(std::string extensionId, Factory factory);
  // Takes the native side away again: from now on the id behaves as a missing extension.
  void withdraw(std::string_view extensionId);

  // Makes a native context, or gives null when the id has no native side (or its native side cannot
  // start; the reason then goes to the trace).
  std::shared_ptr<NativeContext> createExtensionContext(std::string_view extensionId, std::string_view contextType);

  // Runs `task` at the start of the next pump, on the program's thread.
  void post(std::function<void()> task);

  // The step the program calls between frames: runs the posted tasks, polls every native side, then
  // delivers the reports that were waiting, in the order they were made. Reports made while this runs
  // wait for the next pump. An exception that a report's handling raises ends that report's handling
  // only: it is written to the trace and the next report is delivered. Returns the number of reports
  // delivered.
  std::size_t pump();
  std::size_t pendingReports() const;

  void setTraceSink(std::shared_ptr<TraceSink> sink);
  void trace(std::string_view line);

  // The bridge that the script side uses. Until a program installs one of its own, a bridge without any
  // native side (a phone without the extensions).
  static Bridge& current();
  static void setCurrent(Bridge* bridge);  // null: back to the built-in one

 private:
  friend class NativeContext;
  std::shared_ptr<detail::BridgeState> state_;
};

// Makes `bridge` the current one for as long as it lives, then puts the previous one back.
class ScopedBridge {
 public:
  explicit ScopedBridge(Bridge& bridge);
  ~ScopedBridge();
  ScopedBridge(const ScopedBridge&) = delete;
  ScopedBridge& operator=(const ScopedBridge&) = delete;

 private:
  Bridge* previous_;
};

// Writes a line to the current bridge's trace.
void trace(std::string_view line);

}  // namespace fc::bridge
