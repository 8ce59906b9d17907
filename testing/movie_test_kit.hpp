// Test kit for the tests of one movie: the movie loaded against the probe, trace entries written as the
// tests' tables write them, a form's set-up split into its move rows and the rest, the tour that plays a
// body span by span and checks every scripted frame, and small questions about fighter state. What every
// movie must do (load from its roster entry, end its set-up with initMc, play each span without a script
// error) is the all-movies test's; a movie's own test checks what is particular to it with this kit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/display.hpp"
#include "engine_api/names.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "routines/mechanics/moves.hpp"
#include "testing/harness.hpp"

namespace testkit {

// ---- trace entries as the tables write them -------------------------------------------------------------

// A call or property write: its receiver (M the body's controller, E the effects, F the fighter's
// controller, A an attacker's controller, any other by its own name), the method or property and the
// arguments: M.setAttack("砍2"), F.speed=(9).
std::string text(const engine::TraceEntry& e);
// The same without its receiver, arguments after a space: "stop", "gotoAndPlay 117", "isDefensing=false".
// Inline, so that the header-only assist kit can use it without this kit's library.
inline std::string bare(const engine::TraceEntry& e) {
  if (e.isSet()) return e.set + "=" + e.value.dump();
  std::string args = e.args.dump();
  return args == "[]" ? e.call : e.call + " " + args.substr(1, args.size() - 2);
}

// A move as the tables write it: its name, then the values of its definition in key order (power, hitType,
// hitx, hity, hurtTime, hurtType, isBreakDef and, where the row carries it, checkDirect): "k1 30 2 1 0 300 0
// false". From a defineAction entry, or from a table row as the engine would receive it.
std::string row(const engine::TraceEntry& defineAction);
std::string row(const routines::Move& move);
std::vector<std::string> rows(const routines::MoveRows& table);
// The rows of a table that takes every name from the standard move core but those that `own` gives a row
// of their own. A name that neither holds fails the test.
std::vector<std::string> rowsOverCore(const std::vector<std::string>& names,
                                      const std::map<std::string, std::string>& own);

// The calls that a clip of a side's movie made, as text, by the clip's frame, from trace entry `from` on;
// the calls of one frame in order, separated by a space.
using Frames = std::map<int, std::string>;
Frames callsByFrame(const engine::Trace& trace, const std::string& clip, int side = 1, size_t from = 0);

// What the clip of that name did, from trace entry `from` on: its calls and property writes as text(), the
// display frames on which it made one method's calls or one property's writes, and the same as its own frames.
std::vector<std::string> callsOf(Harness& h, const std::string& clip, size_t from = 0);
std::vector<std::uint64_t> framesOf(Harness& h, const std::string& clip, const std::string& method, size_t from = 0);
std::vector<int> clipFramesOf(Harness& h, const std::string& clip, const std::string& method, size_t from = 0);

// The values of one field of the events of that name, in order; only those of one side when given.
std::vector<std::string> eventField(Harness& h, const std::string& event, const std::string& field,
                                    std::optional<int> side = {});

// ---- a form's set-up ------------------------------------------------------------------------------------

// What a clip (a root, on a form frame) made from trace entry `from` on: its moves and the rest.
struct SetUp {
  std::vector<std::string> rows;  // the defineAction entries, as row()
  std::vector<std::string> rest;  // every other call and write, in order, as text()
  bool movesFirst = true;         // no move was defined after another entry
  std::set<int> receivers;        // the sides whose controllers received the entries
};
SetUp setUpOf(const engine::Trace& trace, const std::string& clip, size_t from = 0);
// What every clip of a side's movie made: at load, the set-up and nothing else.
SetUp setUpOf(const engine::Trace& trace, int side);

// The moves, then the rest in order, all before side `receiver`'s controllers.
void expectSetUp(const SetUp& got, const std::vector<std::string>& rows, const std::vector<std::string>& rest,
                 int receiver = 1);

// What a form's set-up makes after its moves, in the order that the forms follow: the portraits, the
// three cries, the settings, hit points and energy where the form writes them, initMc("mc") last.
struct FormSettings {
  std::vector<std::pair<std::string, std::string>> faces = {};  // defineBishaFace(face, picture), in order
  std::optional<std::string> cry = {};                          // the hurt, hurt-fly and die sound; none: no sound
  int speed = 0, jumpPower = 0, heavy = 0, defenseType = 1;
  std::optional<int> hp = {}, energy = {};
};
// The four portraits of the standard forms, Tobrask1 to Tobrask4 on bsface1 to bsface4.
const std::vector<std::pair<std::string, std::string>>& standardFaces();
// FormSettings as text() writes the entries.
std::vector<std::string> afterMoves(const FormSettings& form);

// The moves that a side holds with the standard core's values, in definition order.
std::vector<std::string> equalToCore(const engine::Side& side);
// The moves that a side holds with a checkDirect, and its value.
std::map<std::string, bool> checkDirects(const engine::Side& side);

// ---- the tour of a body ---------------------------------------------------------------------------------

// One span of a body in a tour.
struct TourSpan {
  api::FrameRef from;  // its first frame, or its label
  int end = 0;         // its last scripted frame
  int after = 1;       // the body frame that its last script leaves the body on: 1 after idle (standing),
                       // the start of a loop, a stopped frame
  bool played = true;  // false: a span that its own test plays (a form switch), counted but not played
};

// A span that its own test plays (a form switch, say): the tour counts its frames and does not play it.
inline TourSpan playedElsewhere(api::FrameRef from, int end) { return {std::move(from), end, 1, false}; }
// Frames between two spans that belong to neither (no label, no script, never shown): the tour counts them
// and plays nothing there.
inline TourSpan unlabelled(int first, int last) { return {first, last, 1, false}; }

// Plays a side's body span by span, each from its first frame as a move the engine starts, and collects
// every call that the body makes on the way, by body frame.
class BodyTour {
 public:
  explicit BodyTour(Harness& h, int side = 1) : h_(h), side_(side) {}

