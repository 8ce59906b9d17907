// The wrapper root and its body: the root clip and body clip of the wrapper-root fighters, whose root wraps
// the engine's controllers in a layer of named operations that the body, the companion clip and the built-in
// opponent logic call instead of the controllers, and whose body carries the services and stage listeners
// that the companion, the hit sparks and the arena-edge probes talk through.
//
// The root clip (WrapperRoot) keeps, besides the controllers, the scratch fields of the fighter in
// declaration order (declaredFields(): the body "mc", the three controllers, defineAction, then CWAI ...
// forHit), and offers as callable members and as C++ operations:
//   - the 51 wrappers (wrapperNames()): twelve slot writers that write a label straight into the own action
//     record (Attack "砍1" ... SkillAIR "跳招", HurtAction), 22 forwarders to the clip controller, 7 to the
//     fighter controller, 8 to the effect controller, and the two group openers AllAct and AirAllAct;
//   - getAttribute(isSelf, key) for the eleven keys "hp", "energy", "qi", "fzqi", "state", "air", "steel",
//     "x", "y", "label" and "direct" of the own or the opposing fighter, read afresh on every call;
//   - BlackCurtain(): the first child of the container three levels above the root is the engine's
//     super-move backdrop.
// Frame 1 stops the root and sets CWAI false; frame 2, the only form, runs the set-up of a WrapperForm.
//
// The body clip (WrapperBody, class "hadrunpelvast_1" in both movies) carries its identity flag, the
// services hitE, hitFly, TouWall and Distance, and its frame-1 set-up (setUp()): the five stage listeners in
// the movie's order (walkOrRun, idlea, DistanceFelDrosk, stander, judgeMapLine), the movie's own detaching
// step, the opponent logic's handlers when CWAI is on, the logic's tables, and the hit rectangle. The arena
// clips hitEE, TouchWall, lineLeft and lineRight serve both movies.
//
//   routines::Movie("pelvast")
//       .ownRoot(routines::wrapperRoot({.moves = moves()}, bodyRow()), body());
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "routines/families/opponent_logic.hpp"
#include "routines/kit/movie_kit.hpp"

namespace routines {

// Names of the wrapper root's fields and of the body's members that other clips read.
namespace wrapper {
inline constexpr const char* CWAI = "CWAI";
inline constexpr const char* finishSkillAIR = "finishSkillAIR";
inline constexpr const char* SP = "SP";
inline constexpr const char* removeSP = "removeSP";
inline constexpr const char* walk = "walk";
inline constexpr const char* shakeX = "shakeX";
inline constexpr const char* shakeY = "shakeY";
inline constexpr const char* SPstate = "SPstate";
inline constexpr const char* velMora = "velMora";
inline constexpr const char* leftLine = "leftLine";
inline constexpr const char* rightLine = "rightLine";
inline constexpr const char* right_line = "right_line";
inline constexpr const char* left_line = "left_line";
inline constexpr const char* forHit = "forHit";
// Created at run time by their first writer.
inline constexpr const char* SPX = "SPX";
inline constexpr const char* SPY = "SPY";
inline constexpr const char* jumpTimes = "jumpTimes";
inline constexpr const char* startJump = "startJump";
// The identity flags of the two bodies, tested on the opponent's body.
inline constexpr const char* PELVAST = "PELVAST";
inline constexpr const char* QUENTH = "QUENTH";
// The class of the engine's super-move backdrop.
inline constexpr const char* kBlackBackView = "net.zelkor.game.wyq.views.effects::BlackBackView";
// The hit rectangle passed with every direct hit.
inline constexpr display::Rect kDirectHitRect{0, 0, 100000, -100000};
}  // namespace wrapper

class WrapperBody;

// The root clip of a wrapper-root fighter.
class WrapperRoot : public display::Clip {
 public:
  WrapperRoot(std::shared_ptr<const display::Timeline> timeline, std::string className);
  ~WrapperRoot() override;

  // The wrapper root that `clip` is, or null.
  static WrapperRoot* find(const display::DisplayObject* clip);
  // The same, or stops the current run.
  static WrapperRoot& of(const display::DisplayObject* clip);
  // The declared fields in declaration order, with what a fresh root holds: false, 0, not-a-number, null.
  static const std::vector<std::pair<std::string, display::Value>>& declaredFields();
  // The wrappers' names, slot writers first, then the clip controller's, the fighter controller's and the
  // effect controller's forwarders, then the group openers.
  static const std::vector<std::string>& wrapperNames();

