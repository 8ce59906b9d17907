// The fighter highquenth: one form on root frame 2 with its 53-move table, three cries and no portraits; a
// body of its own, Timeline_1, built around a flagged time stop. Four moves start the stop "velmora" (the
// flagged frame-hold time stop of routines/mechanics/flagged_time_stop.hpp, held from frame 3 to its release on 270,
// its tail ending on 306); while the root flag shiting is set, five moves take a branch that places a knife
// waiting for time to resume or leaves the part that would start a second stop. The second special marks a
// drain window through the root flag sucd, inside which it becomes a dash that heals.
#include <cmath>

#include "routines/kit/clip_kit.hpp"
#include "routines/mechanics/flagged_time_stop.hpp"

namespace highquenth {

namespace {

using namespace routines;
using display::Clip;

// The moves, in definition order; none carries checkDirect.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(50, 3, 3, 6, 600, 0, false))
                                    .own("tz", moveDef(50, 3, 3, -6, 400, 0, false))
                                    .own("tz2", moveDef(30, 2, 4.2, -1, 400, 0, false))
                                    .own("tz3", moveDef(50, 3, 10, 0, 400, 1, false))
                                    .own("k1", moveDef(30, 2, 2, 0, 140, 0, false))
                                    .own("k2", moveDef(30, 2, 3, 0, 300, 0, false))
                                    .own("k3", moveDef(50, 2, -3, 0, 600, 0, false))
                                    .own("k32", moveDef(40, 3, 3, 0, 400, 0, false))
                                    .own("k33", moveDef(40, 3, 3, 0, 400, 0, false))
                                    .own("k34", moveDef(60, 3, 1.6, -6, 400, 1, false))
                                    .own("k4", moveDef(50, 3, 5, 2, 300, 0, false))
                                    .own("k5", moveDef(70, 5, 8, -3, 500, 1, false))
                                    .own("kj1", moveDef(80, 3, 4, 0, 650, 0, false))
                                    .own("kj12", moveDef(80, 5, 12, 0, 0, 1, false))
                                    .own("kjk1", moveDef(40, 2, 2, 0, 300, 0, false))
                                    .own("kjk2", moveDef(40, 2, 2, 0, 300, 0, false))
                                    .own("kjk3", moveDef(60, 3, 5, 0, 300, 1, false))
                                    .own("kj2", moveDef(5, 2, 4, 0, 350, 0, false))
                                    .own("kj21", moveDef(5, 2, 5, 0, 800, 0, false))
                                    .own("kj22", moveDef(90, 5, 24, 0, 200, 1, false))
                                    .own("kj2_zz", moveDef(120, 5, 16, 0, 500, 1, false))
                                    .own("zh1", moveDef(50, 6, 3, 0, 500, 0, false))
                                    .own("zh12", moveDef(50, 6, 3, 0, 500, 1, false))
                                    .own("zh2", moveDef(150, 5, 5, 0, 300, 1, false))
                                    .own("zh2_xx", moveDef(20, 0, 0, 0, 300, 0, false))
                                    .own("zh22_xx", moveDef(20, 0, 8, 0, 300, 1, false))
                                    .own("zh3", moveDef(120, 5, 0, 0, 0, 1, false))
                                    .core({"sh1"})
                                    .own("sh12", moveDef(50, 3, 4, 0, 750, 0, false))
                                    .core({"sh2"})
                                    .own("sh22", moveDef(80, 5, 25, -2, 1000, 1, false))
                                    .own("bs1", moveDef(5, 2, 4, 0, 700, 0, false))
                                    .own("bs2", moveDef(80, 5, 4, -5, 600, 0, false))
                                    .own("bs3", moveDef(80, 5, 25, 0, 1000, 1, false))
                                    .own("sbs1", moveDef(20, 11, 0, 0, 1000, 0, true))
                                    .own("sbs2", moveDef(40, 2, 3, 0, 400, 0, false))
                                    .own("sbs3", moveDef(40, 2, 3.5, 0, 400, 0, false))
                                    .own("sbs4", moveDef(50, 6, 4.2, 0, 800, 0, false))
                                    .own("sbs5", moveDef(40, 2, 2.2, 0, 400, 0, false))
                                    .own("sbs6", moveDef(60, 3, -6.1, 0, 4200, 0, false))
                                    .own("sbs7", moveDef(60, 5, 30, 0, 800, 1, false))
                                    .own("cbs1", moveDef(15, 2, 0, 0, 800, 0, false))
                                    .own("cbs2", moveDef(30, 2, 2.5, 0, 600, 0, false))
                                    .own("cbs3", moveDef(30, 2, -3, 0, 600, 0, false))
                                    .own("cbs4", moveDef(70, 3, 5, -5, 600, 0, false))
                                    .own("cbs5", moveDef(100, 5, 0, 0, 800, 0, false))
                                    .own("cbs6", moveDef(10, 2, 3.6, 0, 1000, 0, false))
                                    .own("cbs7", moveDef(75, 3, 12, 0, 600, 1, false))
                                    .own("cbs20", moveDef(0, 0, 0, 0, 10000, 0, false))
                                    .own("cbs21", moveDef(300, 5, 0, 0, 4000, 0, false))
                                    .own("cbs22", moveDef(8, 0, 0, 0, 1200, 0, false))
                                    .own("cbs23", moveDef(400, 7, 52, -34, 600, 1, false))
                                    .own("ksqs", moveDef(100, 3, 6, 0, 500, 0, false));
  return table;
}

// The cries, the movement constants and the defense type; no portraits, hit points and energy left to the
// engine.
FormSetup form() {
  return {.moves = moves(),
          .faces = {},
          .hurtSounds = {"snd_hurt1"},
          .hurtFlySound = "snd_hurt1",
          .dieSound = "snd_hurt2",
          .speed = 9.5,
          .jumpPower = 15,
          .heavy = 5,
          .defenseType = 1,
          .hp = {},
          .energy = {},
          .afterInit = {}};
}

// ---- the time stop and its knives -----------------------------------------------------------------------

constexpr const char* kStop = kTimeStopSignal;  // "velmora"

// The body's time stop: released on frame 270 (268 held frames), its tail ending on 306.
const FlaggedTimeStop kStopRow{.startAt = 2, .releaseAt = 270, .tailEndAt = 306, .frames = 310};

// VELMORA_22 is the row with the labels that the body sends a running stop to: "C" when the road-roller
// super begins, "B" when the super's beating ends. Both stand on the release frame, so that a stop sent
// there is released at once and one that is never sent still releases on 270: no stop can skip its release
// and leave the owner unhittable with the flags set.
Maker stopClip() {
  return attacker(Reel(kStopRow.frames)
                      .span(1, kStopRow.frames, "", "the stop, its labels on the release frame",
                            {
                                flaggedTimeStop(kStopRow),
                                label(kStopRow.releaseAt, "C"),
                                label(kStopRow.releaseAt, "B"),
                            }))
      .asClass("VELMORA_22");
}

// The fire record of every projectile of this movie.
const api::FireOpts kKnifeFire{.x = {.start = 18, .add = 2, .max = 26}, .y = 0, .hold = 60, .hits = 1};

// A knife that hovers while the owner holds its opponent: frame 2 registers the listener, which sends the
// clip to "B" on the first frame it finds the owner root's fd not set and then removes itself; the frame
// `loopEnd` jumps back to "loop", so that the part from "B" on plays only once time resumes.
struct Knife {
  const char* className;
  const char* listener;
  int loopEnd;                         // the frame that jumps back to "loop"
  int frames;                          // the clip's length; "B" stands on loopEnd + 1
  std::vector<Part> (*afterB)(int b);  // what plays from "B" on
};

Maker knife(const Knife& k) {
  const std::string listener = k.listener;
  return attacker(Reel(k.frames)
                      .span(1, 2, "", "the listener for time to resume",
                            {
                                at(2,
                                   [listener](Clip& c) {
                                     Clip* knife = &c;  // the listener lives on the knife and ends with it
                                     c.addFrameHandler(listener, [knife, listener] {
                                       if (holder(*knife).get(time_stop_flag::fd).isTrue()) return;
                                       attackerCtrler(*knife).gotoAndPlay(api::FrameRef("B"));
                                       knife->removeFrameHandler(listener);
                                     });
                                   }),
                            })
                      .span(3, k.loopEnd, "loop", "hovering", {at(k.loopEnd, onAttacker([](api::AttackerCtrler& a) {
                                                                    a.gotoAndPlay(api::FrameRef("loop"));
                                                                  }))})
                      .span(k.loopEnd + 1, k.frames, "B", "time resumed", k.afterB(k.loopEnd + 1)))
      .asClass(k.className);
}

// The waiting knife Timeline_30: thrown on "B" (frame 8) as its own zh1atm.
const Knife kWaitingKnife{
    "Timeline_30", "fdfx", 7, 12, [](int b) {
      return std::vector<Part>{
          at(b, onAttacker([](api::AttackerCtrler& a) { a.fire("zh1atm", kKnifeFire); })),
          clip("zh1atm", b, b, carrier(60, {{"zh1atm", 1, 60}}, kShotBox).asClass("Timeline_30::zh1atm")),
      };
    }};
// The knife ring Timeline_34: from "B" (frame 9) on its zh3atm strikes once, then the ring plays out.
const Knife kKnifeRing{"Timeline_34", "fdyq", 8, 30,
                       [](int b) { return std::vector<Part>{area("zh3atm", b + 2, b + 8)}; }};

// ---- the body's small clips -----------------------------------------------------------------------------

// The drain marker sucd_31: the owner root's sucd from frame 2 to frame 121.
Maker drainMarker() {
  return attacker(Reel(121).span(1, 121, "", "the drain window",
                                 {
                                     at(2, [](Clip& c) { holder(c).set("sucd", true); }),
                                     at(121, [](Clip& c) { holder(c).set("sucd", false); }),
                                 }))
      .asClass("sucd_31");
}

// A draw of 1 or 2 with equal chance: a number in [0, 1) rounded to the nearest whole, plus one.
int oneOrTwo(const Clip& who) { return static_cast<int>(std::floor(display::random(who) + 0.5)) + 1; }

// The short effect Timeline_6: one of two variants, frames 1 to 10 or from its label "2" (frame 11) to 25.
Maker shortEffect() {
  return attacker(Reel(25)
                      .span(1, 10, "", "the first variant, or the draw of the second",
                            {
                                at(1,
                                   [](Clip& c) {
                                     if (oneOrTwo(c) == 1) attackerCtrler(c).gotoAndPlay(api::FrameRef("2"));
                                   }),
                                at(10, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                            })
                      .span(11, 25, "2", "the second variant",
                            {at(25, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); }))}))
      .asClass("Timeline_6");
}

