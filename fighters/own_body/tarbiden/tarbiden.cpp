// The fighter Tarbiden: the template root with one form (root frame 2, no portraits, defineAction called on
// the controller itself) whose set-up also gives the fighter's state fields their first values; a body of its
// own, Tarbiden全动作_1, whose fist blow takes 20 more hit points with every blow that lands, with five
// per-frame handlers (a float, a countdown that changes a follow-up, a reach watch, a fast barrage and a pin)
// and a stage overlay; and eleven effect clips, among them an electric clip that marks itself on the root, an
// electric projectile that drains the opponent's qi, a slow-motion clip that bans zhao3 and a power-up.
//
// What the body and the clips do beyond their frame tables, so that nothing outlives its move:
// - the reach watch, the fast barrage and the pin are span handlers: cut short, the move's handlers end with
//   it (a hurt reaction is never stepped four frames at a time, a hammer cut short never strikes later);
// - the overlay of the second super is taken off the stage when the super is cut short;
// - the electric projectile that touches nothing ends after kProjectilePasses passes of its travel loop, a
//   stage's width and more, instead of travelling off the map for good;
// - the chain's sounds replayed on frames 126 and 156 are made there when the frame that makes them (114,
//   137) was not played first.
#include "routines/kit/movie_kit.hpp"
#include "routines/mechanics/time_stop.hpp"

namespace tarbiden_fighter {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::DisplayObject;
using display::Script;
using display::Value;

constexpr const char* kMovie = "Tarbiden";

// ---- library ------------------------------------------------------------------------------------------------

struct SoundRow {
  const char* name;
  int frames;
};
// The cry, the body's sounds and the slow-motion clip's.
constexpr SoundRow kSounds[] = {{"snd_hurt1", 20}, {"pg1", 12}, {"pg2", 12}, {"pg3", 15},
                                {"xj1", 20},       {"bos", 45}, {"bis", 45}, {"djs", 40}};
// The overlay of the second super: a picture over the whole stage.
constexpr display::Rect kOverlayBounds{0, 0, 960, 640};

const media::Library& library() {
  static const media::Library lib = [] {
    media::Library l(kMovie);
    for (const SoundRow& s : kSounds) l.sound(s.name, s.frames);
    l.picture("bstx", kOverlayBounds);
    return l;
  }();
  return lib;
}

// ---- moves and the set-up -----------------------------------------------------------------------------------

// The 32 moves, in definition order; none carries checkDirect. quan2 and 锤 have no hit area (the body deals
// them with beHit); bwd, 跳招2, dz, wj3, qaq, tiao and ci hit from effect clips.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("bwd", moveDef(5, 0, 0, 0, 1000, 0, false))
                                    .own("收", moveDef(30, 3, -2.5, -2.5, 500, 0, false))
                                    .own("跳招1", moveDef(5, 2, 0, 15, 500, 0, false))
                                    .own("跳招2", moveDef(100, 7, 10, -3, 500, 1, false))
                                    .own("k1", moveDef(30, 2, 2, 0, 400, 0, false))
                                    .own("k2", moveDef(30, 2, 2, 0, 400, 0, false))
                                    .own("k3", moveDef(40, 3, 6, 0, 400, 0, false))
                                    .own("k4", moveDef(10, 11, 0, 0, 400, 0, false))
                                    .own("k42", moveDef(10, 2, -7, 0, 400, 0, false))
                                    .own("k6", moveDef(40, 3, 8, -1, 400, 1, false))
                                    .own("xj", moveDef(7, 2, 2, 0.1, 400, 0, false))
                                    .own("dz", moveDef(80, 7, 8, -3, 400, 1, true))
                                    .own("tk", moveDef(30, 9, 8, 0.3, 700, 0, false))
                                    .own("wj", moveDef(30, 3, 10, 0, 700, 0, false))
                                    .own("wj2", moveDef(30, 3, 14, -8.5, 2000, 0, false))
                                    .own("wj3", moveDef(30, 9, 4, -10, 800, 0, false))
                                    .own("qaq", moveDef(0, 0, 0, 0, 800, 0, false))
                                    .own("u剑", moveDef(80, 6, 3, 0, 800, 0, false))
                                    .own("tiao", moveDef(15, 6, 3, 6, 800, 1, false))
                                    .own("ci", moveDef(9, 1, 0, -0.1, 800, 0, false))
                                    .own("zhaoda", moveDef(60, 7, 2, -0.1, 800, 0, false))
                                    .own("quan1", moveDef(0, 7, 0, 0, 800, 0, false))
                                    .own("quan2", moveDef(2, 0, 10, -2, 0, 1, false))
                                    .own("锤", moveDef(100, 3, 3, -1, 500, 1, false))
                                    .own("sws1", moveDef(10, 11, 0, 0, 1500, 0, true))
                                    .own("sws2", moveDef(60, 3, 3, 0, 700, 0, true))
                                    .own("踢1", moveDef(20, 3, 1, -1, 800, 0, true))
                                    .own("踢2", moveDef(60, 6, 5, 0, 700, 1, true))
                                    .own("obld", moveDef(4, 2, 0, 0, 71200, 0, true))
                                    .own("obld2", moveDef(30, 3, 30, 0, 700, 1, true))
                                    .own("scbw", moveDef(5, 2, 0, 0, 1000, 0, true))
                                    .own("scbw2", moveDef(15, 9, 0, 0, 700, 1, true));
  return table;
}

