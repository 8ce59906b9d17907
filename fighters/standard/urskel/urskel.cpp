// The fighter Urskel: the template root with one form (root frame 2), the body Tobrask全动作_1 with the
// standard opening eleven frames later behind a standing span that can switch to the mask stance, spans
// that start strike clips ahead of the fighter and dismiss live ones, a counter that teleports behind the
// opponent, two presentations and a closing doZarvu(); five self-removing strike clips, the mask stance
// clip 面具_56 and a 39-move table on the standard core.
#include "routines/kit/movie_kit.hpp"

namespace urskel {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;

// The root flag that the mask stance clip raises while it runs and the standing span reads.
constexpr const char* kZhanli = "zhanli";
// The label that the body plays on a live strike clip to dismiss it.
constexpr const char* kDismissLabel = "B";

// The moves, in definition order: 27 rows of the standard core, k3 (the core's with hitx 3) and eleven of
// the fighter's own.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .core({"tk", "tz", "k1"})
                                    .own("血", moveDef(1, 2, 5, 0, 9999, 0, false))
                                    .own("kong", moveDef(0, 10, 0, 0, 9999, 0, true))
                                    .own("穿胸", moveDef(500, 2, 0, 0, 90000, 0, false))
                                    .own("下劈", moveDef(800, 3, 0, 0, 900, 1, false))
                                    .core({"k2"})
                                    .own("k3", moveDef(40, 2, 3, 0, 600, 0, false))
                                    .own("tui", moveDef(20, 2, 3, 0, 600, 0, false))
                                    .own("k", moveDef(20, 3, 2, 0, 600, 0, false))
                                    .own("倒", moveDef(70, 3, 5, 0, 500, 1, false))
                                    .own("冲", moveDef(60, 3, 300, 0, 500, 1, false))
                                    .own("飞", moveDef(100, 3, 5, -7, 500, 1, false))
                                    .core({"kj1"})
                                    .own("连打", moveDef(30, 2, 2, 0, 300, 0, false))
                                    .core({"kj2", "kj22", "kj23", "kj24", "kj25"})
                                    .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                    .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3",
                                           "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// ---- the mask stance ------------------------------------------------------------------------------------

// Is the root's zhanli exactly true (a flag never written reads as undefined, which is not).
bool masked(const Clip& body) { return holder(body).get(kZhanli).isTrue(); }

// Writes zhanli on the owner's root clip, reached through the attacker controller's owner.
display::Script setZhanli(bool on) {
  return onAttacker([on](api::AttackerCtrler& a) {
    std::shared_ptr<Clip> root = display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").self();
    display::require(root, "self").set(kZhanli, display::Value(on));
  });
}

// The mask stance 面具_56: 199 runs of its handler (frames 2 to 200) each make every hit on the owner play
// "躲" and keep the up-special closed; the root flag zhanli is up from frame 1 to frame 198, and the slot
// is not reopened.
const Cooldown& maskStance() {
  static const Cooldown row{
      .handler = "maskBan",
      .slots = {Slot::bishaUP},
      .banStart = 1,
      .banEnd = {200},
      .before =
          [](Clip&, api::AttackerCtrler& a) {
            display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").setHurtAction("躲");
          },
  };
  return row;
}

Maker maskStanceClip() {
  return attacker(Reel(lastScriptedFrame(maskStance()))
                      .span(1, lastScriptedFrame(maskStance()), "", "the mask stance and the root flag zhanli",
                            {
                                cooldown(maskStance()),
                                at(1, setZhanli(true)),
                                at(198, setZhanli(false)),
                                at(200, setZhanli(false)),
                            }))
      .asClass("面具_56");
}

// Standing: while the mask stance runs, the standing span plays the masked pose instead; on its last frame
// it idles otherwise.
display::Script maskedPoseIfMasked() {
  return [](Clip& body) {
    if (masked(body)) mcCtrler(body).gotoAndPlay(api::FrameRef("mzm"));
  };
}
display::Script maskedPoseOrIdle() {
  return [](Clip& body) {
    if (masked(body))
      mcCtrler(body).gotoAndPlay(api::FrameRef("mzm"));
    else
      mcCtrler(body).idle();
  };
}

// ---- strike clips ---------------------------------------------------------------------------------------

// A strike clip of that class: frame 1 empty, its hit areas, removeSelf() on its last frame and, for those
// the body dismisses, the label "B" on the frame that leads out (0: none).
Maker strike(const char* className, int removeSelfAt, int dismissAt, const std::vector<Area>& areas) {
  std::vector<Part> parts{
      at(1, empty()),
      at(removeSelfAt, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
  };
  if (dismissAt > 0) parts.push_back(label(dismissAt, kDismissLabel));
  for (const Area& a : areas) parts.push_back(area(a.name, a.from, a.to));
  return attacker(Reel(removeSelfAt).span(1, removeSelfAt, "", "the strike", std::move(parts))).asClass(className);
}

// Starts a child as an attacker clip 25 ahead of the fighter, without gravity.
display::Script start(const char* child) { return mc::addAttacker(child, fromBody(25, 0)); }

// Dismisses the live attacker of that name: it plays its label "B". With none alive the frame's run is to
// end here. A plain return does that only because every dismissal is the last script of its frame: a
// script put after one would still run. It returns rather than raise MissingObject because a strike clip
// already gone is the common case (the body dismisses on fixed frames, whether the strike lived that long
// or not), and unwinding for it cost more than the rest of the frame.
display::Script dismiss(const char* child) {
  return [name = std::string(child)](Clip& body) {
    if (std::shared_ptr<api::AttackerCtrler> a = mcCtrler(body).getAttacker(name))
      a->gotoAndPlay(api::FrameRef(kDismissLabel));
  };
}

// ---- the body -------------------------------------------------------------------------------------------

// The body, one span per row of its frame table. The code names "走", "跳招", "砍2", "砍3", "砍4", "mzm",
// "二段" and "chi"; the mask stance makes hits play "躲"; the engine plays "站立", the slot defaults, "跑",
// "跳", the hurt labels and "变身"; the other spans carry names of their own so that every frame reads the
// label of its own move. Each child that the body starts as an attacker clip stands on the frames that
// start it.
Body body() {
  return Body("Tobrask全动作_1", 2209)
      .span(1, 20, "站立", "standing; goes to \"mzm\" while zhanli is true",
            {
                at(1, maskedPoseIfMasked()),
                at(20, maskedPoseOrIdle()),
            })
      .span(21, 35, "走", "walk cycle", {at(25, fx::walk()), at(33, fx::walk()), at(35, mc::loop("走"))})
      .span(36, 60, "跑", "dash: a one-shot step forward", {at(53, fc::moveOnce(100, 0)), at(60, mc::idle())})
      .span(61, 90, "躲", "the dodge that a hit during the mask stance plays", {at(90, mc::idle())})
      .span(91, 107, "跳", "jump",
            {
                at(96, mc::setAirMove(false), fx::shadow(255, 0, 0)),
                at(98, mc::movePercent(1.5, 1)),
                at(103, mc::setSkillAIR("跳招"), mc::endAct()),
                at(107, mc::idle()),
            })
      .span(108, 137, "跳招", "air skill, starts the trail tk",
            {
                at(112, mc::isApplyG(false), start("tk")),
                at(137, mc::idle()),
                area("tkatm", 114, 120),
                clip("tk", 112, 112, plain(20)),
            })
      .span(138, 151, "砍1", "chain step 1",
            {
                at(141, mc::movePercent(0.25, 0)),
                at(145, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(151, mc::idle()),
                area("k1atm", 142, 145),
            })
      .span(152, 174, "砍2", "chain step 2",
            {
                at(157, empty()),
                at(159, mc::movePercent(0.5, 0)),
                at(165, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2()),
                at(166, mc::stopMove()),
                at(174, mc::idle()),
            })
      .span(175, 203, "砍3", "chain step 3",
            {
                at(180, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(189, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4")),
                at(196, mc::endAct()),
                at(203, mc::idle()),
                area("k3atm", 182, 188),
            })
      .span(204, 228, "砍4", "chain step 4, starts the rush k4",
            {
                at(207, start("k4")),
                at(228, mc::idle()),
                clip("k4", 207, 207, strike("_4_39", 46, 0, {{"冲", 6, 12}})),
            })
      .span(229, 285, "砍技1", "skill 1: dismisses da and 连击, starts the ground hammer 下捶",
            {
                at(232, dismiss("da")),
                at(233, mc::addQi(10)),
                at(234, dismiss("连击")),
                at(239, start("下捶")),
                at(285, mc::idle()),
                clip("下捶", 239, 239, strike("捶地_17", 40, 30, {{"飞", 8, 14}})),
            })
      .span(286, 358, "砍技2", "skill 2: dismisses da, starts 连击 (k, tui, then 飞)",
            {
                at(301, dismiss("da")),
                at(303, start("连击")),
                at(358, mc::idle()),
                area("倒", 296, 300),
                clip("连击", 303, 303, strike("连击_21", 85, 70, {{"k", 6, 10}, {"tui", 20, 24}, {"飞", 40, 46}})),
            })
      .span(359, 444, "招1", "dismisses 连击, 下捶, da and sp, starts da (four 连打 hits and a knock-down)",
            {
                at(412, dismiss("连击")),
                at(413, dismiss("下捶")),
                at(414, dismiss("da")),
                at(415, mc::addQi(5), dismiss("sp")),
                at(416, start("da")),
                at(444, mc::idle()),
                clip("da", 416, 416,
                     strike("lianda_gif_32", 67, 58,
                            {{"连打", 6, 9}, {"连打", 14, 17}, {"连打", 22, 25}, {"连打", 30, 33}, {"倒", 42, 48}})),
            })
      .span(445, 504, "招12", "dismisses da and 连击, starts the flame hw",
            {
                at(445, dismiss("da")),
                at(446, dismiss("连击")),
                at(447, mc::addQi(10), start("hw")),
                at(504, mc::idle()),
                area("sh1atm", 450, 453),
                area("sh12atm", 460, 466),
                clip("hw", 447, 447, plain(40)),
            })
      .span(505, 520, "抓1", "the 血 strike; on its hit \"二段\"",
            {
                at(509, mc::justHitToPlay("血", "二段", false, true)),
                at(520, mc::idle()),
                area("血", 506, 508),
            })
      .span(521, 534, "二段", "follow-up: starts the launcher sp",
            {
                at(521, start("sp")),
                at(534, mc::idle()),
                clip("sp", 521, 521, strike("二段_46", 41, 30, {{"飞", 6, 12}})),
            })
      .span(535, 555, "招2", "qi move", {at(536, mc::addQi(10)), at(555, mc::idle())})
      .span(556, 619, "招3", "qi move", {at(566, mc::addQi(20)), at(619, mc::idle())})
      .span(620, 662, "必杀", "counter stance (hurt action \"chi\")",
            {
                at(627, mc::setHurtAction("chi"), mc::move(4, 0), fx::shadow(161, 16, 11)),
                at(662, mc::idle()),
            })
      .span(663, 975, "chi", "the counter's answer behind the opponent",
            {
                at(663, mc::stopMove(), fx::endShadow()),
                at(674, fc::moveToTarget(-25, 0, true)),
                at(975, mc::idle()),
                area("kong", 676, 680),
                area("穿胸", 720, 726),
            })
      .span(976, 1027, "上必杀", "the mask stance 上必, started twice, with a presentation without a face",
            {
                at(976, mc::addAttacker("上必", kNoGravity)),
                at(977, fx::bisha(true), mc::addAttacker("上必", kNoGravity)),
                at(1026, fx::endBisha()),
                at(1027, mc::idle()),
                clip("上必", 976, 977, maskStanceClip()),
            })
      .span(1028, 1039, "后撤", "step back", {at(1028, fc::moveOnce(-120, 0)), at(1039, mc::idle())})
      .span(1040, 1459, "超必杀", "super: presentation, behind the opponent, starts the falling cleave 下劈1",
            {
                at(1041, fx::bisha(true)),
                at(1269, fx::endBisha()),
                at(1287, fc::moveToTarget(-50, 0, true)),
                at(1288, mc::move(2, 0)),
                at(1326, mc::stopMove(), fc::setDirectToTarget()),
                at(1327, start("下劈1")),
                at(1459, mc::idle()),
                clip("下劈1", 1327, 1327, carrier(60, {{"下劈", 20, 26}})),
            })
      .span(1460, 1531, "招21", "short advance", {at(1526, mc::movePercent(0.5, 0)), at(1531, mc::idle())})
      .span(1532, 1551, "mzm", "the masked standing pose; its idle re-enters standing", {at(1551, mc::idle())})
      .span(1552, 1964, "被打", "plain hurt reaction, knocked flying, down and up again",
            {
                label(1582, "击飞"),
                label(1602, "击飞_落"),
                label(1612, "击飞_弹"),
                label(1620, "击飞_倒"),
                label(1632, "击飞_起"),
                label(1640, "起身"),
                at(1964, mc::idle()),
            })
      .span(1965, 2028, "胜利", "end pose", {at(2028, mc::stop())})
      .span(2029, 2056, "胜利2", "end pose", {at(2056, mc::stop())})
      // doZarvu() with no presentation before it. The root has no further form frame, so the body plays on
      // past its last frame into the standing span, whose frame 20 idles.
      .span(2057, 2209, "变身", "the closing switch", {transformation({.first = 2057, .switchAt = 2209})});
}

}  // namespace

// One form on root frame 2: the table, the four standard portraits (both presentations of the body pass no
// face), the one cry and the settings.
Movie movie() {
  const FormSetup setup = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  return Movie("Urskel").standardSymbols().form(2, setup, body());
}

}  // namespace urskel

FC_FIGHTER(urskel::movie)