// A clip without scripts with one label: the jump slash "tk" (carrying the hit of tk until its "C") and the
// marker "stdjs" (with its "B"). `before` plays ahead of the label.
Maker labelled(int frames, const char* label, int at, std::vector<Part> before = {}) {
  return own(
      Reel(frames).span(1, at - 1, "", "before the label", std::move(before)).span(at, frames, label, "from it"));
}

// ---- scripts of the body --------------------------------------------------------------------------------

// addAttacker with gravity off, and the child standing on that frame.
Part add(int frame, const std::string& name, const Maker& make, api::AddAttackerOpts opts = kNoGravity) {
  return group({at(frame, mc::addAttacker(name, opts)), clip(name, frame, frame, make)});
}

const Maker& sfts() {
  static const Maker m = shortEffect();
  return m;
}
Part fts(int frame) { return add(frame, "sfts", sfts()); }

// The time stop, and the marker "stdjs" beside it, its x following the opponent 30 behind.
const api::AddAttackerOpts kFollowing{.x = api::Axis{.followTarget = true, .offset = -30}, .applyG = false};
Part stop(int frame) {
  static const Maker m = stopClip();
  return add(frame, kStop, m);
}
Part stdjs(int frame) {
  static const Maker m = labelled(60, "B", 30);
  return add(frame, "stdjs", m, kFollowing);
}