// The root's state fields (Booleans start false on every root; the Numbers are written by the set-up).
constexpr const char* kTis = "tis";    // hit points that the next landed fist blow takes; +20 per landed blow
constexpr const char* kLq = "lq";      // countdown of the zhao1 follow-up
constexpr const char* kZljc = "zljc";  // frame count of the float
constexpr const char* kXj2 = "xj2";    // passes of the rapid-punch loop
constexpr const char* kLd = "ld";      // passes of the barrage loop
constexpr const char* kXj3 = "xj3";    // the rapid punch's follow-up is due
constexpr const char* kTu = "tu";      // the follow-up flag of the skill2 follow-up, the air special and the fist
constexpr const char* kSb = "sb";      // an electric clip 特效1电_6 is alive
constexpr const char* kCy = "cy";      // the hammer has landed at least once

// One form: the moves, the cry snd_hurt1 three times, the five state fields, speed 8, jump power 15, weight
// 3 and defence type 1; no portraits, hit points and energy left to the engine.
FormSetup form() {
  FormSetup s = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  s.faces.clear();
  s.beforeSettings = [](Clip& root) {
    root.set(kXj2, 0);
    root.set(kZljc, 0);
    root.set(kLq, 0);
    root.set(kLd, 0);
    root.set(kTis, 20);
  };
  return s;
}

// ---- roads and small pieces -----------------------------------------------------------------------------------

double field(const DisplayObject& root, const char* name) { return root.get(name).number(); }
void raise(DisplayObject& root, const char* name, double by) { root.set(name, field(root, name) + by); }
// A Boolean field that holds exactly true, or exactly false.
bool isTrue(const DisplayObject& root, const char* name) { return root.get(name).isTrue(); }
bool isFalse(const DisplayObject& root, const char* name) {
  const Value v = root.get(name);
  return v.isBool() && !v.isTrue();
}

// The opponent's FighterCtrler: the $fighter_ctrler of the opponent's root clip.
api::FighterCtrler& opponentFighterCtrler(api::FighterCtrler& own) {
  return display::require(own.target(), "target")
      .get(api::member::fighter_ctrler)
      .need<api::FighterCtrler>(api::member::fighter_ctrler);
}
// A fighter's own Fighter: its opponent's Fighter's current target.
api::Fighter& ownFighter(api::FighterCtrler& fc) {
  return display::require(display::require(fc.getTargetSP(), "getTargetSP").getCurrentTarget(), "getCurrentTarget");
}
// A move definition of the fighter's own set-up, or a stop of the run when it holds none.
std::shared_ptr<api::HitVO> hitOf(api::FighterCtrler& fc, const std::string& move) {
  return display::require(fc.hitModel(), "hitModel").getHitVO(move);
}
// The opponent takes that hit without contact; the body passes no rectangle.
void strike(api::FighterCtrler& fc, const std::string& move) {
  std::shared_ptr<api::HitVO> hit = hitOf(fc, move);
  display::require(fc.getTargetSP(), "getTargetSP").beHit(std::move(hit));
}

Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }

// A script on the body's root clip, the holder of the fighter's state.
Script onRoot(std::function<void(DisplayObject& root)> f) {
  return [f = std::move(f)](Clip& body) { f(holder(body)); };
}
Script setField(const char* name, Value v) {
  return onRoot([name, v](DisplayObject& root) { root.set(name, v); });
}

// ---- sounds -------------------------------------------------------------------------------------------------

// The sound object kept in a body member, made from the library when the member holds none yet.
const media::Sound& keptSound(Clip& body, const char* member, const char* symbol) {
  if (auto kept = body.get(member).as<media::Sound>()) return *kept;
  std::shared_ptr<media::Sound> made = library().newSound(symbol);
  body.set(member, Value::keep(made));
  return *made;
}
// A sound object of the symbol, kept in the member, played. The object is made on the script's first run
// and kept for the later ones: a sound object is the same on every play.
Script playNew(const char* symbol, const char* member) {
  return [symbol, member, made = std::shared_ptr<media::Sound>()](Clip& body) mutable {
    if (!made) made = library().newSound(symbol);
    body.set(member, Value::keep(made));
    made->play();
  };
}
// The sound kept in the member played again; made now when the frame that makes it did not run first (a
// chain step played on its own).
Script playAgain(const char* symbol, const char* member) {
  return [symbol, member](Clip& body) { keptSound(body, member, symbol).play(); };
}
// A sound of the library played once, kept nowhere (the sound object is made on the first play and made
// again on none: a sound is the same on every play).
Script play(const char* symbol) {
  return [symbol, sound = std::shared_ptr<media::Sound>()](Clip&) mutable {
    if (!sound) sound = library().newSound(symbol);
    sound->play();
  };
}
constexpr const char* kPg1 = "$pg1Sound";
constexpr const char* kPg2 = "$pg2Sound";

