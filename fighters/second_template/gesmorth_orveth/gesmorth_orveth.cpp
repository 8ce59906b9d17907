// The GesmorthOrveth fighter: three forms on the second-template root.
//
//   root frame 2  first form   23 moves of its own           body Savrek全动作_1 (this movie's)
//   root frame 3  second form  the shared second-form set    body SavrekZarvo全动作_31
//   root frame 4  third form   the shared third-form set     body SavrekTiskra化全动作_39
//
// The first body follows the second body layout with a dash of its own, then plays a float under armour
// renewed every five frames, a projectile, a clip spawned over the opponent, a dash that watches two check
// clips, a grab that holds the opponent at its hold point while the grab's hit has landed, three specials
// that spawn attacker clips, and last the transformation passage into the second form. The second form's
// body runs the rest of the chain to the third form.
#include "routines/families/second_template.hpp"

namespace gesmorth_orveth {

namespace {

using namespace routines;
namespace st = routines::second_template;

const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(30, 3, 2, 6, 300, 0, false))
                                    .own("tz", moveDef(10, 2, 2, 0, 300, 0, false))
                                    .own("k1", moveDef(30, 2, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(40, 2, 2, 0, 400, 0, false))
                                    .own("k3", moveDef(50, 3, 4, 0, 600, 0, false))
                                    .own("k4", moveDef(30, 2, 2.8, 0, 1000, 0, false))
                                    .own("k42", moveDef(50, 3, 6, -5, 1000, 1, false))
                                    .from(st::firstFormRows(), {"kj1"})
                                    .own("oo", moveDef(7, 0, 0, 0, 0, 1, true))
                                    .own("kj21", moveDef(40, 2, 6, 0, 100, 1, false))
                                    .own("kj2", moveDef(20, 2, 4.6, 0, 500, 0, false))
                                    .own("zh1", moveDef(110, 8, 3, 0, 300, 1, false))
                                    .own("zh2", moveDef(40, 1, 0, 0, 600, 0, false))
                                    .own("uu", moveDef(30, 2, 0, 0, 300, 0, true))
                                    .own("uu1", moveDef(60, 2, 0, 0, 300, 1, true))
                                    .from(st::firstFormRows(), {"sh1", "sh12", "sh2", "sh22"})
                                    .own("si1", moveDef(60, 1, 2, 0, 1000, 0, false))
                                    .own("i1", moveDef(240, 8, 10, 0, 0, 1, false))
                                    .own("wi", moveDef(280, 8, 3, -8, 0, 1, true))
                                    .own("si2", moveDef(450, 8, 40, 0, 0, 1, false));
  return table;
}

// ---- the attacker clips --------------------------------------------------------------------------------

// A box about the clip's origin.
constexpr display::Rect kClipBox{-60, -100, 120, 100};

// A crossing hit clip: free of the map's limits, standing still or running ahead along its facing, and on
// its own label "hit" when its check clip shuaiqiatm touches the opponent. It never removes itself.
struct Crossing {
  const char* className;
  const char* area;  // its hit area
  double speed;      // move(speed, 0) on frame 2
  std::optional<int> stopAt;
  int frames;
};

Maker crossingClip(const Crossing& c) {
  const int hitFrom = c.frames - 14;
  std::vector<Part> parts{
      at(1, onAttacker([](api::AttackerCtrler& a) { a.setCrossMap(true); })),
      at(2, onAttacker([speed = c.speed](api::AttackerCtrler& a) {
           a.move(speed, 0);
           a.setHitTarget("shuaiqiatm", api::NullableLabel(std::string("hit")));
         })),
  };
  if (c.stopAt) parts.push_back(at(*c.stopAt, onAttacker([](api::AttackerCtrler& a) { a.stopMove(); })));
  parts.push_back(area("shuaiqiatm", 2, hitFrom - 1, kClipBox));
  parts.push_back(area(c.area, 2, c.frames, kClipBox));
  parts.push_back(label(hitFrom, "hit"));
  return attacker(Reel(c.frames).span(1, c.frames, "", "the crossing run, its hit on a touch", parts))
      .asClass(c.className);
}

// 元件6_10: the weak hit oo for 183 frames, then removeSelf().
Maker weakHitClip() {
  return attacker(Reel(183).span(1, 183, "", "the weak hit, then removeSelf()",
                                 {
                                     area("oo", 1, 183, kClipBox),
                                     at(183, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                                 }))
      .asClass("元件6_10");
}

const Crossing kStanding{"元件31_18", "i1", 0, std::nullopt, 60};
const Crossing kRunner{"元件33_20", "wi", 12, 144, 160};
const Crossing kFastRunner{"元件37_24", "si1", 22, 65, 80};

// A spawned clip on the frame that starts it.
Part spawn(const char* name, int frame, Maker make) {
  return group({clip(name, frame, frame, std::move(make)), at(frame, mc::addAttacker(name, kNoGravity))});
}

// ---- the first body ------------------------------------------------------------------------------------

// The float: every five frames from 280 the air-move flag and no gravity, four frames later a tiny rise.
Part floatUnderArmour() {
  std::vector<Part> parts;
  for (int f = 280; f <= 315; f += 5) parts.push_back(at(f, mc::setAirMove(true), mc::isApplyG(false)));
  for (int f = 284; f <= 314; f += 5) parts.push_back(at(f, mc::move(0, -0.0001)));
  return group(std::move(parts));
}

// The five spawns of the special at 624, three frames apart.
Part fiveSpawns() {
  return group({
      spawn("gastrel", 633, crossingClip(kFastRunner)),
      spawn("gastrel1", 636, plain(30)),
      spawn("gastrel2", 639, plain(30)),
      spawn("gastrel3", 642, plain(30)),
      spawn("gastrel6", 645, plain(30)),
  });
}

constexpr st::FirstFormEnding kEnding{.posesFrom = 1093, .firstPose = 1133, .secondPose = 1161, .cutIn = 1176};

// The body, one span per row. The scripts name "走", "跳招", "砍2" to "砍4", "招21" and "zubo"; the other
// labels are the engine's for its inputs, the hurt labels and the end poses. bsatm, sbsatm and cbsatm hit
// with the later forms' definitions only; the first form defines none of them.
Body firstBody() {
  Body b("Savrek全动作_1", st::switchFrame(kEnding));
  st::addOpening(b, {.loopAt = 27, .dash = 5, .trail = false, .dashStopAt = 44, .dashIdleAt = 47, .layoutJump = false});
  b.span(80, 98, "跳", "jump, gravity off",
         {at(87, mc::setAirMove(true), mc::isApplyG(false)), at(96, mc::setSkillAIR("跳招")), at(98, mc::idle())})
      .span(99, 130, "跳招", "air skill",
            {
                at(103, mc::addQi(5), mc::isApplyG(false), mc::movePercent(-0.12, -0.2)),
                spawn("gastrel", 103, plain(40)),
                at(129, mc::stopMove(), mc::isApplyG(true)),
                at(130, mc::idle()),
            })
      .span(131, 146, "砍1", "chain step 1",
            {
                at(137, mc::movePercent(0.25, 0)),
                area("k1atm", 137, 141),
                at(140, mc::stopMove()),
                at(142, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()),
                at(146, mc::idle()),
            })
      .span(147, 166, "砍2", "chain step 2",
            {
                at(154, mc::movePercent(0.5, 0)),
                area("k2atm", 154, 158),
                at(157, mc::stopMove()),
                at(159, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2()),
                at(166, mc::idle()),
            })
      .span(167, 186, "砍3", "chain step 3",
            {
                at(175, mc::movePercent(0.7, 0)),
                area("k3atm", 175, 179),
                at(178, mc::stopMove()),
                at(180, mc::setSkill2(), mc::setAttack("砍4"), mc::setBishaSUPER(), mc::setZhao2()),
                at(186, mc::idle()),
            })
      .span(187, 215, "砍4", "chain step 4", {area("k4", 190, 198), area("k42", 200, 206), at(215, mc::idle())})
      .span(216, 321, "砍技1", "float under armour",
            {
                at(272, mc::addQi(10)),
                at(279, mc::addQi(5), mc::setSteelBody(true)),
                floatUnderArmour(),
                at(319, mc::addQi(5), mc::setSteelBody(false), mc::move(0, -0.0001)),
                at(320, mc::isApplyG(true), mc::stopMove()),
                at(321, mc::idle()),
            })
      .span(322, 334, "招1", "projectile",
            {
                at(324, mc::addQi(10)),
                clip("zh1atm", 328, 328, plain(60)),
                at(328, mc::fire("zh1atm", {.x = {.start = 10, .add = 1, .max = 20}, .y = 0, .hold = 60, .hits = 1})),
                at(334, mc::idle()),
            })
      .span(335, 352, "砍技2", "a clip over the opponent",
            {
                area("kj21atm", 336, 340),
                clip("cc", 344, 344, weakHitClip()),
                at(344, mc::addAttacker("cc", {.x = api::Axis{.followTarget = true, .offset = -20},
                                               .y = api::Axis{.followTarget = true, .offset = -100},
                                               .applyG = false})),
                area("kj2atm", 345, 350),
                at(352, mc::idle()),
            })
      .span(353, 394, "跳砍", "move", {at(360, mc::addQi(5)), area("tkatm", 362, 370), at(394, mc::idle())})
      .span(395, 433, "招2", "dash: \"招21\" when zh20atm touches, \"zubo\" when zh2atm does on 416-419",
            {
                at(400, mc::addQi(10)),
                at(401, mc::movePercent(3), mc::setHitTarget("zh20atm", "招21"), fx::dash(), st::trail()),
                clip("zh20atm", 402, 414, box()),
                each(416, 419, mc::setHitTarget("zh2atm", "zubo")),
                area("zh2atm", 416, 420),
                at(433, mc::idle()),
            })
      .span(434, 489, "抓1", "grab that holds the opponent at xxx1atm once uu has hit",
            {
                // The grab's hit reaches into the hold's window, so that an opponent that comes into reach
                // late is held from then on.
                area("uu", 450, 475),
                at(457, mc::addQi(5)),
                clip("xxx1atm", 434, 489, box({20, -40, 10, 10})),
                each(461, 481, st::holdIfHit("uu")),
                area("uu1", 470, 480),
                at(489, mc::idle()),
            })
      .span(490, 511, "招3", "lunge",
            {
                at(494, mc::addQi(10)),
                at(499, mc::movePercent(1), mc::dampingPercent(0.2)),
                area("sh1atm", 499, 501),
                area("sh12atm", 503, 507),
                at(511, mc::idle()),
            })
      .span(512, 554, "抓2", "move",
            {at(536, mc::addQi(20)), area("sh2atm", 538, 540), area("sh22atm", 542, 548), at(554, mc::idle())})
      .span(555, 598, "必杀", "special with one spawn",
            {
                at(574, fx::bisha(false, "Savrek1")),
                at(585, fx::endBisha()),
                spawn("gastrel", 586, crossingClip(kStanding)),
                at(598, mc::idle()),
            })
      .span(599, 623, "招21", "the dash's follow-up: a special with one spawn",
            {
                at(599, fx::bisha(false, "Savrek1")),
                at(612, fx::endBisha()),
                spawn("gastrel", 613, crossingClip(kRunner)),
                at(623, mc::idle()),
            })
      .span(624, 653, "zubo", "the dash's other follow-up: a special with five spawns",
            {
                at(624, fx::bisha(false, "Savrek1")),
                at(632, fx::endBisha()),
                fiveSpawns(),
                at(653, mc::idle()),
            })
      .span(654, 780, "上必杀", "special",
            {
                at(709, fx::bisha(false, "Savrek1")),
                at(722, fx::endBisha()),
                at(726, fx::shine(st::kPassageShine)),
                area("bsatm", 727, 740),
                at(750, mc::endAct()),
                at(780, mc::idle()),
            })
      .span(781, 831, "空中必杀", "special",
            {
                at(789, fx::bisha(false, "Savrek1")),
                at(801, fx::endBisha()),
                at(807, fx::shine(st::kPassageShine)),
                area("sbsatm", 808, 818),
                at(821, mc::endAct()),
                at(831, mc::idle()),
            })
      .span(832, 898, "超必杀", "super",
            {
                at(844, fx::bisha(true, "Savrek2")),
                at(860, fx::endBisha()),
                at(865, fx::shine(st::kPassageShine), fx::shine()),
                area("cbsatm", 866, 885),
                at(890, mc::endAct()),
                at(898, mc::idle()),
            })
      .span(899, 1002, api::label::hurtFly, "knocked flying, down and up again",
            {
                label(915, api::label::hurtFlyFall),
                label(930, api::label::hurtFlyBounce),
                label(945, api::label::hurtFlyDown),
                label(970, api::label::hurtFlyRise),
                label(985, api::label::getUp),
                at(1002, mc::idle()),
            })
      .span(1003, 1022, "防御", "guard", {at(1022, mc::idle())})
      .span(1023, 1092, "落地", "landing", {at(1092, mc::idle())});
  st::addFirstFormEnding(b, kEnding);
  return b;
}

}  // namespace

Movie movie() {
  Movie m =
      st::secondTemplateMovie("GesmorthOrveth")
          .form(st::kFirstFormFrame, st::setup(firstFormMoves(), {.speed = 7, .jumpPower = 15, .heavy = 3}),
                firstBody())
          .areasWithoutMove(st::kFirstFormFrame, {"bsatm", "cbsatm", "sbsatm"},
                            "the hit areas of the later forms' bs, cbs and sbs, which this form's table does "
                            "not define")
          .areasWithoutMove(st::kFirstFormFrame, {"zh20atm"}, "the check clip of its dash: watched, never hitting")
          .areasWithoutMove(st::kFirstFormFrame, {"xxx1atm"}, "the hold point of its grab: held, never hitting")
          .areasWithoutMove(st::kFirstFormFrame, {"shuaiqiatm"},
                            "the check clip inside its crossing hit clips: watched, never hitting");
  st::withSharedSecondForm(m);
  st::withSharedThirdForm(m);
  return m;
}

}  // namespace gesmorth_orveth

FC_FIGHTER(gesmorth_orveth::movie)
