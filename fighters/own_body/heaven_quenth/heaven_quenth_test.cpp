// The fighter heavenQUENTH, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "routines/mechanics/form_sets.hpp"
#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Frames;
using testkit::Harness;
using testkit::TourSpan;

namespace {

constexpr const char* kMovie = "assets/fighter/heavenquenth.so";
constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";
// These are root frames of the movie. One test walks them with a counter from kIntro to kLeftover,
// so they have to stay consecutive and in this order.
constexpr int kIntro = 2, kMain = 3, kInside = 4, kLeftover = 5;

using testkit::text;

// heavenQUENTH on side 1 in a form, against an opponent on side 2 (the probe unless told otherwise).
struct Quenth : testkit::Duel {
  // The form is handed on as the root frame to start in. Tests whose opponent must do more than
  // stand there, or must vanish, pass kTemplate instead of the probe.
  explicit Quenth(int form = kMain, const char* opponent = testkit::kProbe) : Duel(kMovie, form, opponent) {}

  // The calls and writes of a clip of side 1 on a display frame, as text; only those on its own controller
  // when asked.
  std::vector<std::string> did(const std::string& clip, std::uint64_t frame, bool ownOnly = false) {
    // The frame argument is a display frame of the match, not a frame of the clip. A clip added on
    // display frame A is on its own frame n at A + n - 1. Entries stay in trace order, so
    // comparing the returned vector also checks the order of the calls. With ownOnly, what the
    // clip calls on other receivers, such as the fighter's M or F, is dropped.
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.side == 1 && e.clip == clip && e.frame == frame && (e.isCall() || e.isSet()) &&
          (!ownOnly || e.recv == "AttackerCtrler"))
        out.push_back(text(e));
    return out;
  }
  // Reads the body that is bound now, so after a form switch the answer is the new body's class.
  // The tests use it to tell which form side 1 is in.
  std::string bodyClass() { return p1->bodyClip()->className(); }
};

// ---- the forms ------------------------------------------------------------------------------------------

std::vector<std::string> mainRows(bool inside) {
  // A row is the move's id followed by its fields; the first number is its power, as the si3
  // checks in the time-stop test show (1000 here, 99999999 inside the stop). There are 38 rows,
  // and that test counts on 38 definitions when the main form is set up again.
  std::vector<std::string> rows = {
      "L1 20 2 8 0 200 0 false",     "j1 30 2 6 0 4000 0 false",    "j2 0 3 0 0 4000 0 true",
      "j3 100 0 15 -3 4000 1 true",  "sj1 14 2 3 0 800 0 false",    "sj2 14 3 12 0 800 1 false",
      "u1 30 2 5 0 700 0 false",     "u11 30 2 0 0 700 0 false",    "u12 30 2 8 0 700 0 false",
      "u2 45 3 5 0 900 0 false",     "u3 50 3 9 0 500 1 false",     "wu1 50 3 5 -5 500 0 false",
      "wu2 90 3 9 -10 500 1 true",   "i1 100 3 3 0 2500 0 true",    "i2 125 9 8 -4 2500 0 true",
      "i3 125 9 8 -4 2500 1 true",   "su1 75 9 4 -2 600 0 false",   "su2 75 9 13 -6 600 0 false",
      "kj1 45 3 5 7 800 0 false",    "kj2 20 2 3 2 300 0 false",    "ku 10 2 0 0 600 0 false",
      "ku2 10 3 0 0 600 1 false",    "wj1 4 4 0 0 1500 0 true",     "adu1 20 11 4 0 1500 0 true",
      "adu2 80 3 10 0 1500 1 true",  "adj1 0 11 4 0 1500 0 true",   "adj2 60 3 5 0 1500 0 true",
      "si01 30 2 14 0 1000 0 false", "si0 30 2 10 0 1000 0 false",  "si1 40 2 6 0 5000 0 false",
      "si12 30 3 2 0 5000 0 true",   "si13 30 3 0 0 5000 0 true",   "si2 50 3 0 0 99999 0 true",
      "si3 1000 0 0 0 1000 0 true",  "ki1 20 2 2 1 4000 0 false",   "ki2 100 2 0 10 4000 0 true",
      "ki21 100 2 6 10 4000 0 true", "ki3 150 2 15 -14 4000 1 true"};
  if (!inside) return rows;
  // The inside-stop form has the first 34 moves, ending with si3; the four ki rows at the end fall
  // away. The cut is by position, so a row added or moved above this point changes what is kept.
  rows.resize(34);
  // Nine moves differ inside the stop. The whole row is replaced, so a field that stays the same
  // has to be repeated here as well.
  const std::map<std::string, std::string> changed = {
      {"su1", "su1 60 9 4 -2 600 0 false"},     {"su2", "su2 60 9 13 -6 600 0 false"},
      {"si01", "si01 30 2 5 0 1000 0 false"},   {"si0", "si0 30 2 3 0 1000 0 false"},
      {"si1", "si1 40 2 3 0 5000 0 false"},     {"si12", "si12 100 3 2 0 5000 0 true"},
      {"si13", "si13 50 3 0 0 5000 0 true"},    {"si2", "si2 150 3 0 0 99999 0 true"},
      {"si3", "si3 99999999 0 0 0 1000 0 true"}};
  // The id is the text before the first space, and the lookup needs an exact match: the row "si12
  // 30 ..." gives "si12" and can't pick up the entry for "si1". Rows without an entry stay as in
  // the main form.
  for (std::string& r : rows)
    if (auto it = changed.find(r.substr(0, r.find(' '))); it != changed.end()) r = it->second;
  return rows;
}

