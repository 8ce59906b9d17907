// The stand-in fight engine: a match of two sides, each a fighter from a movie module, on a stage with
// horizontal bounds. Deterministic: one seeded random source, no wall clock; the same seed and inputs
// give the same trace.
//
// The display tree of a match (movies reach up it):
//   stage
//    └ game view (member "camera" with "focus"; class engine::GameView)        root.parent.parent.parent
//       ├ [super-move backdrop "net.zelkor.game.wyq.views.effects::BlackBackView", first while it shows]
//       └ world                                                                  root.parent.parent
//          └ fight layer: both fighters' root clips, every attacker clip and the assists   root.parent
//             └ root clip ─ body clip "mc" ─ hit areas, hurt box "bdmn", ...
// Attacker clips stand in the fight layer beside the roots; each carries the member "$owner", its
// owner's root clip, for scripts that reach their owner's fields through their parent.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"
#include "media/media.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/modules.hpp"
#include "platform/engine/random.hpp"
#include "platform/engine/rules.hpp"
#include "platform/engine/trace.hpp"

namespace engine {

class Side;
class Match;

struct MatchOptions {
  std::uint64_t seed = 1;
  Rules rules{};  // the engine's figures and defaults
};

// The outcome as a match summary states it: "winner: side N (movie)", a draw, or no winner yet.
std::string outcome(const Match& m);

class Match {
 public:
  explicit Match(MatchOptions options = {});
  ~Match();
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // Loads a fighter movie on side 1 or 2: creates its root clip, hands it the three controllers and
  // moves it to the form frame (2 unless told otherwise), whose set-up binds the body.
  Side& addFighter(int side, const Movie& movie, int form = 2);
  Side& side(int n);
  const Side& side(int n) const;
  bool hasSide(int n) const { return n >= 1 && n <= 2 && sides_[n - 1] != nullptr; }

  // Loads an assist movie for a side (once: a second is an error) and calls it (assist.hpp).
  void addAssist(int side, const Movie& movie);
  void callAssist(int side);
  // Takes a side's assist out of the match (assist.hpp): its call ends, its root's frame 1 runs once more
  // and the root leaves the fight layer with its per-frame handlers. A side without one: nothing. The engine
  // does this itself to a fighter that is knocked out, at the end of its knock-out frame.
  void removeAssist(int side);

  void setInput(int side, InputSource source);
  // The side's input source (none: the side's player does nothing).
  const InputSource& input(int side) const { return inputs_[side - 1]; }
  // Presses a slot's input on the next engine step of that side.
  void press(int side, api::Slot slot);
  // Makes the hit area `area` of that side touch the opponent on the frames from..to of the clip that
  // carries it, whatever the geometry.
  void touch(int side, std::string area, int from, int to);

  // The next draws that the movies' scripts make (display::random) give these values, in order, before the
  // seeded source gives the rest: a scenario that needs a draw on one side of an edge. Each value lies in
  // [0, 1); another is an std::invalid_argument naming it, and none of the list is taken. The players' random
  // inputs draw from the seeded source alone.
  void forceDraws(const std::vector<double>& values);

  // The fight's start, on the next frame: every fighter whose body carries an opening plays it
  // (Side::playOpening), and no side takes input, pressed or from its source, until every opening has ended.
  // A match that a scenario sets up (launch play, assist) starts without.
  void openFight() { openingsDue_ = true; }

  // With states on, the trace takes one "state" record of each fighter at the end of every frame (its body's
  // label and frame, place, gauges and whether a freeze holds it), and a "sound" record of every sound that
  // starts, stops, completes or is refused and of every volume change. Off, as it starts, the trace holds
  // neither.
  void traceStates(bool on);
  // The state records of the frame now, as the end of a frame writes them with states on: for a scenario that
  // starts a move between frames (launch play's first frame is its set-up frame and the move's first).
  void traceStateRecords();

  // Runs at the start of every later frame, before its handlers and scripts (a scenario's held writes).
  // What it does is traced with the number of the frame that it starts, as are the sounds that complete
  // there and what their completion handlers do.
  void onFrameStart(std::function<void(Match&)> f) { frameStart_.push_back(std::move(f)); }