// The named attacker, when it is alive, goes to the label; otherwise the call is skipped.
Script attackerTo(std::string name, std::string label) {
  return [name = std::move(name), to = api::FrameRef(std::move(label))](Clip& body) {
    if (std::shared_ptr<api::AttackerCtrler> a = mcCtrler(body).getAttacker(name)) a->gotoAndPlay(to);
  };
}

// The body goes to the label while the root flag is true.
Script whileFlag(const char* flag, std::string label) {
  return [flag, to = api::FrameRef(std::move(label))](Clip& body) {
    if (holder(body).get(flag).isTrue()) mcCtrler(body).gotoAndPlay(to);
  };
}

// The drain: 120 hit points back when the opponent is being hit.
void drain(Clip& body) {
  api::FighterCtrler& f = fighterCtrler(body);
  if (f.getTargetState() == 21) f.addHp(120);
}

void winDraw(Clip& body) {
  if (oneOrTwo(body) == 1) mcCtrler(body).gotoAndPlay(api::FrameRef("胜利2"));
}

// The opponent is moved in front of itself: its own controller's moveToTarget.
void pushOpponent(Clip& body) {
  api::Fighter& target = display::require(fighterCtrler(body).getTargetSP(), "getTargetSP");
  display::require(target.getCtrler(), "getCtrler").moveToTarget(100, 0, true);
}