TEST(HeavenQuenthSetUp, EachFormFrameDefinesItsMovesThenItsFacesSoundsAndSettingsAndBindsItsBody) {
  const std::string face1 = R"(F.defineBishaFace("天堂QUENTH1","bsface1"))";
  const std::string face2 = R"(F.defineBishaFace("天堂QUENTH2","bsface2"))";
  // The main and inside-stop forms share these five; the intro is slower and lighter, with speed 8
  // and heavy 3.
  const std::vector<std::string> settings13 = {"F.speed=(13)", "F.jumpPower=(13)", "F.heavy=(6)", "F.defenseType=(1)",
                                               R"(F.initMc("mc"))"};
  // Takes head by value, so the tail is appended to a copy, and returns faces and sounds first
  // with the shared settings after them.
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // What one root frame is expected to do: rows are its move definitions, rest is what it calls
  // and writes after them, and body is the class of the body it binds.
  struct Case {
    int form;
    std::vector<std::string> rows;
    std::vector<std::string> rest;
    const char* body;
  };
  // The intro's rows have one field more than the others, and it defines a single face and no
  // sounds. The main form gives three hurt sounds where the inside-stop form gives one. The
  // leftover form is checked against the shared third-form moves, with its own cry, speed, jump
  // power and heaviness.
  const std::vector<Case> cases = {
      {kIntro,
       {"sj1 15 11 -3 0 1000 0 true true", "sj2 15 2 0 0 1000 0 true true", "sj3 15 2 0 -5 1000 0 true true",
        "sj4 30 3 3 -14 1000 1 true true", "j1 20 2 6 0 300 0 false true", "u1 10 2 4 0 400 0 false true",
        "u2 15 2 6 0 500 0 false true", "i1 45 2 0 0 2000 0 false true", "i2 45 2 0 0 2000 0 true true",
        "i3 50 3 0 0 2000 1 true true", "wj1 35 8 5 0 2000 0 false true", "kj 15 2 3 -1 400 0 false true",
        "wi1 60 2 0 0 800 0 true true"},
       {face1, "F.speed=(8)", "F.jumpPower=(15)", "F.heavy=(3)", "F.defenseType=(1)", R"(F.initMc("mc"))"},
       "影QUENTH_1"},
      {kMain, mainRows(false),
       with({face1, face2, R"(F.defineHurtSound("snd_hurt1","snd_hurt4","snd_hurt5"))",
             R"(F.defineHurtFlySound("snd_hurt2"))", R"(F.defineDieSound("snd_hurt3"))"},
            settings13),
       "到达天国的QUENTH_34"},
      {kInside, mainRows(true),
       with({face1, face2, R"(F.defineHurtSound("snd_hurt1"))", R"(F.defineHurtFlySound("snd_hurt2"))",
             R"(F.defineDieSound("snd_hurt3"))"},
            settings13),
       "时停内_168"},
      {kLeftover, testkit::rows(routines::standardThirdFormMoves()),
       testkit::afterMoves(
           {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = 10, .jumpPower = 15, .heavy = 5}),
       "heavenQUENTH_5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    // A new match for each form keeps the set-up of one root frame out of the trace of the next.
    Quenth q(c.form);
    testkit::expectSetUp(testkit::setUpOf(q.h.trace(), 1), c.rows, c.rest);
    EXPECT_EQ(q.bodyClass(), c.body);
    EXPECT_EQ(q.h.bodyLabel(1), "站立");
  }
}

// Only the opponent is loaded into the match, and the movie's root is made on its own, so its form
// frames run without a fighter controller.
TEST(HeavenQuenthSetUp, AFormFrameReachedBeforeTheFighterControllerDoesNothing) {
  Harness h;
  h.load(2, testkit::kProbe);
  auto root = testkit::freshRoot(h, kMovie);
  for (int form = kIntro; form <= kLeftover; ++form) {
    root->gotoAndStop(form);
    // Shows that the root did arrive on the form frame, so the silence checked below can't come
    // from a frame that was never reached.
    EXPECT_EQ(root->currentFrame(), form);
  }
  for (const auto& e : h.trace().entries()) EXPECT_NE(e.clip, "fresh") << text(e);
}

TEST(HeavenQuenthSetUp, TheIdentityFlagStandsOnTheIntroAndMainBodiesOnly) {
  // The two forms without the flag are tested along with the two that have it, so a flag set on
  // all bodies would fail too.
  for (auto [form, flagged] : {std::pair{kIntro, true}, {kMain, true}, {kInside, false}, {kLeftover, false}}) {
    Quenth q(form);
    // As the opponent reads it: a member of its target's body.
    auto body = q.p2->fc->target()->get("mc").as<display::DisplayObject>();
    // The cast gives null when the target has no body under "mc", and the next line dereferences
    // it, so the test has to stop here.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->get("HeavenQUENTH").isTrue(), flagged) << "root frame " << form;
  }
}

// ---- the main-form and inside-stop bodies ---------------------------------------------------------------

// A qi drain as the tour sees it: the call that reaches the opponent (its qi write is a property write, which
// the drain test checks).
const std::string kDrain = "F.getTargetSP()";
// Builds the text the trace is expected to show for a summon without gravity: addNoG("ziyan")
// gives M.addAttacker("ziyan",{"applyG":false}).
std::string addNoG(const char* child) { return std::string(R"(M.addAttacker(")") + child + R"(",{"applyG":false}))"; }
// hitTo("j1","J命中") gives M.justHitToPlay("j1","J命中",false,false): the body asks whether move j1
// has hit and names the label of the branch to play if so.
std::string hitTo(const char* move, const char* label) {
  return std::string(R"(M.justHitToPlay(")") + move + R"(",")" + label + R"(",false,false))";
}

// Each span starts far from the opponent, which takes no hit.
void tourAtFullQi(testkit::BodyTour& tour, Quenth& q) {
  // The hook holds q by reference, so q has to outlive the tour; the callers declare it first.
  // Hits are refused because a justHitToPlay that succeeds would carry the body off to its hit
  // branch in the middle of a span.
  tour.beforeEach = [&q](const TourSpan&) {
    testkit::apart(q.h, 800);
    q.p2->fighter->setIsAllowBeHit(false);
    testkit::backToStanding(q.h, 1);
  };
}

TEST(HeavenQuenthMainBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  // The key is a body frame and the value is what that frame calls, in order and joined by spaces.
  // A frame that calls something without being listed here fails the test, so a new script in the
  // body needs a row.
  const Frames want = {
      {60, R"(M.loop("走"))"},
      {71, "M.dash(2.3) M.setBisha() M.setBishaUP() M.setBishaSUPER()"},
      {81, "M.dashStop() M.idle()"},
      {106, "M.idle()"},
      {132, "M.idle()"},
      {138, "M.setAirMove(false) M.isApplyG(false)"},
      {148, R"(M.setSkillAIR("跳招"))"},
      {163, "M.setAirMove(true) M.isApplyG(true)"},
      {164, "M.idle()"},
      {169, "M.setAirMove(false) M.isApplyG(false)"},
      {261, "M.setAirMove(true) M.isApplyG(true)"},
      {262, "M.idle()"},
      {271, hitTo("j1", "J命中")},
      {280, "M.idle()"},
      {331, kDrain},
      {335, "M.idle()"},
      {409, "M.idle()"},
      {435, addNoG("ziyan")},
      {456, "M.idle()"},
      {473, "M.setSteelBody(true,false) M.setBishaUP() M.setZhao3() M.setDash()"},
      {488, R"(M.setZhao1("U12"))"},
      {499, "M.idle()"},
      {500, "M.setSteelBody(true,false)"},
      {510, R"(M.setZhao1("U13"))"},
      {524, "M.idle()"},
      {539, "M.idle()"},
      {540, "M.setSteelBody(true,false)"},
      {595, "M.idle()"},
      {617, hitTo("su1", "SU1命中")},
      {621, R"(M.setZhao2("SU2"))"},
      {629, "M.idle()"},
      {631, kDrain},
      {632, R"(M.gotoAndPlay("SU重置1"))"},
      {650, "M.idle()"},
      {668, hitTo("su1", "SU2命中")},
      {672, R"(M.setZhao2("SU3"))"},
      {682, "M.idle()"},
      {683, kDrain},
      {684, R"(M.gotoAndPlay("SU重置2"))"},
      {697, "M.idle()"},
      {716, hitTo("su2", "SU3命中")},
      {728, "M.idle()"},
      {729, kDrain},
      {738, "M.idle()"},
      {765, "M.idle()"},
      {766, "M.addQi(5)"},
      {796, "M.idle()"},
      {842, "M.idle()"},
      {865, R"(M.setSteelBody(true,false) E.bisha(false,"天堂QUENTH1"))"},
      {880, "E.endBisha()"},
      {884, hitTo("i1", "I命中")},
      {888, hitTo("i1", "I命中")},
      {906, "M.idle()"},
      {915, "M.setSteelBody(false)"},
      {947, kDrain},
      {963, kDrain},
      {982, kDrain},
      {1005, "M.idle()"},
      {1036, R"(E.bisha(false,"天堂QUENTH1"))"},
      {1054, "E.endBisha()"},
      {1062, addNoG("时停")},
      {1063, "F.doZarvu()"},
      {1066, "M.idle()"},
      {1071, R"(E.bisha(true,"天堂QUENTH1"))"},
      {1102, "E.endBisha()"},
      {1119, hitTo("si12", "SI命中")},
      {1122, hitTo("si13", "SI命中")},
      {1125, "M.addQi(100)"},
      {1126, "M.idle()"},
      {1343, "E.shake(20,5) " + addNoG("敌人消失")},
      {1406, "M.idle()"},
      {1416, "M.hurtFly(-15,-5)"},
      {1459, R"(M.gotoAndPlay("脱离"))"},
      {1480, "M.idle()"},
      {1502, "M.idle()"},
      {1506, "M.idle()"},
      {1516, "M.idle()"},
      {1747, "M.idle()"},
      {1776, "M.stop()"},
      {1779, "M.move(0,-2) M.setAirMove(false) M.isApplyG(false)"},
      {1868, R"(M.stopMove() E.bisha(true,"天堂QUENTH2"))"},
      {1881, "E.endBisha()"},
      {1952, "M.move(0,-6)"},
      {1983, "M.stopMove()"},
      {1984, "F.moveToTarget(0,-500,true) M.move(0,20)"},
      {2098, "M.stopMove()"},
      {2150, "M.idle()"},
  };
  // In the spans below, the second value is the last body frame of the span. A third value is the
  // body frame that comes next when the script sends the playhead elsewhere: "SU1命中" ends on 632
  // with a jump to "SU重置1", which begins on 633, and "失败" stops, so 1776 is followed by 1776.
  Quenth q(kMain);
  testkit::BodyTour tour(q.h);
  tourAtFullQi(tour, q);
  // The hit branches are played from their own labels, the time-stop move (it switches the form) by its own
  // test. Frame 1 carries an empty script.
  tour.expectFrameTable(
      {{"走", 60, 2},     {"跑", 81},       {"跳", 106},           {"落地", 132},
       {"跳砍", 164},     {"跳招", 262},    {"砍1", 280},          {"J命中", 335},
       {"砍技1", 409},    {"砍技2", 456},   {"招1", 499},          {"U12", 524},
       {525, 539},        {"U13", 595},     {"招2", 629},          {"SU1命中", 632, 633},
       {"SU重置1", 650},  {"SU2", 682},     {"SU2命中", 684, 685}, {"SU重置2", 697},
       {"SU3", 728},      {"SU3命中", 738}, {"招3", 765},          {"抓", 796},
       {"投", 842},       {"必杀", 906},    {"I命中", 1005},       testkit::playedElsewhere("上必杀", 1066),
       {"超必杀", 1126},  {"SI命中", 1406}, {1407, 1480},          {"被打", 1502},
       {"防御", 1506},    {1507, 1516},     {"击飞", 1747},        {"失败", 1776, 1776},
       {"空中必杀", 2150}},
      want, {1});
}

// This body resembles the main one but has its own frame numbers. From the "J命中" drain (331 there,
// 316 here) to the end of "上必杀" (1066 and 1051) the listed frames lie 15 earlier, except around
// U12, where setZhao1("U13") is on 510 there and 500 here. Past that the distance changes, so
// numbers can't be carried over by a fixed offset. It also has "瞬步" and "胜利" spans, and its "上必杀"
// makes no doZarvu call.
TEST(HeavenQuenthInsideBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  const Frames want = {
      {60, R"(M.loop("走"))"},
      {71, "M.dash(2.3) M.setBisha() M.setBishaUP() M.setBishaSUPER()"},
      {81, "M.dashStop() M.idle()"},
      {106, "M.idle()"},
      {132, "M.idle()"},
      {138, "M.setAirMove(false) M.isApplyG(false)"},
      {148, R"(M.setSkillAIR("跳招"))"},
      {163, "M.setAirMove(true) M.isApplyG(true)"},
      {164, "M.idle()"},
      {169, "M.setAirMove(false) M.isApplyG(false)"},
      {255, "M.idle()"},
      {261, "M.setAirMove(true) M.isApplyG(true)"},
      {262, "M.idle()"},
      {271, hitTo("j1", "J命中")},
      {285, "M.idle()"},
      {316, kDrain},
      {320, "M.idle()"},
      {394, "M.idle()"},
      {420, addNoG("ziyan")},
      {441, "M.idle()"},
      {458, "M.setSteelBody(true,false) M.setBishaUP() M.setZhao3() M.setDash()"},
      {473, R"(M.setZhao1("U12"))"},
      {484, "M.idle()"},
      {485, "M.setSteelBody(true,false)"},
      {500, R"(M.setZhao1("U13"))"},
      {524, "M.idle()"},
      {525, "M.setSteelBody(true,false)"},
      {580, "M.idle()"},
      {602, hitTo("su1", "SU1命中")},
      {606, R"(M.setZhao2("SU2"))"},
      {614, "M.idle()"},
      {616, kDrain},
      {617, R"(M.gotoAndPlay("SU重置1"))"},
      {635, "M.idle()"},
      {653, hitTo("su1", "SU2命中")},
      {657, R"(M.setZhao2("SU3"))"},
      {667, "M.idle()"},
      {668, kDrain},
      {669, R"(M.gotoAndPlay("SU重置2"))"},
      {682, "M.idle()"},
      {701, hitTo("su2", "SU3命中")},
      {713, "M.idle()"},
      {714, kDrain},
      {723, "M.idle()"},
      {750, "M.idle()"},
      {751, "M.addQi(5)"},
      {781, "M.idle()"},
      {827, "M.idle()"},
      {850, R"(M.setSteelBody(true,false) E.bisha(false,"天堂QUENTH1"))"},
      {865, "E.endBisha()"},
      {869, hitTo("i1", "I命中")},
      {873, hitTo("i1", "I命中")},
      {891, "M.idle()"},
      {900, "M.setSteelBody(false)"},
      {932, kDrain},
      {948, kDrain},
      {967, kDrain},
      {990, "M.idle()"},
      {1021, R"(E.bisha(false,"天堂QUENTH1"))"},
      {1039, "E.endBisha()"},
      {1047, addNoG("时停")},
      {1051, "M.idle()"},
      {1056, R"(E.bisha(true,"天堂QUENTH1"))"},
      {1093, "E.endBisha()"},
      {1104, hitTo("si12", "SI命中")},
      {1107, hitTo("si13", "SI命中")},
      {1111, "M.idle()"},
      {1296, "E.shake(20,5) " + addNoG("敌人消失")},
      {1359, "M.idle()"},
      {1369, "M.hurtFly(-15,-5)"},
      {1412, R"(M.gotoAndPlay("脱离"))"},
      {1433, "M.idle()"},
      {1455, "M.idle()"},
      {1459, "M.idle()"},
      {1469, "M.idle()"},
      {1542, "M.idle()"},
      {1583, "M.stop()"},
      {1611, "M.stop()"},
      {1637, R"(M.gotoAndPlay("瞬步"))"},
  };
  // Starting directly in root frame 4 gives the inside-stop body without a time stop running, so
  // the tour meets its scripts undisturbed by the stop's release.
  Quenth q(kInside);
  testkit::BodyTour tour(q.h);
  tourAtFullQi(tour, q);
  // The last span, 1612 to 1637, jumps to "瞬步". That label begins on 1456, right after "被打" ends
  // on 1455, which is why 1456 is given as the next frame.
  tour.expectFrameTable(
      {{"走", 60, 2},         {"跑", 81},           {"跳", 106},       {"落地", 132},         {"跳砍", 164},
       {"跳招", 255},         {256, 262},           {"砍1", 285},      {"J命中", 320},        {"砍技1", 394},
       {"砍技2", 441},        {"招1", 484},         {"U12", 524},      {"U13", 580},          {"招2", 614},
       {"SU1命中", 617, 618}, {"SU重置1", 635},     {"SU2", 667},      {"SU2命中", 669, 670}, {"SU重置2", 682},
       {"SU3", 713},          {"SU3命中", 723},     {"招3", 750},      {"抓", 781},           {"投", 827},
       {"必杀", 891},         {"I命中", 990},       {"上必杀", 1051},  {"超必杀", 1111},      {"SI命中", 1359},
       {1360, 1433},          {"被打", 1455},       {"瞬步", 1459},    {1460, 1469},          {"击飞", 1542},
       {"失败", 1583, 1583},  {"胜利", 1611, 1611}, {1612, 1637, 1456}},
      want, {1});
  // The table above does expect the addAttacker call for "时停" on frame 1047, so the body makes the
  // call. What is checked here is that no such attacker was added to the match, and below that the
  // form did not change.
  EXPECT_EQ(testkit::timesAdded(q.h, "时停"), 0) << "inside the stop the move starts no new stop";
  EXPECT_TRUE(q.h.events("form").empty());
}

TEST(HeavenQuenthBodies, ADrainLargerThanWhatTheOpponentHoldsLeavesItsQiBelowZero) {
  // Each hit branch from its label, against an opponent at 12 qi: its drains, in order, with no floor.
  struct Case {
    // qiAfterEach lists the opponent's qi after each drain of the branch, so its length is also
    // the number of drains expected.
    int form;
    const char* branch;
    std::vector<double> qiAfterEach;
  };
  const Case cases[] = {
      {kMain, "J命中", {2}},
      {kMain, "SU1命中", {-3}},
      {kMain, "SU2命中", {-3}},
      {kMain, "SU3命中", {-8}},
      {kMain, "I命中", {-88, -188, -488}},
      {kInside, "J命中", {2}},
      {kInside, "I命中", {-88, -188, -488}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.branch) + " in root frame " + std::to_string(c.form));
    Quenth q(c.form);
    testkit::apart(q.h, 800);
    // The qi has to be set before the branch is played, since the expected values all start from
    // 12.
    q.p2->gauges.setQi(12);
    q.h.play(1, c.branch);
    // Long enough for the longest branch: "I命中" runs from 907 to 1005 in the main body and from
    // 892 to 990 in the other, 99 frames in both.
    q.h.step(110);
    std::vector<double> got;
    // Collects the qi values written by side 1 in trace order, so a missing, extra or swapped
    // drain shows up as a different list.
    for (const auto* e : q.h.calls("qi", 1)) got.push_back(e->value.get<double>());
    EXPECT_EQ(got, c.qiAfterEach);
    // Read after the branch has ended, so it also shows that the negative qi stayed and was not
    // raised back to zero.
    EXPECT_EQ(q.p2->gauges.qi(), c.qiAfterEach.back());
  }
}

TEST(HeavenQuenthBodies, TheSuperHitBranchHidesTheOpponentWithItsBodysVanishClip) {
  // The main body's clip hides the opponent 717 frames in all and blinks it visible once, on its frame 180;
  // the inside-stop body's hides it 536 frames and shows it on its frame 537, the one before its last. Either
  // shows it again on its last frame, after removing itself.
  struct Case {
    // hiddenFrames counts the frames on which the opponent's root is invisible; visibleBetween
    // counts those on which it shows while the vanish clip is still alive.
    int form;
    const char* vanishClass;
    int hiddenFrames;
    int visibleBetween;
  };
  for (const Case& c : {Case{kMain, "敌人消失_12", 717, 1}, Case{kInside, "敌人消失_230", 536, 1}}) {
    SCOPED_TRACE(c.vanishClass);
    Quenth q(c.form, kTemplate);
    testkit::apart(q.h, 800);
    q.p2->fighter->setIsAllowBeHit(false);
    // The branch is played by its label, so no hit is needed to reach it, and the opponent can
    // refuse hits throughout.
    q.h.play(1, "SI命中");
    int hidden = 0, shownBetween = 0;
    bool started = false;
    // 1000 steps cover the longer case: the main body's branch begins on 1127 and adds the clip on
    // 1343, about 216 steps in, and the clip then lasts some 718 frames more.
    for (int i = 0; i < 1000; ++i) {
      q.h.step();
      auto v = testkit::liveAttacker(*q.p1, "敌人消失");
      if (v && !started) {
        started = true;
        EXPECT_EQ(v->clip->className(), c.vanishClass);
      }
      // Hidden frames are counted whether or not the clip is alive, so an opponent left invisible
      // after the clip has gone would raise the total. Visible frames count only during the clip's
      // life, which leaves out the time before and after it.
      if (!q.p2->root->visible)
        ++hidden;
      else if (v)
        ++shownBetween;
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(hidden, c.hiddenFrames);
    EXPECT_EQ(shownBetween, c.visibleBetween) << "shown while the clip lives";
    EXPECT_TRUE(q.p2->root->visible);
  }
}

// ---- the standing-lock time stop -------------------------------------------------------------------------

TEST(HeavenQuenthTimeStop, TheMoveSwitchesToTheInsideStopFormWhileTheOpponentStandsLockedThenBack) {
  // The template opponent is used because its body is sent to other labels during the stop and at
  // its release.
  Quenth q(kMain, kTemplate);
  testkit::apart(q.h, 600);
  q.h.play(1, "上必杀");
  ASSERT_TRUE(q.h.stepToBodyFrame(1, 1062));
  // The base for the frame sums below: clip frame n falls on display frame added + n - 1, so the
  // release on clip frame 275 is looked up at added + 274.
  const std::uint64_t added = q.h.match().frame();  // the clip's frame 1
  q.h.step();                                       // body frame 1063: the switch
  EXPECT_EQ(q.bodyClass(), "时停内_168");
  EXPECT_EQ(q.p1->profile.moves().at("si3")->def.power, 99999999);
  // Counted after the switch to the inside-stop form, so its own 34 definitions are already in the
  // number and the later difference is the return to the main form alone.
  const size_t definedBefore = q.h.calls("defineAction", 1).size();
  std::vector<std::uint64_t> marked, runs;
  std::vector<double> heights;
  // The step that made the switch has already brought the clip to its frame 2, so the first pass
  // only reads and stepping starts with 3. The loop ends on 277, just past the clip's removal on
  // 276.
  for (int clipFrame = 2; clipFrame <= 277; ++clipFrame) {
    if (clipFrame > 2) q.h.step();
    // The opponent in the air when the lock begins stands in mid-air for the whole stop.
    if (clipFrame == 3) q.p2->motion.setY(-80);
    // The flag on the root of side 1 is sampled after each step. It stands on clip frames 2 to 274
    // and is cleared by the release on 275.
    if (q.p1->root->get("shiting").isTrue()) marked.push_back(clipFrame);
    // The height is set by the test on clip frame 3, and the lock's first run comes on 4, so
    // sampling starts there. It ends with the last run on 274, before the release sends the
    // opponent flying.
    if (clipFrame >= 4 && clipFrame <= 274) heights.push_back(q.p2->motion.y());
  }
  // The isApplyG calls that the clip makes on the opponent serve as the mark of one run of the
  // lock. Turning the display frame back into a clip frame gives 4 to 274, that is 274 - 4 + 1 =
  // 271.
  for (const auto* e : q.h.calls("isApplyG", 1))
    if (e->clip == "时停" && e->recvSide == 2) runs.push_back(e->frame - added + 1);
  EXPECT_EQ(marked, testkit::range<std::uint64_t>(2, 274));
  EXPECT_EQ(runs, testkit::range<std::uint64_t>(4, 274)) << "271 runs";
  // As a set, the 271 samples have to collapse to the single value -80; one frame of falling would
  // add a second.
  EXPECT_EQ(std::set<double>(heights.begin(), heights.end()), std::set<double>{-80}) << "no fall";
  // The release on the clip's frame 275: the flag, the opponent to "击飞", the owner back to root frame 3,
  // which sets up all 38 main moves with the three cries again and binds the main body.
  EXPECT_EQ(q.did("时停", added + 274),
            (std::vector<std::string>{"root.shiting=(false)", R"(M.gotoAndPlay("击飞"))", "F.doZarvu(3)"}));
  EXPECT_EQ(q.bodyClass(), "到达天国的QUENTH_34");
  EXPECT_EQ(q.h.calls("defineAction", 1).size(), definedBefore + 38);
  // Three arguments tell the main form's hurt sounds from the inside-stop form's, which has one.
  EXPECT_EQ(q.h.calls("defineHurtSound", 1).back()->args.size(), 3u);
  // The power falls back from 99999999, so the return replaces the moves of the inside-stop form
  // instead of leaving them in place.
  EXPECT_EQ(q.p1->profile.moves().at("si3")->def.power, 1000);
  // The clip outlives its release by one frame: it releases on 275 and removes itself on 276,
  // which is added + 275.
  EXPECT_EQ(testkit::droppedOf(q.h, "时停"), (std::pair<std::string, std::uint64_t>{"removeSelf", added + 275}));
}

TEST(HeavenQuenthTimeStop, TheMoveShowsItsPresentationThenAddsTheStopAndSwitchesOnTheNextFrame) {
  Quenth q(kMain);
  testkit::apart(q.h, 800);
  // Remembers where the trace ends before the move, so that set-up and standing entries are left
  // out of the comparison.
  const size_t mark = q.h.trace().entries().size();
  q.h.play(1, "上必杀");
  ASSERT_TRUE(q.h.stepToBodyFrame(1, 1062));
  q.h.step();  // 1063: the switch
  ASSERT_EQ(q.h.events("form").size(), 1u);
  // The main body's frames of the move, up to the switch; the inside-stop body then stands on its frame 1.
  Frames move;
  // Both bodies are traced as "mc", so after the switch the new body's low frames would mix in.
  // The move begins on 1006, one past the end of "I命中", and the filter keeps what belongs to it.
  for (const auto& [frame, calls] : testkit::callsByFrame(q.h.trace(), "mc", 1, mark))
    if (frame >= 1006) move[frame] = calls;
  EXPECT_EQ(move, (Frames{{1036, R"(E.bisha(false,"天堂QUENTH1"))"},
                          {1054, "E.endBisha()"},
                          {1062, addNoG("时停")},
                          {1063, "F.doZarvu()"}}));
  // Without an argument doZarvu goes on to the next root frame, here from 3 to 4, and from 2 to 3
  // in the intro tests. The way back at the end of the stop therefore names its target,
  // doZarvu(3).
  EXPECT_EQ(q.bodyClass(), "时停内_168");
}

TEST(HeavenQuenthTimeStop, AnOpponentThatActsDuringTheStopIsBackInStandingOnTheNextRun) {
  Quenth q(kMain, kTemplate);
  testkit::apart(q.h, 600);
  q.h.play(1, "上必杀");
  ASSERT_TRUE(q.h.stepToBodyFrame(1, 1062));
  // Six steps take the clip from its frame 1 to 7, well within the lock's runs on 4 to 274.
  q.h.step(6);
  // The opponent is disturbed in three ways at once: it defends, its hurt action is changed, and
  // it starts an attack. One run of the lock has to undo them all.
  q.p2->windows.setDefensing(true);
  q.p2->windows.setHurtAction("招21");
  q.h.play(2, "砍1");
  // Confirms that the attack did begin, so that the standing label after the next step is the work
  // of the lock.
  EXPECT_EQ(q.h.bodyLabel(2), "砍1");
  q.h.step();
  EXPECT_EQ(q.h.bodyLabel(2), "站立");
  EXPECT_FALSE(q.p2->action->isDefensing());
  // The hurt action goes back to "被打" and is not emptied.
  EXPECT_EQ(q.p2->action->hurtAction(), std::optional<std::string>("被打"));
  EXPECT_NE(q.p2->actionState(), api::action_state::normalAttack);
}

// ---- the standing figure --------------------------------------------------------------------------------

TEST(HeavenQuenthFigure, UntouchedItLeavesOn320WithoutADrainTouchedItDrainsFiftyQiBelowZeroAndLeavesOn370) {
  // leavesOn is the figure's own frame on which it removes itself. qiAfter is the opponent's qi at
  // the end, having started from 20.
  struct Case {
    const char* name;
    bool touch;
    int leavesOn;
    double qiAfter;
  };
  // Touched, the figure drains 50 once: 20 - 50 = -30. Untouched it leaves the 20 alone.
  for (const Case& c : {Case{"untouched", false, 320, 20}, Case{"touched", true, 370, -30}}) {
    SCOPED_TRACE(c.name);
    Quenth q(kMain);
    testkit::apart(q.h, 800);
    q.p2->gauges.setQi(20);
    // The touch on "wj" is arranged before the move starts, so it is already there when the figure
    // begins to watch for it through setHitTarget.
    if (c.touch) q.h.match().touch(1, "wj", 5, 5);
    q.h.play(1, "砍技2");
    // "砍技2" begins on 410 and summons the figure on 435, so 500 steps leave room for the 370
    // frames of the touched case.
    q.h.step(500);
    // The calls are gathered below by clip frame alone, so two figures would run together into one
    // entry. The test stops unless there was exactly one.
    ASSERT_EQ(testkit::timesAdded(q.h, "ziyan"), 1);
    // What the figure did, by its own frame.
    std::map<int, std::string> byFrame;
    // clipFrame is optional and is tested before it is dereferenced in the next line.
    for (const auto& e : q.h.trace().entries())
      if (e.side == 1 && e.clip == "ziyan" && e.clipFrame && (e.isCall() || e.isSet())) {
        std::string& f = byFrame[*e.clipFrame];
        f += (f.empty() ? "" : " ") + text(e);
      }
    EXPECT_EQ(testkit::droppedOf(q.h, "ziyan").first, "removeSelf");
    // The map is ordered by clip frame, so its last entry is the latest frame on which the figure
    // did something, and that has to be its removal.
    EXPECT_EQ(byFrame.rbegin()->first, c.leavesOn);
    EXPECT_EQ(byFrame.rbegin()->second, "A.removeSelf()");
    EXPECT_EQ(byFrame[2], R"(A.setHitTarget("wj","命中") A.move(2))");
    EXPECT_EQ(byFrame[3], R"(A.setHitTarget("wj","命中") A.setCrossMap(false))");
    EXPECT_EQ(q.p2->gauges.qi(), c.qiAfter);
    if (c.touch) {
      // The drain is a read of the opponent's qi followed by a write of the lowered value, on one
      // frame of the branch that the touch leads to.
      EXPECT_EQ(byFrame[338], "A.damping(10) F.getTargetSP() Fighter.qi=(-30)");
      EXPECT_EQ(byFrame[350], R"(A.gotoAndPlay("结束"))");
      EXPECT_EQ(byFrame[352], "A.endAct()");
      // The touched figure never plays the untouched ending on 301. The check uses count because
      // operator[] would add an empty entry for the frame.
      EXPECT_EQ(byFrame.count(301), 0u);
    } else {
      EXPECT_EQ(byFrame[287], R"(A.setHitTarget("wj","命中"))");
      EXPECT_EQ(byFrame.count(288), 0u) << "the watch is armed up to frame 287";
      EXPECT_EQ(byFrame[301], "A.damping(10)");
      EXPECT_EQ(byFrame[302], "A.endAct()");
    }
  }
}

// ---- the intro body -------------------------------------------------------------------------------------

TEST(HeavenQuenthIntroBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  // Unlike the clone below, the knife is placed on the target and follows it on both axes, without
  // gravity. The clone is placed on it in x alone, does not follow, and falls.
  const std::string knife =
      R"(M.addAttacker("I飞刀",{"x":{"moveToTarget":true,"followTarget":true,"offset":0},"y":{"moveToTarget":true,"followTarget":true,"offset":0},"applyG":false}))";
  const std::string clone =
      R"(M.addAttacker("fensheng",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":false,"offset":0},"applyG":true}))";
  Frames want = {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {27, R"(M.loop("走"))"},
      {34, "F.doZarvu() M.idle()"},
      {55, "M.dash(7.5) M.setBisha() M.setBishaUP() M.setBishaSUPER()"},
      {57, "M.dashStop()"},
      {64, "M.idle()"},
      {66, "F.doZarvu()"},
      {91, "M.idle()"},
      {97, "M.setAirMove(false)"},
      {104, R"(M.setSkillAIR("跳招") M.endAct())"},
      {108, "M.idle()"},
      {113, R"(M.gotoAndPlay("招2"))"},
      {121, R"(M.addQi(5) M.setTouchFloor("跳招3",false) M.isApplyG(true) M.movePercent(1.5,1))"},
      {124, "E.shadow(255,0,0)"},
      {133, "E.endShadow()"},
      {138, "M.idle()"},
      {140, "F.doZarvu()"},
      {156, "M.idle()"},
      {157, "F.doZarvu()"},
      {161, hitTo("sj1", "砍技12")},
      {172, "M.idle()"},
      {240, "M.idle()"},
      {247, "F.doZarvu()"},
      {270, "M.idle()"},
      {285, "M.idle()"},
      {306, "M.addQi(10)"},
      {310, "M.movePercent(1,0)"},
      {316, "M.dampingPercent(0.05,0)"},
      {333, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {341, "M.endAct()"},
      {347, "M.idle()"},
      {358, "F.doZarvu()"},
      {359, "M.addQi(5)"},
      {364, addNoG("u1")},
      {368, "M.idle()"},
      {387, "F.doZarvu()"},
      {388, "M.addQi(5)"},
      {393, addNoG("su1")},
      {397, "M.idle()"},
      {447, "F.doZarvu()"},
      {448, "M.addQi(5)"},
      {453, addNoG("wu1")},
      {457, "M.idle()"},
      {478, "M.addQi(10)"},
      {497, "M.idle()"},
      {508, "M.addQi(20)"},
      {561, "M.idle()"},
      {569, "F.doZarvu()"},
      {592, "M.idle()"},
      {604, R"(E.bisha(false,"SQUENTH1"))"},
      {616, "E.endBisha()"},
      {646, knife},
      {673, "M.idle()"},
      {674, "F.doZarvu()"},
      {684, R"(E.bisha(false,"SQUENTH1"))"},
      {707, "E.endBisha()"},
      {734, "M.idle()"},
      {748, clone},
      {783, "M.idle()"},
      {3243, R"(M.gotoAndPlay("继续开场"))"},
      {3270, "M.idle()"},
      {3330, "M.idle()"},
      {3340, "M.idle()"},
      {3350, "M.idle()"},
      {3360, "M.stop()"},
  };
  // The sixteen frames from 573 to 588 each repeat the same hit test, so they are filled in here,
  // which is why want is not const in this test.
  for (int f = 573; f <= 588; ++f) want[f] = hitTo("i1", "I命中");
  Quenth q(kIntro);
  testkit::BodyTour tour(q.h);
  tourAtFullQi(tour, q);
  // The air dive falls through its frames from high up (from the floor it lands at once).
  tour.beforeEach = [&q, atFullQi = tour.beforeEach](const TourSpan& span) {
    // The earlier hook is copied into the lambda before it is replaced. Calling tour.beforeEach
    // from inside would call this same lambda again without end. It runs first, because it puts
    // the fighter back to standing and the lift has to come after that.
    atFullQi(span);
    testkit::aloftFor(q.h, span, {"空中必杀"});
  };
  // The ten spans that switch to the main form on their first step, and the opening, have their own tests.
  // Frames 1, 131, 158, 414 and the opening's frames carry scripts too.
  using testkit::playedElsewhere;
  // Frames in spans marked as played elsewhere still have rows in want, such as 34 and 66,
  // although this tour does not play them. "跳招" ends on 113 with a jump to "招2", which begins on
  // 173, and "Yavrosk开场" returns to frame 900.
  tour.expectFrameTable({{"走", 27, 2},
                         playedElsewhere("跳", 34),
                         {"跑", 64},
                         playedElsewhere("砍1", 91),
                         {"跳砍", 108},
                         {"跳招", 113, 173},
                         {"空中必杀", 138},
                         playedElsewhere("砍技1", 156),
                         playedElsewhere("砍技2", 172),
                         {"招2", 240},
                         playedElsewhere("招1", 270),
                         {"跳招3", 285},
                         {"招3", 347},
                         playedElsewhere(348, 368),
                         playedElsewhere(369, 397),
                         playedElsewhere(398, 457),
                         {458, 497},
                         {498, 561},
                         playedElsewhere("上必杀", 592),
                         {"必杀", 673},
                         playedElsewhere("超必杀", 734),
                         {735, 783},
                         playedElsewhere("开场", 1277),
                         {"Yavrosk开场", 3243, 900},
                         {"被打", 3270},
                         {"击飞", 3330},
                         {"落地", 3340},
                         {"防御", 3350},
                         {"失败", 3360, 3360}},
                        want, {1, 131, 158, 414, 798, 814, 816, 854, 885, 982, 1276, 1277});
  // A form event here would mean that a span which switches forms is missing its playedElsewhere
  // mark.
  EXPECT_TRUE(q.h.events("form").empty()) << "the spans played keep the intro form";
}