  // One displayed frame: handlers, scripts, then the engine's step.
  void step();
  void run(int frames);
  std::uint64_t frame() const { return stage_->frame(); }
  bool over() const { return over_; }
  std::optional<int> winner() const { return winner_; }

  const MatchOptions& options() const { return options_; }
  const Rules& rules() const { return options_.rules; }
  Trace& trace() { return trace_; }
  display::Stage& stage() { return *stage_; }
  display::DisplayObject& gameView() { return *gameView_; }
  display::DisplayObject& fightLayer() { return *fightLayer_; }
  media::SoundService& sound() { return sound_; }
  Random& random() { return random_; }
  // One draw of a movie's script: a forced value first, else the seeded source.
  double scriptDraw();

  // --- used by the controllers ---
  struct Caller {
    std::optional<int> side;
    const std::string* clip = nullptr;  // the running clip's name
    std::optional<int> clipFrame;
  };
  Caller caller() const;
  // The side whose clips hold that object (its root, its body, an attacker clip or the assist), if any.
  std::optional<int> sideOf(const display::DisplayObject& clip) const;
  // Whether the trace takes calls and property writes, and events: a caller with costly arguments to
  // list asks first. The trace functions below ask too, before they look at anything: at the caller, so
  // that a match that records nothing neither calls them nor reads their code.
  bool tracingCalls() const { return trace_.recordsCalls(); }
  bool tracingEvents() const { return trace_.recordsEvents(); }
  void traceCall(const char* recv, int recvSide, const char* method, const TraceArgs& args) {
    if (tracingCalls()) recordCall(recv, recvSide, method, args);
  }
  void traceSet(const char* recv, int recvSide, const char* property, const api::TraceValue& value) {
    if (tracingCalls()) recordSet(recv, recvSide, property, value);
  }
  void traceEvent(const char* event, std::optional<int> side, TraceFields fields = {}) {
    if (tracingEvents()) recordEvent(event, side, fields);
  }
  void showBackdrop(bool on);
  bool inStep() const { return inStep_; }

 private:
  void engineStep();
  // The frame that a record belongs to: the one that step() is playing, also while it starts it (before
  // the stage counts it).
  std::uint64_t traceFrame() const { return frame() + (startingFrame_ ? 1 : 0); }
  void traceFrom(TraceRecord& r, const char* recv, int recvSide);
  // The records of the trace functions above, made only when the trace takes them: kept apart from the
  // code of a frame (cold).
  [[gnu::cold]] void recordCall(const char* recv, int recvSide, const char* method, const TraceArgs& args);
  [[gnu::cold]] void recordSet(const char* recv, int recvSide, const char* property, const api::TraceValue& value);
  [[gnu::cold]] void recordEvent(const char* event, std::optional<int> side, TraceFields fields);
  void endMatch(std::optional<int> winner, const char* why);
  // removeAssist within a frame, whose sound service, random source and diagnostics are already the match's.
  void takeAssistAway(int side);
  void traceSound(const media::SoundEvent& e);

  MatchOptions options_;
  Random random_;
  std::deque<double> forcedDraws_;
  Trace trace_;
  media::SoundService sound_;
  std::shared_ptr<display::Stage> stage_;
  std::shared_ptr<display::DisplayObject> gameView_, world_, fightLayer_, backdrop_;
  std::unique_ptr<Side> sides_[2];
  InputSource inputs_[2];
  std::vector<api::Slot> pressed_[2];
  struct Touch {
    int side;
    std::string area;
    int from, to;
  };
  std::vector<Touch> touches_;
  std::vector<std::function<void(Match&)>> frameStart_;
  bool over_ = false;
  bool inStep_ = false;
  bool startingFrame_ = false;  // step() runs the frame-start work, before the stage counts the frame
  bool openingsDue_ = false;
  bool states_ = false;
  std::optional<int> winner_;
  std::uint64_t endAt_ = 0;

 public:
  bool forcedTouch(int side, const std::string& area, int clipFrame) const;
};

}  // namespace engine
