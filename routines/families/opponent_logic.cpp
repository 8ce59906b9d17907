// The built-in opponent logic of the wrapper-root bodies (see opponent_logic.hpp).
#include "routines/families/opponent_logic.hpp"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/families/wrapper_root.hpp"

namespace routines {

// Fills the tables, distances and probabilities the logic decides with, then chooses and starts
// the fighter's moves from them. Once attachLogicIfOn has hooked them up, CWLink chains one attack
// into the next and totalHandler takes care of jumping, dashing, air attacks, dodging and the
// ground choice. Each callback builds a short-lived Run, whose tests combine distance, state,
// label and random draws, and most results end in doAction, which settles label and cost. The jump
// count, take-off height and finishSkillAIR sit on the root and ghostFramesLeft in the logic, so
// they last from frame to frame. The tables have to be filled first, because a default
// OpponentLogic holds only zeros and switches that are off.
void OpponentLogic::fill(const AiProfile& p, double speed, double jumpPower) {
  dashSkill = p.dashSkill;
  airSkill = std::vector<std::string>{"砍技2", "招3"};
  hurtAction = std::vector<std::string>{"超必杀"};
  breakGuard = std::vector<std::string>{"砍技2", "招1"};
  farAttack.reset();
  moveTarget.reset();
  steelBody = std::vector<std::string>{"招1"};
  PROK = p.PROK;
  PROKj1 = 0.8;
  PROKj2 = 0.5;
  PROZh1 = 0.6;
  PROZh2 = 0.5;
  PROZh3 = 0.8;
  PROBs = 0.6;
  PROSbs = 0.4;
  PROCbs = 0.4;
  PROKzbs = 0.4;
  PROTz = 0.8;
  PROTk = 0.8;
  PROS = 0.4;
  zarvo = false;
  tiaokan = true;
  tiaozhao = true;
  kongzhongbisha = false;
  // The switches are derived from the tables, so these lines must follow the table writes above.
  // With farAttack and moveTarget reset, yuangong and shunyi come out false, and the branches for
  // "远攻" and "瞬移" stay closed. Code that sets or clears a table later has to update its switch as
  // well.
  fangfan = hurtAction.has_value();
  tujin = dashSkill.has_value();
  pofang = breakGuard.has_value();
  yuangong = farAttack.has_value();
  duikong = airSkill.has_value();
  shunyi = moveTarget.has_value();
  bati = steelBody.has_value();
  counterattackLeft = 120, counterattackRight = 120, counterattackBottom = 0, counterattackUP = 100;
  airSkillLineLeft = 0, airSkillLineRight = 70, airSkillLineBottom = 0, airSkillLineUP = 120;
  attackLineLeft = 15, attackLineRight = 50, attackLineBottom = 0, attackLineUP = 100;
  catchLine = 30;
  breakGuardLeft = 0, breakGuardRight = 100, breakGuardBottom = 0, breakGuardUP = 100;
  dashSkillLineLeft = 100, dashSkillLineRight = 300, dashSkillLineBottom = 0, dashSkillLineUP = 100;
  farAttackLineLeft = 300, farAttackLineRight = 1000;
  aAIRLineLeft = 0, aAIRLineRight = 35, aAIRLineUP = 30, aAIRLineBottom = 0;
  sAIRLineLeft = 0, sAIRLineRight = 150, sAIRLineUP = 0, sAIRLineBottom = 150;
  bAIRLineLeft = 0, bAIRLineRight = 500, bAIRLineUP = 0, bAIRLineBottom = 500;
  moveLine = 50;
  refigure(speed, jumpPower);
}

// Both lines are computed from the arguments and overwrite the old values, so repeated calls do
// not accumulate. A speed of 6 gives a dashLine of 165 and a jumpPower of 15 gives a jumpLine of
// 150.
void OpponentLogic::refigure(double speed, double jumpPower) {
  dashLine = speed * 2.5 * 11;
  jumpLine = jumpPower * 10;
}

namespace {

using api::Range;
namespace label = api::label;

bool oneOf(std::string_view l, std::initializer_list<std::string_view> set) {
  for (std::string_view s : set)
    if (l == s) return true;
  return false;
}

// One run of the logic on a body: the roads to the fighters and the tests of the decision lists, each read
// afresh through the root's getAttribute and the engine's range test.
class Run {
 public:
  explicit Run(WrapperBody& b) : body(b), root(b.root()), logic(b.logic()) {}

