// The assist contract: the root clip of an assist movie, the road from it to its controller and its target,
// the vocabulary of its frame scripts, and the two endings and openings that several assists share.
//
// An assist's root clip is the figure itself. The engine hands it its AssisterCtrler through the callable
// member "setAssistCtrler", which stores it in "$assisterCtrler" and at once defines the assist's moves. Frame
// 1 stops the clip (the rest between calls) and then makes the movie's resets for the next call; each call
// plays the clip on from frame 1, so frame 2 is the first frame of every call. The movie jumps only through
// its controller (assist::gotoAndPlay) and ends a call with finish() or removeSelf(), or plays out back to
// frame 1. Fields, children and per-frame handlers live on from call to call.
//
// A movie is written with the clip kit (routines/kit/clip_kit.hpp): an AssistMovie of spans and parts, exported
// with FC_ASSIST; the routines below are what its rows are made of.
//
//   routines::AssistMovie movie() {
//     using namespace routines;
//     return AssistMovie("pesvarn", 90)
//         .moves(moves())
//         .span(16, 44, "", "the cut-in opening", {cutIn()})
//         .span(60, 60, "", "the barrage", {clip("dwenlo", 60, 60, barrage({...}).as("Timeline_1")),
//                                           at(60, assist::addAttacker("dwenlo", {...}))});
//   }
//   FC_ASSIST(pesvarn::movie)
//
// Per-frame handlers that an assist registers on its root (display::DisplayObject::addFrameHandler), however
// its code calls the registration (weak or strong), run until the movie removes them, also between calls,
// and end with the root: the registration never keeps the root alive, so that an assist that the engine takes
// away (Match::removeAssist) leaves no handler of its own running.
//
// The target is asked anew at every use: its Fighter through getTarget(), its FighterMcCtrler through
// getTarget().getCtrler().getMcCtrl(), its body through owner_fighter_ctrler.target.mc. A missing one stops
// the current run, like any missing object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "media/media.hpp"
#include "routines/mechanics/moves.hpp"
#include "routines/mechanics/owner.hpp"
#include "routines/mechanics/time_stop.hpp"