// ---- the overlay --------------------------------------------------------------------------------------------

constexpr const char* kOverlay = "$overlay";  // on the body: the picture bstx last shown

// Takes the overlay off the stage when it is there.
void takeOverlayOff(Clip& body) {
  if (auto overlay = body.get(kOverlay).as<DisplayObject>(); overlay && overlay->parent() != nullptr)
    overlay->removeFromParent();
}
// A new bstx on top of the stage, the one before it (if still shown) taken off first.
Script showOverlay() {
  return [](Clip& body) {
    takeOverlayOff(body);
    std::shared_ptr<DisplayObject> picture = library().newPicture("bstx");
    body.set(kOverlay, Value::keep(picture));
    display::require(body.stage(), "stage").addChild(picture);
  };
}
Script hideOverlay() {
  return [](Clip& body) { takeOverlayOff(body); };
}
// The second super cut short takes its overlay with it.
const PassageGuard& overlayGuard() {
  static const PassageGuard row{.handler = "overlayGuard", .from = 981, .undoAt = 1073, .undo = hideOverlay()};
  return row;
}

// ---- the five handlers --------------------------------------------------------------------------------------

constexpr const char* kZl = "zl";
constexpr const char* kLqz = "lqz";
constexpr const char* kXx = "xx";
constexpr const char* kXld = "xld";
constexpr const char* kXxld = "xxld";

// The reach of the hammer: 0 to 50 ahead, 30 above or below.
const api::Range kReachX{0, 50}, kReachY{-30, 30};

// zl, the float: the opponent's gravity off while the count is below 50; past 50 back on, the count reset and
// the handler gone; the count raised on every run.
Script attachFloat() {
  return [](Clip& body) {
    Clip* b = &body;
    body.addFrameHandler(kZl, [b] {
      DisplayObject& root = holder(*b);
      api::FighterMcCtrler& opponent = opponentOf(fighterCtrler(*b)).mc();
      if (field(root, kZljc) < 50) opponent.isApplyG(false);
      if (field(root, kZljc) > 50) {
        opponent.isApplyG(true);
        root.set(kZljc, 0);
        b->removeFrameHandler(kZl);
      }
      raise(root, kZljc, 1);
    });
  };
}

// lqz, the countdown: lq lowered by 1 on every run, the handler gone once it falls below 1.
Script attachCountdown() {
  return [](Clip& body) {
    Clip* b = &body;
    body.addFrameHandler(kLqz, [b] {
      DisplayObject& root = holder(*b);
      raise(root, kLq, -1);
      if (field(root, kLq) < 1) b->removeFrameHandler(kLqz);
    });
  };
}

// xx, the reach watch of the hammer charge (frames 442 to 461): the strike "锤" as soon as the opponent is in
// reach.
void reachWatch(Clip& body) {
  if (fighterCtrler(body).targetInRange(kReachX, kReachY)) mcCtrler(body).gotoAndPlay(api::FrameRef("锤"));
}

// xld, the fast barrage (frames 557 to 580): the body steps on four frames, each running its script.
constexpr int kBarrageSteps = 4;
void fastBarrage(Clip& body) {
  for (int i = 0; i < kBarrageSteps; ++i) body.gotoAndPlay(body.currentFrame() + 1);
}

// xxld, the pin: on a frame on which obld has just hit, the opponent is put 60 from the fighter on its side.
void pin(Clip& body) {
  api::FighterCtrler& fc = fighterCtrler(body);
  const DisplayObject& own = display::require(fc.self(), "self");
  const DisplayObject& target = display::require(fc.target(), "target");
  auto opponent = [&]() -> api::Fighter& { return display::require(fc.getTargetSP(), "getTargetSP"); };
  if (own.x < target.x && fc.justHit("obld", true)) opponent().setX(own.x + 60);
  if (own.x > target.x && fc.justHit("obld", true)) opponent().setX(own.x - 60);
}

// The clean-up of standing and of the walk cycle's first frame: the three move handlers detached (a span
// handler ends itself already when its move is left) and the overlay taken off the stage.
Script cleanUp() {
  return [](Clip& body) {
    body.removeFrameHandler(kXx);
    body.removeFrameHandler(kXld);
    body.removeFrameHandler(kXxld);
    takeOverlayOff(body);
  };
}

// ---- scripts of the body's moves ------------------------------------------------------------------------------

// Frame 37: the electric clip only while none is alive.
Script addElectricUnlessAlive() {
  return [](Clip& body) {
    if (isFalse(holder(body), kSb)) mcCtrler(body).addAttacker("sb1", kNoGravity);
  };
}