  // These are references, so a Run is valid only while its body lives. Every function here builds
  // its own on the stack and lets it go on return; none may be stored in a listener.
  WrapperBody& body;
  WrapperRoot& root;
  OpponentLogic& logic;

  api::FighterCtrler& fc() { return root.fighter(); }
  api::FighterMcCtrler& mc() { return root.mcCtrl(); }
  api::Fighter& opponent() { return display::require(fc().getTargetSP(), "getTargetSP"); }
  // The own fighter is reached through the opponent, as the opponent's current target, so this
  // needs both links to be present.
  api::Fighter& self() { return display::require(opponent().getCurrentTarget(), "getCurrentTarget"); }

  // isSelf true reads the own side and false the opponent's. Nothing is cached, so a test repeated
  // after an action sees what that action changed.
  display::Value attr(bool isSelf, const char* key) { return root.getAttribute(isSelf, key); }
  double number(bool isSelf, const char* key) { return attr(isSelf, key).number(); }
  bool flag(bool isSelf, const char* key) { return attr(isSelf, key).truthy(); }
  std::string labelOf(bool isSelf) { return attr(isSelf, "label").text(); }
  double state(bool isSelf) { return number(isSelf, "state"); }
  bool inAir(bool isSelf) { return flag(isSelf, "air"); }
  bool steel() { return flag(false, "steel"); }  // the opponent's super armour

  // Every call takes a new draw. Where PRO stands first in a condition the draw is spent even if
  // the later tests fail; where it stands last it is spent only when the others hold. Moving it
  // therefore alters the sequence of draws, though not the odds of that one condition.
  bool PRO(double p) { return display::random(body) < p; }
  // The draw times n, rounded to the nearest whole number, halves up.
  int random(int n) { return static_cast<int>(std::floor(display::random(body) * n + 0.5)); }
  bool range(Range x, Range y) { return fc().targetInRange(x, y); }

  bool normalState(bool isSelf = true) { return oneOf(labelOf(isSelf), {label::walk, label::standing}); }
  bool TBeHit() {
    return oneOf(labelOf(false), {label::hurt, label::hurtFly, label::hurtFlyFall, label::hurtFlyBounce,
                                  label::hurtFlyRise, label::getUp});
  }
  bool targetAttack() {
    const double s = state(false);
    return s >= 10 && s <= 13;
  }
  // Needs exactly 300 qi, not at least 300, and the zarvo switch, which fill leaves off.
  bool doZarvu() { return logic.zarvo && number(true, "qi") == 300 && normalState(); }
  bool doCounterattack() {
    const OpponentLogic& l = logic;
    return l.fangfan && state(false) != 16 &&
           range({-l.counterattackLeft, l.counterattackRight}, {-l.counterattackUP, l.counterattackBottom});
  }
  bool doFarAttack() {
    const OpponentLogic& l = logic;
    return l.yuangong && (range({-l.farAttackLineRight, -l.farAttackLineLeft}, {0, 100}) ||
                          range({l.farAttackLineLeft, l.farAttackLineRight}, {0, 100}));
  }
  bool doDashSkill() {
    const OpponentLogic& l = logic;
    const Range y{-l.dashSkillLineUP, l.dashSkillLineBottom};
    return l.tujin && (range({l.dashSkillLineLeft, l.dashSkillLineRight}, y) ||
                       range({-l.dashSkillLineRight, -l.dashSkillLineLeft}, y));
  }
  bool doMoveTarget() { return logic.shunyi; }
  bool doBreckGuard() {
    const OpponentLogic& l = logic;
    return l.pofang && range({l.breakGuardLeft, l.breakGuardRight}, {l.breakGuardBottom, l.breakGuardUP});
  }
  // A target whose label is one of the hurt or getting-up labels is never caught. The reach is 30
  // to either side with the filled catchLine, and the height window is fixed here instead of
  // coming from the tables.
  bool doCatch() { return !TBeHit() && range({-logic.catchLine, logic.catchLine}, {-100, 0}); }
  bool doAttack() {
    const OpponentLogic& l = logic;
    const Range y{l.attackLineBottom, l.attackLineUP};
    return range({l.attackLineLeft, l.attackLineRight}, y) || range({-l.attackLineRight, -l.attackLineLeft}, y);
  }
  bool doAirSkill() {
    const OpponentLogic& l = logic;
    const Range y{-l.airSkillLineUP, l.airSkillLineBottom};
    return l.duikong &&
           (range({-l.airSkillLineRight, -l.airSkillLineLeft}, y) ||
            range({l.airSkillLineLeft, l.airSkillLineRight}, y)) &&
           inAir(false);
  }