  // Run before each span is played: to place the fighters, to put the body back on its feet.
  std::function<void(const TourSpan&)> beforeEach;
  // Keeps only the calls of the frames of the span being played (not those that a frame the span leads
  // to makes, such as the standing frame's own script).
  bool ownFramesOnly = false;
  // The frames that a span whose `after` is 1 may leave the body on: standing, and where the standing
  // frame's own script may send it (a stance drawn at random on every return to standing).
  std::set<int> standingFrames = {1};
  // Calls (as text()) that the tour leaves out wherever they are made: the reads of a body's stage listeners,
  // which run on every frame whatever the span.
  std::set<std::string> ignored;

  // Plays the spans in turn, each from its first frame to its end, and checks the frame that its last
  // script leaves the body on. Each span begins right after the one before.
  void play(const std::vector<TourSpan>& spans);
  int first() const { return first_; }      // the first span's first frame
  int covered() const { return covered_; }  // the last span's end
  const Frames& calls() const { return calls_; }

  // The spans begin on `first` and end on the body's last frame. The body is the one that the tour began
  // on, here and below: a span that switches the form leaves another.
  void expectCoversTheBody(int first = 2) const;
  // Each frame of `want` in the spans played made its calls, in order, and no other frame called anything.
  void expectCalls(const Frames& want) const;
  // The frames of the body that carry a script are those of `want` and `alsoScripted` (scripts that make
  // no call, or that the tour does not play).
  void expectScriptedFrames(const Frames& want, const std::set<int>& alsoScripted = {}) const;

  // The whole check of a body's frame table: plays the spans, which cover the body from `first` on, and
  // checks the calls of every frame and the frames that carry a script, as above.
  void expectFrameTable(const std::vector<TourSpan>& spans, const Frames& want, const std::set<int>& alsoScripted = {},
                        int first = 2);

