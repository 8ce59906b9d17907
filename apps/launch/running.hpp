// What the verbs share in running a match: where its trace goes, the set-up of the extras, presses and
// touches that the options ask for, and the frame loops.
#pragma once

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/launch/options.hpp"
#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"

namespace launch {

// Set once an error has said that standard output cannot take the trace: the check of standard output at
// the end does not say it again.
inline bool stdoutFailureTold = false;

// Where a match writes its trace as it runs: the file named, or standard output when `toStdout` and no
// file is named, or nowhere. The file is opened before the match starts. Until `start()`, the records
// wait in memory (a set-up that ends in a usage error writes nothing). A write that fails (a full disk, a
// closed pipe) is an error naming where the trace went, at the latest when the run is over.
class TraceOutput {
 public:
  TraceOutput(engine::Match& m, const std::string& file, bool toStdout) : match_(m) {
    if (!file.empty()) {
      where_ = file;
      errno = 0;
      file_.open(file);
      if (!file_) fail(errno);
      out_ = &file_;
    } else if (toStdout) {
      where_ = "standard output";
      out_ = &std::cout;
    }
    if (out_ != nullptr) m.trace().writeTo(&held_);
  }
  ~TraceOutput() { match_.trace().writeTo(nullptr); }
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;
  // Writes what waited and streams the rest (once: a later call does nothing).
  void start() {
    if (out_ == nullptr || started_) return;
    started_ = true;
    errno = 0;
    *out_ << held_.str();
    held_.str({});
    if (!*out_) fail(errno);
    match_.trace().writeTo(out_);
  }
  void finish() {
    start();
    if (out_ == nullptr) return;
    // A write that failed during the run: the reason is the one it gave then (the stream stays failed, and
    // a later write tells nothing).
    const engine::Trace& t = match_.trace();
    if (t.writeFailed()) fail(t.writeError());
    errno = 0;
    out_->flush();
    if (!*out_) fail(errno);
  }

 private:
  [[noreturn]] void fail(int error) const {
    if (out_ == &std::cout) stdoutFailureTold = true;
    throw std::runtime_error("cannot write the trace to " + where_ +
                             (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
  }

  engine::Match& match_;
  std::string where_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  bool started_ = false;
  std::ostringstream held_;
};

// Runs a match until it is over (and its knock-out has played) or the frame limit. The random players call
// a side's assist now and then.
void runMatch(engine::Match& m, int frames);

// The map and side 1's assist that the options name.
void setUpExtras(engine::Content& content, engine::Match& m, const Common& o);

// Side 1's forced touches: each names a hit area that a clip of side 1 (its fighter or its assist) places.
void applyTouches(engine::Match& m, const Fight& o, const std::string& whose);

// The presses as both sides' inputs: side 2's on the match frame, side 1's on its body's frame or, with
// `ownOnMatchFrame`, on the match frame too. Every input pressed on a frame is taken together (forward and
// throw, back and throw, ...).
void applyPresses(engine::Match& m, const std::vector<Press>& pressList, bool ownOnMatchFrame);

// One frame, with side 1's assist called first when the frame before it is one of `calls`: a call on
// frame F plays the assist's frame 2 on frame F + 1.
void stepWithCalls(engine::Match& m, const std::vector<int>& calls);

}  // namespace launch