// Frame 99: with tu set, the fighter is put above the opponent and tu consumed.
Script aboveOpponentIfDue() {
  return [](Clip& body) {
    DisplayObject& root = holder(body);
    if (!isTrue(root, kTu)) return;
    fighterCtrler(body).moveToTarget(0, -10, true);
    root.set(kTu, false);
  };
}

// Frame 184: the follow-up "砍技12" once the loop has begun.
Script followUpIfDue() {
  return [](Clip& body) {
    if (isTrue(holder(body), kXj3)) mcCtrler(body).gotoAndPlay(api::FrameRef("砍技12"));
  };
}
// Frame 198: back to "xjc" while the pass counter is below 15.
Script loopPunches() {
  return [](Clip& body) {
    if (field(holder(body), kXj2) < 15) mcCtrler(body).gotoAndPlay(api::FrameRef("xjc"));
  };
}

// Frame 237: a hit of wj opens skill2 with "砍技22".
Script openFollowUpOnHit() {
  return [](Clip& body) {
    if (fighterCtrler(body).justHit("wj", false)) mcCtrler(body).setSkill2(api::SlotLabel("砍技22"));
  };
}

// Frame 268: the opponent's motion stopped.
Script stopOpponent() {
  return [](Clip& body) { opponentOf(fighterCtrler(body)).mc().stopMove(); };
}

// Frame 311: zhao1 opens with "招22" while lq is below 1, with "招222" while it is above 1 (at exactly 1,
// with neither).
Script openZhao1ByCountdown() {
  return [](Clip& body) {
    const double lq = field(holder(body), kLq);
    if (lq < 1) mcCtrler(body).setZhao1(api::SlotLabel("招22"));
    if (lq > 1) mcCtrler(body).setZhao1(api::SlotLabel("招222"));
  };
}

// Frame 394: with tu set, the variant "jiakuai" and tu consumed; 20 qi in every case.
Script fistStart() {
  return [](Clip& body) {
    DisplayObject& root = holder(body);
    if (isTrue(root, kTu)) {
      mcCtrler(body).gotoAndPlay(api::FrameRef("jiakuai"));
      root.set(kTu, false);
    }
    mcCtrler(body).addQi(20);
  };
}
// Frame 424: a landed quan1 takes tis hit points from the opponent and raises tis by 20; the motion stops
// and the screen shakes in every case.
Script fistBlow() {
  return [](Clip& body) {
    api::FighterCtrler& fc = fighterCtrler(body);
    if (fc.justHit("quan1", false)) {
      DisplayObject& root = holder(body);
      opponentFighterCtrler(fc).loseHp(field(root, kTis));
      raise(root, kTis, 20);
    }
    mcCtrler(body).stopMove();
    effectCtrler(body).shake(2, 3);
  };
}
// Frame 428: a landed quan1 is followed by the hit quan2.
Script fistFollowUp() {
  return [](Clip& body) {
    api::FighterCtrler& fc = fighterCtrler(body);
    if (fc.justHit("quan1", false)) strike(fc, "quan2");
  };
}

// Frame 463: the motion stops; an opponent in reach takes the hit 锤, with a shake, the clip "seg" and cy.
Script hammerStrike() {
  return [](Clip& body) {
    mcCtrler(body).stopMove();
    body.removeFrameHandler(kXx);
    api::FighterCtrler& fc = fighterCtrler(body);
    if (!fc.targetInRange(kReachX, kReachY)) return;
    strike(fc, "锤");
    effectCtrler(body).shake(2, 2);
    mcCtrler(body).addAttacker("seg", kNoGravity);
    holder(body).set(kCy, true);
  };
}

// Frames 558, 579, 580: the barrage's sounds, pass count and loop.
Script barrageCry() {
  return [](Clip& body) {
    if (field(holder(body), kLd) == 20) library().newSound("bos")->play();
  };
}
Script barrageLoop() {
  return [](Clip& body) {
    const double ld = field(holder(body), kLd);
    if (ld < 60) mcCtrler(body).gotoAndPlay(api::FrameRef("ld"));
    if (ld == 53) library().newSound("bis")->play();
  };
}

// ---- the effect clips ---------------------------------------------------------------------------------------

// The owner's root clip, through the clip's controller.
DisplayObject& ownerRoot(api::AttackerCtrler& a) {
  return display::require(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").self(), "self");
}
api::EffectCtrler& ownerEffect(api::AttackerCtrler& a) {
  return ownerRoot(a).get(api::member::effect_ctrler).need<api::EffectCtrler>(api::member::effect_ctrler);
}

Script removeSelf() {
  return onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); });
}
// A clip that only shows an effect and ends itself on its last frame.
Maker effectOnly(int endAt, const char* className) {
  return attacker(Reel(endAt).span(1, endAt, "", "the effect, which ends itself", {at(endAt, removeSelf())}))
      .asClass(className);
}