TEST(HeavenQuenthIntroBody, TenMovesSwitchToTheMainFormOnTheirFirstStepAndTheRestOfTheirSpanNeverPlays) {
  // Each case: where the move begins, the frame of its switch, and the last frame of its span.
  struct Case {
    // A move starts from its label or, for the three spans that have none, from its frame number.
    api::FrameRef from;
    int switchOn, last;
  };
  const Case cases[] = {{"跳", 34, 34},       {"砍1", 66, 91},     {"砍技1", 140, 156}, {"砍技2", 157, 172},
                        {"招1", 247, 270},    {348, 358, 368},     {369, 387, 397},     {398, 447, 457},
                        {"上必杀", 569, 592}, {"超必杀", 674, 734}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.isFrame() ? std::to_string(c.from.frame()) : c.from.label());
    Quenth q(kIntro);
    testkit::apart(q.h, 800);
    q.h.play(1, c.from);
    // The number of the span's last frame serves as a step count. It is at least as large as the
    // span's length, so the old body would have had time to play the whole span if the switch had
    // not replaced it.
    q.h.step(c.last);
    const auto forms = q.h.events("form");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->fields["root_frame"], kMain);
    const std::vector<int> zarvu = q.h.bodyFramesOf("doZarvu");
    // One entry, on the switch frame: the new body does not call doZarvu again in the steps that
    // follow.
    EXPECT_EQ(zarvu, std::vector<int>{c.switchOn});
    EXPECT_EQ(q.bodyClass(), "到达天国的QUENTH_34");
    // Nothing of the replaced body after the switch frame: no qi, no summons, no i1 tests, no presentation.
    for (const auto& e : q.h.trace().entries()) {
      // Old and new body are both traced as "mc", so they are told apart by frame. The main body
      // stands on frame 1 after the switch, and a later entry with a higher body frame would come
      // from the replaced one.
      if (e.side == 1 && e.clip == "mc" && e.clipFrame && e.frame > forms[0]->frame) {
        EXPECT_LE(*e.clipFrame, 1) << text(e) << " on body frame " << *e.clipFrame;
      }
    }
    // The counts can't be negative, so a sum of zero means that none of the three summons was
    // added.
    EXPECT_EQ(testkit::timesAdded(q.h, "u1") + testkit::timesAdded(q.h, "su1") + testkit::timesAdded(q.h, "wu1"), 0);
  }
}