  double jumpTimes() { return root.number(wrapper::jumpTimes); }
  bool walking() { return root.isOn(wrapper::walk); }

  // Decides both the first jump and the one in mid-air, and only when the opponent's y is smaller
  // than the own. The first needs a count of 0 and a walking or standing label. The second needs a
  // count of 1 and a height near the expected top of the first: with startJump 400 and jumpLine
  // 150, the own y is compared with 250 and may differ by 30.
  bool conditionJump() {
    if (root.BlackCurtain()) return false;
    const double s = state(false);
    if (s == 21 || s == 22 || s == 23 || s == 24) return false;
    if (!(number(false, "y") < number(true, "y"))) return false;
    const double times = jumpTimes();
    if (times == 0 && normalState()) return true;
    return times == 1 && inAir(true) &&
           WrapperBody::Distance(number(true, "y"), root.number(wrapper::startJump) - logic.jumpLine) <= 30;
  }
  // Allows two jumps until the count is reset. Only the first one turns to the target and records
  // the take-off height, which must be read before jump() is called; the second keeps the old
  // height.
  void doJump() {
    const double times = jumpTimes();
    if (times == 2) return;
    const bool first = times == 0;
    if (first) root.DirectToTarget();
    root.Idle();
    if (first) root.set(wrapper::startJump, number(true, "y"));
    self().jump();
    root.effect().jump();
    // A count that is not a number is taken as 0, so it becomes 1 here; otherwise NaN + 1 would
    // stay NaN and the limit of two would never be reached.
    root.set(wrapper::jumpTimes, (std::isnan(times) ? 0 : times) + 1);
  }
  bool conditionJumpDown() {
    return labelOf(true) != label::hurtFlyDown && normalState() && !root.BlackCurtain() &&
           number(true, "y") < number(false, "y") && !inAir(true);
  }
  void doJumpDown() {
    root.set(wrapper::jumpTimes, 0);
    mc().move(0, 5);
    mc().damping(0, 1);
    api::Fighter& me = self();
    me.setY(me.y() + 1);
    root.TouchFloor("落地", true);
  }
  // If either body or either box is missing the answer is false, so a missing box does not hold
  // back the dash.
  bool hurtBoxesOverlap() {
    display::DisplayObject* mine = body.childByName(api::member::bdmn);
    display::Clip* theirs = findBody(display::require(fc().target(), "target"));
    display::DisplayObject* other = theirs ? theirs->childByName(api::member::bdmn) : nullptr;
    return mine != nullptr && other != nullptr && mine->hitTestObject(*other);
  }
  // Closes a long gap with a flash step. Only own states 22 to 24 get through, and the opponent
  // must be farther away than dashLine on either side; the height span of 10000 each way leaves
  // practically only the horizontal distance to count. A flash step already playing, touching
  // boxes or being in the air also stops it.
  void doDash() {
    const double mine = state(true);
    if (mine == 50 && state(false) == 50) return;
    if (!(mine >= 22 && mine <= 24)) return;
    const double reach = logic.dashLine;
    if (!(range({reach, 10000}, {-10000, 10000}) || range({-10000, -reach}, {-10000, 10000}))) return;
    if (labelOf(true) == "瞬步" || hurtBoxesOverlap() || inAir(true)) return;
    root.DirectToTarget();
    body.doAction(15, "瞬步");
    root.DirectToTarget();
  }
  // The 100 qi asked for here is what doAction takes for state 12. The kongzhongbisha switch is
  // tested last and fill leaves it off, so with the filled tables this is false.
  bool conditionBishaAIR() {
    const OpponentLogic& l = logic;
    const double s = state(false);
    return number(true, "qi") >= 100 && s < 20 && s != 0 && inAir(true) &&
           range({l.bAIRLineLeft, l.bAIRLineRight}, {-l.bAIRLineUP, l.bAIRLineBottom}) &&
           !root.isOn(wrapper::finishSkillAIR) && l.kongzhongbisha;
  }
  void throwMove() {
    root.DirectToTarget();
    body.doAction(10, PRO(0.85) ? "摔1" : "摔2");
  }
  // True when the opponent is outside the box as a whole, so a height difference of more than 10
  // is enough even if the opponent is close horizontally.
  bool farFromDashLine() { return !range({-logic.dashLine, logic.dashLine}, {-10, 10}); }

