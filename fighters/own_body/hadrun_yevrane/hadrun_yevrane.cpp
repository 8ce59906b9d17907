// The fighter HadrunYevrane: the template root with one form (root frame 2, no portraits) and the identity
// flag yevrane on the root; a body of its own, HadrunYevrane全动作_1, with a lasso that pulls the opponent in
// and opens a combination, a spider web that freezes the opponent and opens a hidden super, an up-special
// whose hit leads into a long rush, a burst whose hit leads into a father-and-daughter combination (against
// an opponent whose root carries the flag pelvast, a fist clash instead), a fake time stop and a freeze
// strike that costs the fighter 110 hit points; the skill2 cooldown 冷却_12, the freeze clips 大蛛网_gif_30
// and 定_31, and a 31-move table.
#include "routines/kit/clip_kit.hpp"

namespace hadrun_yevrane {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::Script;

// The moves, in definition order; none carries checkDirect. 跳u2, 拦住 and VennabyBammo have no hit area;
// 时停结束 and 击飞 hit from the freeze clips.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("跳j", moveDef(30, 3, 0, 0, 400, 0, false))
                                    .own("跳u", moveDef(20, 2, 0, 0, 400, 0, false))
                                    .own("跳u2", moveDef(20, 3, 2, 0, 300, 1, false))
                                    .own("普攻1", moveDef(40, 2, 0, 0, 500, 0, false))
                                    .own("普攻2", moveDef(40, 2, 2, 0, 600, 0, false))
                                    .own("普攻3", moveDef(50, 3, 3, -7, 500, 0, false))
                                    .own("下j2", moveDef(60, 3, 4, -1, 1000, 0, true))
                                    .own("套", moveDef(60, 1, 0, 0, 600, 0, true))
                                    .own("伸缩拳", moveDef(60, 1, 0, 0, 600, 0, false))
                                    .own("u", moveDef(30, 3, 0, 0, 600, 1, false))
                                    .own("Bammo", moveDef(20, 2, 0, 0, 600, 0, false))
                                    .own("Bammo2", moveDef(40, 3, 6, -2, 600, 1, false))
                                    .own("拦住", moveDef(5, 2, 6, 0, 0, 0, false))
                                    .own("摔1", moveDef(10, 11, 0, 0, 1000, 0, true))
                                    .own("摔2", moveDef(50, 3, 5, 0, 0, 1, true))
                                    .own("天气", moveDef(10, 2, 0.5, 0, 0, 0, true))
                                    .own("天气2", moveDef(20, 3, 0, 0, 0, 1, true))
                                    .own("Bammo拉", moveDef(6, 2, 0, 0, 5000, 0, true))
                                    .own("爆炸", moveDef(110, 3, 100, -3, 500, 1, true))
                                    .own("上i", moveDef(5, 3, 0, 0, 5000, 0, false))
                                    .own("爆气", moveDef(5, 3, 5, 0, 5000, 0, false))
                                    .own("重拳1", moveDef(40, 3, 0, 0, 5000, 0, false))
                                    .own("PelvastBammo", moveDef(6, 2, 0, 0, 5000, 0, false))
                                    .own("VennabyBammo", moveDef(10, 2, 0, 0, 5000, 0, false))
                                    .own("Yevrane上重拳", moveDef(10, 3, 5, -1, 5000, 0, false))
                                    .own("Pelvast上重拳", moveDef(10, 3, -3, -8, 5000, 0, false))
                                    .own("向上Bammo", moveDef(10, 2, 0, 0, 5000, 0, false))
                                    .own("Yevrane的重拳", moveDef(20, 3, 0, 0, 5000, 0, false))
                                    .own("重拳2", moveDef(130, 3, -4, -10, 5000, 1, false))
                                    .own("时停结束", moveDef(0, 0, 0, 0, 0, 1, true))
                                    .own("击飞", moveDef(50, 0, 10, -4, 0, 1, true));
  return table;
}

// The standard set-up without portraits: every super of the body shows its presentation without a face.
FormSetup form() {
  FormSetup s = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  s.faces.clear();
  return s;
}

// ---- attacker clips ------------------------------------------------------------------------------------

// A box that covers the whole map around the clip, wherever the owner and the opponent stand.
constexpr display::Rect kEverywhere{-2000, -1500, 4000, 3000};

// Every clip the body adds runs without gravity; one "at the opponent" stands at the opponent's horizontal
// position plus the offset.
Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }
Script addAtOpponent(const char* child, double offset) {
  return mc::addAttacker(child, {.x = api::Axis{.moveToTarget = true, .offset = offset}, .applyG = false});
}

