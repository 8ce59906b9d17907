/*
 * Builds a match for a test, loads movies into it, steps it and reads its trace back by side,
 * method and body frame. Movies are named by paths relative to the app root, so the build's layout
 * or the working directory decides which modules a test sees. The constructor turns on the keeping
 * of trace entries and sounds before a fighter can be loaded, so that what a movie does while
 * loading can be queried too. Scratch directories are noted in one list for the whole process,
 * which clears them at exit.
 */
#include "testing/harness.hpp"

#include "platform/engine/fields.hpp"
#include "platform/engine/input.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace testkit {

std::filesystem::path appRoot() {
  // An empty FC_APP_ROOT counts as unset; the root is then the directory that the test was started
  // in.
  if (const char* r = std::getenv("FC_APP_ROOT"); r != nullptr && *r != '\0') return r;
  return std::filesystem::current_path();
}

namespace {

// The scratch directories this process made, removed when it ends. Each is removed by the process that made
// it only: a forked child that exits leaves its parent's to the parent.
class ScratchDirs {
 public:
  ScratchDirs() = default;
  ScratchDirs(const ScratchDirs&) = delete;
  ScratchDirs& operator=(const ScratchDirs&) = delete;
  ~ScratchDirs() {
    for (const auto& [owner, dir] : dirs_) {
      if (owner != ::getpid()) continue;
      std::error_code ignored;  // a directory that cannot go is left, as it would be without this
      std::filesystem::remove_all(dir, ignored);
    }
  }
  void add(const std::filesystem::path& dir) {
    const std::pair<pid_t, std::filesystem::path> entry{::getpid(), dir};
    if (std::find(dirs_.begin(), dirs_.end(), entry) == dirs_.end()) dirs_.push_back(entry);
  }

 private:
  std::vector<std::pair<pid_t, std::filesystem::path>> dirs_;
};

ScratchDirs& scratchDirs() {
  static ScratchDirs dirs;
  return dirs;
}

}  // namespace

std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()));
  // Noted before it is created, so that a directory left behind by a throw further down is removed
  // at exit too. The path depends on name and process only: a second call with the same name
  // empties the directory that the first one returned.
  scratchDirs().add(dir);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

engine::Movie movie(const std::string& relative) { return engine::loadMovie(appRoot() / relative, relative); }

Harness::Harness(std::uint64_t seed, engine::MatchOptions options) {
  // The seed argument wins over a seed already set in the options.
  options.seed = seed;
  match_ = std::make_unique<engine::Match>(options);
  // Tests query the whole trace and the sounds played.
  match_->trace().keep();
  match_->sound().keepEvents();
}

engine::Side& Harness::load(int side, const std::string& relative, int form) {
  return match_->addFighter(side, movie(relative), form);
}

void Harness::play(int side, const api::FrameRef& from) { match_->side(side).playMove(from); }

void Harness::openRandomFight(bool hpHeld) {
  match_->setInput(1, engine::randomInput());
  match_->setInput(2, engine::randomInput());
  if (hpHeld) {
    engine::Scenario held;
    held.hold(engine::parseFieldWrite("1.hp=1000"));
    held.hold(engine::parseFieldWrite("2.hp=1000"));
    held.apply(*match_);
  }
  match_->openFight();
}

bool Harness::stepToBodyFrame(int side, int frame, int limit) {
  // The frame is looked at before each step, so a body already on it costs no step. With a limit
  // of 3 there are at most three steps and four looks, the last one after the loop.
  for (int i = 0; i < limit; ++i) {
    if (bodyFrame(side) == frame) return true;
    step();
  }
  return bodyFrame(side) == frame;
}

std::vector<const engine::TraceEntry*> Harness::calls(const std::string& method, std::optional<int> side) {
  return trace().calls(method, side);
}

std::vector<int> Harness::bodyFramesOf(const std::string& method, int side) {
  std::vector<int> out;
  for (const auto* e : trace().calls(method, side))
    if (e->clip == "mc" && e->clipFrame) out.push_back(*e->clipFrame);
  return out;
}

int Harness::bodyFrame(int side) {
  auto* b = match_->side(side).bodyClip();
  // Without a body the answer is 0, which is no frame number, as frames count from 1;
  // stepToBodyFrame then simply steps on.
  return b ? b->currentFrame() : 0;
}

std::string Harness::bodyLabel(int side) {
  auto* b = match_->side(side).bodyClip();
  return b ? b->currentLabel() : std::string();
}

}  // namespace testkit