  void groundDecision();
};

void Run::groundDecision() {
  // There is no return after this, so the lists below still run in the same pass.
  if (PRO(0.5) && doZarvu()) body.doAction(50, "Zarvo");
  // a. the opponent in the air, or the two roots on different heights.
  const bool rootsApart = display::require(fc().self(), "self").y != display::require(fc().target(), "target").y;
  if (inAir(false) || rootsApart) {
    // Taken when the opponent stands on another height and is either within dashLine without super
    // armour or short of qi or energy. The shortage alone is enough at any distance, which is why
    // the branches inside test range and super armour again.
    if (!inAir(false) && ((range({-logic.dashLine, logic.dashLine}, {-10000, 10000}) && !steel()) ||
                          number(false, "qi") < 100 || number(false, "energy") < 20)) {
      if (PRO(0.5) && logic.zarvo && number(true, "qi") == 300 && state(true) == 0) {
        root.Idle();
        mc().addQi(-300);
        self().setActionState(50);
        mc().gotoAndPlay("Zarvo");
      }
      if (PRO(0.8) && range({0, logic.dashLine}, {-10, 10}) && !steel() && state(false) == 21) {
        body.doRun();
      } else if (doCatch() && !steel()) {
        throwMove();
      } else if (PRO(0.8) && doAttack() && !steel()) {
        fc().setDirectToTarget();
        body.doAction(10, "砍1");
      } else if (doMoveTarget()) {
        body.doAction(11, "瞬移");
      }
    } else if (doAirSkill() && rootsApart) {
      root.DirectToTarget();
      body.doAction(11, "对空");
    } else if (conditionJump() && !walking()) {
      doJump();
    } else {
      doDash();
    }
    return;
  }
  // b. the opponent guards: two lists, both run.
  if (state(false) == 20) {
    if (doCatch() && !steel()) {
      throwMove();
    } else if (doBreckGuard() && !steel() && state(false) == 20 && PRO(0.3)) {
      root.DirectToTarget();
      body.doAction(11, "破防");
    } else if (farFromDashLine() && number(true, "y") == number(false, "y")) {
      root.DirectToTarget();
      body.doAction(15, "瞬步");
    }
    // The draw comes last, so it is made only when the rest holds, and then passes about twice in
    // a thousand. This branch also admits an opponent with super armour if its qi is below 100 or
    // its energy below 20; the next branch passes far more often but requires no super armour.
    if (doDashSkill() && !inAir(false) && (!steel() || number(false, "qi") < 100 || number(false, "energy") < 20) &&
        PRO(0.002)) {
      body.doAction(11, "突进");
    } else if (PRO(0.2) && doDashSkill() && !steel() && !inAir(false)) {
      root.DirectToTarget();
      body.doAction(11, "突进");
    } else if (doFarAttack() && PRO(0.002)) {
      root.DirectToTarget();
      body.doAction(11, "远攻");
    } else if (conditionJump() && !walking()) {
      doJump();
    } else {
      doDash();
    }
    return;
  }
  // c. to k.: the first whose test holds.
  if (PRO(0.8) && range({logic.catchLine, logic.dashLine}, {-10, 10}) && !steel() && state(false) == 21) {
    body.doRun();
  } else if (PRO(0.7) &&
             !oneOf(labelOf(false), {label::hurt, label::hurtFly, label::hurtFlyFall, label::hurtFlyBounce,
                                     label::hurtFlyRise, label::getUp}) &&
             !steel() && range({-logic.catchLine, logic.catchLine}, {-100, 0})) {
    throwMove();
  } else if (doAttack() && !steel()) {
    root.DirectToTarget();
    body.doAction(10, "砍1");
  } else if (PRO(0.5) && doCounterattack() && !steel() && targetAttack() && state(false) != 16) {
    root.DirectToTarget();
    const double s = state(false);
    // Against states 12 and 13 the fighter does not counter: it has just been turned to the
    // target, so reversing the direction makes the flash step lead away from it.
    if (s == 12 || s == 13) {
      api::Fighter& me = self();
      me.setDirect(-me.direct());
      body.doAction(15, "瞬步");
    } else {
      body.doAction(16, "反制");
    }
  } else if (PRO(0.5) && doDashSkill() && !steel() && !inAir(false)) {
    fc().setDirectToTarget();
    body.doAction(11, "突进");
  } else if (doFarAttack() && !steel() && PRO(0.2)) {
    root.DirectToTarget();
    body.doAction(11, "远攻");
  } else if (conditionJump() && !walking()) {
    doJump();
  } else if (farFromDashLine()) {
    root.DirectToTarget();
    body.doAction(15, "瞬步");
  } else {
    body.doRun();
  }
}

}  // namespace

// CWAI is read once, when this is called; changing it afterwards neither attaches nor removes the
// handlers.
void WrapperBody::attachLogicIfOn() {
  if (!root().isOn(wrapper::CWAI)) return;
  WrapperBody* self = this;  // both end with the body
  addStageListener("CWLink", [self] { self->CWLink(); });
  addFrameHandler("totalHandler", [self] { self->totalHandler(); });
}

// Starts a move in four steps: stop the current movement, pay energy for a flash step, swap a
// pseudo-label for an entry of its table, then take qi and trigger the move. The movement is
// stopped even if one of the early returns follows. The state is passed on as given, so "突进" with
// state 11 stays 11 whether it becomes "砍技1" or "招2".
void WrapperBody::doAction(int state, std::string label) {
  Run run(*this);
  run.mc().stopMove();
  if (label == "瞬步") {
    api::Fighter& me = run.self();
    if (!(me.energy() > 30)) return;
    // The flash step costs 40; energy of 30 to 40 pays what it has, never less than nothing.
    me.setEnergy(std::max(0.0, me.energy() - 40));
  }
  const std::pair<const char*, const OpponentLogic::Table*> pseudo[] = {
      {"突进", &logic_.dashSkill},  {"对空", &logic_.airSkill},  {"反制", &logic_.hurtAction},
      {"破防", &logic_.breakGuard}, {"远攻", &logic_.farAttack}, {"瞬移", &logic_.moveTarget},
      {"霸体", &logic_.steelBody},
  };
  for (const auto& [name, table] : pseudo) {
    if (label != name) continue;
    // A pseudo-label without a table is never asked for (its switch is off); asked anyway, nothing starts.
    if (!*table || (*table)->empty()) return;
    const auto& entries = **table;
    // The draw is scaled by size minus 1 and rounded, which keeps the index inside the table for
    // draws from 0 to 1. One entry always gives index 0, and two entries split evenly at 0.5. With
    // three, the first and last would each get a quarter and the middle one half.
    label = entries[static_cast<size_t>(run.random(static_cast<int>(entries.size()) - 1))];
  }
  if (state == 12) run.mc().addQi(-100);
  if (state == 13 || state == 50) run.mc().addQi(-300);
  // Compares the label after the swap. A counter arrives as "反制" with state 16, becomes "超必杀"
  // through hurtAction, and is charged 300 here although its state costs nothing above.
  if (label == "超必杀") run.mc().addQi(-300);
  // Label and state are put in place before beHit, because the fighter's own hit is what sets the
  // move going.
  display::require(run.mc().getAction(), "getAction").setHurtAction(label);
  api::Fighter& me = run.self();
  me.setActionState(state);
  me.beHit(display::require(run.fc().hitModel(), "hitModel").getHitVO("k1"), rect_);
}

// Both costs are tested before either is taken, so a refused step costs nothing. Exactly 60 qi is
// not enough. The dodge is ended by totalHandler, which counts ghostFramesLeft down; another step
// before then starts the count afresh.
void WrapperBody::ghostStep() {
  Run run(*this);
  api::Fighter& me = run.self();
  if (!(me.qi() > 60 && me.hasEnergy(80, true))) return;
  me.useQi(60);
  me.useEnergy(80);
  run.fc().setDirectToTarget();
  me.setIsAllowBeHit(false);
  me.setIsCross(true);
  run.root.effect().ghostStep();
  run.mc().gotoAndPlay("幽步");
  run.mc().endAct();
  logic_.ghostFramesLeft = kGhostStepFrames;
}

// With attachListener the steps are left to doRunEvent and none is made here; without it the
// fighter moves one step per call.
void WrapperBody::doRun(bool attachListener) {
  Run run(*this);
  if (attachListener) {
    WrapperBody* self = this;  // ends with the body
    addStageListener("doRunEvent", [self] { self->doRunEvent(); });
  } else {
    run.fc().moveOnce(run.fc().speed());
  }
  run.mc().gotoAndPlay(api::label::walk);
  run.fc().setDirectToTarget();
}

void WrapperBody::doRunEvent() {
  Run run(*this);
  const bool forHit = run.root.isOn(wrapper::forHit);
  if (!forHit && run.root.isOn(wrapper::walk) && !run.root.BlackCurtain() &&
      !oneOf(run.labelOf(true), {label::hurt, label::hurtFly, label::hurtFlyFall})) {
    run.mc().gotoAndPlay(api::label::walk);
    run.fc().moveOnce(run.fc().speed());
    if (run.labelOf(true) == label::hurtFlyBounce) run.mc().damping(0, 0.05);
  } else if (forHit) {
    doAction(10, "对拳");
  } else {
    // Idle is called only from the walk or "对拳" label, so a run that ends because the fighter was
    // hurt does not cut off the hurt animation.
    if (oneOf(run.labelOf(true), {label::walk, "对拳"})) run.root.Idle();
    removeStageListener("doRunEvent");
  }
}

void WrapperBody::CWLink() {
  Run run(*this);
  api::FighterAction& a = display::require(run.mc().getAction(), "getAction");
  using api::Slot;
  // A slot holds a label while it is open now: a window of the move under way.
  auto open = [&a](Slot s) { return a.openSlot(s).has_value(); };
  auto labelIn = [&a](Slot s) { return a.openSlot(s).value_or(""); };
  // All slots are read before any move is started, so the choices below work from one picture of
  // the open windows.
  const bool attack = open(Slot::attack), skill1 = open(Slot::skill1), skill2 = open(Slot::skill2),
             zhao1 = open(Slot::zhao1), zhao2 = open(Slot::zhao2), zhao3 = open(Slot::zhao3), bisha = open(Slot::bisha),
             bishaUP = open(Slot::bishaUP), bishaAIR = open(Slot::bishaAIR), bishaSUPER = open(Slot::bishaSUPER),
             skillAIR = open(Slot::skillAIR), attackAIR = open(Slot::attackAIR), jump = open(Slot::jump),
             dash = open(Slot::dash);
  if (oneOf(run.labelOf(true), {label::walk, label::standing})) return;
  const double mine = run.state(true);
  if (!(mine >= 10 && mine <= 13)) return;
  const OpponentLogic& l = logic_;
  auto hit = [&run] { return run.state(false) == 21; };
  auto qi = [&run] { return run.number(true, "qi"); };
  // The lines run from highest to lowest priority, and each makes its own draw. With PROK 0.7 an
  // open attack slot on a hit opponent chains 70 times in 100; if bisha is open too with 100 qi,
  // it gets 0.3 × 0.6, or 18 in 100. The qi limits match what doAction takes for states 12 and 13.
  if (run.PRO(l.PROK) && attack && hit()) return doAction(10, labelIn(Slot::attack));
  if (run.PRO(l.PROBs) && bisha && qi() >= 100 && hit()) return doAction(12, labelIn(Slot::bisha));
  if (run.PRO(l.PROSbs) && bishaUP && qi() >= 100 && hit()) return doAction(12, labelIn(Slot::bishaUP));
  if (run.PRO(l.PROKzbs) && bishaAIR && qi() >= 100 && hit()) return doAction(12, labelIn(Slot::bishaAIR));
  if (run.PRO(l.PROCbs) && bishaSUPER && qi() >= 300 && hit()) return doAction(13, labelIn(Slot::bishaSUPER));
  if (run.PRO(l.PROKj1) && skill1 && hit()) return doAction(11, labelIn(Slot::skill1));
  if (run.PRO(l.PROKj2) && skill2 && hit()) return doAction(11, labelIn(Slot::skill2));
  if (run.PRO(l.PROZh1) && zhao1 && hit()) return doAction(11, labelIn(Slot::zhao1));
  if (run.PRO(l.PROZh2) && zhao2 && hit()) return doAction(11, labelIn(Slot::zhao2));
  if (run.PRO(l.PROZh3) && zhao3 && hit()) return doAction(11, labelIn(Slot::zhao3));
  if (run.PRO(l.PROTz) && skillAIR) return doAction(11, labelIn(Slot::skillAIR));
  if (run.PRO(l.PROTk) && attackAIR && hit()) return doAction(10, labelIn(Slot::attackAIR));
  // Used when the opponent is not in state 21, the one the hit test looks for: the fighter turns
  // round before taking the dash slot's label.
  if (run.PRO(l.PROS) && dash && run.state(false) != 21) {
    api::Fighter& me = run.self();
    me.setDirect(-me.direct());
    return doAction(15, labelIn(Slot::dash));
  }
  if (jump && !run.walking()) run.doJump();
}

void WrapperBody::totalHandler() {
  Run run(*this);
  const std::string own = run.labelOf(true);
  // A ghost step's dodge is over once the fighter stands again or its frames have run out: it is hittable
  // and solid again.
  if (logic_.ghostFramesLeft > 0 && (--logic_.ghostFramesLeft == 0 || own == label::standing)) {
    logic_.ghostFramesLeft = 0;
    api::Fighter& me = run.self();
    me.setIsAllowBeHit(true);
    me.setIsCross(false);
  }
  if (own == label::standing) run.self().setActionState(0);
  // Labels are compared whole, so "cbs" does not cover "cbs1" or "cbs2" and each variant needs its
  // own entry.
  if (oneOf(own, {"超必杀", "cbs", "cbs2", "cbs1"})) return;
  // Being on the ground renews both jumps and clears finishSkillAIR, which bars further air
  // attacks while it is set.
  if (!run.inAir(true)) {
    root().set(wrapper::jumpTimes, 0);
    root().set(wrapper::finishSkillAIR, false);
  }
  if (run.conditionJump() && !run.walking()) run.doJump();
  if (run.conditionJumpDown()) run.doJumpDown();
  run.doDash();
  // Steering in the air, towards the opponent.
  if (run.inAir(true) && oneOf(run.labelOf(true), {"跳", "跳中", "落"}) && !run.range({10, 20}, {-100000, 1000000})) {
    const bool behind = run.number(true, "x") < run.number(false, "x");
    const bool right = run.number(true, "direct") == 1;
    const double speed = run.fc().speed();
    // A positive step is used when the fighter already faces the opponent, a negative one when it
    // faces away. At x 100 with the opponent at 300, direct 1 gives speed and any other direct
    // gives -speed. Equal x counts as not behind, so a fighter facing right then steps back.
    run.fc().moveOnce((behind && right) || (!behind && !right) ? speed : -speed);
  }
  // Air attacks.
  const double mine = run.state(true);
  const double theirs = run.state(false);
  // The states are read after the jumps and the dash above, so a move begun there can rule out an
  // air attack in the same frame.
  if ((mine == 0 || mine == 14) && theirs < 22 && theirs != 16) {
    if (run.conditionBishaAIR()) doAction(12, "空中必杀");
    const bool finished = root().isOn(wrapper::finishSkillAIR);
    if (run.inAir(false)) {
      if (logic_.tiaokan && run.inAir(true) && !finished &&
          run.range({logic_.aAIRLineLeft, logic_.aAIRLineRight}, {-logic_.aAIRLineUP, logic_.aAIRLineBottom}))
        doAction(10, "跳砍");
    } else if (logic_.tiaozhao && run.PRO(0.5) && run.inAir(true) && !finished &&
               run.range({logic_.sAIRLineLeft, logic_.sAIRLineRight}, {-logic_.sAIRLineUP, logic_.sAIRLineBottom})) {
      doAction(11, "跳招");
    }
  }
  // The guard dodge.
  if (run.state(true) == 11 && run.state(false) == 20) {
    auto opponentCtrler = run.opponent().getCtrler();
    auto opponentMc = opponentCtrler ? opponentCtrler->getMcCtrl() : nullptr;
    auto action = opponentMc ? opponentMc->getAction() : nullptr;
    // A missing controller, clip or action simply means no dodge. The draw is made only while the
    // guarding opponent is being hit, and ghostStep may still refuse for lack of qi or energy.
    if (action && action->isDefenseHiting() && run.PRO(0.5)) ghostStep();
  }
  // The second dodge, of a fighter in state 40, against an opponent that attacks or counters.
  if (run.state(true) == 40 && (run.targetAttack() || run.state(false) == 16)) ghostStep();
  // The ground decision.
  const double now = run.state(true), against = run.state(false);
  if ((now == 0 || now == 14) && ((against < 22 && against != 16) || against == 40) && !run.inAir(true))
    run.groundDecision();
}

}  // namespace routines
