// The fighter 优化212121212: three forms on the second-template root, with a use counter on the root.
//
//   root frame 2  first form   27 moves of its own, then wu = 0       body Savrek全动作_1
//   root frame 3  second form  the same table, zh2 and i2 changed    body SavrekZarvo全动作_37
//   root frame 4  third form   the shared third-form set             body SavrekTiskra化全动作_39
//
// The first two bodies are one layout with three differences. They count the uses of one move in the root's
// wu and take its second version "qq" on the first use and every third use after it; they hide the opponent
// once the holding hit i1 of a special has landed; they leave for the next form by a switching special
// (no transformation cut-in) or by the transformation passage. The first body's switching special starts the
// form timer 元件50_30 three frames before the switch: 302 frames later it sends the fighter back to the
// first form, whose set-up resets the counter. The four crossing hit clips carry the hit areas of tz, kj1,
// zz, zh and zh1.
#include <cmath>
#include <limits>

#include "routines/families/second_template.hpp"

namespace youhua212121212 {

namespace {

using namespace routines;
namespace st = routines::second_template;

const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .from(st::firstFormRows(), {"tk"})
                                    .own("tz", moveDef(15, 2, 1, 0, 300, 0, false))
                                    .own("k1", moveDef(20, 2, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(30, 2, 2, 0, 400, 0, false))
                                    .own("k4", moveDef(10, 2, 3.7, 0, 700, 0, false))
                                    .own("k41", moveDef(20, 3, 4, 0, 400, 0, false))
                                    .own("k42", moveDef(30, 3, 8, 0, 400, 1, false))
                                    .own("kk", moveDef(70, 3, 0, 0, 400, 0, false))
                                    .own("zq", moveDef(40, 6, 7, 0, 400, 1, false))
                                    .own("k3", moveDef(40, 3, 3, 0, 600, 0, false))
                                    .own("kj1", moveDef(80, 3, 5, 0, 0, 1, true))
                                    .own("zz", moveDef(30, 1, 4, 0, 0, 0, true))
                                    .from(st::firstFormRows(), {"kj21", "kj2"})
                                    .own("zh1", moveDef(20, 2, 4.8, 0, 300, 0, false))
                                    .own("zh", moveDef(70, 3, 6, 0, 300, 1, false))
                                    .own("zh2", moveDef(170, 3, 0, 0, 700, 0, false))
                                    .own("zh3", moveDef(20, 1, 2, 0, 300, 0, false))
                                    .from(st::firstFormRows(), {"sh1", "sh12", "sh2"})
                                    .own("sh22", moveDef(150, 3, 10, -10, 0, 1, false))
                                    .own("i1", moveDef(80, 3, 0, 0, 3000, 0, false))
                                    .own("i2", moveDef(240, 8, 10, 0, 0, 1, false))
                                    .own("wi1", moveDef(10, 0, 0, 0, 300000, 0, false))
                                    .own("wi2", moveDef(250, 6, 3, -8, 0, 1, false))
                                    .from(st::firstFormRows(), {"cbs"});
  return table;
}

// The second form's table: the first form's, with zh2 at power 100 and i2 at hitType 7.
MoveRows secondFormMoves() {
  MoveRows t = firstFormMoves();
  for (Move& m : t) {
    if (m.name == "zh2") m.def.power = 100;
    if (m.name == "i2") m.def.hitType = 7;
  }
  return t;
}

// The root's use counter.
constexpr const char* kCounter = "wu";

FormSetup firstForm() {
  FormSetup s = st::setup(firstFormMoves(), {.speed = 7, .jumpPower = 15, .heavy = 3});
  s.afterInit = [](display::Clip& root) { root.set(kCounter, 0.0); };
  return s;
}

FormSetup secondForm() { return st::setup(secondFormMoves(), {.speed = 7, .jumpPower = 15, .heavy = 3}); }

// ---- the attacker clips --------------------------------------------------------------------------------

constexpr display::Rect kClipBox{-60, -100, 120, 100};

// A crossing hit clip: free of the map's limits from frame 1, its hit areas, nothing else; it plays out.
Maker crossingClip(const char* className, std::vector<const char*> areas, int frames = 30) {
  std::vector<Part> parts{at(1, onAttacker([](api::AttackerCtrler& a) { a.setCrossMap(true); }))};
  for (const char* name : areas) parts.push_back(area(name, 2, frames, kClipBox));
  return attacker(Reel(frames).span(1, frames, "", "free of the map, its hit areas", std::move(parts)))
      .asClass(className);
}

// The instance name under which every spawn of the bodies runs its clip.
constexpr const char* kSpawn = "gastrel";

Part spawn(int frame, Maker make) {
  return group({clip(kSpawn, frame, frame, std::move(make)), at(frame, mc::addAttacker(kSpawn, kNoGravity))});
}

// ---- the scripts of the first two bodies ---------------------------------------------------------------

// The counted move: 2 becomes 0, anything else one more; on 1 the move takes its second version "qq".
Script countUse() {
  return [](display::Clip& body) {
    display::DisplayObject& root = holder(body);
    const double wu = root.get(kCounter).number();
    const double next = wu == 2 ? 0 : wu + 1;
    root.set(kCounter, next);
    if (next == 1) mcCtrler(body).gotoAndPlay(api::FrameRef("qq"));
  };
}

// The opponent's root clip, through the fighter controller on the own root.
display::Clip& opponentRoot(const display::DisplayObject& root) {
  auto& fighter = root.get(api::member::fighter_ctrler).need<api::FighterCtrler>(api::member::fighter_ctrler);
  return display::require(fighter.target(), "the opponent's root clip");
}

void showOpponent(display::DisplayObject& root) { opponentRoot(root).visible = true; }

// The frames between the hiding and the showing of the opponent, and the guard on the root over them.
constexpr int kHideFrom = 764, kShowAt = 789;
// Made once and shared: arming copies nothing.
const std::shared_ptr<const PassageGuard>& hideGuard() {
  static const auto row =
      std::make_shared<const PassageGuard>(PassageGuard{.handler = "hideGuard",
                                                        .from = kHideFrom,
                                                        .undoAt = kShowAt,
                                                        .undo = [](display::Clip& root) { showOpponent(root); },
                                                        .onRoot = true});
  return row;
}

// Hides the opponent's root clip once the holding hit has landed. The guard on the own root shows it again
// as soon as the body has left the special's hidden frames without showing it (the special cut short by a
// hit, a cancel or a change of form); the special's own last show ends the guard.
Script hideIfHeld() {
  // The row is made with the script, when the movie builds its timelines, not on the first hit.
  return [row = hideGuard()](display::Clip& body) {
    if (!fighterCtrler(body).justHit("i1", false)) return;
    opponentRoot(holder(body)).visible = false;
    armGuard(body, row);
  };
}

Script show(bool endsGuard) {
  return [endsGuard](display::Clip& body) {
    if (endsGuard) disarmGuard(body, *hideGuard());
    showOpponent(holder(body));
  };
}

// What the second-form body does otherwise than the first.
struct Version {
  const char* className;
  int grabIdle;          // the dash grab's idle
  bool showTwice;        // the hiding special shows the opponent on 784 as well as on 789
  int switchEndBisha;    // the switching special's endBisha
  bool spawnsFormTimer;  // the switching special starts the form timer on 900
};

const Version kFirst{"Savrek全动作_1", 574, true, 899, true};
const Version kSecond{"SavrekZarvo全动作_37", 568, false, 900, false};

constexpr st::FirstFormEnding kEnding{.posesFrom = 1455, .firstPose = 1495, .secondPose = 1523, .cutIn = 1538};

// The body of the first two forms, one span per row. The scripts name "走", "跳招", "砍2" to "砍4", "qq",
// "招21" and "zubo"; the other labels are the engine's, the hurt labels and the end poses.
Body body(const Version& v) {
  Body b(v.className, st::switchFrame(kEnding));
  st::addOpening(b, {.loopAt = 27, .dash = 5, .trail = false});
  b.span(99, 125, "跳招", "air skill; the clip of its hit tz",
         {
             at(103, mc::addQi(5), mc::isApplyG(false), mc::movePercent(-0.25, -0.4)),
             spawn(103, crossingClip("元件4_7", {"tzatm"})),
             at(124, mc::stopMove(), mc::isApplyG(true)),
             at(125, mc::idle()),
         })
      .span(
          126, 140, "砍1", "chain step 1",
          {area("k1atm", 128, 134), at(135, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()), at(140, mc::idle())})
      .span(141, 158, "砍2", "chain step 2",
            {
                at(147, mc::movePercent(0.5, 0)),
                area("k2atm", 147, 151),
                at(150, mc::stopMove()),
                at(152, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2()),
                at(158, mc::idle()),
            })
      .span(159, 178, "砍3", "chain step 3",
            {
                at(166, mc::movePercent(0.7, 0)),
                area("k3atm", 166, 170),
                at(168, mc::stopMove()),
                at(175, mc::setSkill2(), mc::setAttack("砍4"), mc::setBishaSUPER(), mc::setZhao2()),
                at(178, mc::idle()),
            })
      .span(179, 230, "砍4", "chain step 4",
            {area("k4atm", 185, 195), area("k41atm", 198, 205), area("k42atm", 208, 215), at(230, mc::idle())})
      .span(231, 316, "砍技1", "the counted move; its second version \"qq\" on the first use and every third",
            {
                at(271, countUse()),
                at(272, mc::addQi(10)),
                area("kkatm", 275, 285),
                spawn(287, crossingClip("元件15_9", {"kj1atm"})),
                at(293, mc::idle()),
                label(294, "qq"),
                area("zqatm", 298, 306),
                spawn(310, crossingClip("元件18_11", {"zz"})),
                at(316, mc::idle()),
            })
      .span(317, 485, "砍技2", "hover",
            {
                at(408, mc::addQi(10)),
                group([] {
                  std::vector<Part> parts;
                  for (int f = 425; f <= 455; f += 5) parts.push_back(at(f, mc::setAirMove(true), mc::isApplyG(false)));
                  for (int f = 429; f <= 459; f += 5) parts.push_back(at(f, mc::move(0, -0.0001)));
                  return parts;
                }()),
                area("bsatm", 430, 440),
                at(462, mc::isApplyG(true), mc::stopMove()),
                at(465, mc::setAirMove(false), mc::isApplyG(true), mc::stopMove()),
                at(485, mc::idle()),
            })
      .span(486, 517, "招1", "spawn move; the clip of zh and zh1",
            {at(487, mc::addQi(5)), spawn(492, crossingClip("元件28_18", {"zh", "zh1atm"})), at(517, mc::idle())})
      .span(
          518, v.grabIdle, "招2", "dash grab: \"招21\" when zh20atm touches; the pin once zh2 has hit",
          {
              at(519, mc::addQi(10)),
              at(520, mc::addQi(10), mc::movePercent(3), mc::setHitTarget("zh20atm", "招21"), fx::dash(), st::trail()),
              clip("zh20atm", 521, 549, box()),
              clip("xxx1atm", 518, v.grabIdle, box({20, -40, 10, 10})),
              at(523, mc::dampingPercent(0.6)),
              at(526, fx::endShadow()),
              at(531, mc::setBishaSUPER(), mc::setBisha(), mc::setZhao3(), mc::setZhao1()),
              label(550, "招21"),
              area("zh2atm", 551, 555),
              each(556, 559, st::holdIfHit("zh2")),
              at(v.grabIdle, mc::idle()),
          });
  if (v.grabIdle < 574) b.span(v.grabIdle + 1, 574, "", "the rest of the grab's drawing");
  b.span(575, 619, "招3", "move", {at(576, mc::addQi(5)), area("zh3atm", 580, 590), at(619, mc::idle())})
      .span(620, 666, "抓1", "lunge",
            {
                at(649, mc::addQi(10)),
                area("sh1atm", 652, 654),
                at(654, mc::movePercent(1), mc::dampingPercent(0.2)),
                area("sh12atm", 656, 660),
                at(666, mc::idle()),
            })
      .span(667, 709, "抓2", "move",
            {area("sh2atm", 680, 684), at(691, mc::addQi(20)), area("sh22atm", 692, 700), at(709, mc::idle())})
      .span(710, 790, "必杀", "special that hides the opponent once its holding hit i1 has landed",
            {
                at(731, fx::bisha(false, "Savrek1")),
                area("i1", 758, 766),
                at(760, fx::endBisha()),
                each(kHideFrom, 767, hideIfHeld()),
                group(v.showTwice ? std::vector<Part>{at(784, show(false))} : std::vector<Part>{}),
                at(kShowAt, show(true)),
                at(790, mc::idle()),
            })
      .span(791, 822, "上必杀", "up-special: \"zubo\" when its catch wi1 touches",
            {
                at(791, fx::bisha(false, "Savrek1")),
                at(804, fx::endBisha()),
                area("wi1", 808, 816),
                each(813, 816, mc::setHitTarget("wi1", "zubo")),
                at(822, mc::idle()),
            })
      .span(823, 843, "zubo", "the up-special's follow-up", {area("wi2atm", 826, 836), at(843, mc::idle())})
      .span(844, 903, "必杀2", "switching special: the next form without the transformation cut-in",
            {
                at(845, fx::bisha(false, "Savrek1")),
                at(v.switchEndBisha, fx::endBisha()),
                group(v.spawnsFormTimer ? std::vector<Part>{spawn(900, st::formTimer())} : std::vector<Part>{}),
                at(903, fc::doZarvu()),
            })
      .span(904, 1142, "必杀3", "special",
            {
                at(1071, fx::bisha(false, "Savrek1")),
                at(1084, fx::endBisha()),
                at(1088, fx::shine(st::kPassageShine)),
                area("i2atm", 1090, 1100),
                at(1112, mc::endAct()),
                at(1142, mc::idle()),
            })
      .span(1143, 1193, "必杀4", "special",
            {
                at(1151, fx::bisha(false, "Savrek1")),
                at(1163, fx::endBisha()),
                at(1169, fx::shine(st::kPassageShine)),
                area("sbsatm", 1170, 1180),
                at(1183, mc::endAct()),
                at(1193, mc::idle()),
            })
      .span(1194, 1260, "超必杀", "super",
            {
                at(1206, fx::bisha(true, "Savrek2")),
                at(1222, fx::endBisha()),
                at(1227, fx::shine(st::kPassageShine), fx::shine()),
                area("cbsatm", 1228, 1240),
                at(1252, mc::endAct()),
                at(1260, mc::idle()),
            })
      .span(1261, 1364, api::label::hurtFly, "knocked flying, down and up again",
            {
                label(1280, api::label::hurtFlyFall),
                label(1295, api::label::hurtFlyBounce),
                label(1310, api::label::hurtFlyDown),
                label(1330, api::label::hurtFlyRise),
                label(1345, api::label::getUp),
                at(1364, mc::idle()),
            })
      .span(1365, 1384, "防御", "guard", {at(1384, mc::idle())})
      .span(1385, 1454, "跳砍", "air attack, then the landing (\"落地\") that every body carries",
            {area("tkatm", 1390, 1400), label(1420, "落地"), at(1454, mc::idle())});
  st::addFirstFormEnding(b, kEnding);
  return b;
}

}  // namespace

Movie movie() {
  Movie m = st::secondTemplateMovie("优化212121212")
                .rootField(kCounter, std::numeric_limits<double>::quiet_NaN())
                .form(st::kFirstFormFrame, firstForm(), body(kFirst))
                .form(st::kSecondFormFrame, secondForm(), body(kSecond));
  for (int form : {st::kFirstFormFrame, st::kSecondFormFrame})
    m.areasWithoutMove(form, {"bsatm", "sbsatm"}, "areas of bs and sbs, whose moves only the third form defines")
        .areasWithoutMove(form, {"zh20atm"}, "the check clip of the dash: watched, never hitting")
        .areasWithoutMove(form, {"xxx1atm"}, "the hold point of the dash grab: held, never hitting");
  st::withSharedThirdForm(m);
  return m;
}

}  // namespace youhua212121212

FC_FIGHTER(youhua212121212::movie)
