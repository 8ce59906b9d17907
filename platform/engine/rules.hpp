// The engine's rules: every figure and default that the movies leave to the fight engine, in one record that
// a match holds (MatchOptions::rules). The engine reads them from there and nowhere else; the README lists
// them as the engine's choices.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "display/display.hpp"
#include "engine_api/names.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"

namespace engine {

struct Rules {
  // --- the stage ---
  double stageLeft = -480;       // left edge of the map: fighters stop short of it by their half width
  double stageRight = 480;       // right edge of the map
  double groundY = 0;            // y of the floor (y grows downward): above it a fighter is in the air
  double startX = 150;           // how far from the middle each fighter starts, side 1 left, side 2 right
  double fighterHalfWidth = 25;  // half a fighter's width: stage edges and how close two fighters stand

  // --- time ---
  double frameMs = 1000.0 / 30;  // milliseconds of a frame, to turn a move's hurtTime into frames
  int koFrames = 90;             // frames the match runs on after a knock-out
  // A continuous shake, an afterimage trail or a slow motion that a fighter started and that no script ends
  // ends when its body ends a move with idle(): a move never leaves them running for the rest of the match.
  bool moveEffectsEndWithIdle = true;
  int buffTimeFrames = 30;  // frames per unit of a buff's duration: attackUp(0.5, 5) raises for 150 frames

  // --- gauges a fighter starts with, until its form's set-up writes its own ---
  double hp = 1000;     // hit points, current and maximum
  double qiMax = 300;   // the most qi a fighter holds; it starts with none
  double energy = 100;  // energy, current and maximum

  // --- motion defaults and physics ---
  double speed = 6;               // walking speed per frame, also the unit of movePercent and dash
  double jumpPower = 15;          // upward speed that a jump starts with
  double heavy = 4;               // weight: how fast the fighter falls
  double gravityPerHeavy = 0.25;  // fall speed gained per frame, per unit of weight
  double knockBackDecay = 1;      // how much knock-back speed a fighter loses per frame
  double attackerGravity = 1;     // fall speed an attacker clip with gravity gains per frame
  double assistGravity = 1;       // fall speed an assist that hopped (a move upward of its own) gains per frame

  // --- what an action input costs ---
  double bishaQi = 100;  // qi that a special move (bisha, bishaUP, bishaAIR) costs unless its window names a price
  double superQi = 300;  // qi that the super move (bishaSUPER) costs

  // --- labels the engine opens for the slots that the movies' contract gives no default ---
  std::string attackAIRLabel = "跳砍";
  std::string bishaAIRLabel = "空中必杀";
  std::string dashLabel = "跑";
  std::string jumpLabel = "跳";

  // --- guard, throws and the fight's start: inputs without an action slot ---
  std::string guardLabel = "防御";  // the guard pose: what the guard input plays (setDefense with no label)
  std::string catch1Label = "抓1";  // the first throw: what the throw input plays (setCatch1 with no label)
  std::string catch2Label = "抓2";  // the second throw: the throw input with back held (setCatch2 with no label)
  // A body without those throws that carries these throws with them: the wrapper-root bodies' throws, the
  // labels that their root's Catch1 and Catch2 open.
  std::string catch1AltLabel = "摔1";
  std::string catch2AltLabel = "摔2";
  // A throw takes an opponent standing on the floor at most this far (between the two fighters' x); two
  // fighters on the floor stand at least twice fighterHalfWidth apart.
  double throwReach = 70;
  // At the fight's start a fighter whose body carries this label plays it as its opening, else its entrance
  // passage "出场" when the body has one; no side takes input until every opening has ended.
  std::string openingLabel = "开场";

  // --- geometry used where a hit area or hurt box has no bounds of its own ---
  display::Rect hitArea = api::geometry::hitArea;  // a hit area: in front of the body, chest high
  display::Rect hurtBox = api::geometry::hurtBox;  // the hurt box "bdmn", or a body without one: from the feet up

