// The fighter truvell: one form on the second-template root (root frame 2) with its 34-move table; its body
// Savrek全动作_1 opens with the second body layout's frames unchanged and then carries spans of its own. Its
// special is a barrage of 51 projectiles from eight hit-area children (515 to 564 and 570) while the
// handler zd keeps the opponent hittable on every frame; a later special keeps it hittable for a shorter
// window through the handler jg. The fighter never changes form.
#include "engine_api/fighter.hpp"
#include "routines/families/second_template.hpp"

namespace truvell {

namespace {

using namespace routines;
namespace st = routines::second_template;

// The moves, in definition order. The six barrage hits bs11 to bs16 are one record six times over; bs1 opens
// and closes the barrage and bs111, its last blow, alone breaks the guard.
const MoveRows& moves() {
  static const MoveRows table = [] {
    const MoveRows& shared = st::firstFormRows();
    MoveList l;
    l.own("tk", moveDef(30, 1, 2, 6, 300, 0, false))
        .own("tz", moveDef(80, 5, 5, 8, 300, 1, false))
        .from(shared, {"k1", "k2"})
        .own("k3", moveDef(70, 5, 2, 0, 300, 0, false))
        .from(shared, {"kj1", "kj21", "kj2", "zh1", "zh2", "zh3", "sh1", "sh12", "sh2", "sh22"})
        .own("bs1", moveDef(10, 2, 5, 0, 1000, 0, false))
        .from(shared, {"bs"});
    for (const char* hit : {"bs11", "bs12", "bs13", "bs14", "bs15", "bs16"})
      l.own(hit, moveDef(8, 2, 5, 0, 1000, 0, false));
    l.own("bs111", moveDef(20, 7, 5, 0, 1000, 1, true))
        .own("luanji", moveDef(20, 2, 1.5, 0, 100, 0, false))
        .own("luanji2", moveDef(20, 5, 1, 0, 100, 1, false))
        .own("shangti", moveDef(70, 5, 1, -15, 500, 0, false))
        .own("dao", moveDef(50, 5, 2, 0, 500, 0, false))
        .own("lun", moveDef(70, 5, 0, 5, 500, 1, true))
        .own("luanda", moveDef(20, 2, 3, 0, 1000, 0, false))
        .own("jiguang", moveDef(20, 2, 3, 0, 1000, 0, false))
        .own("jiguang2", moveDef(20, 9, 3, 0, 1000, 1, true))
        .from(shared, {"sbs", "cbs"});
    return l.table();
  }();
  return table;
}

// ---- the barrage -----------------------------------------------------------------------------------------

// The barrage's record for every shot but one: x from 20, 20 faster each frame up to 40; no vertical
// motion; hold 60; one hit.
const api::FireOpts kBarrageShot{.x = {.start = 20, .add = 20, .max = 40}, .y = 0, .hold = 60, .hits = 1};
// The one shot of frame 547: slower, x 20 by 2 up to 30, and hp 300.
const api::FireOpts kSlowShot{.x = {.start = 20, .add = 2, .max = 30}, .y = 0, .hold = 60, .hits = 1, .hp = 300};

// The cycle of six children between the opening and the closing shot.
constexpr const char* kCycle[] = {"bs11atm", "bs12atm", "bs13atm", "bs14atm", "bs15atm", "bs16atm"};

// One shot of the barrage on frame f, with more calls of that frame after its fire call.
Part barrageShot(int f, const char* child, std::vector<display::Script> after = {}) {
  return firedShot(child, f, f == 547 ? kSlowShot : kBarrageShot, std::move(after));
}

// 515 opens (bs1atm), 516 to 563 run the cycle eight times, 564 is the last blow (bs111atm), 570 closes
// (bs1atm): 51 shots, 50 of them on consecutive frames.
Part barrage() {
  std::vector<Part> shots;
  shots.push_back(barrageShot(515, "bs1atm", {mc::move(-0.5, 0), fx::shine(st::kPassageShine), fx::startShake(1, 1)}));
  for (int f = 516; f <= 563; ++f)
    shots.push_back(barrageShot(f, kCycle[(f - 516) % 6],
                                f == 526 ? std::vector{fx::shine(st::kPassageShine)} : std::vector<display::Script>{}));
  shots.push_back(barrageShot(564, "bs111atm"));
  shots.push_back(barrageShot(570, "bs1atm"));
  return group(std::move(shots));
}

// zd and jg: the opponent takes the next contact of a hit area as a new hit, on every frame of their span.
void rearm(display::Clip& body) {
  display::require(fighterCtrler(body).getTargetSP(), "getTargetSP").setIsAllowBeHit(true);
}

// ---- body ----------------------------------------------------------------------------------------------

// The body: the layout's opening on frames 1 to 98, then one span per row of the frame table. The scripts
// name "走", "跳招", "砍2", "砍3", "砍技12", "招21" and "招31"; the engine plays "站立", the slot defaults,
// "跑", "跳", "跳砍" and the hurt labels. The re-arming handlers zd (515-572) and jg (832-852) end by
// themselves when the special is cut short, so that neither keeps the opponent hittable after its move.
Body body() {
  Body b("Savrek全动作_1", 1233);
  st::addOpening(b, st::kSecondLayout);
  const display::Script shine = fx::shine(st::kPassageShine);
  b.span(99, 119, "跳招", "air skill",
         {at(103, mc::addQi(5), mc::move(0, -5), mc::damping(0, 0.5)), at(110, shine), at(119, mc::idle()),
          area("tzatm", 104, 112)})
      .span(120, 140, "砍1", "chain step 1",
            {
                at(135, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(140, mc::idle()),
                area("k1atm", 128, 133),
            });
  st::addChainStepTwo(b, 141, {area("k2atm", 148, 152)});
  return b
      .span(164, 178, "砍3", "chain step 3, the last",
            {
                at(167, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                at(174, mc::setSkill1(), mc::setZhao3(), mc::setZhao2(), mc::setDash()),
                at(178, mc::idle()),
                area("k3atm", 168, 172),
            })
      .span(179, 185, "跳砍", "air attack", {at(185, mc::idle()), area("tkatm", 180, 184)})
      .span(186, 207, "砍技1", "skill with a follow-up window",
            {at(188, mc::addQi(10)), at(198, mc::setSkill1("砍技12")), at(207, mc::idle()), area("kj1atm", 190, 196)})
      .span(208, 220, "砍技12", "its follow-up", {at(213, mc::endAct()), at(220, mc::idle()), area("sh1atm", 210, 214)})
      .span(221, 233, "砍技2", "grab", {at(233, mc::idle()), area("sh12atm", 224, 228)})
      .span(234, 257, "招1", "kick",
            {at(240, mc::addQi(10)), at(255, mc::endAct()), at(257, mc::idle()), area("shangtiatm", 242, 248)})
      .span(258, 267, "招11", "grab", {at(267, mc::idle()), area("sh2atm", 260, 264)})
      .span(
          268, 297, "招12", "blade",
          {at(276, mc::addQi(5)), at(281, shine), at(285, mc::endAct()), at(297, mc::idle()), area("daoatm", 282, 288)})
      .span(298, 300, "招13", "throw", {at(300, mc::idle()), area("sh22atm", 298, 300)})
      .span(301, 319, "招2", "move with a follow-up window",
            {at(308, mc::addQi(10)), at(314, mc::setZhao2("招21")), at(319, mc::idle()), area("lunatm", 309, 313)})
      .span(320, 340, "招21", "its follow-up", {at(340, mc::idle()), area("luandaatm", 322, 336)})
      .span(341, 387, "招3", "counter stance (hurt action \"招31\")",
            {at(365, mc::setHurtAction("招31"), mc::addQi(5)), at(379, mc::endAct(), mc::setDash(), mc::setJump()),
             at(387, mc::idle())})
      .span(388, 419, "招31", "lunge, the counter",
            {at(402, mc::addQi(10)), at(407, mc::movePercent(1), mc::dampingPercent(0.2)), at(419, mc::idle()),
             area("luanji2atm", 408, 414)})
      .span(420, 462, "招32", "lunge",
            {at(444, mc::addQi(20)), at(449, mc::movePercent(1), mc::dampingPercent(0.2)), at(462, mc::idle())})
      .span(463, 596, "必杀", "barrage special: 51 shots while zd keeps the opponent hittable",
            {
                at(484, fx::bisha(false, "Savrek1")),
                at(512, fx::endBisha()),
                barrage(),
                guard({.handler = "zd", .from = 515, .undoAt = 572, .work = rearm}),
                at(576, mc::endAct()),
                at(596, mc::idle()),
            })
      .span(597, 688, "必杀2", "run",
            {
                at(613, mc::move(8, 0), fx::walk()),
                at(630, fx::endBisha()),
                at(634, shine),
                at(658, mc::endAct()),
                at(688, mc::idle()),
                area("luanjiatm", 615, 650),
            })
      .span(689, 793, "上必杀", "special",
            {
                at(697, fx::bisha(false, "Savrek1")),
                at(709, fx::endBisha()),
                at(710, mc::movePercent(0.5, 0)),
                at(715, shine),
                at(729, mc::endAct()),
                at(772, mc::stopMove()),
                at(793, mc::idle()),
                area("jiguangatm", 730, 770),
            })
      .span(794, 900, "超必杀", "special while jg keeps the opponent hittable",
            {
                at(805, fx::bisha(true, "Savrek2")),
                at(821, fx::endBisha()),
                guard({.handler = "jg", .from = 832, .undoAt = 852, .work = rearm}),
                at(851, mc::endAct()),
                at(900, mc::idle()),
                area("jiguang2atm", 833, 850),
            })
      .span(901, 981, "击飞", "knocked flying", {at(981, mc::idle())})
      .span(982, 1001, "防御", "guard", {at(1001, mc::idle())})
      .span(1002, 1071, "空中必杀", "air special", {at(1071, mc::idle())})
      .span(1072, 1134, "胜利", "end pose", {at(1134, mc::stop())})
      .span(1135, 1145, "胜利2", "end pose", {at(1145, mc::stop())})
      .span(1146, 1173, "失败", "end pose", {at(1173, mc::stop())})
      .span(1174, 1233, "开场", "the last span", {at(1182, mc::movePercent(0.1, 0)), at(1233, mc::idle())});
}

}  // namespace

Movie movie() {
  return st::secondTemplateMovie("truvell").form(
      st::kFirstFormFrame, st::setup(moves(), {.speed = 10, .jumpPower = 15, .heavy = 3}), body());
}

}  // namespace truvell

FC_FIGHTER(truvell::movie)
