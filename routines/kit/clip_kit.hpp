// The clip kit: the shared rows as parts of a span, the makers of the movie's own attacker clips, and the
// assist movie with FC_ASSIST, beside the body kit of routines/kit/movie_kit.hpp.
//
// Any clip of a movie is a list of spans and their parts, checked when the movie is built: a fighter's body
// (Body), an attacker or effect clip (Reel, placed with attacker() or own()), an assist's root
// (AssistMovie). A shared row (a cooldown, a time stop, field damage, an instant kill, a barrage window) is one
// part of the span it plays in; the frames it touches must lie inside that span, and its own faults are its
// std::invalid_argument, named with the movie, the clip and the part when the movie is built.
//
//   routines::AssistMovie movie() {
//     using namespace routines;
//     return AssistMovie("dwenlo", 330)
//         .moves({{"nesktarro", moveDef(1, 10, 0, 0, 0, 1, false)}})
//         .span(19, 319, "", "the cloud and its field damage",
//               {
//                   clip("zemblik", 19, 319, boxed(kCloudBox).as("Zemblik")),
//                   fieldDamage({.name = "dwenlo", .from = 19, .to = 319, .test = touching("zemblik"), ...}),
//               })
//         .span(323, 330, "kill", "the kill of a drained target", {instantKill({...})});
//   }
//   FC_ASSIST(dwenlo::movie)
//
// An assist's frame 1 is its rest (the kit stops the clip there, then runs the movie's resets): its spans lie
// on frames 2 and after. The rows that end what a call left running (a time stop, a banked time stop, the
// count of a wait) add their reset to frame 1 as well, after the movie's resets, in the order the rows are
// written; the frames a row part is checked against are those of the call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_api/movie.hpp"
#include "routines/assist/assist.hpp"
#include "routines/assist/banked_time_stop.hpp"
#include "routines/assist/barrage.hpp"
#include "routines/assist/field_damage.hpp"
#include "routines/kit/movie_kit.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/flagged_time_stop.hpp"
#include "routines/mechanics/moves.hpp"
#include "routines/mechanics/time_stop.hpp"
#include "routines/mechanics/vanish.hpp"

namespace routines {

// ---- the shared rows as parts ---------------------------------------------------------------------------

// A cooldown row (routines/mechanics/cooldown.hpp) on an attacker clip: the frames from the first it scripts to the
// last.
Part cooldown(Cooldown row);
// A time stop (routines/mechanics/time_stop.hpp): its frames freezeStart..freezeEnd.
Part timeStop(TimeStop row);
// A flagged time stop (routines/mechanics/flagged_time_stop.hpp): its frames startAt..tailEndAt.
Part flaggedTimeStop(FlaggedTimeStop row);
// A banked time stop of an assist (routines/assist/banked_time_stop.hpp): from its set-up to its hurt show's end.
Part bankedTimeStop(BankedTimeStop row);
// Field damage of an assist (routines/assist/field_damage.hpp): from its record frame (or its first) to its last.
Part fieldDamage(FieldDamage row);
// An instant kill or a hurt hold (routines/assist/assist.hpp): from its frame to its end.
Part instantKill(InstantKill row);
// The assist cut-in opening: from the presentation to the shine.
Part cutIn(CutIn row = {});
// A wait for an opening: its test frame.
Part waitForOpening(WaitForOpening row);
// A barrage hit window of an assist (routines/assist/barrage.hpp): its frames to the switch-off.
Part barrageWindow(BarrageWindow row);
// A vanish row (routines/mechanics/vanish.hpp) on an attacker clip: from its first hiding or showing frame to its end.
Part vanish(Vanish row);

// ---- attacker clips of shared rows ----------------------------------------------------------------------

// A barrage clip (routines/assist/assist.hpp's Barrage) of the movie's own, as an attacker clip.
Maker barrage(Barrage row);
// A cooldown clip built from the row alone, of the movie's own, as an attacker clip.
Maker cooldownOf(Cooldown row);
// A standing-lock time stop clip (routines/mechanics/time_stop.hpp) built from the row alone, of the movie's own, as an
// attacker clip.
Maker standingLockOf(StandingLockStop row);

// ---- the assist movie -----------------------------------------------------------------------------------

// An assist movie: its name (the root's class is "<name>::MainTimeline"), its root's frames, its moves, the
// resets of its rest frame 1, fields of its root and the spans of its call.
class AssistMovie {
 public:
  AssistMovie(std::string name, int frames);

  // The moves that the root's setter defines through the controller, in order.
  AssistMovie& moves(MoveRows moves);
  // What frame 1 does after it stops the clip, to ready the next call.
  AssistMovie& rest(display::Script resets);
  // A field of the root with the value it holds before any frame writes it.
  AssistMovie& rootField(std::string name, display::Value initial);
  // Work run before each new root is made, and before the root timeline is first built: a movie that reads
  // a file of its own reads it there, so that a file that cannot be read fails the root, naming the file.
  AssistMovie& beforeEachRoot(std::function<void()> check);
  void readyRoot() const {
    if (check_) check_();
  }
  // One row of the root's frame table, on frames 2 and after.
  AssistMovie& span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts = {});

  const std::string& name() const { return name_; }
  std::string className() const { return symbolName(name_, "MainTimeline"); }

  // Checks the rows and builds the root's timeline; std::invalid_argument naming the movie on the first fault.
  std::shared_ptr<const display::Timeline> rootTimeline() const;
  // A new root clip on that timeline, with its members and fields.
  std::shared_ptr<display::Clip> newRoot(std::shared_ptr<const display::Timeline> timeline) const;

 private:
  std::string name_;
  Reel reel_;
  MoveRows moves_;
  display::Script rest_;
  std::function<void()> check_;
  std::vector<std::pair<std::string, display::Value>> fields_;
};

}  // namespace routines

// Exports an assist module's entry for a function that returns its routines::AssistMovie, as FC_FIGHTER does
// for a fighter: the movie is described when the module is first asked for its entry, and its root timeline
// is built once, on the first root clip.
#define FC_ASSIST(movie_)                                                                            \
  namespace {                                                                                        \
  const ::routines::AssistMovie& fcKitAssist() {                                                     \
    static const ::routines::AssistMovie movie = movie_();                                           \
    return movie;                                                                                    \
  }                                                                                                  \
  std::shared_ptr<::display::Clip> fcKitCreateAssistRoot() {                                         \
    fcKitAssist().readyRoot();                                                                       \
    static const std::shared_ptr<const ::display::Timeline> timeline = fcKitAssist().rootTimeline(); \
    return fcKitAssist().newRoot(timeline);                                                          \
  }                                                                                                  \
  }                                                                                                  \
  FC_MOVIE(::api::MovieKind::Assist, fcKitAssist().name().c_str(), fcKitCreateAssistRoot)