  // The controllers in the root's fields, read on every use; a missing one stops the run.
  api::FighterCtrler& fighter() const;
  api::FighterMcCtrler& mcCtrl() const;
  api::EffectCtrler& effect() const;
  // The body of the current form, or the run stops.
  WrapperBody& body() const;

  // Read where the value is kept: no copy of it.
  bool isOn(const char* field) const { return field_(field).isTrue(); }
  double number(const char* field) const { return field_(field).number(); }

  // Slot writers: the label straight into the own action record.
  void Attack(std::string label = "砍1");
  void Skill1(std::string label = "砍技1");
  void Skill2(std::string label = "砍技2");
  void Zhao1(std::string label = "招1");
  void Zhao2(std::string label = "招2");
  void Zhao3(std::string label = "招3");
  void Bisha(std::string label = "必杀");
  void BishaUP(std::string label = "上必杀");
  void BishaSUPER(std::string label = "超必杀");
  void BishaAIR(std::string label = "空中必杀");
  void SkillAIR(std::string label = "跳招");
  void HurtAction(std::string label);

  // Forwarders to the clip controller.
  void AttackAIR(std::string label = "跳砍2");
  void Dash();
  void Jump();
  void Defense();
  void Move();  // with CWAI on, the body's doRun(true) first
  void Catch1(std::string label = "摔1");
  void Catch2(std::string label = "摔2");
  void Zarvu(std::string label = "Zarvu");
  void AirMove(bool flag = true);
  void TouchFloor(std::string label, bool flag = true);
  void HitTarget(std::string child, api::NullableLabel label);
  void SteelBody(bool on = true, bool flag = false);
  void EndAct();
  void Idle();  // with CWAI on and the fighter in the air, finishSkillAIR := true first
  void Goto(api::FrameRef label);
  void MovePercent(double fx = 1, double fy = 0);
  void DampingPercent(double fx = 0.05, double fy = 0.05);
  void StopMove();
  void IsApplyG(bool flag = false);
  void AddAttacker(std::string name, bool applyG = false);
  void StartGlow(api::Rgb colour = 0xFF00CC);
  void EndGlow();

  // Forwarders to the fighter controller.
  bool JustHit(const std::string& move, bool flag);
  void MoveToTarget(double dx = 0, double dy = 0, bool flag = false);
  void MoveOnce(double dx = 0, double dy = 0);
  void DirectToTarget();
  void TargetSP();
  void TargetCtrler();
  void TargetMcCtrl();

  // Forwarders to the effect controller.
  void Shine(api::Rgb colour, double strength = 0.2);
  void Shake(double dx, double dy);
  void StartShake(double dx, double dy);
  void EndShake();
  void StartBisha(bool flag = false);
  void EndBisha();
  void Shadow(int r = 0, int g = 0, int b = 0);
  void EndShadow();

  // Group openers.
  void AllAct();     // Dash, Attack, Skill1, Skill2, Zhao1, Zhao2, Zhao3, Bisha, BishaUP, BishaSUPER, Jump
  void AirAllAct();  // AttackAIR, SkillAIR, BishaAIR

  // Queries.
  display::Value getAttribute(bool isSelf, std::string_view key);
  // getAttribute's "label": the current label of the own or the opposing body, as text.
  const std::string& label(bool isSelf);
  bool BlackCurtain() const;

  // Puts the declared fields, the controller setters and the callable members (the wrappers, getAttribute,
  // BlackCurtain) on a root that a shared_ptr owns.
  void installMembers();

 private:
  void writeSlot(api::Slot slot, std::string label);
  // The member's value, or undefined when it was never written.
  const display::Value& field_(std::string_view name) const;
};

// What frame 2 sets up.
struct WrapperForm {
  MoveRows moves;
  bool resetLeftLine = false;               // leftLine := false with the other flags (Calvoren版quenth)
  std::optional<double> hp = std::nullopt;  // written before speed (Calvoren版quenth: 1200)
  double speed = 10, jumpPower = 16, heavy = 3;
  int defenseType = 1;
};

// The guarded set-up of frame 2 on a wrapper root, in its order (moves, vary, link fields, idle2, flags, hp,
// settings, initMc).
void runWrapperSetUp(WrapperRoot& root, const WrapperForm& form);

// The five stage listeners of the body.
enum class BodyListener { walkOrRun, idlea, DistanceFelDrosk, stander, judgeMapLine };

// What distinguishes one movie's body from the other's.
struct WrapperBodyRow {
  std::string identityFlag;                  // wrapper::PELVAST or wrapper::QUENTH
  std::vector<BodyListener> listeners = {};  // in attach order
  // Step 2 of frame 1: the movie's own stage listeners that returning to standing ends (and what their end
  // settles).
  std::function<void(WrapperBody&)> onStanding = {};
  AiProfile ai = {};
};

// The body clip of a wrapper-root fighter.
class WrapperBody : public display::Clip {
 public:
  WrapperBody(std::shared_ptr<const display::Timeline> timeline, std::string className,
              std::shared_ptr<const WrapperBodyRow> row);
  ~WrapperBody() override;

