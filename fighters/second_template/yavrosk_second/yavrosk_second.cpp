// The fighter Yavrosk: one form on root frame 2 with its 33-move table, no portraits and no cries; a body of
// its own under the second template's class name Savrek全动作_1, built around stopping time: a dodge stance
// drawn at random on every return to standing, a counter stance whose counter puts the fighter on the
// opponent and runs the time-stop clip "velmora", a long sequence that keeps time stopped with sixteen runs
// of that clip and deals one direct blow of power 10000, and a late move that stops time once more. The
// time-stop clip VEL_MORA__51 is the flagged frame-hold time stop of routines/mechanics/flagged_time_stop.hpp.
#include <cmath>

#include "engine_api/fighter.hpp"
#include "routines/families/second_template.hpp"
#include "routines/mechanics/flagged_time_stop.hpp"

namespace yavrosk_second {

namespace {

using namespace routines;
namespace st = routines::second_template;
using display::Clip;

// The moves, in definition order. "fd" shares its name with the root flag fd of the time stop; the two are
// unrelated.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("sbd", moveDef(40, 3, 2, 0, 800, 0, false))
                                    .own("yavrosktk", moveDef(60, 3, 5, 8, 300, 1, false))
                                    .own("yavrosktld", moveDef(10, 2, 0, 0, 300, 0, false))
                                    .own("d1", moveDef(50, 2, 2, 0, 400, 0, false))
                                    .own("d2", moveDef(40, 2, 2, 0, 600, 0, false))
                                    .own("d3", moveDef(40, 2, 2, 0, 600, 0, false))
                                    .own("d4", moveDef(30, 2, 2, 0, 600, 0, false))
                                    .own("d5", moveDef(70, 3, 4, -2, 600, 1, false))
                                    .own("yavroskjnld", moveDef(12, 2, 6.5, 0, 100, 0, false))
                                    .own("yavroskzd", moveDef(60, 3, 6, 2, 800, 1, false))
                                    .own("yavroskff", moveDef(80, 2, 2, 0, 0, 0, true))
                                    .own("yavroskff2", moveDef(80, 3, 10, 0, 0, 1, true))
                                    .own("yavroskzhd", moveDef(40, 2, 4, 0, 400, 0, true))
                                    .own("yavroskzhd2", moveDef(50, 2, 6, 0, 400, 0, true))
                                    .own("yavroskzhd3", moveDef(60, 2, 12, 0, 400, 0, true))
                                    .own("yavroskzhd4", moveDef(30, 2, 10, 0, 400, 0, true))
                                    .own("yavroskzhd5", moveDef(40, 2, 12, 0, 400, 0, true))
                                    .own("yavroskzhd6", moveDef(70, 2, 16, 0, 400, 1, true))
                                    .own("fd", moveDef(10, 1, 1, 0, 300, 0, false))
                                    .own("yavrosksu", moveDef(30, 2, 4, -5, 500, 0, false))
                                    .own("yavrosksu2", moveDef(40, 2, 4, -3, 500, 0, false))
                                    .own("yavrosksu3", moveDef(45, 3, 2, -3, 500, 0, false))
                                    .own("yavrosksu4", moveDef(60, 3, 2, 8, 500, 1, false))
                                    .own("yavroskdzld", moveDef(15, 2, 2, 0, 500, 0, false))
                                    .own("yavroskdzld2", moveDef(60, 3, 8, -2, 500, 1, false))
                                    .own("yavrosksicd", moveDef(40, 2, 0, 0, 1000000, 0, true))
                                    .own("yavrosksicd2", moveDef(70, 2, 8, 0, 1000000, 0, true))
                                    .own("yavrosksid", moveDef(50, 2, 3, 0, 300, 0, false))
                                    .own("yavrosksid2", moveDef(60, 3, 3, 0, 300, 0, true))
                                    .own("yavrosksifd", moveDef(70, 1, 0, 0, 300, 0, true))
                                    .own("yavroskhpdd", moveDef(50, 2, 0, 0, 300, 0, true))
                                    .own("yavrosksizh", moveDef(100, 3, 6, 8, 300, 1, true))
                                    .own("yavroskcdsjjs", moveDef(10000, 3, 3, 8, 300, 1, true));
  return table;
}

// No portraits, no cries; the settings and then the energy.
FormSetup form() {
  return st::setup(
      moves(),
      {.speed = 40, .jumpPower = 25, .heavy = 4, .energy = 190, .faces = st::Faces::none, .cries = st::Cries::none});
}

// ---- the time stop --------------------------------------------------------------------------------------

// The instance that every time stop of the body runs: the flagged frame-hold time stop, released on its
// frame 81, its tail ending on 117.
constexpr const char* kStop = kTimeStopSignal;
const FlaggedTimeStop kStopRow{};

Part stopAt(int frame) {
  static const Maker make(flaggedTimeStopClip(kStopRow, "VEL_MORA__51"));
  return group({at(frame, mc::addAttacker(kStop, kNoGravity)), clip(kStop, frame, frame, make)});
}

// The sixteen runs of the long sequence, 8 to 42 frames apart: each starts before the last one's hold ends.
constexpr int kSequenceStops[] = {1200, 1242, 1266, 1286, 1299, 1327, 1339, 1361,
                                  1380, 1395, 1414, 1440, 1451, 1461, 1469, 1479};

// ---- scripts of the body's own ---------------------------------------------------------------------------

// The stance draw of the standing frame: a number in [0, 1) rounded to the nearest whole (0.5 goes up) plus
// one; 1 (a number below 0.5) plays the dodge stance, 2 leaves the plain stance.
void drawStance(Clip& body) {
  const int n = static_cast<int>(std::floor(display::random(body) + 0.5)) + 1;
  if (n == 1) mcCtrler(body).gotoAndPlay(std::string("random_stand"));
}

// The counter stance's lettering mirrors itself when the fighter faces left, so that the two mirrorings
// cancel and it reads the right way round.
void unmirrorLettering(Clip& body) {
  if (holder(body).scaleX == -1) body.clipChild("字").scaleX = -1;
}

// The camera of the game view, four levels above the body, follows the own root clip.
void focusOnSelf(Clip& body) {
  display::DisplayObject& root = holder(body);
  display::DisplayObject& view = root.parentOrStop().parentOrStop().parentOrStop();
  display::Value camera = view.get("camera");
  display::require(camera.as<display::DisplayObject>(), "camera").callMember("focus", display::Value(root.self()));
}

// The direct blow: the definition of "yavroskcdsjjs" dealt to the opponent without contact, with no hit
// rectangle.
void directBlow(Clip& body) {
  api::FighterCtrler& fc = fighterCtrler(body);
  std::shared_ptr<api::HitVO> hit = display::require(fc.hitModel(), "hitModel").getHitVO("yavroskcdsjjs");
  display::require(fc.getTargetSP(), "getTargetSP").beHit(hit);
}

const api::Rgb kRed = 0xFF0000;

// ---- body ----------------------------------------------------------------------------------------------

// One span per row of the frame table. The code names "random_stand", "站立闪避", "走", "防反" and
// "连打后重拳"; the engine plays "站立", the slot defaults ("砍1" to the chain's first step, "跑", "跳",
// "跳招", "砍技1", "砍技2", "招1" to "招3", "必杀", "上必杀", "超必杀", "空中必杀") and the hurt labels. The
// chain's later steps are "砍2" to "砍5", which its windows open.
Body body() {
  return Body("Savrek全动作_1", 2231)
      .span(1, 8, "站立", "standing: the stance draw", {at(1, drawStance)})
      .span(9, 17, "random_stand", "dodge stance (hurt action \"站立闪避\"), looped",
            {
                each(9, 10, mc::setHurtAction("站立闪避")),
                at(11, fc::setDirectToTarget(), mc::setHurtAction("站立闪避")),
                each(12, 16, mc::setHurtAction("站立闪避")),
                at(17, mc::gotoAndPlay(std::string("random_stand")), mc::setHurtAction("站立闪避")),
            })
      .span(18, 21, "站立闪避", "dodge response: onto the opponent",
            {at(18, fc::moveToTarget(8, 0, true)), at(21, mc::idle())})
      .span(22, 34, "走", "walk cycle", {at(22, fx::walk()), at(34, mc::loop("走"), fx::walk())})
      .span(35, 54, "跑", "dash, opening the special inputs",
            {
                at(36, mc::dash(10), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::dash()),
                at(39, mc::dashStop()),
                at(54, mc::idle()),
            })
      .span(55, 80, "被打", "being hit", {at(80, mc::idle())})
      .span(81, 99, "跳", "jump",
            {at(88, mc::isApplyG(false)), at(90, fx::shake(0, 5, 0)), at(99, mc::idle()), area("sbdatm", 89, 93)})
      .span(100, 132, "跳招", "air move",
            {
                at(104, mc::addQi(5), mc::move(0, -5), mc::damping(0, 0.5), mc::isApplyG(false)),
                at(105, mc::setAirMove(true)),
                at(132, mc::idle()),
                area("yavrosktkatm", 108, 116),
            })
      .span(133, 147, "砍1", "chain step 1",
            {at(133, fc::moveToTarget(2, 0, true)), at(139, mc::setAttack("砍2")), at(147, mc::idle()),
             area("d1atm", 135, 139)})
      .span(148, 166, "砍2", "chain step 2",
            {
                at(151, fc::moveToTarget(2, 0, true)),
                at(157, mc::setAttack("砍3")),
                at(164, mc::endAct()),
                at(166, mc::idle()),
                area("d2atm", 152, 156),
            })
      .span(167, 186, "砍3", "chain step 3",
            {at(168, fc::moveToTarget(2, 0, true)), at(177, mc::setAttack("砍4")), at(186, mc::idle()),
             area("d3atm", 170, 175)})
      .span(187, 201, "砍4", "chain step 4",
            {at(187, fc::moveToTarget(2, 0, true)), at(197, mc::setAttack("砍5")), at(201, mc::idle()),
             area("d4atm", 189, 194)})
      .span(202, 221, "砍5", "chain step 5, the last",
            {at(203, fc::moveToTarget(5, 0, true)), at(221, mc::idle()), area("d5atm", 205, 212)})
      .span(222, 417, "砍技1", "counter stance (hurt action \"防反\")",
            {
                at(222, mc::addQi(10), mc::setHurtAction("防反"), unmirrorLettering),
                each(223, 416, mc::setHurtAction("防反")),
                at(417, mc::idle(), mc::setHurtAction("防反")),
                clip("字", 222, 417, plain(1)),
            })
      .span(418, 441, "防反", "counter response: onto the opponent, time stops",
            {at(418, fc::moveToTarget(2, 0, true)), stopAt(418), at(441, mc::idle()), area("yavroskffatm", 420, 425),
             area("yavroskff2atm", 430, 436)})
      .span(442, 486, "砍技2", "rush; its hit plays \"连打后重拳\"",
            {
                at(445, mc::move(7, 0)),
                at(446, mc::addAttacker("打击特效", kNoGravity)),
                at(447, mc::addQi(10)),
                at(480, mc::justHitToPlay("yavroskjnld", "连打后重拳", false, true)),
                at(483, mc::stopMove()),
                at(486, mc::idle()),
                area("yavroskjnldatm", 474, 479),
            })
      .span(487, 511, "连打后重拳", "rush follow-up",
            {at(492, mc::stopMove()), at(511, mc::idle()), area("yavroskzdatm", 494, 500)})
      .span(512, 543, "招1", "step in",
            {at(513, mc::addQi(10)), at(517, fc::moveToTarget(2, 0, true)), at(543, mc::idle()),
             area("yavrosktldatm", 519, 524)})
      .span(544, 588, "招2", "charge",
            {
                at(545, mc::addQi(10), mc::move(7, 0)),
                at(583, mc::stopMove()),
                at(588, mc::idle()),
                area("yavroskdzldatm", 550, 575),
                area("yavroskdzld2atm", 578, 583),
            })
      .span(589, 640, "招3", "combination",
            {
                at(589, mc::dampingPercent(0.6)),
                at(590, mc::addQi(5)),
                at(604, mc::endAct(), mc::setDash(), mc::setJump()),
                at(640, mc::idle()),
                area("yavrosksuatm", 592, 595),
                area("yavrosksu2atm", 596, 599),
                area("yavrosksu3atm", 600, 603),
                area("yavrosksu4atm", 605, 610),
            })
      .span(641, 771, "必杀", "first presentation move",
            {
                at(643, fx::bisha(false, "Savrek1")),
                at(661, fx::endBisha()),
                at(662, fc::moveToTarget(8, 0, true), mc::move(7, 0)),
                at(769, mc::stopMove()),
                at(771, mc::idle()),
                area("yavroskzhdatm", 665, 670),
                area("yavroskzhd2atm", 685, 690),
                area("yavroskzhd3atm", 705, 710),
                area("yavroskzhd4atm", 725, 730),
                area("yavroskzhd5atm", 745, 750),
                area("yavroskzhd6atm", 760, 766),
            })
      .span(772, 938, "上必杀", "second presentation move",
            {
                at(772, fx::bisha(false, "Savrek1"), fc::moveToTarget(8, 0, true)),
                at(782, fx::endBisha()),
                at(790, fc::moveToTarget(8, 0, true)),
                at(798, fx::startShake(0, 4), fc::moveToTarget(8, 0, true)),
                at(911, fc::moveToTarget(8, 0, true)),
                at(938, mc::idle()),
                area("fdatm", 792, 796),
                area("yavrosksidatm", 800, 806),
                area("yavrosksid2atm", 913, 918),
            })
      .span(939, 1490, "超必杀", "long time-stop sequence: sixteen stops, the direct blow on 1474",
            {
                at(939, fc::moveToTarget(2, 0, true), focusOnSelf),
                at(1027, fx::startShake(0, 4), fx::shine(kRed)),
                at(1028, fx::shine(kRed)),
                [] {
                  std::vector<Part> stops;
                  for (int f : kSequenceStops) stops.push_back(stopAt(f));
                  return group(std::move(stops));
                }(),
                at(1474, directBlow),
                at(1490, mc::idle(), fx::endBisha()),
                area("yavrosksicdatm", 1210, 1215),
                area("yavrosksicd2atm", 1300, 1305),
                area("yavrosksifdatm", 1390, 1395),
                area("yavroskhpddatm", 1430, 1435),
                area("yavrosksizhatm", 1482, 1487),
            })
      .span(1491, 1570, "击飞", "knocked flying", {at(1570, mc::idle())})
      .span(1571, 1590, "防御", "guard", {at(1590, mc::idle())})
      .span(1591, 2180, "空中必杀", "late time-stop move",
            {
                at(2100, fc::moveToTarget(-25, 0, false)),
                stopAt(2100),
                at(2180, mc::idle()),
                area("yavroskcdsjjsatm", 2110, 2112),
            })
      .span(2181, 2203, "胜利", "end pose, held", {at(2203, mc::stop())})
      .span(2204, 2231, "失败", "end pose, held", {at(2231, mc::stop())});
}

}  // namespace

// The second-template root, which here keeps a copy of defineAction that nothing calls: the form frame calls
// defineAction on the fighter controller itself.
Movie movie() {
  return st::secondTemplateMovie("Yavrosk")
      .route(DefineRoute::unusedCopy)
      .missingName("打击特效",
                   "the rush 砍技2 asks for this effect on frame 446; the body holds no such clip, so "
                   "the rush plays on without it")
      .form(st::kFirstFormFrame, form(), body());
}

}  // namespace yavrosk_second

FC_FIGHTER(yavrosk_second::movie)