// 冷却_12, added as 冷却 by the retrieve: skill2 shut on frames 2 to 62 (61 runs); frame 62 reopens it only if
// the owner stands then. The clip plays out and never removes itself.
display::Factory skill2Cooldown() {
  static const Cooldown row{
      .handler = "skill1Ban",
      .slots = {Slot::skill2},
      .banStart = 1,
      .banEnd = {62},
      .restore = {{.frame = 62, .reopen = {{.slot = Slot::skill2}}, .rule = RestoreRule::ifStanding}},
  };
  return cooldownClip(row, "冷却_12");
}

// A freeze clip: the pause freeze with release (frame 3 to `release`, routines/mechanics/time_stop.hpp); its hit area
// strikes on the three frames after the release, and the clip then plays out.
Maker freezeClip(int release, const char* hit, const char* className) {
  return attacker(Reel(release + 3)
                      .span(1, release + 3, "", "the freeze, released, then its strike",
                            {
                                timeStop(pauseFreezeWithRelease(release, release + 3)),
                                area(hit, release + 1, release + 3, kEverywhere),
                            }))
      .asClass(className);
}

// ---- scripts of the body's own ----------------------------------------------------------------------------

// The body plays on from `label` when the move has hit the opponent by now.
Script playIfHit(std::string move, std::string label) {
  return [move = std::move(move), label = std::move(label)](Clip& c) {
    if (fighterCtrler(c).justHit(move, false)) mcCtrler(c).gotoAndPlay(label);
  };
}

// The burst's first frame: an opponent whose root clip carries the identity flag pelvast meets it with its
// fist, and the body plays the clash instead.
Script clashWithPelvast() {
  return [](Clip& c) {
    if (display::require(fighterCtrler(c).target(), "target").get("pelvast").truthy())
      mcCtrler(c).gotoAndPlay("开始对拳");
  };
}

// The fist clash repeats "对拳" from its last frame; this many plays of it, and the fighter stands again. (A
// clash that only the engine could end would hold the fighter without input for as long as the opponent
// does not hit it.)
constexpr int kClashPlays = 4;
constexpr const char* kClashCount = "clashPlays";  // on the body: plays of "对拳" so far in this clash
Script startClash() {
  return [](Clip& c) { c.set(kClashCount, 0); };
}
Script clashAgain() {
  return [](Clip& c) {
    const double played = c.get(kClashCount).number() + 1;
    c.set(kClashCount, played);
    if (played < kClashPlays)
      mcCtrler(c).gotoAndPlay("对拳");
    else
      mcCtrler(c).idle();
  };
}

// The continuous effects that the father-and-daughter combination and the freeze strike start and end: cut
// short (the fighter hit, another move played), the guard ends them, so that no shake or trail outlives its
// passage.
const PassageGuard& comboShake() {
  static const PassageGuard row{.handler = "comboShakeGuard", .from = 1121, .undoAt = 1249, .undo = fx::endShake()};
  return row;
}
const PassageGuard& strikeEffects() {
  static const PassageGuard row{
      .handler = "strikeGuard", .from = 1504, .undoAt = 1803, .undo = seq(fx::endShadow(), fx::endShake())};
  return row;
}

// A marker that moveTarget pulls the opponent to: a box on the span's frames, `where` on the body.
Part marker(const char* name, int from, int to, display::Place where) { return clip(name, from, to, box({}), where); }

// ---- the body -----------------------------------------------------------------------------------------