  static WrapperBody* find(const display::DisplayObject* clip);
  static WrapperBody& of(const display::DisplayObject* clip);

  const WrapperBodyRow& row() const { return *row_; }
  // The root clip that holds the body; stops the run when it is gone.
  WrapperRoot& root() const;

  // Puts the callable members (hitE, hitFly, TouWall, Distance, doAction, doRun) on a body that a
  // shared_ptr owns.
  void installMembers();

  // Frame 1 (every return to standing).
  void setUp();

  // Services.
  void hitE(const std::string& move, int sx = 4, int sy = 4);
  void hitFly(const std::string& move, bool flag, double distance, double dy = 0);
  void TouWall(const std::string& move);
  static double Distance(double a, double b);

  // The stage listeners, one run each.
  void walkOrRun();
  void idlea();
  void DistanceFelDrosk();
  void stander();
  void judgeMapLine();
  void attach(BodyListener l);

  // The built-in opponent logic (opponent_logic.cpp).
  OpponentLogic& logic() { return logic_; }
  const OpponentLogic& logic() const { return logic_; }
  void doAction(int state, std::string label);
  void doRun(bool attachListener = false);
  void doRunEvent();
  void CWLink();
  void totalHandler();
  void ghostStep();
  // Frame 1's step 3: with CWAI on, CWLink on the stage and totalHandler on the body.
  void attachLogicIfOn();

  const display::Rect& hitRect() const { return rect_; }

 private:
  std::shared_ptr<const WrapperBodyRow> row_;
  OpponentLogic logic_;
  std::optional<std::pair<double, double>> filledFor_;  // the speed and jump power the tables were written for
  display::Rect rect_{};
};

// The body's frame-1 script (WrapperBody::setUp).
display::Script wrapperBodySetUp();

// The class of both movies' bodies.
inline constexpr const char* kWrapperBodyClass = "hadrunpelvast_1";
// Half the width of the range clip "vary": how far the companion may stray on either axis.
inline constexpr double kCompanionRange = 400;

// The rows that both bodies open with, on a body of that many frames: the range clip "vary" on every frame
// (hidden until a companion is out), the standing span 1-22 "站立" (frame 1's set-up, the idle poses idle1 and
// idle2, idle on 22) and the walking span 23-37 "走" (walkOrRun attached again on 23, step dust on 27 and 35,
// the poses walk and run, looped on 37).
Body wrapperBody(int frames);

// The root shape of a wrapper-root movie for the movie kit: frame 1 stops, frame 2 places the body, built on
// the movie's Body rows as a WrapperBody of the row, and runs the form's set-up.
RootShape wrapperRoot(WrapperForm form, WrapperBodyRow body);

// ---- the arena clips that both movies use ---------------------------------------------------------------

// hitEE: on the opponent, 34 units up, out of the map's limits, with a shake by the owner root's shakeX and
// shakeY; plays out.
display::Factory hitSparkClip();
// TouchWall: a shake of (5, 3) and onto the opponent; plays out.
display::Factory wallTouchClip();
// lineLeft and lineRight: three frames; on frame 2 the probe, held inside the map, writes its x into the
// owner root's edge of its side (mirrored when the owner faces left); frame 3 removes it.
display::Factory edgeProbeClip(bool left);

// A frame script on the body of the clip (a WrapperBody), or on its root (a WrapperRoot).
display::Script onBody(std::function<void(WrapperBody&)> f);
display::Script onRoot(std::function<void(WrapperRoot&)> f);

// Does the opponent's body carry that identity flag (a body without the member does not).
bool opponentCarries(WrapperRoot& root, const char* flag);
// The body goes to the label when the opponent's body carries the flag.
display::Script ifOpponentCarries(const char* flag, std::string label);

}  // namespace routines
