// The built-in opponent logic of the wrapper-root bodies: a decision procedure that, once per displayed
// frame, plays the fighter without its inputs. It starts an action by writing the wanted label into the own
// hurt action, an action-state code into the own actionState, and making the own fighter take its own hit
// "k1" directly (doAction); it walks, jumps and turns through the fighter controller, the fighter object and
// the root's wrappers. It stays dormant unless the root's CWAI is true when the body's frame 1 runs: then
// frame 1 attaches the stage listener CWLink (chains into the next open slot while attacking) and the body's
// own handler totalHandler (jumps, drops, flash steps, air steering and attacks, the guard dodge and the
// ground decision list). Its tables are written on every run of frame 1 whatever CWAI holds.
//
// The operations are WrapperBody's (routines/families/wrapper_root.hpp): doAction, doRun, and the handlers and tests
// in opponent_logic.cpp. What the two movies' set-ups differ in is an AiProfile.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace routines {

// What distinguishes one movie's tables from the other's.
struct AiProfile {
  double PROK = 0.7;                                      // chain into the attack slot
  std::vector<std::string> dashSkill = {"砍技1", "招2"};  // the table of the rush-in "突进"
};

// The logic's tables, probabilities, switches and limits, as frame 1 writes them (names as the body's
// fields).
struct OpponentLogic {
  using Table = std::optional<std::vector<std::string>>;  // none: the pseudo-label is never asked for

  Table dashSkill, airSkill, hurtAction, breakGuard, farAttack, moveTarget, steelBody;
  double PROK = 0, PROKj1 = 0, PROKj2 = 0, PROZh1 = 0, PROZh2 = 0, PROZh3 = 0, PROBs = 0, PROSbs = 0, PROCbs = 0,
         PROKzbs = 0, PROTz = 0, PROTk = 0, PROS = 0;
  bool zarvo = false, tiaokan = false, tiaozhao = false, kongzhongbisha = false;
  // Enable flags: true exactly when the table is set.
  bool fangfan = false, tujin = false, pofang = false, yuangong = false, duikong = false, shunyi = false, bati = false;
  double counterattackLeft = 0, counterattackRight = 0, counterattackBottom = 0, counterattackUP = 0;
  double airSkillLineLeft = 0, airSkillLineRight = 0, airSkillLineBottom = 0, airSkillLineUP = 0;
  double attackLineLeft = 0, attackLineRight = 0, attackLineBottom = 0, attackLineUP = 0;
  double catchLine = 0;
  double breakGuardLeft = 0, breakGuardRight = 0, breakGuardBottom = 0, breakGuardUP = 0;
  double dashSkillLineLeft = 0, dashSkillLineRight = 0, dashSkillLineBottom = 0, dashSkillLineUP = 0;
  double farAttackLineLeft = 0, farAttackLineRight = 0;
  double aAIRLineLeft = 0, aAIRLineRight = 0, aAIRLineUP = 0, aAIRLineBottom = 0;
  double sAIRLineLeft = 0, sAIRLineRight = 0, sAIRLineUP = 0, sAIRLineBottom = 0;
  double bAIRLineLeft = 0, bAIRLineRight = 0, bAIRLineUP = 0, bAIRLineBottom = 0;
  double moveLine = 0;
  double dashLine = 0;  // flash-step reach: speed × 2.5 × 11 at set-up time
  double jumpLine = 0;  // jump height: jumpPower × 10 at set-up time

  // A ghost step left the fighter unhittable and crossing: the frames until the logic gives both back.
  int ghostFramesLeft = 0;

  // Frame 1's writing of the tables for this profile, from the fighter's speed and jump power now.
  void fill(const AiProfile& profile, double speed, double jumpPower);
  // What fill writes from the two figures alone (the dash and jump lines), for tables filled before.
  void refigure(double speed, double jumpPower);
};

// How long a ghost step keeps the fighter unhittable and crossing, unless it stands again first.
inline constexpr int kGhostStepFrames = 20;

}  // namespace routines