namespace routines {

using display::Script;

// Puts "$assisterCtrler" (null) and "setAssistCtrler" on an assist root that a shared_ptr owns. The setter
// stores its argument, then defines the table's moves in order through that controller's defineAction.
void installAssistMembers(display::Clip& root, MoveRows moves);

// A root timeline of `frames` frames: frame 1 stops the clip, then runs `resets` (none: nothing more).
// Fewer than 2 frames is an std::invalid_argument: a call starts on frame 2.
std::shared_ptr<display::Timeline> assistTimeline(int frames, display::Script resets = {});

// A new assist root on that timeline, with its class name and the members above.
std::shared_ptr<display::Clip> newAssistRoot(std::shared_ptr<const display::Timeline> timeline, std::string className,
                                             MoveRows moves);

// The time-stop signal (time_stop.hpp) as an assist reads it: true when its owner's attacker list
// (owner_mc_ctrler) or else its target's (the "$mc_ctrler" of owner_fighter_ctrler.target) holds a live
// attacker "velmora", that is when either fighter stops time.
bool timeStopSignalled(api::AssisterCtrler& assist);

// Frame scripts on the root's own AssisterCtrler; arguments pass through unchanged.
namespace assist {

Script finish();
Script removeSelf();
Script gotoAndPlay(api::FrameRef to);
Script addAttacker(std::string child);
Script addAttacker(std::string child, api::AddAttackerOpts opts);
Script move(double dx, std::optional<double> dy = std::nullopt);
Script damping(double dx, std::optional<double> dy = std::nullopt);
Script moveToTarget(double dx, double dy, std::optional<bool> flag = std::nullopt);
Script setDirectToTarget();

// Its EffectCtrler (AssisterCtrler::effect()).
namespace fx {
Script bisha(std::optional<bool> super = std::nullopt, std::optional<std::string> face = std::nullopt);
Script endBisha();
Script shine(std::optional<api::Rgb> colour = std::nullopt, std::optional<double> strength = std::nullopt);
Script ghostStep();
Script endShadow();
Script endGhostStep();
Script slowDown(double n);
}  // namespace fx

}  // namespace assist

// The per-frame handlers of an assist's own logic, on its root, each under its key: the frame script
// startRootHandler registers `step`, which runs on the root once a frame from the next frame on, until it is
// removed (registering it while it runs changes nothing); stopRootHandler removes it (none running: nothing).
// A step ends itself with root.removeFrameHandler(key).
Script startRootHandler(std::string key, std::function<void(display::Clip& root)> step);
Script stopRootHandler(std::string key);

// Does the root's child `child` touch the target's hurt box "bdmn" (owner_fighter_ctrler.target.mc.bdmn):
// their bounding boxes overlap in stage space. A missing child or box stops the run.
bool touchesTarget(display::Clip& root, api::AssisterCtrler& assist, const std::string& child);

// How a path of an assist ends its call.
enum class CallEnd { finish, removeSelf };
// Ends the call that way.
void endCall(api::AssisterCtrler& assist, CallEnd how);

// The assist cut-in opening: a special-move presentation with no face, its end, and a screen shine; the
// assist's own action follows. The defaults are the opening's one row.
struct CutIn {
  int bishaAt = 16;     // effect.bisha(false)
  int endBishaAt = 38;  // effect.endBisha()
  int shineAt = 44;     // effect.shine(shineColour)
  api::Rgb shineColour = 0x906038;
};
// Adds the opening's scripts. Frames out of order or outside the timeline (or on frame 1, the rest) are an
// std::invalid_argument naming the frame.
void addCutInOpening(display::Timeline& timeline, const CutIn& row = {});

// The instant kill, and the hurt hold that is the same ending without its hit-point write: on frame k the
// copy's own first steps, the target's hp set to 0 (zeroHp), its body held on "被打"
// (getTarget().getCtrler().getMcCtrl().gotoAndStop) and its isAllowBeHit set true; on a later frame
// isAllowBeHit set true again (or not: a one-frame hold); some frames later the call ends (or the clip plays
// on and leaves the end to the engine). Nothing else is done to the target.
//
//   row                       frame  first steps              hp 0  armed again  end
//   kill of a ninth call        151  effect.shine(0)          yes   152          removeSelf 179
//   kill after a banked stop    527  -                        no    528          removeSelf 545
//   kill after clinging        1754  clinging handler removed yes   1757         removeSelf 1780
//   kill of a drained target    325  -                        no    326          finish 330
//   hurt hold of a banked stop  200  -                        no    201          removeSelf 214
//   hurt hold of a field        307  -                        no    308          finish 312
//   kill of a lucky draw         66  effect.shine(0)          yes   67           none (played out)
//   kill of a rolling stone      73  walk handler removed     yes   none         finish 82
struct InstantKill {
  std::string name = "kill";  // names the row in errors
  int frame = 0;              // k
  display::Script firstSteps = {};
  bool zeroHp = true;
  // The frame of the second arming; std::nullopt: the row has none.
  std::optional<int> armAgainAt = 0;
  // The frame that ends the call; std::nullopt: the row ends nothing, the clip plays on.
  std::optional<int> endAt = 0;
  CallEnd end = CallEnd::removeSelf;
};
// Adds the row's scripts. Frames that are not k < armAgainAt < endAt (of those the row has) inside the
// timeline, or k on frame 1, are an std::invalid_argument naming the row and the frame.
void addInstantKill(display::Timeline& timeline, const InstantKill& row);

// A voice line that ends the call when it has played: the line starts, its channel goes into the root's
// member `channel` (null when it could not start), and the completion step (key `handler`) is attached to
// that channel. When the line has played, the step detaches itself, runs `then` and ends the call its way.
// A line that cannot start (no channel free, no sound service) runs the completion step at once, so that a
// call never waits for a line that is not playing.
//
//   routines::playVoiceLine(root, *line, {.then = [](display::Clip& r) { ...endGhostStep, fzqi 50... }});
struct VoiceLine {
  std::string channel = "s1";
  std::string handler = "soundCompleteHandler";
  display::Script then = {};
  CallEnd end = CallEnd::finish;
};
void playVoiceLine(display::Clip& root, const media::Sound& line, const VoiceLine& how);

// Plays `sound` and keeps its channel in the root's member `channel` (null when no channel could be had),
// after stopping the channel that the member held: a sound that a loop starts again on each pass plays once
// at a time instead of piling up on its earlier plays, and a later stop of the member's channel stops the
// one that plays.
void replaySound(display::Clip& root, const media::Sound& sound, const std::string& channel);

// A test that sends the call back to wait for an opening: on frame `testAt` the test runs; when it holds,
// `onOpening` runs and the clip plays on; otherwise the call goes back to the label `waitLabel`, which lies
// before testAt, and tests again on the next pass. At most `maxWaits` times in one call: the test that fails
// after them ends the call its way instead, so that a target that never gives an opening (a passive one)
// cannot hold the assist for ever. The waits are counted in the root's member `counter`, which frame 1 sets
// back to 0 for the next call.
struct WaitForOpening {
  std::string name = "wait";  // names the row in errors
  int testAt = 0;
  std::string waitLabel = "loop";
  std::function<bool(display::Clip& root, api::AssisterCtrler& assist)> opening = {};
  display::Script onOpening = {};
  int maxWaits = 0;
  CallEnd giveUp = CallEnd::finish;
  std::string counter = "waits";
};
// Adds the row's scripts. A row that makes no sense (no test, a test frame outside the call, a wait label
// that the timeline lacks or that does not lie on frames 2 to testAt - 1, no positive maxWaits, no counter)
// is an std::invalid_argument naming the row and what is wrong. Labels go on the timeline before the row.
void addWaitForOpening(display::Timeline& timeline, const WaitForOpening& row);

// A barrage clip that an assist spawns with addAttacker: a hit-area holder (an empty script on frame 1, none
// elsewhere) whose blows are `count` placements of the hit area `blow`, the first from `firstBlow`, each
// standing `every` frames and the next one following at once (each a new instance, so that each can hit
// once), then the closing hit area `finisher` on its frames.
//
//   copy      frames  blow      first  count  every  finisher  its frames
//   kobrath   52      nappuatm  4      12     3      jfatm     44-47
//   pesvarn   45      gjatm     5      8      3      gj2atm    34-37
//   UlbrUlbr  50      krubo     3      16     2      krubo2    40-43
struct Barrage {
  int frames = 0;
  std::string blow;
  int firstBlow = 0;
  int count = 0;
  int every = 0;
  std::string finisher;
  int finisherFrom = 0;
  int finisherTo = 0;
};
// The row's timeline. A row that makes no sense (an area without a name, no blow, blows or a finisher
// outside the clip's frames, a finisher that ends before it starts) is an std::invalid_argument naming the
// blow and what is wrong.
std::shared_ptr<display::Timeline> barrageTimeline(const Barrage& row);

}  // namespace routines