 private:
  Harness& h_;
  int side_;
  bool played_ = false;  // every span played as its row says
  int first_ = 0, covered_ = 0;
  Frames calls_;
  std::vector<std::pair<int, int>> notPlayed_;  // the first and last frames of the spans not played
  int totalFrames_ = 0;                         // of the body the tour began on
  std::set<int> scripted_;                      // its frames that carry a script
};

// The frames of a timeline that carry a script.
std::set<int> scriptedFrames(const display::Timeline& t);

// ---- a movie against the probe --------------------------------------------------------------------------

// A match with the movie on side 1, in the form of that root frame, against an opponent on side 2, seeded
// with the options' seed.
struct Duel {
  explicit Duel(const std::string& movie, int form = 2, const std::string& opponent = kProbe,
                engine::MatchOptions options = {});
  Harness h;
  engine::Side* p1;
  engine::Side* p2;
};

// Puts the two fighters `gap` apart about the middle of the stage, side 1 on the left facing right.
void apart(Harness& h, double gap);
// A body off its feet back to standing: a fighter knocked flying lands and stands up, any other pose is
// left for standing.
void backToStanding(Harness& h, int side = 1);
// For a tour of a body with air moves: a span of one of these labels starts high in the air, so that the move
// plays its fall to the end of its span (from the floor its landing comes at once), and the span after it
// starts on the floor again, at rest, with no landing armed.
void aloftFor(Harness& h, const TourSpan& span, const std::set<std::string>& airLabels, int side = 1);

// Plays `from` on side 1, steps until the body shows the frame before `frame`, and presses the slot on the
// step that enters `frame`. False when the body never shows that frame.
bool pressOn(Harness& h, const api::FrameRef& from, int frame, api::Slot slot);
// The transformation input of the side on its next engine step only (each call gives one more).
void pressTransform(Harness& h, int side = 1);
// The transformation input of the side on every engine step.
void holdTransform(Harness& h, int side = 1);

// The probe on side 2 plays its chain step 砍1, whose hit area touches side 1 three steps later (the
// probe's 砍1 shows its frame 10 at once and its hit area touches on frame 13), and steps to the hit. Fails
// the test unless that hit lands.
void probeHits(Harness& h);
// Steps side 1's body on to frame − 3 and lets the probe hit, so that the hit lands in the engine's step of
// the frame on which side 1's body shows `frame`.
void probeHitsOn(Harness& h, int frame);

// A slot's label as the tables write it, "-" for none.
std::string slotText(const engine::Side& s, api::Slot slot);
// The latest started attacker of that name that is still alive, or null.
std::shared_ptr<engine::AttackerImpl> liveAttacker(const engine::Side& s, const std::string& name);
// The display frame on which the latest attacker of that name was added (its frame 1), 0 if none was.
std::uint64_t addedAt(Harness& h, const std::string& name);
// How many attackers of that name were added.
int timesAdded(Harness& h, const std::string& name);
// Why and on which display frame the latest attacker of that name was dropped; {"", 0} if none was.
std::pair<std::string, std::uint64_t> droppedOf(Harness& h, const std::string& name);

// A root of the movie's that the engine has not set up: named, on the fight layer, started (on its first
// frame). The test hands it controllers and plays its frames itself.
std::shared_ptr<display::Clip> freshRoot(Harness& h, const std::string& movie, const std::string& name = "fresh");
// A fresh root of the movie, handed the side's clip and effect controllers but not its fighter controller:
// its form frame 2 defines nothing; handed the fighter controller and entered again, it makes the set-up
// `rows`, then `rest`.
void expectFormFrameWaitsForTheFighterCtrler(Harness& h, const engine::Side& side, const std::string& movie,
                                             const std::vector<std::string>& rows,
                                             const std::vector<std::string>& rest);

// from, from + 1, ..., to.
template <class T>
std::vector<T> range(T from, T to) {
  std::vector<T> out;
  for (T f = from; f <= to; ++f) out.push_back(f);
  return out;
}

}  // namespace testkit