TEST(HeavenQuenthIntroBody, TheOpeningDropsLandsIsFlungAndSwitchesToTheMainFormOnItsLastFrameButOne) {
  struct Case {
    const char* name;
    bool heavenLorvand;  // the opponent's body declares the flag
  };
  for (const Case& c : {Case{"against any opponent", false}, Case{"against an opponent with HeavenLorvand", true}}) {
    SCOPED_TRACE(c.name);
    Quenth q(kIntro);
    testkit::apart(q.h, 400);
    // The flag goes onto the opponent's body before the opening is played, since the opening looks
    // for it on its frame 885.
    if (c.heavenLorvand) q.p2->bodyClip()->set("HeavenLorvand", display::Value(true));
    q.h.play(1, "开场");
    ASSERT_TRUE(q.h.stepToBodyFrame(1, 798));
    EXPECT_TRUE(q.p1->motion.inAir()) << "moved up 150 at once";
    // Falling from 798 (looping from "Fandrel1" while it takes longer), the body lands on "超必杀2".
    ASSERT_TRUE(q.h.stepToBodyFrame(1, 816, 60));
    ASSERT_EQ(q.h.events("touch_floor").size(), 1u);
    EXPECT_EQ(q.h.events("touch_floor")[0]->fields["label"], "超必杀2");
    // Flung at 854 by its own body, it lands in its passage and plays on.
    ASSERT_TRUE(q.h.stepToBodyFrame(1, 884, 200));
    // From 884 the plain opening needs 392 steps to reach its switch on 1276. With the flag it
    // detours from 885 through 1278 to 3243 and returns to 900, about 1966 frames for the detour
    // and 376 for the rest, some 2340 in all.
    q.h.step(c.heavenLorvand ? 2400 : 400);
    // Coming down from the fling is recorded as "landed", apart from the "touch_floor" of the
    // first fall, which therefore still stands at one.
    ASSERT_EQ(q.h.events("landed").size(), 1u);
    EXPECT_TRUE(q.h.events("touch_floor").size() == 1u);
    const std::vector<int> toSpecial = q.h.bodyFramesOf("gotoAndPlay");
    if (c.heavenLorvand) {
      // Once to the special opening at 885, once back from its end; the test is not met again.
      EXPECT_EQ(toSpecial, (std::vector<int>{885, 3243}));
    } else {
      EXPECT_TRUE(toSpecial.empty());
    }
    // The same two shakes are expected in both cases: the detour adds none, and it returns on 900,
    // before the second one on 982.
    EXPECT_EQ(q.h.bodyFramesOf("shake"), (std::vector<int>{816, 982}));
    EXPECT_EQ(q.h.bodyFramesOf("doZarvu"), std::vector<int>{1276});
    EXPECT_EQ(q.bodyClass(), "到达天国的QUENTH_34");
    EXPECT_TRUE(q.h.bodyFramesOf("idle").empty()) << "frame 1277 belongs to the replaced body";
  }
}