  // --- damage and hurt reactions ---
  double guardDamage = 0.1;   // share of a hit's damage that a guard lets through
  double minDefense = 0.1;    // the least defense rate that damage is divided by
  double attackerQiGain = 5;  // qi the attacker gains per hit dealt
  double defenderQiGain = 3;  // qi the defender gains per hit taken
  int minHurtFrames = 6;      // the shortest hurt reaction (also one a hold's end leaves), least just-landed time
  int guardStun = 8;          // frames a guarded hit holds the defender
  double guardPush = 0.5;     // share of a move's hitx that pushes a guarding defender back
  double minGuardPush = 1;    // the least hitx a guarded hit pushes with
  double flyHity = -3;        // a move whose hity is below this knocks flying (as hurtType 1 does)
  double flyLift = 8;         // upward speed a knock flying adds to the move's hity
  // A move of this hurtType is a launch: it knocks flying as hurtType 1 does, with launchLift in place of
  // flyLift. Every hurtType other than 0, 1 and this one is a plain hit, as 0 is.
  int launchHurtType = 100;
  double launchLift = 16;
  int landingStun = 20;  // the least frames a fighter knocked flying lies after landing
  // A hurt label that the engine plays (on a hit, a knock-out, a landing) and that the body lacks is stood in for
  // by the first of these that the body has, in this order; a body with none of them is stopped on its
  // standing pose for the reaction. A hit always ends the move the fighter was in.
  std::span<const char* const> hurtStandIns(std::string_view label) const {
    namespace l = api::label;
    static constexpr const char* forHurt[] = {l::hurtFly};
    static constexpr const char* forFly[] = {l::hurt};
    static constexpr const char* forFall[] = {l::hurtFlyDown, l::hurt};
    if (label == l::hurt) return forHurt;
    if (label == l::hurtFly) return forFly;
    if (label == l::hurtFlyFall) return forFall;
    return {};
  }
  int projectileHitGap = 5;  // frames between two hits of one projectile on the same defender

  // --- form changes and hit queries ---
  // A form-change presentation (startZarvu) or continuous shake still running once the fighter stands in its
  // new form, at once when the new body has no entrance passage, or when no form takes over, ends then.
  bool switchEffectsEnd = true;
  // justHit(move, false) answers true from a hit of the body's own hit area to the end of the action, not only
  // while the hit counts as just landed.
  bool justHitFalseHoldsForAction = true;

  // --- assists ---
  double assistCallChance = 0.01;  // a random player's chance, per frame it stands, to call its idle assist
  int assistCallFrames = 1800;     // the longest an assist call runs: one its movie never ends is ended then

  // --- the random player (launch match, arcade, the soak): one draw a frame, compared with these figures ---
  struct RandomPlayer {
    double walkInGap = 90;          // farther from the opponent than this (px), it walks in:
    double walkInBelow = 0.8;       //   forward on a draw below this,
    double jumpAbove = 0.97;        //   jumping on a draw above this;
    double pressBelow = 0.3;        // closer, it presses an action slot on a draw below this,
    double transformBelow = 0.305;  //   transforms below this,
    double guardBelow = 0.35;       //   guards below this (standing, against an opponent that attacks),
    int guardFramesMin = 8;         //   holding the guard for guardFramesMin frames and up to
    int guardFramesSpread = 16;     //   guardFramesSpread - 1 more,
    double backBelow = 0.4;         //   backs off below this,
    double throwBelow = 0.42;       //   throws below this within throwReach,
    double secondThrowFrom = 0.41;  //   the second throw from this draw on;
    double closeJumpBelow = 0.44;   //   from throwBelow up to this it jumps.
    // In the air by its own jump or move, it presses an air slot on a draw below this: a jump lasts about 30
    // frames, so most jumps carry an air move, started at any height.
    double airPressBelow = 0.08;
  };
  RandomPlayer randomPlayer{};

  // The label a slot opens with no label given: its fixed default, or the engine's. A view of the slot table
  // or of these rules: a fighter coming back to standing writes it into labels it already holds, no copy between.
  std::string_view slotDefault(api::Slot s) const {
    if (auto d = api::defaultLabel(s)) return *d;
    switch (s) {
      case api::Slot::attackAIR:
        return attackAIRLabel;
      case api::Slot::bishaAIR:
        return bishaAIRLabel;
      case api::Slot::dash:
        return dashLabel;
      case api::Slot::jump:
        return jumpLabel;
      default:
        return "";
    }
  }
  // The qi an action input costs when its window names no price of its own.
  double qiPrice(api::Slot s) const {
    switch (s) {
      case api::Slot::bisha:
      case api::Slot::bishaUP:
      case api::Slot::bishaAIR:
        return bishaQi;
      case api::Slot::bishaSUPER:
        return superQi;
      default:
        return 0;
    }
  }
};

}  // namespace engine
