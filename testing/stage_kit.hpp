// Test kit: a stage to run frames on, and a log that notes what ran on which frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/display.hpp"

namespace testkit {

// Collects "frame:what" entries in the order they happen.
class FrameLog {
 public:
  explicit FrameLog(const display::Stage& stage) : stage_(stage) {}
  void note(const std::string& what) { entries_.push_back(std::to_string(stage_.frame()) + ":" + what); }
  const std::vector<std::string>& entries() const { return entries_; }
  // The frames on which `what` was noted.
  std::vector<int> framesOf(const std::string& what) const;
  void clear() { entries_.clear(); }

 private:
  const display::Stage& stage_;
  std::vector<std::string> entries_;
};

struct StageFixture {
  std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>();
  FrameLog log{*stage};
  void run(int frames) {
    for (int i = 0; i < frames; ++i) stage->tick();
  }
  // A script that notes `what` in the log.
  display::Script note(std::string what) {
    return [this, what](display::Clip&) { log.note(what); };
  }
  std::shared_ptr<display::Clip> clip(std::shared_ptr<display::Timeline> t, const std::string& name) {
    auto c = std::make_shared<display::Clip>(std::move(t));
    c->setName(name);
    return c;
  }
};

}  // namespace testkit
