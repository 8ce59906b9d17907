// The script runner: runs guarded against errors, the runs in progress and the diagnostics they report to.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "display/detail.hpp"
#include "display/display.hpp"

namespace display {

namespace detail {

std::vector<Running> g_runners = [] {
  std::vector<Running> v;
  v.reserve(256);
  return v;
}();

}  // namespace detail

using detail::g_runners;

Diagnostics& Diagnostics::offStage() {
  static Diagnostics d;
  return d;
}

Diagnostics& Diagnostics::of(const DisplayObject* who) {
  Stage* s = stageOfRun(who);
  return s ? s->diagnostics() : offStage();
}

void Diagnostics::report(std::string message) {
  if (sink_) sink_(message);
  // Kept for those who read them; a script that fails every frame must not fill the memory.
  constexpr size_t kKept = 1000;
  if (messages_.size() >= kKept) messages_.erase(messages_.begin(), messages_.begin() + kKept / 2);
  messages_.push_back(std::move(message));
}

std::vector<std::string> Diagnostics::take() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

void runGuarded(DisplayObject* who, FunctionRef<std::string()> where, FunctionRef<void()> body) {
  runGuarded(who, nullptr, where, body);
}

void runGuarded(DisplayObject* who, Stage* home, FunctionRef<std::string()> where, FunctionRef<void()> body) {
  // The run belongs to the stage it starts on, also if the body takes its object off that stage.
  Stage* stage = stageOfRun(who);
  if (stage == nullptr) stage = home;
  g_runners.push_back({who, stage});
  try {
    body();
  } catch (const MissingObject&) {
    // The script reached for something that is not there: the rest of this run is skipped.
  } catch (const std::exception& e) {
    (stage ? stage->diagnostics() : Diagnostics::offStage()).report(where() + ": stopped by an error: " + e.what());
  } catch (...) {
    (stage ? stage->diagnostics() : Diagnostics::offStage()).report(where() + ": stopped by an unknown error");
  }
  g_runners.pop_back();
}

DisplayObject* currentRunner() { return g_runners.empty() ? nullptr : g_runners.back().who; }

Stage* stageOfRun(const DisplayObject* who) {
  if (who != nullptr && who->stage() != nullptr) return who->stage();
  return g_runners.empty() ? nullptr : g_runners.back().stage;
}

}  // namespace display