// ---- the intro body's summons ---------------------------------------------------------------------------

TEST(HeavenQuenthSummons, TheUSummonShutsTheThreeUSlotsForFortyRunsAndOpensNoneAgain) {
  // The engine never plays these frames after a switch; played from the summoning frame itself the body adds
  // the summon as the frame table gives it.
  Quenth q(kIntro);
  testkit::apart(q.h, 800);
  q.h.step();
  q.h.play(1, 364);
  // The display frame on which the summon is on its own frame 1; zero means that it was never
  // added.
  const std::uint64_t first = testkit::addedAt(q.h, "u1");
  ASSERT_NE(first, 0u);
  api::FighterMcCtrler& mc = *q.p1->mc;
  std::string shut;
  for (int clipFrame = 2; clipFrame <= 44; ++clipFrame) {
    // The three slots are opened again before every step, so a slot found shut must have been shut
    // by the summon during that step and can't be left over from an earlier one.
    mc.setZhao1();  // a window that the body or the engine opens is shut again at the next run
    mc.setZhao2();
    mc.setZhao3();
    q.h.step();
    // A frame counts as shut only when all three slots are; a single open one gives a dot.
    bool all = !q.p1->action->slot(Slot::zhao1) && !q.p1->action->slot(Slot::zhao2) && !q.p1->action->slot(Slot::zhao3);
    shut += all ? 'x' : '.';
  }
  // The loop covers clip frames 2 to 44, 43 characters: shut on 2 to 41, which makes 40, then open
  // on 42 to 44. The clip removes itself on 42, first + 41, and shuts nothing on that frame.
  EXPECT_EQ(shut, std::string(40, 'x') + "...");
  EXPECT_EQ(testkit::droppedOf(q.h, "u1"), (std::pair<std::string, std::uint64_t>{"removeSelf", first + 41}));
  EXPECT_EQ(q.did("u1", first), (std::vector<std::string>{"A.setCrossMap(true)"}));
  // Clip frame 28 also shuts the slots through the fighter's controller, so only the calls on the
  // summon's own controller are compared here.
  EXPECT_EQ(q.did("u1", first + 27, true), (std::vector<std::string>{"A.endAct()"}));

  // Left shut: nothing of the clip opens them again.
  Quenth r(kIntro);
  r.h.play(1, 364);
  // 45 steps go past the clip's removal on 42. This time the test opens no slot itself, so a slot
  // found open would have been opened by the clip or the body.
  r.h.step(45);
  EXPECT_EQ(testkit::slotText(*r.p1, Slot::zhao1), "-");
}

TEST(HeavenQuenthSummons, TheSuSummonCrossesTheMapEndsItsActOn28AndLeavesOn36) {
  Quenth q(kIntro);
  q.h.step();
  q.h.play(1, 393);
  const std::uint64_t first = testkit::addedAt(q.h, "su1");
  ASSERT_NE(first, 0u);
  q.h.step(40);
  EXPECT_EQ(q.did("su1", first), (std::vector<std::string>{"A.setCrossMap(true)"}));
  // All calls are compared here, not just those on its own controller, so this also shows that the
  // su1 summon shuts no slot on its frame 28, unlike u1.
  EXPECT_EQ(q.did("su1", first + 27), (std::vector<std::string>{"A.endAct()"}));
  // Clip frame 36 is first + 35, eight frames after the end of its act on first + 27.
  EXPECT_EQ(testkit::droppedOf(q.h, "su1"), (std::pair<std::string, std::uint64_t>{"removeSelf", first + 35}));
}

}  // namespace