// ---- body ----------------------------------------------------------------------------------------------

// One span per row of the frame table. The code names "走", "跳招", "跳招2", "砍2" to "砍5", "砍33", "砍34",
// "砍技12", "砍技砍1", "砍技2_抓", "压路机", "招12", "飞刀时停", "zh2吸血", "zh222", "时停飞刀_圈", "必杀12",
// "sbs2", "sbs穿胸", "cbs行走", "cbs2" and "胜利2"; the engine plays "站立", the slot defaults and its own
// labels ("跑", "跳砍"), the hurt labels, landing and guard. cbs3 has no hit area: it never hits.
Body body() {
  const api::FireOpts& fire = kKnifeFire;
  return Body("Timeline_1", 4505)
      // Standing, walking, dash and air moves.
      .span(1, 33, "站立", "standing and the walk cycle",
            {
                label(2, "走"),
                at(12, fx::walk()),
                at(19, fx::walk()),
                at(26, fx::walk()),
                at(33, mc::loop("走")),
            })
      .span(34, 48, "跑", "dash (the dash slot's default)",
            {
                at(35, mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), mc::dash(3.2), fx::shadow(198, 148, 57),
                   fx::dash()),
                at(44, mc::dashStop()),
                at(48, mc::idle()),
            })
      .span(49, 76, "被打", "plain hurt reaction", {at(76, mc::idle())})
      .span(77, 104, "跳砍", "jump slash, runs the slash clip tk",
            {
                at(85, mc::isApplyG(false)),
                fts(85),
                add(87, "tk", labelled(30, "C", 12, {area("tk", 2, 11)})),
                at(92, mc::setSkillAIR("跳招")),
                at(100, mc::endAct()),
                at(104, mc::idle()),
            })
      .span(105, 126, "跳招", "air skill",
            {
                at(105, mc::isApplyG(false), attackerTo("tk", "C")),
                fts(106),
                at(107, mc::movePercent(0.3, -1.2), mc::damping(0.05, 0.05)),
                at(112, mc::stopMove()),
                at(114, mc::setSkillAIR("跳招2")),
                at(116, mc::endAct()),
                fts(117),
                at(126, mc::idle()),
                area("tzatm", 108, 112),
            })
      .span(127, 172, "跳招2", "second air skill",
            {
                at(129, mc::isApplyG(false)),
                at(130, mc::movePercent(1.2)),
                at(156, mc::movePercent(0)),
                fts(162),
                at(170, mc::endAct()),
                at(172, mc::idle()),
                area("tz2atm", 131, 150),
                area("tz3atm", 157, 161),
            })
      // The attack chain.
      .span(173, 181, "砍1", "first slash",
            {
                at(174, mc::movePercent(0.23), mc::damping(0.12)),
                at(179, mc::setAttack("砍2")),
                at(181, mc::idle()),
                area("k1atm", 175, 178),
            })
      .span(182, 195, "砍2", "second slash",
            {
                at(186, mc::movePercent(0.23), mc::damping(0.12)),
                at(190, mc::setAttack("砍3")),
                at(195, mc::idle()),
                area("k2atm", 187, 189),
            })
      .span(196, 240, "砍3", "third slash: early input to 砍4, late to 砍33",
            {
                at(206, mc::movePercent(-0.5), mc::damping(0.12)),
                at(213, mc::movePercent(0), mc::setSkill1(), mc::setDash(), mc::setBishaUP("sbs2")),
                at(216, mc::setAttack("砍4"), mc::setSkill1()),
                at(217, mc::endAct()),
                at(220, mc::movePercent(1, 0), mc::dampingPercent(0.1, 0)),
                at(234, mc::setAttack("砍33")),
                at(240, mc::idle()),
                area("k3atm", 207, 212),
            })
      .span(241, 251, "砍33", "late branch of the third slash",
            {
                at(241, fc::setCross(true), fx::dash(), mc::movePercent(1.5), fx::shadow(198, 148, 57)),
                at(247, mc::setAttack("砍34")),
                at(248, mc::endAct()),
                at(251, mc::idle()),
                area("k32atm", 242, 244),
                area("k33atm", 245, 247),
            })
      .span(252, 261, "砍34", "its follow-up",
            {
                at(252, fc::setDirectToTarget(), mc::movePercent(1, 0), mc::dampingPercent(0.1, 0)),
                at(261, mc::idle()),
                area("k34atm", 253, 258),
            })
      .span(262, 279, "砍4", "early branch of the third slash",
            {
                at(263, mc::movePercent(1.2), mc::damping(0.2)),
                at(265, mc::movePercent(0)),
                at(270, mc::setAttack("砍5"), mc::setZhao2()),
                at(272, mc::endAct()),
                at(279, mc::idle()),
                area("k4atm", 264, 268),
            })
      .span(280, 301, "砍5", "last slash",
            {
                at(281, mc::movePercent(1.2), mc::damping(0.15)),
                at(289, mc::movePercent(0)),
                at(301, mc::idle()),
                area("k5atm", 282, 288),
            })
      // Skills and the road-roller super.
      .span(302, 336, "砍技1", "first skill",
            {
                at(309, mc::addQi(10)),
                fts(311),
                at(321, mc::setSkill1("砍技12"), mc::setAttack("砍技砍1")),
                fts(323),
                at(324, mc::endAct()),
                at(326, mc::setZhao1()),
                at(335, mc::endAct()),
                at(336, mc::idle()),
                area("kj1atm", 310, 320),
            })
      .span(337, 363, "砍技12", "first skill's skill follow-up",
            {
                fts(352),
                at(363, mc::idle()),
                area("kj12atm", 340, 350),
            })
      .span(364, 401, "砍技砍1", "first skill's slash follow-up",
            {
                fts(391),
                at(401, mc::idle()),
                area("kjk1atm", 366, 372),
                area("kjk2atm", 375, 381),
                area("kjk3atm", 384, 390),
            })
      .span(402, 520, "砍技2", "second skill: a rush that grabs on contact",
            {
                at(403, mc::setHitTarget("kj0atm", "砍技2_抓")),
                fts(404),
                at(405, mc::movePercent(0.6), fx::startShake(2, 2)),
                at(489, mc::movePercent(0)),
                at(502, fx::shake(6, 7)),
                at(505, mc::endAct()),
                fts(516),
                at(520, mc::idle()),
                area("kj0atm", 403, 488),
                area("kj2atm", 406, 440),
                area("kj21atm", 441, 488),
                area("kj22atm", 502, 504),
            })
      .span(521, 554, "砍技2_抓", "the grab, which opens the road-roller super",
            {
                at(522, mc::setBishaSUPER("压路机")),
                at(525, mc::endAct()),
                at(526, fx::shake(5, 5)),
                at(554, mc::idle()),
                area("kj2_zzatm", 526, 530),
            })
      .span(555, 1741, "压路机", "road-roller super: sends a running stop to C and starts its own",
            {
                at(556, attackerTo(kStop, "C")),
                at(557, fx::bisha(true, "")),
                at(559, attackerTo("stdjs", "B")),
                add(992, "djs", plain(120)),
                stop(993),
                at(998, fx::endBisha()),
                at(1246, fc::moveToTarget(-42, 0, false)),
                at(1278, fx::shake(5, 5)),
                at(1358, fx::startShake(4.7, 4.7)),
                at(1607, fx::bisha(false, "")),
                at(1726, fx::endBisha()),
                at(1727, fx::shake(8, 8)),
                add(1727, "yljbz", plain(60)),
                at(1741, mc::idle()),
                area("cbs20atm", 1000, 1240),
                area("cbs21atm", 1278, 1282),
                area("cbs22atm", 1358, 1600),
                area("cbs23atm", 1727, 1731),
            })
      // The three specials with their branches.
      .span(1742, 1765, "招1", "first special: a thrown knife, or the waiting knife in a time stop",
            {
                at(1743, mc::addQi(5), whileFlag(time_stop_flag::shiting, "飞刀时停")),
                firedShot("zh1atm", 1754, fire),
                at(1759, mc::setZhao1("招12")),
                at(1763, mc::endAct()),
                at(1765, mc::idle()),
            })
      .span(1766, 1777, "招12", "its second knife",
            {
                firedShot("zh12atm", 1769, fire),
                at(1777, mc::idle()),
            })
      .span(1778, 1800, "飞刀时停", "places the waiting knife",
            {
                add(1790, "feidao", knife(kWaitingKnife)),
                at(1800, mc::idle()),
            })
      .span(1801, 1824, "招2", "second special: a back step that opens the drain window, or the drain dash",
            {
                at(1806, whileFlag("sucd", "zh2吸血")),
                at(1807, mc::addQi(10)),
                add(1807, "sucd", drainMarker()),
                at(1809, mc::movePercent(-1, 0), mc::dampingPercent(0.05, 0)),
                at(1819, mc::endAct()),
                at(1824, mc::idle()),
                area("zh2atm", 1808, 1812),
            })
      .span(1825, 1837, "zh2吸血", "drain dash",
            {
                at(1827, mc::setHitTarget("zh20atm", "zh222"), mc::movePercent(3, 0), fx::dash()),
                at(1833, mc::endAct(), mc::stopMove()),
                at(1837, mc::idle()),
                area("zh20atm", 1827, 1833),
                area("zh2_xxatm", 1828, 1832),
            })
      .span(1838, 1864, "zh222", "the drain",
            {
                at(1844, drain),
                at(1864, mc::idle()),
                area("zh22_xxatm", 1839, 1843),
            })
      .span(1865, 1949, "招3", "third special: the time stop, or the knife ring in one",
            {
                at(1866, whileFlag(time_stop_flag::shiting, "时停飞刀_圈")),
                at(1867, mc::addQi(5)),
                at(1920, mc::endAct()),
                stdjs(1946),
                stop(1947),
                at(1949, mc::idle()),
            })
      .span(1950, 1980, "时停飞刀_圈", "places the knife ring at the opponent",
            {
                add(1962, "fdyq", knife(kKnifeRing), atOpponent(0, -32)),
                at(1980, mc::idle()),
            })
      .span(1981, 2001, "", "first throw",
            {
                at(1982, mc::addQi(10)),
                at(2001, mc::idle()),
                area("sh1atm", 1983, 1986),
                area("sh12atm", 1990, 1994),
            })
      .span(2002, 2052, "", "second throw and ksqs",
            {
                at(2010, mc::addQi(20)),
                fts(2015),
                fts(2039),
                at(2052, mc::idle()),
                area("sh2atm", 2004, 2007),
                area("sh22atm", 2016, 2020),
                area("ksqsatm", 2040, 2045),
            })
      // The special, the up special and the super.
      .span(2053, 2143, "必杀", "special: a lunge that grabs on contact",
            {
                at(2085, fx::bisha(false, "")),
                at(2136, fx::endBisha()),
                at(2137, mc::setHitTarget("bs0atm", "必杀12"), mc::movePercent(5, 0)),
                at(2143, mc::idle(), mc::stopMove()),
                area("bs0atm", 2137, 2143),
            })
      .span(2144, 2368, "必杀12", "the special's beating",
            {
                at(2148, mc::movePercent(0.6), fx::startShake(2, 2)),
                fts(2148),
                at(2325, mc::stopMove()),
                at(2329, fx::shake(6, 7)),
                at(2349, fx::shake(6, 7)),
                at(2368, mc::idle()),
                fts(2368),
                area("bs1atm", 2150, 2320),
                area("bs2atm", 2329, 2331),
                area("bs3atm", 2349, 2352),
            })
      .span(2369, 2456, "上必杀", "up special: counter stance, straight to the counter in a time stop",
            {
                at(2371, fx::bisha(false, "")),
                at(2414, fx::endBisha()),
                at(2415, mc::setHurtAction("sbs2"), whileFlag(time_stop_flag::shiting, "sbs2"),
                   mc::setBishaUP("sbs2", 0)),
                at(2456, mc::idle()),
                area("sbs1atm", 2416, 2420),
            })
      .span(2457, 2645, "sbs2", "counter attack, which starts a time stop unless one runs",
            {
                at(2457, fc::moveToTarget(-25, 0, false)),
                at(2465, mc::movePercent(0.23), mc::damping(0.12)),
                at(2475, mc::movePercent(-0.5), mc::damping(0.12)),
                at(2483, mc::movePercent(0.2), mc::damping(0.12)),
                firedShot("sbs4atm", 2486, fire),
                fts(2497),
                at(2527, whileFlag(time_stop_flag::shiting, "sbs穿胸")),
                stdjs(2603),
                stop(2604),
                label(2605, "sbs穿胸"),
                at(2609, fx::shake(8, 8)),
                fts(2631),
                at(2645, mc::idle()),
                area("sbs2atm", 2466, 2470),
                area("sbs3atm", 2476, 2480),
                area("sbs5atm", 2498, 2502),
                area("sbs6atm", 2606, 2612),
                area("sbs7atm", 2615, 2625),
            })
      .span(2646, 3119, "超必杀", "super: a presentation and a time stop, then a walk that grabs on contact",
            {
                at(2646, whileFlag(time_stop_flag::shiting, "cbs行走")),
                at(2648, fx::bisha(true, "")),
                at(2848, fx::endBisha()),
                stdjs(2848),
                stop(2849),
                label(2850, "cbs行走"),
                at(2850, mc::setHitTarget("cbs0atm", "cbs2"), fc::setCross(true), mc::movePercent(0.4)),
                at(3119, mc::idle()),
                area("cbs0atm", 2850, 3119),
            })
      .span(3120, 3400, "cbs2", "the super's beating",
            {
                at(3120, fc::setDirectToTarget(), mc::stopMove(), fx::bisha(false, "")),
                at(3160, fx::endBisha()),
                at(3167, fx::startShake(2, 2)),
                at(3266, attackerTo(kStop, "B"), fx::endShake()),
                at(3267, attackerTo("stdjs", "B")),
                at(3270, mc::movePercent(0.43), mc::damping(0.12)),
                at(3282, mc::movePercent(-0.5), mc::damping(0.12)),
                at(3289, mc::stopMove()),
                at(3313, pushOpponent),
                fts(3399),
                at(3400, mc::idle()),
                area("cbs1atm", 3121, 3159),
                area("cbs2atm", 3167, 3260),
                area("cbs4atm", 3270, 3274),
                area("cbs5atm", 3282, 3286),
                area("cbs6atm", 3290, 3310),
                area("cbs7atm", 3313, 3317),
            })
      // Reactions, landing, guard and the end poses.
      .span(3401, 3474, "击飞", "knocked flying and its phases",
            {
                label(3420, "击飞_倒"),
                label(3440, "击飞_落"),
                label(3450, "击飞_弹"),
                label(3460, "击飞_起"),
                at(3474, mc::idle()),
            })
      .span(3475, 3492, "落地", "landing, then getting up",
            {
                label(3484, "起身"),
                at(3492, mc::idle()),
            })
      .span(3493, 4420, "防御", "guard", {at(4420, mc::idle())})
      .span(4421, 4484, "胜利", "win pose, or the second one by a draw",
            {
                at(4421, winDraw),
                at(4484, mc::stop()),
            })
      .span(4485, 4485, "", "end pose, held", {at(4485, mc::stop())})
      .span(4486, 4505, "胜利2", "second win pose", {at(4505, mc::stop())});
}

Movie movie() {
  return Movie("highquenth")
      .sound("snd_hurt1", 20)
      .sound("snd_hurt2", 30)
      .rootField(time_stop_flag::shiting, false)
      .rootField(time_stop_flag::fd, false)
      .rootField("sucd", false)
      .areasWithoutMove(2, {"bs0atm", "cbs0atm", "kj0atm", "zh20atm"},
                        "check clips that the body watches with setHitTarget; no move is defined under their names")
      .form(2, form(), body());
}

}  // namespace

}  // namespace highquenth

FC_FIGHTER(highquenth::movie)
