// The Kalzin_Obbrin fighter: one form on the second-template root (root frame 2), the body Savrek全动作_1
// with the plainest whole second body layout, two summoned horses that close the zhao1 and bishaUP slots
// while they run, a counter stance, an armoured charge that bites on contact, a special with a hit-or-miss
// branch, a super with a hit branch, and a transformation passage that asks for a form the root does not
// have (the engine then ends its cut-in and shake, and the body plays on into the dash strike).
#include "routines/families/second_template.hpp"

namespace kalzin_obbrin {

namespace {

using namespace routines;
namespace st = routines::second_template;
using api::Slot;

const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .from(st::firstFormRows(), {"tk"})
                                    .own("tz", moveDef(30, 2, 2, 8, 300, 0, false))
                                    .own("tz2", moveDef(80, 5, 5, 8, 300, 1, false))
                                    .own("k1", moveDef(40, 1, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(50, 1, 2, 0, 400, 0, false))
                                    .own("k3", moveDef(70, 6, 7, -7, 600, 0, false))
                                    .from(st::firstFormRows(), {"kj1", "kj21", "kj2", "zh1", "zh2"})
                                    .own("wu", moveDef(80, 6, 0, -5, 300, 0, false))
                                    .from(st::firstFormRows(), {"zh3", "sh1", "sh12", "sh2", "sh22", "bs1", "bs"})
                                    .own("fangfan", moveDef(80, 5, 10, 0, 0, 1, false))
                                    .own("dazhao", moveDef(220, 3, 15, 0, 100, 1, false))
                                    .own("dazhao1", moveDef(25, 2, 0, 0, 100, 0, false))
                                    .own("dazhao2", moveDef(100, 5, 10, 0, 0, 1, true))
                                    .from(st::firstFormRows(), {"sbs", "cbs"})
                                    .own("su1", moveDef(90, 3, 1, -4, 500, 1, true))
                                    .own("wi1", moveDef(40, 2, 6, -1, 800, 0, true))
                                    .own("wi2", moveDef(40, 2, 4, -1, 400, 0, true))
                                    .own("u1", moveDef(30, 3, 5, -2, 800, 0, true))
                                    .own("si1", moveDef(15, 2, 0, -2, 1000, 0, false))
                                    .own("si2", moveDef(30, 2, 1, 0, 800, 0, true))
                                    .own("si3", moveDef(50, 3, 6, -2, 800, 1, true));
  return table;
}

// ---- the horses ----------------------------------------------------------------------------------------

// Both horses close zhao1 and bishaUP while they run, whichever was called, and reopen both at their end
// only if the owner stands.
Cooldown horse(const char* handler, int banEnd, int frames) {
  return {
      .handler = handler,
      .slots = {Slot::zhao1, Slot::bishaUP},
      .banStart = 2,
      .banEnd = {banEnd},
      .restore = {{.frame = banEnd + 1, .reopen = {{.slot = Slot::zhao1}, {.slot = Slot::bishaUP}}}},
      .removeSelfAt = {frames},
      .frames = frames,
  };
}

// A box centred on the horse's origin.
constexpr display::Rect kHorseBox{-60, -90, 120, 90};

// Uの马_10: 43 frames, the ban from frame 2 to 41, the hit area u1atm.
Maker firstHorse() {
  return attacker(Reel(43).span(1, 43, "", "the ban and the horse's strike",
                                {
                                    cooldown(horse("uBan", 41, 43)),
                                    area("u1atm", 5, 38, kHorseBox),
                                }))
      .asClass("Uの马_10");
}

// WI生成马_29: 261 frames, the ban from frame 2 to 257; from frame 40 it runs on at 11 a frame and may
// leave the map.
Maker secondHorse() {
  return attacker(Reel(261).span(1, 261, "", "the ban and the horse's run",
                                 {
                                     cooldown(horse("wiBan", 257, 261)),
                                     at(40, onAttacker([](api::AttackerCtrler& a) {
                                          a.move(11, 0);
                                          a.setCrossMap(true);
                                        })),
                                     area("wi2atm", 40, 250, kHorseBox),
                                 }))
      .asClass("WI生成马_29");
}

// ---- the body ------------------------------------------------------------------------------------------

// The end poses at 1605 and 1638, the cut-in at 1648, the shine and shake at 1713, doZarvu() at 1733.
constexpr st::FirstFormEnding kEnding{.posesFrom = 1565, .firstPose = 1605, .secondPose = 1638, .cutIn = 1648};

// The special's branch on frame 712: the hit label when dazhao has hit, the miss label otherwise. A hit of
// dazhao, whose hurt lasts 100 ms, counts as just landed for a few frames only (six in the stand-in engine), so
// its hit area stands on the six frames before the branch: wherever on it the hit lands, the branch sees it.
constexpr int kDazhaoBranch = 712;
constexpr int kDazhaoFrom = kDazhaoBranch - 6;

Script dazhaoBranch() {
  return [](display::Clip& body) {
    const bool hit = fighterCtrler(body).justHit("dazhao");
    mcCtrler(body).gotoAndPlay(api::FrameRef(hit ? "必杀打" : "狗屁"));
  };
}

// The body, one span per row of the second body layout. The scripts name "走", "跳招", "砍2", "砍3", "接WU",
// "反打", "Kalzin咬人", "接SJ", "必杀打", "狗屁" and "SI命中"; the other labels are the engine's for its
// inputs, the hurt labels and the end poses. The check clip "fangfan" of the dash strike is the bare-named
// hit area of the move fangfan, so that the strike reaches "反打" on contact.
Body body() {
  Body b("Savrek全动作_1", 1777);
  b.member("Kalzin", true);
  st::addOpening(b, {.emptyFirstFrame = true});
  b.span(99, 123, "跳招", "air skill",
         {
             at(103, mc::addQi(5), mc::move(0, -5), mc::damping(0, 0.5)),
             area("tzatm", 104, 110),
             area("tz2atm", 111, 118),
             at(114, fx::shine(st::kPassageShine)),
             at(123, mc::idle()),
         })
      .span(124, 144, "砍1", "chain step 1",
            {
                at(133, mc::movePercent(0.25, 0)),
                area("k1atm", 134, 138),
                at(139, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(144, mc::idle()),
            })
      .span(145, 167, "砍2", "chain step 2",
            {
                at(151, mc::movePercent(0.5, 0)),
                area("k2atm", 152, 156),
                at(157, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2(), mc::stopMove()),
                at(165, mc::endAct()),
                at(167, mc::idle()),
            })
      .span(168, 186, "砍3", "chain step 3 (opens \"接WU\")",
            {
                at(171, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                area("k3atm", 172, 177),
                at(178, mc::setSkill1(), mc::setZhao3("接WU"), mc::setZhao2(), mc::setDash()),
                at(185, mc::endAct()),
                at(186, mc::idle()),
            })
      .span(187, 195, "接WU", "the chain's follow-up", {area("wuatm", 188, 192), at(195, mc::idle())})
      .span(196, 229, "砍技1", "skill",
            {
                at(198, mc::addQi(10)),
                area("kj1atm", 205, 215),
                at(211, fx::shake(0, 2)),
                at(223, mc::endAct()),
                at(229, mc::idle()),
            })
      .span(230, 243, "跳砍", "air attack", {area("tkatm", 233, 238), at(243, mc::idle())})
      .span(244, 277, "砍技2", "counter stance (hurt action \"反打\")",
            {
                at(250, mc::setHurtAction("反打"), mc::addQi(10)),
                at(265, mc::endAct()),
                at(270, mc::setBishaUP(), mc::setJump()),
                at(277, mc::idle()),
            })
      .span(278, 291, "招1", "the first horse",
            {
                clip("U_summon", 288, 288, firstHorse()),
                at(288, mc::addAttacker("U_summon", kNoGravity)),
                at(291, mc::idle()),
            })
      .span(292, 310, "防御", "guard", {at(310, mc::idle())})
      .span(311, 503, "抓1", "armoured charge: \"Kalzin咬人\" when su_check touches the opponent",
            {
                at(327, mc::setSteelBody(true)),
                at(337, mc::movePercent(0.85, 0), mc::setHitTarget("su_check", "Kalzin咬人")),
                clip("su_check", 338, 485, box()),
                area("sh1atm", 340, 350),
                at(399, mc::stopMove()),
                at(400, fc::setDirectToTarget(), mc::setSteelBody(true)),
                at(401, mc::movePercent(0.85, 0)),
                area("sh12atm", 402, 420),
                at(486, mc::stopMove(), mc::endAct()),
                at(494, mc::setSteelBody(false)),
                at(503, mc::idle()),
            })
      .span(504, 547, "Kalzin咬人", "the bite",
            {
                area("su1atm", 505, 520),
                at(521, mc::damping(0.6, 0), fx::shake(5, 1), mc::setSteelBody(false)),
                at(532, mc::stopMove()),
                at(547, mc::idle()),
            })
      .span(548, 583, "抓2", "move with the follow-up \"接SJ\"",
            {
                area("sh2atm", 555, 560),
                at(561, mc::addQi(5)),
                area("sh22atm", 562, 566),
                at(564, fx::shake(3, 1)),
                at(567, mc::setDash(), mc::setJump()),
                at(572, mc::setSkill1("接SJ")),
                at(575, mc::setDash(), mc::setJump()),
                at(578, mc::endAct()),
                at(583, mc::idle()),
            })
      .span(584, 615, "招2", "lunge",
            {
                at(598, mc::addQi(10)),
                at(603, mc::movePercent(1), mc::dampingPercent(0.2)),
                at(615, mc::idle()),
            })
      .span(616, 658, "招3", "lunge",
            {
                at(640, mc::addQi(20)),
                at(645, mc::movePercent(1), mc::dampingPercent(0.2)),
                at(658, mc::idle()),
            })
      .span(659, 722, "必杀", "special with a hit branch: \"必杀打\" or \"狗屁\"",
            {
                at(680, fx::bisha(false, "Savrek2")),
                area("dazhaoatm", kDazhaoFrom, kDazhaoBranch - 1),
                at(708, fx::endBisha()),
                at(kDazhaoBranch, dazhaoBranch()),
                at(722, mc::idle()),
            })
      .span(723, 798, "接SJ", "special",
            {
                at(727, fx::bisha(false, "Savrek1")),
                at(740, fx::endBisha()),
                at(744, fx::shine(st::kPassageShine)),
                area("bsatm", 745, 760),
                at(768, mc::endAct()),
                at(798, mc::idle()),
            })
      .span(799, 1054, "上必杀", "special, ride, and the second horse",
            {
                at(807, fx::bisha(false, "Savrek2")),
                at(819, fx::endBisha()),
                at(825, fx::shine(st::kPassageShine)),
                area("wi1atm", 826, 838),
                at(839, mc::endAct()),
                at(846, mc::movePercent(0.65, 0)),
                at(1049, mc::stopMove()),
                at(1051, fc::setDirectToTarget()),
                clip("WI_summon", 1052, 1052, secondHorse()),
                at(1052, mc::addAttacker("WI_summon", kNoGravity)),
                at(1054, mc::idle()),
            })
      .span(1055, 1062, api::label::getUp, "getting up", {at(1062, mc::idle())})
      .span(1063, 1100, "超必杀", "super: \"SI命中\" when si1 has hit",
            {
                at(1072, fx::bisha(true, "Savrek1")),
                area("si1atm", 1080, 1093),
                at(1088, fx::endBisha()),
                at(1094, mc::justHitToPlay("si1", "SI命中", false, false)),
                at(1100, mc::idle()),
            })
      .span(1101, 1393, "SI命中", "the super's hit",
            {
                at(1101, fx::bisha(true, "Savrek1")),
                area("si2atm", 1110, 1290),
                at(1300, fx::endBisha()),
                at(1301, fx::startShake(8, 5)),
                area("si3atm", 1301, 1320),
                at(1384, fx::endShake()),
                at(1393, mc::idle()),
            })
      .span(1394, 1474, api::label::hurtFly, "knocked flying, down and up again",
            {
                label(1410, api::label::hurtFlyFall),
                label(1420, api::label::hurtFlyBounce),
                label(1430, api::label::hurtFlyDown),
                label(1450, api::label::hurtFlyRise),
                at(1474, mc::idle()),
            })
      .span(1475, 1494, "必杀打", "the special's hit: a fast dash",
            {at(1483, mc::movePercent(8, 0)), at(1494, mc::idle())})
      .span(1495, 1564, "狗屁", "the special's miss", {at(1564, mc::idle())});
  st::addFirstFormEnding(b, kEnding);
  return b
      .span(1734, 1769, "冲击", "dash strike: \"反打\" when the check clip fangfan touches the opponent",
            {
                at(1757, mc::movePercent(3), mc::setHitTarget("fangfan", "反打")),
                clip("fangfan", 1758, 1768, box()),
                at(1769, mc::idle()),
            })
      .span(1770, 1777, "反打", "the counter blow", {area("fangfanatm", 1770, 1775), at(1777, mc::idle())});
}

}  // namespace

Movie movie() {
  return st::secondTemplateMovie("Kalzin_Obbrin")
      .form(st::kFirstFormFrame,
            st::setup(moves(), {.speed = 12, .jumpPower = 15, .heavy = 3, .cries = st::Cries::hurt1Only}), body());
}

}  // namespace kalzin_obbrin

FC_FIGHTER(kalzin_obbrin::movie)