// 特效1电_6: the electric clip. sb set on frame 3 with a shake, cleared on 79; ends on 80.
Maker electric() {
  return attacker(Reel(80).span(1, 80, "", "the flag sb and the hit bwd",
                                {
                                    at(3, onAttacker([](api::AttackerCtrler& a) {
                                         ownerRoot(a).set(kSb, true);
                                         ownerEffect(a).shake(2, 2);
                                       })),
                                    at(79, onAttacker([](api::AttackerCtrler& a) { ownerRoot(a).set(kSb, false); })),
                                    at(80, removeSelf()),
                                    area("bwd", 3, 30),
                                }))
      .asClass("特效1电_6");
}

// 特效21电_29: the electric projectile. Its travel loop ("ohk", frames 2 to 7) moves it 8 a frame across the
// map's limits and tests the probe qaq on each pass; the probe's hit plays the burst "me" (frame 8): 30 qi
// taken from the opponent, the clip stopped, the opponent's action ended, the hit dz. A projectile whose probe
// never hits ends after kProjectilePasses passes (five displayed frames and 40 a pass, since frame 7's jump
// runs frame 2 at once: 1200 in all, more than a stage's width), instead of travelling on for ever.
constexpr int kProjectilePasses = 30;
constexpr const char* kPasses = "passes";  // on the clip: passes of the travel loop so far
Maker electricProjectile() {
  return attacker(Reel(31)
                      .span(2, 7, "ohk", "the travel loop, testing the probe qaq",
                            {
                                at(2,
                                   [](Clip& c) {
                                     api::AttackerCtrler& a = attackerCtrler(c);
                                     a.move(8, 0);
                                     a.setCrossMap(true);
                                     if (display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler")
                                             .justHit("qaq", false)) {
                                       a.gotoAndPlay(api::FrameRef("me"));
                                       return;
                                     }
                                     const double passes =
                                         (c.get(kPasses).isNumber() ? c.get(kPasses).number() : 0) + 1;
                                     c.set(kPasses, passes);
                                     if (passes >= kProjectilePasses) a.removeSelf();
                                   }),
                                at(7, onAttacker([](api::AttackerCtrler& a) { a.gotoAndPlay(api::FrameRef("ohk")); })),
                                area("qaq", 2, 7, kShotBox),
                            })
                      .span(8, 31, "me", "the burst and its hit dz",
                            {
                                at(8, onAttacker([](api::AttackerCtrler& a) {
                                     FreezeTarget opponent = opponentOf(a);
                                     opponent.mc().addQi(-30);
                                     a.move(0, 0);
                                     opponent.mc().idle();
                                   })),
                                at(31, removeSelf()),
                                area("dz", 9, 14, kShotBox),
                            }))
      .asClass("特效21电_29");
}

// 特效30气_33: the hits ci and tiao, and a light shake on every frame from 6 to 69 (the handler zd, attached
// on 5, detached on 69); ends on 79.
Maker qiBurst() {
  return attacker(Reel(79).span(1, 79, "", "the shake handler zd and the hits ci and tiao",
                                {
                                    at(5,
                                       [](Clip& c) {
                                         Clip* clip = &c;
                                         c.addFrameHandler("zd",
                                                           [clip] { ownerEffect(attackerCtrler(*clip)).shake(1, 1); });
                                       }),
                                    at(69, [](Clip& c) { c.removeFrameHandler("zd"); }),
                                    at(79, removeSelf()),
                                    area("cc", 1, 79, {}),
                                    area("ci", 6, 30),
                                    area("tiao", 40, 50),
                                }))
      .asClass("特效30气_33");
}

// 特效42光_39: the slow-motion clip, a cooldown clip for zhao3. The ban (lq2) runs from frame 2 to 45; frame
// 2 plays "kai" (frame 9, past the slow motion) once the hammer has landed; frame 8 plays djs and slows both
// fighters, and puts the clip 10 from the opponent; frame 45 ends the ban and reopens zhao3 with the plain
// zhao3() if the owner stands; the clip ends on 47. The clip leaves the slow motion running: like every slow
// motion of a move, each fighter's ends when its body next ends a move with idle().
Maker slowMotion() {
  static const Cooldown row{
      .handler = "lq2",
      .slots = {Slot::zhao3},
      .banStart = 1,
      .banEnd = {45},
      .restore = {{.frame = 45,
                   .reopen = {{.slot = Slot::zhao3, .plainMethod = true}},
                   .rule = RestoreRule::ifStanding}},
      .removeSelfAt = {47},
      .frames = 47,
  };
  // The ban runs over the whole clip: one span, the label "kai" a part of it.
  return attacker(Reel(row.frames)
                      .span(1, row.frames, "", "the ban, the slow motion and kai",
                            {
                                cooldown(row),
                                label(9, "kai"),
                                at(2, onAttacker([](api::AttackerCtrler& a) {
                                     if (isTrue(ownerRoot(a), kCy)) a.gotoAndPlay(api::FrameRef("kai"));
                                   })),
                                at(8,
                                   [djs = std::shared_ptr<media::Sound>()](Clip& c) mutable {
                                     api::AttackerCtrler& a = attackerCtrler(c);
                                     if (!djs) djs = library().newSound("djs");
                                     djs->play();
                                     ownerEffect(a).slowDown(0.5);
                                     FreezeTarget opponent = opponentOf(a);
                                     opponent.effect().slowDown(0.5);
                                     a.stopFollowTarget();
                                     a.moveToTarget(10, 0);
                                     opponent.effect().slowDown(0.5);
                                   }),
                            }))
      .asClass("特效42光_39");
}