// The body, one span per row of its frame table. The code names "走", "收回", "Bammu", "开始对拳", "对拳",
// "父女双打", "胜利后" and "失败"; the engine plays "站立", the slot defaults with its own "跑", "跳" and "跳砍",
// the custom labels "快速回收", "组合1" and "隐藏必杀" that windows open, and the hurt, guard and landing labels;
// "摔" (the throw) names its passage only. Each clip the body adds stands on the body on the frame that adds it.
//
// The fist clash (frames 2114-2134): "开始对拳" on 2114, "对拳" on 2118; the last frame plays "对拳" again,
// kClashPlays times in all, then the fighter stands. The freeze strike's shake (begun on 1504) ends with the
// fighter's own knock-back on 1803, the frame on which the freeze clip 定 releases the opponent.
Body body() {
  return Body("HadrunYevrane全动作_1", 2134)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 69, "走", "walk cycle", {at(69, mc::loop("走"))})
      .span(70, 82, "跑", "dash", {at(70, mc::dash(3), fx::dash()), at(81, mc::dashStop()), at(82, mc::idle())})
      .span(83, 106, "跳", "jump, then the landing", {at(83, fx::jump()), label(100, "落地"), at(106, mc::idle())})
      .span(107, 118, "跳砍", "air attack: opens the air skill \"跳招\"",
            {
                at(107, mc::isApplyG(false), mc::setSkillAIR()),
                at(110, mc::move(0.5, 0)),
                at(113, mc::stopMove()),
                at(118, mc::idle()),
                area("跳j", 110, 113),
            })
      .span(119, 144, "跳招", "air skill",
            {
                at(124, mc::isApplyG(false), mc::move(0.1, -0.2)),
                at(143, mc::stopMove()),
                at(144, mc::idle()),
                area("跳u", 126, 140),
            })
      .span(145, 155, "砍1", "chain step 1",
            {at(152, mc::setAttack("砍2")), at(155, mc::idle()), area("普攻1", 148, 151)})
      .span(156, 165, "砍2", "chain step 2: skill1 from 163",
            {
                at(160, mc::move(2, 0)),
                at(163, mc::setAttack("砍3"), mc::stopMove(), mc::setSkill1()),
                at(165, mc::idle()),
                area("普攻2", 159, 162),
            })
      .span(166, 187, "砍3", "chain step 3: skill2, zhao3 and zhao2 from 176",
            {at(176, mc::setSkill2(), mc::setZhao3(), mc::setZhao2()), at(187, mc::idle()), area("普攻3", 170, 175)})
      .span(188, 208, "砍技1", "skill1: the up-skill plays \"快速回收\" from 197",
            {at(197, mc::setSkill2("快速回收")), at(208, mc::idle()), area("下j2", 192, 196)})
      .span(209, 241, "砍技2", "the lasso: a hit by 232 plays \"收回\"",
            {
                at(209, mc::setSteelBody(true, false), mc::startGlow(0x030D40)),
                at(228, mc::endGlow()),
                at(232, playIfHit("套", "收回")),
                at(241, mc::idle()),
                area("套", 215, 226),
            })
      .span(242, 254, "收回", "the retrieve: the opponent pulled to 吸, skill2 shut for 61 frames",
            {
                at(242, mc::addQi(20), fx::shake(5, 5), addAtOpponent("收", 0), addAtOpponent("危险", 3), add("冷却")),
                at(249, mc::moveTarget({.followmc = "吸", .speed = 24})),
                at(252, mc::setSkill1(), mc::setAttack(), mc::setZhao3("组合1"), mc::setZhao2()),
                at(254, mc::idle()),
                clip("收", 242, 242, plain(20)),
                clip("危险", 242, 242, plain(30)),
                clip("冷却", 242, 242, skill2Cooldown()),
                marker("吸", 242, 254, {.x = 50}),
            })
      .span(255, 283, "快速回收", "the quick retrieve",
            {at(255, mc::addQi(10)), at(283, mc::idle()), area("伸缩拳", 260, 270)})
      .span(284, 354, "组合1", "the combination: zhao1 from 320",
            {
                at(284, mc::addQi(10)),
                at(320, mc::setZhao1()),
                at(354, mc::idle()),
                area("u", 290, 296),
                area("重拳1", 330, 338),
            })
      .span(355, 384, "招2", "the spider web: 蛛网 freezes the opponent, the super plays \"隐藏必杀\" from 363",
            {
                at(355, mc::addQi(35)),
                at(363, add("蛛网"), mc::setBishaSUPER("隐藏必杀")),
                at(384, mc::idle()),
                clip("蛛网", 363, 363, freezeClip(218, "时停结束", "大蛛网_gif_30")),
            })
      .span(385, 392, "招1", "a short strike", {at(385, mc::addQi(20)), at(392, mc::idle()), area("u", 387, 390)})
      .span(393, 417, "摔", "the throw", {at(417, mc::idle()), area("摔1", 396, 399), area("摔2", 405, 409)})
      .span(418, 623, "必杀", "the special, with the presentation 418-447",
            {
                at(418, fx::bisha(true)),
                at(447, fx::endBisha()),
                at(623, mc::idle()),
                area("天气", 460, 520),
                area("天气2", 560, 568),
                area("爆炸", 600, 608),
            })
      .span(624, 675, "上必杀", "the up-special: a hit of 上i by 639 plays \"Bammu\"",
            {
                at(624, fx::bisha(true)),
                at(637, fx::endBisha()),
                at(639, playIfHit("上i", "Bammu")),
                at(675, mc::idle()),
                area("上i", 628, 636),
            })
      .span(676, 983, "Bammu", "the rush",
            {
                at(738, fx::endBisha()),
                at(920, addAtOpponent("喷血", 0)),
                at(983, mc::idle()),
                area("Bammo", 690, 730),
                area("Bammo拉", 740, 900),
                area("Bammo2", 930, 938),
                clip("喷血", 920, 920, plain(30)),
            })
      .span(984, 1024, "超必杀", "the burst: against pelvast the clash; a hit of 爆气 by 998 plays \"父女双打\"",
            {
                at(984, clashWithPelvast()),
                at(998, playIfHit("爆气", "父女双打")),
                at(1024, mc::idle()),
                area("爆气", 988, 996),
            })
      .span(1025, 1447, "父女双打", "the father-and-daughter combination: four pulls, a presentation, a shake",
            {
                at(1029, mc::moveTarget({.followmc = "衔接1", .speed = 40})),
                at(1037, fx::bisha(true)),
                at(1075, fx::endBisha()),
                at(1092, mc::moveTarget({.followmc = "衔接2", .speed = 18})),
                at(1107, mc::moveTarget({.followmc = "衔接3", .speed = 20})),
                at(1121, mc::moveTarget({.followmc = "衔接4", .speed = 10}), fx::startShake(1, 1)),
                guard(comboShake()),
                at(1249, fx::endShake()),
                at(1447, mc::idle()),
                marker("衔接1", 1025, 1447, {.x = 50}),
                marker("衔接2", 1025, 1447, {.x = 60, .y = -60}),
                marker("衔接3", 1025, 1447, {.x = 60, .y = -140}),
                marker("衔接4", 1025, 1447, {.x = 70, .y = -40}),
                area("PelvastBammo", 1040, 1070),
                area("Yevrane上重拳", 1095, 1100),
                area("Pelvast上重拳", 1110, 1115),
                area("向上Bammo", 1130, 1240),
                area("Yevrane的重拳", 1300, 1308),
                area("重拳2", 1400, 1408),
            })
      .span(1448, 1503, "招3", "the fake time stop",
            {
                at(1448, fx::bisha(true)),
                at(1491, fx::endBisha()),
                at(1492, add("伪时停")),
                at(1503, mc::idle()),
                clip("伪时停", 1492, 1492, plain(40)),
            })
      .span(1504, 1809, "隐藏必杀", "the freeze strike: 定 holds the opponent, the fighter pays 110 hit points",
            {
                at(1504, fc::moveToTarget(-145, 0, true), add("定"), fx::startShake(2, 2), fx::shadow(255, 255, 255)),
                guard(strikeEffects()),
                at(1801, fx::endShadow()),
                at(1803, fx::endShake(), mc::hurtFly(-10, -4), fc::loseHp(110)),
                at(1809, mc::idle()),
                clip("定", 1504, 1504, freezeClip(300, "击飞", "定_31")),
            })
      .span(1810, 1840, "被打", "plain hurt reaction", {at(1840, mc::idle())})
      .span(1841, 1876, "防御", "guard", {at(1876, mc::idle())})
      .span(1877, 1969, "击飞", "knocked flying, down and up again",
            {
                label(1890, "击飞_落"),
                label(1900, "击飞_弹"),
                label(1910, "击飞_倒"),
                label(1935, "击飞_起"),
                label(1950, "起身"),
                at(1969, mc::idle()),
            })
      .span(1970, 2024, "胜利", "win pose, then \"胜利后\" looped",
            {label(2000, "胜利后"), at(2024, mc::loop("胜利后"))})
      .span(2025, 2113, "失败", "defeat pose, looped", {at(2113, mc::loop("失败"))})
      .span(2114, 2134, "开始对拳", "the fist clash against pelvast: \"对拳\" repeated, then standing",
            {
                at(2114, startClash()),
                label(2118, "对拳"),
                at(2134, clashAgain()),
                clip("对拳", 2114, 2134, box({})),
            });
}

}  // namespace

// One form on root frame 2, the root's identity flag yevrane.
Movie movie() {
  return Movie("HadrunYevrane").sound("snd_hurt1", 20).rootField("yevrane", true).form(2, form(), body());
}

}  // namespace hadrun_yevrane

FC_FIGHTER(hadrun_yevrane::movie)
