// The time erase of the time-erase fighters: for a fixed span the opponent is locked in its standing pose
// while the fighter switches to its inside-erase form, whose body carries no hit area and no hurt box and which
// no hit reaches; at the end the opponent lands and the fighter is switched back to its first form.
//
// Three pieces, each one row per copy:
//
//   erase passage      frames of the first-form body: the erase clip added by instance name without gravity,
//                      a continuous shake (7, 7) and (where the row says so) super armour off on the first
//                      frame; the shake ended (by a passage guard also when the passage is cut short before
//                      that frame); doZarvu() into the inside-erase form (where the row says so).
//                        testurskel's Urskel_1:  {.start = 76, .shakeEnd = 89, .switchAt = 90}
//                        yavrosk's Lorvand_1:    {.start = 83, .shakeEnd = 96, .armourOff = false,
//                                                 .switchAt = std::nullopt}   (it carries no erase clip)
//   erase clip         the standing-lock time stop (time_stop.hpp, StandingLockStop) with the opponent's
//                      gravity on: shiting on the owner's root from frame 2, 163 runs of the lock on frames 4
//                      to 166, then shiting false, the opponent to "落地" and the owner back to root frame 2
//                      on 167, removed on 168. A clip that leaves the fight early still ends the erase
//                      (StandingLockStop's early-leave watch).
//   inside-erase body  the body of the inside-erase form: unhittable (api::member::unhittable), its walk, its
//                      dash afterimage, its launch into "超必杀2", and (in the canonical copy) the zhao1 ring
//                      "招1", "u2" to "u7" that adds 3 qi a turn; two held end poses.
//                        testurskel's 时删内Urskel_148: {.className = "时删内Urskel_148"}
//                        yavrosk's 时删内Urskel_107:    {.className = "时删内Urskel_107", .zhao1Ring = false,
//                                                        .lostPose = 235, .wonPose = 263}
//
// The inside-erase form's set-up (insideEraseSetup) is the one both fighters write on their root frame 3:
// the standard portraits, snd_hurt1 as every cry, speed 8, jumpPower 15, heavy 3, defenseType 1, energy 5,
// with the moves the form defines (none for yavrosk).
#pragma once

#include <optional>
#include <string>

#include "routines/kit/movie_kit.hpp"

namespace routines {

// The erase clip's instance name on the first-form body.
inline constexpr const char* kEraseClip = "时删";
// The root frame of the inside-erase form, and of the first form that the erase returns to.
inline constexpr int kInsideEraseForm = 3;
inline constexpr int kFirstForm = 2;

// ---- the erase passage ----------------------------------------------------------------------------------

struct ErasePassage {
  int start = 76;     // addAttacker(child, applyG false), startShake(7, 7), then setSteelBody(false)
  int shakeEnd = 89;  // endShake()
  bool armourOff = true;
  std::optional<int> switchAt = 90;  // doZarvu(): the next form frame
  std::string child = kEraseClip;
};
// The passage's scripts as one part of the span that holds them; frames out of order are the kit's
// std::invalid_argument when the movie is built.
Part erasePassage(const ErasePassage& row = {});

// ---- the erase clip -------------------------------------------------------------------------------------

// The erase clip's row of the standing-lock time stop.
StandingLockStop eraseStop();
// The erase clip, a clip of that class on the row's timeline; the first-form body places it as kEraseClip.
Maker eraseClip(const std::string& className = "时删_5");

// ---- the inside-erase form ------------------------------------------------------------------------------

FormSetup insideEraseSetup(MoveRows moves = {});

struct InsideEraseBody {
  std::string className;
  // The zhao1 ring after "招1": the steps "u2" to "u7" on 217 to 240, each opening zhao1 for the next
  // ("u7" for "招1"), "u3", "u5" and "u7" adding 1 qi. Without it "招1" idles on 213 and opens nothing.
  bool zhao1Ring = true;
  int lostPose = 249;  // stop() of the first held end pose ("失败")
  int wonPose = 277;   // stop() of the second ("胜利"), the body's last frame
};
// The body. Poses out of order or overlapping the ring are an std::invalid_argument naming the class.
Body insideEraseBody(const InsideEraseBody& row);

}  // namespace routines