// 特效59光_62: the power-up, given once on frame 2: the owner's speed +3, attack +1 and defence +2, the
// opponent's attack −0.5, each for 18; the clip ends on 305.
Maker powerUp() {
  return attacker(Reel(305).span(1, 305, "", "the power-up, given once",
                                 {
                                     at(2, onAttacker([](api::AttackerCtrler& a) {
                                          api::FighterCtrler& owner =
                                              display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
                                          api::BuffCtrler& own =
                                              display::require(ownFighter(owner).getBuffCtrl(), "getBuffCtrl");
                                          own.speedUp(3, 18);
                                          own.attackUp(1, 18);
                                          own.defenseUp(2, 18);
                                          api::BuffCtrler& opponent = display::require(
                                              ownFighter(opponentFighterCtrler(owner)).getBuffCtrl(), "getBuffCtrl");
                                          opponent.attackDown(0.5, 18);
                                        })),
                                     at(305, removeSelf()),
                                 }))
      .asClass("特效59光_62");
}

// 特效16打_26: a blow's trace drifting backward 13 a frame; it plays out.
Maker blowTrace() {
  return attacker(
             Reel(12).span(1, 12, "", "the drift", {at(1, onAttacker([](api::AttackerCtrler& a) { a.move(-13, 0); }))}))
      .asClass("特效16打_26");
}

// 特效28光_32: a standing light with the hit wj3; it plays out.
Maker standingLight() {
  return attacker(Reel(20).span(1, 20, "", "the light and its hit", {area("wj3", 2, 8)})).asClass("特效28光_32");
}

// 特效8火_13: the air special's landing fire with the hit 跳招2; ends on 22.
Maker landingFire() {
  return attacker(Reel(22).span(1, 22, "", "the fire and its hit",
                                {at(22, removeSelf()), area("跳招2", 1, 6, {-90, -110, 180, 110})}))
      .asClass("特效8火_13");
}

// The body's attacker sources, each the effect clip it shows.
struct Source {
  const char* name;
  Maker (*make)();
};
Maker ripple() { return effectOnly(18, "波纹电_14"); }
Maker flashStep() { return effectOnly(20, "特效2瞬步_7"); }
Maker puff() { return effectOnly(11, "特效5气_8"); }

// A child of the body on the frame that adds it, showing that clip.
Part source(const char* name, int frame, Maker (*make)()) { return clip(name, frame, frame, make()); }

// ---- the body -----------------------------------------------------------------------------------------------

// The body, one span per row of its frame table. Labels the scripts name: "站立", "走", "跳招2", "跳招3",
// "砍2" to "砍5", "砍技12", "xjc", "砍技22", "招22", "招222", "jiakuai", "锤", "ld", "胜利重复", "失败重复" and
// "跳招"; the engine plays the other slot defaults ("砍1", "砍技1", "砍技2", "招1" to "招3", "必杀", "上必杀",
// "超必杀", "跑", "跳", "跳砍") and the hurt, guard and landing labels.
//
// Choices where the scripts leave them open: "xjc" on 190 (8 passes of the punch loop, each adding all six
// fist clips); "jiakuai" on 407 (plain move and variant alternate); "锤" on 462; "ld" on 558; "招222" begins
// the qi span. The barrage steps four frames per displayed frame (the steps take the place of the body's own
// advance).
Body body() {
  return Body("Tarbiden全动作_1", 1324)
      .span(1, 21, "站立", "standing: the clean-up", {at(1, cleanUp())})
      .span(22, 36, "走", "walk cycle", {at(22, setField(kXj2, 0), cleanUp()), at(36, mc::loop("走"))})
      .span(37, 45, "跑", "dash: the electric clip only while none is alive",
            {
                at(37, addElectricUnlessAlive()),
                at(38, mc::dash(3), add("sb2"), add("sb3")),
                at(44, mc::dashStop()),
                at(45, mc::idle()),
                source("sb1", 37, electric),
                source("sb2", 38, flashStep),
                source("sb3", 38, ripple),
            })
      .span(46, 80, "跳", "jump, then the landing", {label(70, "落地"), at(80, mc::idle())})
      .span(81, 96, "跳砍", "air dive: opens the air skill",
            {
                at(81, mc::isApplyG(false)),
                at(87, mc::move(3, 4)),
                at(92, mc::stopMove(), mc::setSkillAIR()),
                at(96, mc::idle()),
                area("跳招1", 87, 91),
            })
      .span(97, 110, "跳招", "air special: above the opponent when tu is set, the fall, the landing",
            {
                at(97, mc::move(0, 15)),
                at(99, mc::setTouchFloor("跳招3", true), aboveOpponentIfDue()),
                label(100, "跳招2"),
                at(102, mc::loop("跳招2")),
                label(103, "跳招3"),
                at(103, mc::stopMove(), fx::shake(5, 5), add("d1"), add("d2")),
                at(110, mc::idle()),
                source("d1", 103, landingFire),
                source("d2", 103, puff),
            })
      .span(111, 121, "砍1", "chain step 1",
            {
                at(114, add("c1"), playNew("pg1", kPg1)),
                at(115, mc::move(10, 0)),
                at(117, mc::stopMove()),
                at(118, mc::setAttack("砍2")),
                at(121, mc::idle()),
                area("k1", 113, 116),
                source("c1", 114, blowTrace),
            })
      .span(122, 132, "砍2", "chain step 2",
            {
                at(125, add("c2")),
                at(126, mc::move(10, 0), playAgain("pg1", kPg1)),
                at(128, mc::stopMove()),
                at(130, mc::setAttack("砍3")),
                at(132, mc::idle()),
                area("k2", 124, 127),
                source("c2", 125, puff),
            })
      .span(133, 146, "砍3", "chain step 3",
            {
                at(136, add("c3")),
                at(137, mc::move(10, 0), playNew("pg2", kPg2)),
                at(140, mc::stopMove()),
                at(142, mc::setAttack("砍4")),
                at(146, mc::idle()),
                area("k3", 136, 139),
                source("c3", 136, ripple),
            })
      .span(147, 166, "砍4", "chain step 4",
            {
                at(156, fx::shake(2, 2), add("z1"), playAgain("pg2", kPg2)),
                at(163, mc::setAttack("砍5")),
                at(166, mc::idle()),
                area("k6", 155, 159),
                source("z1", 156, ripple),
            })
      .span(167, 183, "砍5", "chain step 5",
            {
                at(171, mc::move(10, 0), fx::shake(5, 5), play("pg3")),
                at(174, mc::stopMove()),
                at(183, mc::idle()),
                area("tk", 170, 174),
            })
      .span(184, 216, "砍技1", "rapid-punch skill: its follow-up once the loop has begun, else the punch loop",
            {
                at(184, followUpIfDue()),
                at(189, mc::move(2, 0), fx::startShake(1, 1)),
                label(190, "xjc"),
                at(191, onRoot([](DisplayObject& r) { raise(r, kXj2, 1); }), add("q"), add("q1"), setField(kXj3, true)),
                at(193, add("q2"), add("q3"), onRoot([](DisplayObject& r) { raise(r, kXj2, 1); })),
                at(196, add("q4"), add("q5")),
                at(198, loopPunches()),
                at(199, mc::stopMove(), fx::endShake(), setField(kXj2, 0)),
                at(216, mc::idle()),
                area("xj", 191, 196),
                source("q", 191, blowTrace),
                source("q1", 191, blowTrace),
                source("q2", 193, blowTrace),
                source("q3", 193, blowTrace),
                source("q4", 196, blowTrace),
                source("q5", 196, blowTrace),
            })
      .span(217, 226, "砍技12", "the rapid punch's follow-up: clears xj3",
            {
                at(217, add("sd12")),
                at(220, play("xj1")),
                at(221, mc::addAttacker("txsd", {.applyG = true}), fx::shake(2, 2)),
                at(225, setField(kXj3, false)),
                at(226, mc::idle()),
                source("sd12", 217, qiBurst),
                source("txsd", 221, puff),
            })
      .span(227, 250, "砍技2", "armoured lunge: a hit of wj opens \"砍技22\"",
            {
                at(227, mc::setSteelBody(true, false), fx::startGlow(0xFF2400), fx::shadow(0, 0, 0)),
                at(230, mc::move(8, 0)),
                at(233, mc::stopMove()),
                at(237, openFollowUpOnHit()),
                at(250, mc::idle()),
                area("wj", 230, 235),
            })
      .span(251, 298, "砍技22", "the lunge's follow-up: the float, the launch, the air skill open with tu",
            {
                at(251, add("ck"), mc::isApplyG(false)),
                at(253, fc::moveToTarget(30, 0, true)),
                at(254, fc::setDirectToTarget()),
                at(259, attachFloat()),
                at(267, fx::startShake(2, 2)),
                at(268, stopOpponent()),
                at(278, fx::endShake()),
                at(282, add("ck2")),
                at(283, fx::shake(5, 5)),
                at(286, fc::moveToTarget(-10, 4, true), mc::move(-6, -5)),
                at(289, mc::setSteelBody(false, false)),
                at(290, setField(kTu, true)),
                at(291, mc::setSkillAIR()),
                at(297, mc::stopMove(), setField(kTu, false)),
                at(298, mc::idle()),
                area("wj2", 283, 285),
                source("ck", 251, flashStep),
                source("ck2", 282, standingLight),
            })
      .span(299, 314, "招1", "zhao1 opener: \"招22\" or, while the countdown runs, \"招222\"",
            {
                at(303, mc::addQi(10)),
                at(305, mc::move(5, 0)),
                at(309, mc::stopMove()),
                at(311, openZhao1ByCountdown()),
                at(314, mc::idle()),
                area("zhaoda", 305, 308),
            })
      .span(315, 352, "招22", "zhao1 follow-up: starts the 300-frame countdown, fires the electric projectile",
            {
                at(315, attachCountdown(), setField(kLq, 300)),
                at(319, add("dg")),
                at(320, mc::dash(10)),
                at(322, mc::dashStop()),
                at(352, mc::idle()),
                area("u剑", 320, 323),
                source("dg", 319, electricProjectile),
            })
      .span(
          353, 393, "招222", "qi span, the follow-up while the countdown runs",
          {at(355, mc::move(5, 0)), at(358, mc::stopMove(), mc::addQi(30)), at(393, mc::idle()), area("收", 355, 357)})
      .span(394, 441, "招2", "fist move: tis hit points on a landed blow, then quan2; \"jiakuai\" when tu is set",
            {
                at(394, fistStart()),
                at(406, setField(kTu, true)),
                label(407, "jiakuai"),
                at(420, mc::move(6, 0)),
                at(424, fistBlow()),
                at(428, fistFollowUp()),
                at(441, mc::idle()),
                area("quan1", 420, 423),
            })
      .span(442, 476, "招3", "hammer charge: strikes as soon as the opponent is within reach",
            {
                at(442, mc::move(15, 0)),
                guard({.handler = kXx, .from = 442, .undoAt = 462, .work = reachWatch}),
                label(462, "锤"),
                at(463, hammerStrike()),
                at(476, mc::idle()),
                source("seg", 463, powerUp),
            })
      .span(477, 493, "摔", "grab", {at(493, mc::idle()), area("k4", 480, 482), area("k42", 486, 489)})
      .span(494, 525, "上摔", "second grab", {at(525, mc::idle()), area("sws1", 497, 499), area("sws2", 508, 512)})
      .span(526, 670, "必杀", "barrage super: 60 passes at four frames a displayed frame, the opponent pinned",
            {
                at(526, fx::bisha(false)),
                at(555, fx::endBisha()),
                guard({.handler = kXld, .from = 557, .undoAt = 581, .work = fastBarrage}),
                at(557, fx::startShake(2, 2), mc::move(1, 0)),
                guard({.handler = kXxld, .from = 557, .undoAt = 581, .work = pin}),
                label(558, "ld"),
                at(558, barrageCry()),
                at(579, onRoot([](DisplayObject& r) { raise(r, kLd, 1); })),
                at(580, barrageLoop()),
                at(581, setField(kLd, 0), fx::endShake(), mc::stopMove()),
                at(623, fx::shake(3, 3)),
                at(670, mc::idle()),
                area("obld", 560, 578),
                area("obld2", 600, 606),
            })
      .span(671, 979, "上必杀", "long shaking span",
            {
                at(674, fx::shake(10, 10)),
                at(679, fx::startShake(2, 2)),
                at(947, fx::startShake(4, 4)),
                at(957, fx::startShake(2, 2)),
                at(963, fx::endShake()),
                at(979, mc::idle()),
                area("scbw", 690, 940),
                area("scbw2", 950, 955),
            })
      .span(980, 1074, "超必杀", "overlay super: bstx over the stage from 981 to 1073, the slow-motion clip",
            {
                at(980, fx::bisha(false), add("bw")),
                at(981, showOverlay()),
                guard(overlayGuard()),
                at(1073, hideOverlay(), fx::endBisha()),
                at(1074, mc::idle()),
                area("踢1", 990, 1050),
                area("踢2", 1060, 1066),
                source("bw", 980, slowMotion),
            })
      .span(1075, 1144, "被打", "hurt reaction, and the guard from 1110", {label(1110, "防御"), at(1144, mc::idle())})
      .span(1145, 1215, "击飞", "knocked flying, down and up again",
            {
                label(1160, "击飞_落"),
                label(1170, "击飞_弹"),
                label(1180, "击飞_倒"),
                label(1195, "击飞_起"),
                label(1205, "起身"),
                at(1215, mc::idle()),
            })
      .span(1216, 1263, "胜利", "win pose, then \"胜利重复\" looped",
            {label(1240, "胜利重复"), at(1263, mc::loop("胜利重复"))})
      .span(1264, 1324, "失败", "lose pose, then \"失败重复\" looped",
            {label(1290, "失败重复"), at(1324, mc::loop("失败重复"))});
}

}  // namespace

// One form on root frame 2; the root keeps no copy of defineAction, and its four flags start false.
Movie movie() {
  Movie m(kMovie);
  for (const SoundRow& s : kSounds) m.sound(s.name, s.frames);
  m.picture("bstx", kOverlayBounds);
  for (const char* flag : {kXj3, kTu, kSb, kCy}) m.rootField(flag, false);
  return m.route(DefineRoute::controller).form(2, form(), body());
}

}  // namespace tarbiden_fighter

FC_FIGHTER(tarbiden_fighter::movie)
