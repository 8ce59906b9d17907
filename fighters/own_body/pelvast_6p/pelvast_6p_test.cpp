// The fighter pelvast_6P, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/fields.hpp"
#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Frames;
using testkit::Harness;
using testkit::TourSpan;

namespace {

constexpr const char* kMovie = "assets/fighter/pelvast_6p.so";
constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";
constexpr int kFirst = 2, kPuppet = 3;

using testkit::text;

// pelvast_6P on side 1 in a form, against an opponent on side 2 (the template fighter unless told otherwise).
struct Pelvast : testkit::Duel {
  explicit Pelvast(int form = kFirst, const char* opponent = kTemplate) : Duel(kMovie, form, opponent) { h.step(); }

  // Runs the child of that name, as the first-form body places it on some frame, as side 1's attacker clip
  // (gravity off), and steps once: the clip shows its frame 1.
  void spawn(const std::string& name) {
    display::Clip& body = *p1->bodyClip();
    for (const auto& p : body.timeline().placements())
      if (p.name == name) {
        auto c = p.make();
        c->setName(name);
        body.addChild(c);
        static_cast<api::FighterMcCtrler&>(*p1->mc).addAttacker(name, api::AddAttackerOpts{.applyG = false});
        h.step();
        return;
      }
    ADD_FAILURE() << "the body places no child " << name;
  }
  // What a clip of side 1 did, by its own frame, as text, from trace entry `from` on.
  Frames byFrame(const std::string& clip, size_t from = 0) {
    Frames out;
    const auto& all = h.trace().entries();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& e = all[i];
      if (e.side != 1 || e.clip != clip || !e.clipFrame || !(e.isCall() || e.isSet())) continue;
      std::string& f = out[*e.clipFrame];
      f += (f.empty() ? "" : " ") + text(e);
    }
    return out;
  }
  bool live(const std::string& name) { return testkit::liveAttacker(*p1, name) != nullptr; }
  std::string bodyClass() { return p1->bodyClip()->className(); }
  display::Value root(const char* field) { return p1->root->get(field); }
};

// ---- the forms ------------------------------------------------------------------------------------------

const std::vector<std::pair<std::string, std::string>> kFaces = {
    {"Savrek1", "bsface"}, {"Savrek2", "bsface2"}, {"SavrekZarvo", "bsface"}, {"SavrekZarvo1", "bsface2"}};

const std::vector<std::string> kFirstRows = {
    "tk 60 6 4 5 400 0 false",     "tz 10 2 1.7 0 300 0 false",     "tz2 20 3 1 -2 300 1 false",
    "k1 40 2 1 0 300 0 false",     "k2 40 2 4 0 400 0 false",       "k3 50 3 2 0 600 0 false",
    "k4 50 3 7 0 600 0 false",     "k5 70 3 7 -6 600 1 false",      "k52 70 3 7 -6 600 1 false",
    "kj1 80 3 3 0 400 0 false",    "kj2 50 3 2 0 500 0 false",      "kj22 50 3 2 0 500 0 false",
    "kj23 50 3 4 -6 500 0 false",  "zh1 10 2 1.7 0 300 0 false",    "zh12 30 3 7 -2 300 1 false",
    "zh2 90 6 10 -3 600 1 false",  "zh3 10 2 1.5 -1.5 300 0 false", "zh32 20 6 3 -3 300 1 false",
    "sh1 0 11 0 0 1000 0 true",    "sh12 50 3 5 0 1000 0 false",    "sh2 0 11 0 0 1000 0 true",
    "sh22 50 10 17 0 300 0 false", "sh23 50 10 17 2 0 1 false",     "bs1 30 3 3.5 0 1000 0 true",
    "bs2 10 2 0 0 200 0 false",    "bs3 50 3 10 0 0 1 false",       "sbs 250 5 3 -8 0 1 false",
    "cbs 450 5 40 0 0 1 false",    "ssz 60 3 2 0 600 0 false"};

const std::vector<std::string> kPuppetRows = {
    "tk 40 1 2 6 300 0 false",     "tz 110 6 10 0 0 1 false",     "k1 30 3 4 0 300 0 false",
    "k12 30 3 -4 0 300 0 false",   "k2 30 3 4 0 400 0 false",     "k22 30 3 -4 0 400 0 false",
    "k3 40 3 0 -7 400 0 false",    "k32 40 3 0 -7 400 0 false",   "kj1 80 5 -2 0 500 0 true",
    "kj21 20 4 1 -12 300 0 false", "kj2 70 6 1 15 550 0 false",   "zh1 20 2 0 0 500 0 false",
    "zh11 50 3 2 0 500 1 false",   "zh12 20 2 0 0 500 0 false",   "zh211 50 3 -2 0 500 1 false",
    "zh2 80 6 5 0 0 1 false",      "zh3 20 2 0 -0.5 300 0 false", "zh31 90 3 5 -2 0 1 false",
    "zh32 90 3 -5 -2 0 1 false",   "sh1 0 11 0 0 1000 0 true",    "sh12 50 3 5 0 1000 0 false",
    "sh2 0 11 0 0 1000 0 true",    "sh22 150 6 3 0 0 1 false",    "bs 300 5 25 0 0 1 false",
    "sbs 20 1 0 -0.5 300 0 false", "sbs2 20 1 0 -5 0 1 false",    "cbs 600 5 30 0 0 1 false"};

// The puppet form's writes of its root fields, from an anchor of x (null when it is NaN).
std::vector<std::string> anchorSteps(std::optional<double> x) {
  auto v = [&](double d) { return x ? std::to_string(int(*x + d)) : std::string("null"); };
  return {"root.cswzx=(" + v(100) + ")",
          "root.cswz1=(" + v(100) + ")",
          "root.cswzx=(" + v(0) + ")",
          "root.cswz2=(" + v(0) + ")",
          "root.cswzx=(" + v(10) + ")",
          "root.cswz3=(" + v(10) + ")",
          "root.cswzx=(" + v(-40) + ")",
          "root.cswz4=(" + v(-40) + ")",
          "root.a=(1)",
          "root.b=(1)"};
}

TEST(Pelvast6PSetUp, EachFormDefinesItsMovesOnTheControllerThenFacesFieldsSettingsAndBindsItsBody) {
  std::vector<std::string> first = testkit::afterMoves({.faces = kFaces, .speed = 7, .jumpPower = 15, .heavy = 3});
  std::vector<std::string> puppet;
  for (const auto& [face, picture] : kFaces)
    puppet.push_back(R"(F.defineBishaFace(")" + face + R"(",")" + picture + R"("))");
  for (const auto& w : anchorSteps(std::nullopt)) puppet.push_back(w);
  for (const char* s :
       {"F.speed=(0)", "F.jumpPower=(0)", "F.heavy=(7)", "F.defenseType=(1)", "F.energy=(170)", R"(F.initMc("mc"))"})
    puppet.push_back(s);
  struct Case {
    int form;
    const std::vector<std::string>& rows;
    const std::vector<std::string>& rest;
    const char* body;
    const char* flag;  // the body's own identity flag
  };
  for (const Case& c : {Case{kFirst, kFirstRows, first, "Timeline_1", "pelvast"},
                        Case{kPuppet, kPuppetRows, puppet, "Timeline_77", "pelvast_feldrosk"}}) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    Pelvast p(c.form);
    testkit::SetUp got = testkit::setUpOf(p.h.trace(), p.p1->root->name());
    testkit::expectSetUp(got, c.rows, c.rest);
    for (const auto* e : p.h.calls("defineAction", 1)) EXPECT_EQ(e->recv, "FighterCtrler");
    EXPECT_TRUE(p.root("defineAction").isUndefined()) << "a plain root keeps no copy of defineAction";
    EXPECT_EQ(p.bodyClass(), c.body);
    EXPECT_TRUE(p.p1->bodyClip()->get(c.flag).isTrue());
    EXPECT_TRUE(p.root("pelvast").isTrue()) << "the identity flag on the root in both forms";
    if (c.form == kFirst) {
      EXPECT_TRUE(std::signbit(p.p1->profile.moves().at("kj22")->def.hity)) << "kj22's hity is a negative zero";
    }
  }
}

TEST(Pelvast6PSetUp, TheRootFieldsHoldTheirFirstValuesAndAFormFrameBeforeTheControllerDoesNothing) {
  Harness h;
  h.load(2, kTemplate);
  auto root = testkit::freshRoot(h, kMovie);
  EXPECT_TRUE(root->get("pelvast").isTrue());
  EXPECT_TRUE(root->get("truvell_rembik_xz").isBool() && !root->get("truvell_rembik_xz").isTrue());
  EXPECT_TRUE(root->get("yz").isBool() && !root->get("yz").isTrue());
  for (const char* f : {"cswzx", "cswzy", "cswz1", "cswz2", "cswz3", "cswz4", "a", "b"})
    EXPECT_TRUE(std::isnan(root->get(f).number())) << f;
  EXPECT_TRUE(root->get("wj").isUndefined());
  EXPECT_TRUE(root->get("sj").isUndefined());
  for (int form : {kFirst, kPuppet}) root->gotoAndStop(form);
  for (const auto& e : h.trace().entries()) EXPECT_NE(e.clip, "fresh") << text(e);
  EXPECT_TRUE(std::isnan(root->get("cswzx").number())) << "the set-up never ran";
}

TEST(Pelvast6PSetUp, EverySwitchToThePuppetFormShiftsTheAnchorAndTheWayBackSetsTheFirstFormUpAgain) {
  Pelvast p(kFirst);
  // From an anchor of 500: 460, then 420 after a second switch without a write in between.
  // (In the air, so that the puppet body records no anchor of its own on its first frame.)
  p.p1->motion.setY(-100);
  p.p1->root->set("cswzx", display::Value(500));
  auto& fc = static_cast<api::FighterCtrler&>(*p.p1->fc);
  const size_t mark = p.h.trace().entries().size();
  fc.doZarvu(3);
  std::vector<std::string> writes;
  for (size_t i = mark; i < p.h.trace().entries().size(); ++i) {
    const auto& e = p.h.trace().entries()[i];
    if (e.recv == "root") writes.push_back(text(e));
  }
  EXPECT_EQ(writes, anchorSteps(500));
  EXPECT_EQ(p.root("cswzx").number(), 460);
  EXPECT_EQ(p.root("cswz1").number(), 600);
  EXPECT_EQ(p.root("cswz2").number(), 500);
  EXPECT_EQ(p.root("cswz3").number(), 510);
  EXPECT_EQ(p.root("cswz4").number(), 460);
  // The way back: the 29 moves and the settings again, no energy.
  const size_t defined = p.h.calls("defineAction", 1).size();
  const size_t energy = p.h.calls("energy", 1).size();
  fc.doZarvu(2);
  EXPECT_EQ(p.h.calls("defineAction", 1).size(), defined + 29);
  EXPECT_EQ(p.h.calls("energy", 1).size(), energy);
  EXPECT_EQ(p.p1->fc->speed(), 7);
  EXPECT_EQ(p.p1->fc->jumpPower(), 15);
  EXPECT_EQ(p.p1->fc->heavy(), 3);
  p.p1->motion.setY(-100);
  fc.doZarvu(3);
  EXPECT_EQ(p.root("cswzx").number(), 420);
}

// ---- the first-form body --------------------------------------------------------------------------------

std::string ask(const char* stand) { return std::string(R"(M.getAttacker(")") + stand + R"("))"; }
std::string addNoG(const char* child) { return std::string(R"(M.addAttacker(")") + child + R"(",{"applyG":false}))"; }

TEST(Pelvast6PFirstBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  const Frames want = {
      {20, "E.walk()"},
      {26, "E.walk()"},
      {32, "E.walk()"},
      {34, R"(M.loop("走"))"},
      {43, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(0,0,255) E.dash()"},
      {54, "M.dashStop()"},
      {57, "M.idle()"},
      {86, "M.idle()"},
      {94, "M.setAirMove(true) M.isApplyG(false)"},
      {99, "E.shine(255)"},
      {101, R"(M.setSkillAIR("跳招"))"},
      {105, "M.idle()"},
      {110, ask("wu")},
      {111, "M.isApplyG(false) M.addQi(5) " + ask("kj2tsgj") + " M.move(0,-5) M.damping(0,0.5)"},
      {112, ask("zh2tsgj")},
      {113, ask("su")},
      {114, addNoG("kzts")},
      {137, "M.idle()"},
      {140, "M.movePercent(0.25,0)"},
      {146, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {151, "M.idle()"},
      {158, "M.movePercent(0.5,0)"},
      {164, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2() M.stopMove())"},
      {171, "M.endAct()"},
      {175, "M.idle()"},
      {176, addNoG("k3")},
      {190, R"(M.setZhao1() M.setDash() M.setAttack("砍4"))"},
      {191, "M.endAct()"},
      {192, "M.setBisha() M.setZhao1() M.setDash()"},
      {204, "M.idle()"},
      {205, addNoG("k4")},
      {206, addNoG("tsgj2")},
      {212, R"(M.setAttack("砍5"))"},
      {213, "M.setZhao2()"},
      {229, "M.idle()"},
      {231, "F.targetInRange([-300,300],[-300,300])"},
      {232, addNoG("k5")},
      {251, "M.idle()"},
      {253,
       R"(M.addAttacker("k5bz",{"x":{"moveToTarget":true,"offset":-52},"y":{"moveToTarget":true,"offset":-49},"applyG":false}))"},
      {272, "M.idle()"},
      {274, ask("wu")},
      {275, "M.addQi(10) " + ask("kj2tsgj")},
      {276, ask("zh2tsgj")},
      {277, ask("su")},
      {278, ask("kzts")},
      {279, addNoG("sj")},
      {339, "F.moveToTarget(-20,0,true)"},
      {340, R"(M.gotoAndPlay("kj1bz"))"},
      {351, "M.setZhao1() M.setBisha()"},
      {360, "M.idle()"},
      {371, ask("wu")},
      {372, "M.addQi(10) " + ask("zh2tsgj")},
      {373, ask("su")},
      {374, ask("kzts")},
      {377, addNoG("kj2tsgj")},
      {383, "E.shine(9697014)"},
      {387, "M.endAct()"},
      {390, "M.setBisha()"},
      {395, "M.setBisha() M.setJump() M.setZhao3()"},
      {401, "M.idle()"},
      {429, ask("wu")},
      {430, "M.addQi(5) " + ask("kj2tsgj")},
      {431, ask("su")},
      {432, ask("kzts")},
      {435, addNoG("zh2tsgj")},
      {436, "E.shine(9697014)"},
      {439, "M.endAct()"},
      {476, "M.idle()"},
      {498, ask("wu")},
      {499, "M.addQi(10) " + ask("kj2tsgj")},
      {500, ask("zh2tsgj")},
      {501, ask("kzts")},
      {503, addNoG("su")},
      {531, "M.idle()"},
      {555, ask("kj2tsgj")},
      {556, "M.addQi(5) " + ask("zh2tsgj")},
      {557, ask("su")},
      {558, ask("kzts")},
      {559, addNoG("wu")},
      {560, "E.shine(9697014)"},
      {562,
       R"(M.fire("zh3atm",{"x":{"start":5,"add":1,"max":15},"y":{"start":-2,"add":-0.5,"max":-8},"hold":5,"hits":1}))"},
      {570, "M.endAct() M.setDash()"},
      {606, "M.idle()"},
      {608, "M.addQi(10)"},
      {613, "M.movePercent(1) M.dampingPercent(0.2)"},
      {625, "M.idle()"},
      {650, "M.addQi(20)"},
      {657, addNoG("sh2tsgj")},
      {668, "M.idle()"},
      {688, ask("kj2tsgj")},
      {689, R"(E.bisha(false,"Savrek1"))"},
      {706, "E.endBisha()"},
      {721, R"(F.justHit("bs1"))"},
      {736, "M.idle()"},
      {782, "M.endAct()"},
      {848, "M.idle()"},
      {866, R"(E.bisha(false,"Savrek1"))"},
      {879, "E.endBisha()"},
      {883, "E.shine(9697014)"},
      {907, "M.endAct()"},
      {1163, "M.idle()"},
      {1167, addNoG("wicd")},
      {1169, R"(E.bisha(false,"Savrek1"))"},
      {1181, addNoG("wicd2")},
      {1185, "E.endBisha()"},
      {1186, addNoG("wi")},
      {1187, "E.shine(9697014)"},
      {1201, "M.endAct()"},
      {1211, "M.idle()"},
      {1215, addNoG("tswi")},
      {1229, "M.idle()"},
      {1355, "F.getTargetSP()"},
      {1356, R"(E.bisha(true,"Savrek2"))"},
      {1372, "E.endBisha()"},
      {1373, addNoG("VI") + " " + addNoG("ohhhh")},
      {1375, "F.doZarvu()"},
      {1377, "E.shine(9697014) E.shine()"},
      {1380, "M.idle()"},
      {1402, "M.endAct()"},
      {1514, "M.idle()"},
      {1637, R"(M.gotoAndPlay("Vostrenal"))"},
      {1638, "M.move(3)"},
      {1643, "M.damping(2)"},
      {1649, "M.idle()"},
      {1703, "M.idle()"},
      {1785, "M.stop()"},
      {1806, "M.stop()"},
      {1821, R"(E.startZarvu("SavrekZarvo"))"},
      {1886, "E.shine(9697014) E.startShake(0,3)"},
      {1906, "F.doZarvu()"},
  };
  Pelvast p(kFirst, testkit::kProbe);
  testkit::BodyTour tour(p.h);
  // The calls of the frames a span jumps to or stands on belong to those frames' own spans.
  tour.ownFramesOnly = true;
  tour.beforeEach = [&p](const TourSpan&) {
    testkit::apart(p.h, 800);
    p.p2->fighter->setIsAllowBeHit(false);
    testkit::backToStanding(p.h, 1);
    // A stand that the span before added plays out first, so that each hand-over finds no stand out.
    auto standOut = [&p] {
      for (const char* s : {"kzts", "kj2tsgj", "zh2tsgj", "su", "wu"})
        if (p.live(s)) return true;
      return false;
    };
    for (int i = 0; i < 120 && standOut(); ++i) p.h.step();
  };
  // The super and the transformation passage switch the form: their own tests play them. Frame 1496 asks for
  // the own hit points (a read); frame 1, standing, has its own test.
  // The frames before a span's first scripted frame that the span before does not hold carry no label.
  using testkit::unlabelled;
  // The walk's loop on 34 enters its first frame 20 again, whose dust runs again: frame 34 is played alone.
  tour.expectFrameTable({{"走", 33, 33},
                         {34, 34, 20},
                         unlabelled(35, 42),
                         {"跑", 57},
                         {"被打", 86},
                         {"跳", 105},
                         unlabelled(106, 109),
                         {"跳招", 137},
                         unlabelled(138, 139),
                         {"砍1", 151},
                         unlabelled(152, 157),
                         {"砍2", 175},
                         {"砍3", 204},
                         {"砍4", 230},
                         {"砍5", 251},
                         {"k5bz", 272},
                         unlabelled(273, 273),
                         {"砍技1", 340, 341},
                         {"kj1bz", 360},
                         unlabelled(361, 370),
                         {"砍技2", 401},
                         unlabelled(402, 428),
                         {"招1", 476},
                         unlabelled(477, 497),
                         {"招2", 531},
                         unlabelled(532, 554),
                         {"招3", 606},
                         unlabelled(607, 607),
                         {"抓", 625},
                         unlabelled(626, 649),
                         {"投", 668},
                         unlabelled(669, 687),
                         {"必杀", 736},
                         {"bs2", 848},
                         unlabelled(849, 865),
                         {"必杀2", 1163},
                         unlabelled(1164, 1166),
                         {"上必杀", 1211},
                         {"tssbs", 1229},
                         unlabelled(1230, 1354),
                         testkit::playedElsewhere("超必杀", 1380),
                         unlabelled(1381, 1401),
                         {"击飞", 1514},
                         unlabelled(1515, 1636),
                         {"西捏，Pelvast！", 1637, 1638},
                         {"Vostrenal", 1649},
                         {"落地", 1703},
                         {"胜利", 1785, 1785},
                         {"失败", 1806, 1806},
                         unlabelled(1807, 1820),
                         testkit::playedElsewhere("变身", 1906)},
                        want, {1, 1496}, 20);
}

// A move starts on its first scripted frame: its label stands there, so the first script runs on the frame
// the move starts (on the input's frame for a slot's move), without a wait.
TEST(Pelvast6PFirstBody, EachMoveRunsItsFirstScriptOnTheFrameItStarts) {
  struct Case {
    const char* label;
    int first;                  // the span's first scripted frame
    std::optional<Slot> input;  // the slot whose input starts it; none: played as the engine starts a move
  };
  const Case cases[] = {
      {"跑", 43, Slot::dash},
      {"砍1", 140, Slot::attack},
      {"砍技1", 274, Slot::skill1},
      {"砍技2", 371, Slot::skill2},
      {"招1", 429, Slot::zhao1},
      {"招2", 498, Slot::zhao2},
      {"招3", 555, Slot::zhao3},
      {"必杀", 688, Slot::bisha},
      {"上必杀", 1167, Slot::bishaUP},
      {"超必杀", 1355, Slot::bishaSUPER},
      {"走", 20, {}},
      {"跳招", 110, {}},
      {"砍2", 158, {}},
      {"抓", 608, {}},
      {"投", 650, {}},
      {"必杀2", 866, {}},
      {"击飞", 1402, {}},
      {"西捏，Pelvast！", 1637, {}},
      {"变身", 1821, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Pelvast p;
    testkit::apart(p.h, 800);
    p.p2->fighter->setIsAllowBeHit(false);
    const size_t mark = p.h.trace().entries().size();
    const std::uint64_t start = p.h.match().frame() + (c.input ? 1 : 0);
    if (c.input) {
      p.p1->fighter->setQi(300);
      p.h.match().press(1, *c.input);
      p.h.step();
    } else {
      p.h.play(1, c.label);
    }
    const auto& all = p.h.trace().entries();
    const engine::TraceEntry* firstCall = nullptr;
    for (size_t i = mark; i < all.size() && !firstCall; ++i)
      if (all[i].isCall() && all[i].side == 1 && all[i].clip == "mc" && all[i].clipFrame) firstCall = &all[i];
    if (firstCall == nullptr) {
      ADD_FAILURE() << "no script ran on the frame the move starts";
      continue;
    }
    EXPECT_EQ(*firstCall->clipFrame, c.first);
    EXPECT_EQ(firstCall->frame, start) << "on the frame the move starts";
  }
}

TEST(Pelvast6PFirstBody, EachMoveHandsTheStandsOverOneAFrameThenAddsItsClip) {
  // Each case: where the move is played from, its sends by frame (the stand asked for, then sent to "B" when
  // it is out), the frame of its qi, and the clip it adds on which frame.
  struct Case {
    api::FrameRef from;
    std::vector<std::pair<int, const char*>> sends;
    int qiOn;
    double qi;
    const char* added;
    int addedOn;
  };
  const Case cases[] = {
      {"跳招", {{110, "wu"}, {111, "kj2tsgj"}, {112, "zh2tsgj"}, {113, "su"}}, 111, 5, "kzts", 114},
      {273, {{274, "wu"}, {275, "kj2tsgj"}, {276, "zh2tsgj"}, {277, "su"}, {278, "kzts"}}, 275, 10, "sj", 279},
      {370, {{371, "wu"}, {372, "zh2tsgj"}, {373, "su"}, {374, "kzts"}}, 372, 10, "kj2tsgj", 377},
      {428, {{429, "wu"}, {430, "kj2tsgj"}, {431, "su"}, {432, "kzts"}}, 430, 5, "zh2tsgj", 435},
      {497, {{498, "wu"}, {499, "kj2tsgj"}, {500, "zh2tsgj"}, {501, "kzts"}}, 499, 10, "su", 503},
      {554, {{555, "kj2tsgj"}, {556, "zh2tsgj"}, {557, "su"}, {558, "kzts"}}, 556, 5, "wu", 559},
      {687, {{688, "kj2tsgj"}}, 0, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added ? c.added : "bisha");
    Pelvast p;
    testkit::apart(p.h, 800);
    // Every stand out, sent by no one yet: wu last, as it sends nothing.
    for (const char* s : {"kj2tsgj", "wu"}) p.spawn(s);
    const size_t mark = p.h.trace().entries().size();
    p.h.play(1, c.from);
    p.h.step(c.sends.back().first - p.h.bodyFrame(1) + 5);
    Frames body = testkit::callsByFrame(p.h.trace(), "mc", 1, mark);
    for (auto [frame, stand] : c.sends) {
      const std::string& calls = body[frame];
      EXPECT_NE(calls.find(ask(stand)), std::string::npos) << frame << ": " << calls;
      // A stand that is out is sent to "B" by that frame's call; one that is not is skipped.
      const bool out = std::string(stand) == "kj2tsgj" || std::string(stand) == "wu";
      EXPECT_EQ(calls.find(R"(A.gotoAndPlay("B"))") != std::string::npos, out) << frame << ": " << calls;
      if (frame == c.qiOn) {
        EXPECT_LT(calls.find("M.addQi(" + std::to_string(int(c.qi)) + ")"), calls.find(ask(stand)))
            << "the qi before the send: " << calls;
      }
    }
    if (c.added) {
      EXPECT_EQ(body[c.addedOn], addNoG(c.added));
    }
  }
}

TEST(Pelvast6PFirstBody, HandOverEdgeCases) {
  {
    SCOPED_TRACE("a first zhao2 with no stand out sends nothing and adds su on 503");
    Pelvast p;
    p.h.play(1, 497);
    p.h.step(7);
    EXPECT_TRUE(p.h.calls("gotoAndPlay", 1).empty());
    EXPECT_TRUE(p.live("su"));
  }
  {
    SCOPED_TRACE("skill2 with zh2tsgj out: the body sends it on 372, kj2tsgj again on its own first frame");
    Pelvast p;
    p.spawn("zh2tsgj");
    p.h.play(1, 370);
    p.h.step(8);
    std::vector<std::string> sentBy;
    for (const auto* e : p.h.calls("gotoAndPlay", 1))
      if (e->recv == "AttackerCtrler") sentBy.push_back(e->clip + "@" + std::to_string(*e->clipFrame));
    EXPECT_EQ(sentBy, (std::vector<std::string>{"mc@372", "kj2tsgj@1"}));
  }
  for (bool out : {false, true}) {
    SCOPED_TRACE(out ? "跳招 with kj2tsgj out" : "跳招 with no stand out");
    Pelvast p;
    if (out) p.spawn("kj2tsgj");
    p.h.play(1, "跳招");
    p.h.step(6);
    Frames body = testkit::callsByFrame(p.h.trace(), "mc");
    const std::string& f111 = body[111];
    EXPECT_EQ(f111.find("M.isApplyG(false) M.addQi(5)"), 0u) << f111;
    EXPECT_NE(f111.find("M.move(0,-5) M.damping(0,0.5)"), std::string::npos) << f111;
  }
}

TEST(Pelvast6PFirstBody, ItsHurtReactionStrikesNothingAndItsAirSpanStrikesWithTk) {
  // Hits of side 1 on the opponent, by move.
  auto ownHits = [](Harness& h) {
    std::vector<std::string> moves;
    for (const auto* e : h.events("hit"))
      if (e->side == 1) moves.push_back(e->fields["move"].get<std::string>());
    return moves;
  };
  {
    SCOPED_TRACE("hit next to the opponent, the fighter plays its hurt reaction through and hits nothing");
    Pelvast p(kFirst, testkit::kProbe);
    testkit::apart(p.h, 60);
    testkit::probeHits(p.h);
    EXPECT_EQ(p.h.bodyLabel(1), "被打");
    ASSERT_TRUE(p.h.stepToBodyFrame(1, 1, 60));
    EXPECT_EQ(ownHits(p.h), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("the air span next to the opponent strikes with tk");
    Pelvast p(kFirst, testkit::kProbe);
    testkit::apart(p.h, 60);
    p.p2->hits.setAllowBeHit(true);
    p.h.play(1, "跳");
    p.h.step(19);
    EXPECT_EQ(ownHits(p.h), std::vector<std::string>{"tk"});
  }
}

// The jump from its input: the fighter rises until the air span switches gravity off on 94, holds that height
// to the span's idle on 105, then falls back to the floor and stands.
TEST(Pelvast6PFirstBody, TheJumpRisesThenTheAirSpanHoldsItsHeightUntilItsIdle) {
  Pelvast p;
  testkit::apart(p.h, 800);
  p.h.match().press(1, Slot::jump);
  p.h.step();
  EXPECT_EQ(p.h.bodyLabel(1), "跳");
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 94, 20));
  const double held = p.p1->motion.y();
  EXPECT_LT(held, -60) << "the jump has risen before the air span holds it";
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 104, 20));
  EXPECT_EQ(p.p1->motion.y(), held) << "held at its height";
  for (int i = 0; i < 60 && p.p1->motion.inAir(); ++i) p.h.step();
  EXPECT_FALSE(p.p1->motion.inAir());
  EXPECT_EQ(p.p1->motion.y(), 0);
  EXPECT_EQ(p.h.bodyLabel(1), "站立");
}

TEST(Pelvast6PFirstBody, TheChainsFifthStepPlacesK5bzOnANearOpponentAndAddsK5Otherwise) {
  for (auto [gap, near] : {std::pair{250.0, true}, {350.0, false}}) {
    SCOPED_TRACE(gap);
    Pelvast p;
    testkit::apart(p.h, gap);
    const double opponentX = p.p2->motion.x();
    p.h.play(1, "砍5");
    p.h.step(30);
    EXPECT_EQ(testkit::timesAdded(p.h, "k5"), near ? 0 : 1);
    EXPECT_EQ(testkit::timesAdded(p.h, "k5bz"), near ? 1 : 0);
    if (near) {
      const auto* added = p.h.events("attacker_added").back();
      EXPECT_EQ(added->fields["x"].get<double>(), opponentX - 52);
    }
  }
}

TEST(Pelvast6PFirstBody, TheUpSpecialAddsTwoCooldownsAndWiOrAgainstARootWithQUENTHTheHoldTswi) {
  for (bool quenth : {false, true}) {
    SCOPED_TRACE(quenth ? "QUENTH on the opponent's root" : "no flag");
    Pelvast p;
    if (quenth) p.p2->root->set("QUENTH", display::Value(true));
    p.h.play(1, "上必杀");
    p.h.step(60);
    EXPECT_EQ(testkit::timesAdded(p.h, "wicd"), 1);
    EXPECT_EQ(testkit::timesAdded(p.h, "wicd2"), 1);
    EXPECT_EQ(testkit::timesAdded(p.h, "wi"), quenth ? 0 : 1);
    EXPECT_EQ(testkit::timesAdded(p.h, "tswi"), quenth ? 1 : 0);
    EXPECT_EQ(p.h.bodyFramesOf("endBisha"), std::vector<int>{1185}) << "on both roads";
  }
}

TEST(Pelvast6PFirstBody, AtZeroHitPointsTheHitPointTestPlaysTheDefeat) {
  for (auto [hp, defeat] : {std::pair{0.0, true}, {-5.0, true}, {1.0, false}}) {
    SCOPED_TRACE(hp);
    Pelvast p;
    p.h.play(1, 1495);
    p.p1->gauges.setHp(hp);
    p.h.step(3);
    // The defeat's first frame 1637 goes on to "Vostrenal" at once.
    const std::vector<int> jumps = defeat ? std::vector<int>{1496, 1637} : std::vector<int>{};
    EXPECT_EQ(p.h.bodyFramesOf("gotoAndPlay"), jumps);
    EXPECT_EQ(p.h.bodyLabel(1) == "Vostrenal", defeat) << p.h.bodyLabel(1);
  }
}

// ---- the stand clips ------------------------------------------------------------------------------------

TEST(Pelvast6PStands, EachSendsTheOthersOutOnItsFirstFrameMovesAndLeavesOnItsOwnFrames) {
  // Each case: the stand and what its frames do (its own controller and the root flag; sends as the stands it
  // asks for). A removal takes effect at once: the second removeSelf() of zh2tsgj (56) and su (31) never plays.
  struct Case {
    const char* stand;
    Frames frames;
  };
  auto sends = [](std::vector<const char*> stands) {
    std::string out;
    for (const char* s : stands) out += (out.empty() ? "" : " ") + ask(s);
    return out;
  };
  const Case cases[] = {
      {"kzts",
       {{1, sends({"wu", "kj2tsgj", "zh2tsgj", "su"})},
        {2, "A.move(1.3)"},
        {45, "root.wj=(false)"},
        {46, "A.removeSelf()"}}},
      {"kj2tsgj", {{1, sends({"wu", "zh2tsgj", "su", "kzts"})}, {2, "root.wj=(true)"}, {36, "A.removeSelf()"}}},
      {"zh2tsgj", {{1, sends({"su", "kzts", "wu"})}, {2, "A.move(1.3)"}, {41, "A.move(2)"}, {55, "A.removeSelf()"}}},
      {"su",
       {{1, sends({"wu", "kj2tsgj", "zh2tsgj", "kzts"})},
        {2, "A.move(20)"},
        {3, R"(A.setHitTarget("d2atm","2d"))"},
        {15, "A.move(1.3)"},
        {30, "A.removeSelf()"}}},
      {"wu", {{3, "A.move(1.3,-1.3)"}, {57, "A.removeSelf()"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stand);
    Pelvast p;
    testkit::apart(p.h, 800);
    p.spawn(c.stand);
    p.h.step(60);
    Frames got = p.byFrame(c.stand);
    EXPECT_EQ(got, c.frames);
    EXPECT_GT(testkit::liveAttacker(*p.p1, c.stand) == nullptr, 0) << "gone after its last frame";
  }
}

TEST(Pelvast6PStands, TheRootFlagWjDecidesWhetherANewZh2tsgjSendsAKj2tsgjThatIsOut) {
  struct Case {
    const char* name;
    bool kztsReaches45;  // a kzts, sent out by the kj2tsgj, passes its frame 45 before the zh2tsgj comes
    bool sent;
  };
  for (const Case& c : {Case{"after a kj2tsgj", false, true}, Case{"after a kzts's frame 45", true, false}}) {
    SCOPED_TRACE(c.name);
    Pelvast p;
    testkit::apart(p.h, 800);
    if (c.kztsReaches45) p.spawn("kzts");
    p.spawn("kj2tsgj");  // sends a kzts out to "B"; raises wj on its frame 2
    p.h.step();
    EXPECT_TRUE(p.root("wj").isTrue());
    if (c.kztsReaches45) {
      p.h.step(10);  // the kzts plays its exit from "B" through its frame 45
      EXPECT_FALSE(p.live("kzts"));
      EXPECT_FALSE(p.root("wj").isTrue());
    }
    ASSERT_TRUE(p.live("kj2tsgj"));
    const size_t mark = p.h.trace().entries().size();
    p.spawn("zh2tsgj");
    Frames zh = p.byFrame("zh2tsgj", mark);
    EXPECT_EQ(zh[1].find(ask("kj2tsgj")) == 0, c.sent) << zh[1];
    EXPECT_EQ(zh[1].find(R"(A.gotoAndPlay("B"))") != std::string::npos, c.sent) << zh[1];
  }
}

TEST(Pelvast6PStands, SuPlaysItsLabel2dWhenItsCheckAreaTouchesTheOpponent) {
  Pelvast p;
  p.h.match().touch(1, "d2atm", 3, 15);
  p.spawn("su");
  p.h.step(2);
  auto su = testkit::liveAttacker(*p.p1, "su");
  ASSERT_NE(su, nullptr);
  EXPECT_EQ(su->clip->currentLabel(), "2d");
  EXPECT_EQ(p.h.events("hit_target").back()->fields["label"], "2d");
}

// zhao2 against an opponent at any distance the rush reaches, near or far: the check touches, the stand
// plays "2d" and its strike zh2 lands on the next frame, once; the rush stops there (frame 15's slow-down).
TEST(Pelvast6PStands, SuStrikesWhereverItsCheckTouchesTheOpponent) {
  for (double gap : {90.0, 150.0, 210.0, 270.0, 360.0}) {
    SCOPED_TRACE(gap);
    Pelvast p;
    testkit::apart(p.h, gap);
    p.h.play(1, "招2");
    p.h.step(80);
    const auto touched = p.h.events("hit_target");
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0]->fields["label"], "2d");
    std::vector<std::uint64_t> strikes;
    for (const auto* e : p.h.events("hit"))
      if (e->side == 1) {
        EXPECT_EQ(e->fields["move"], "zh2");
        strikes.push_back(e->frame);
      }
    EXPECT_EQ(strikes, std::vector<std::uint64_t>{touched[0]->frame + 1});
    EXPECT_EQ(p.byFrame("su")[15], "A.move(1.3)") << "the jump to 2d slows the rush";
  }
}

// ---- the cooldown clips ---------------------------------------------------------------------------------

TEST(Pelvast6PCooldowns, EachShutsItsSlotForItsRunsAndOnlyWicdReopensAndOnlyForAStandingOwner) {
  // Each case: the clip, the slot, its runs, whether the owner stands on the last frame, and the slot's label
  // after the last frame ("-": left shut).
  struct Case {
    const char* clip;
    Slot slot;
    int runs;
    bool standing;
    const char* after;
  };
  const Case cases[] = {
      {"wicd", Slot::skill1, 150, true, "砍技1"},
      {"wicd", Slot::skill1, 150, false, "-"},
      {"wicd2", Slot::bishaUP, 240, true, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + (c.standing ? " standing" : " in a move"));
    Pelvast p;
    testkit::apart(p.h, 800);
    p.spawn(c.clip);  // its frame 1
    api::FighterMcCtrler& mc = *p.p1->mc;
    int shut = 0;
    for (int f = 2; f <= c.runs; ++f) {
      mc.setSkill1();  // opened by a script meanwhile: shut again on the next run
      mc.setBishaUP();
      p.h.step();
      shut += !p.p1->action->slot(c.slot);
    }
    EXPECT_EQ(shut, c.runs - 1);
    if (!c.standing) p.h.play(1, "砍1");
    p.h.step();  // the last frame: its last run, the handler removed, the restore
    EXPECT_EQ(testkit::slotText(*p.p1, c.slot), c.after);
  }
}

TEST(Pelvast6PCooldowns, TheThrowsStandShutsThreeSlotsForAsLongAsItLivesAndItsBanEndsWithIt) {
  Pelvast p;
  testkit::apart(p.h, 800);
  p.spawn("sh2tsgj");
  auto shut = [&] {
    return !p.p1->action->slot(Slot::zhao1) && !p.p1->action->slot(Slot::skill2) && !p.p1->action->slot(Slot::skillAIR);
  };
  p.h.step();
  EXPECT_TRUE(shut());
  p.h.step(37);
  EXPECT_TRUE(shut());
  EXPECT_TRUE(p.live("sh2tsgj"));
  p.h.step(3);  // played out: dropped, its handler with it
  EXPECT_FALSE(p.live("sh2tsgj"));
  static_cast<api::FighterMcCtrler&>(*p.p1->mc).idle();
  p.h.step(2);
  EXPECT_FALSE(shut()) << "back to standing, the slots open again";
}

// ---- the time-stop clips --------------------------------------------------------------------------------

// What a freeze clip did to the opponent on each of its runs: H held (the pause freeze), P played on from its
// frame, I sent to standing, - nothing; and its release.
struct FreezeRun {
  std::string runs;
  std::string release;
};

std::string classify(const std::vector<std::string>& calls) {
  if (calls.empty()) return "-";
  std::string out;
  for (const auto& c : calls) {
    if (c == "M.stop()") out += 'H';
    if (c.rfind("M.gotoAndPlay(", 0) == 0) out += 'P';
    if (c == "M.idle()") out += 'I';
  }
  return out.empty() ? "?" : out;
}

// Runs the clip of that name against the template fighter, which `prepare` puts in place, for `frames` frames;
// `during`, when given, runs after the clip's frame 6.
FreezeRun runFreeze(const char* clip, int release, const std::function<void(Pelvast&)>& prepare,
                    const std::function<void(Pelvast&)>& during = {}) {
  Pelvast p;
  testkit::apart(p.h, 600);
  prepare(p);
  p.spawn(clip);
  const std::uint64_t first = p.h.match().frame();
  for (int f = 2; f <= release + 1; ++f) {
    p.h.step();
    if (f == 6 && during) during(p);
  }
  // The calls on the opponent's clip controller, by the clip's frame.
  std::map<int, std::vector<std::string>> on;
  for (const auto& e : p.h.trace().entries())
    if (e.clip == clip && e.recv == "FighterMcCtrler" && e.recvSide == 2 && e.isCall())
      on[int(e.frame - first) + 1].push_back(text(e));
  FreezeRun out;
  for (int f = 2; f < release; ++f) out.runs += on.count(f) ? classify(on[f]) : "-";
  out.release = on.count(release) ? classify(on[release]) : "-";
  return out;
}

TEST(Pelvast6PTimeStops, SjHoldsFiftySevenRunsSparingAllSevenHurtLabelsAndReleasesByTheLabel) {
  // Runs on clip frames 2 to 59 (the first two do nothing), then frame 60: its last run and the release.
  struct Case {
    const char* name;
    std::function<void(Pelvast&)> prepare;
    std::function<void(Pelvast&)> during;
    std::string runs;     // frames 2-59
    std::string release;  // frame 60: the last run, then the release
  };
  const std::string none2 = "--";
  const Case cases[] = {
      {"standing: held on its standing frame, then to standing",
       [](Pelvast&) {},
       {},
       none2 + std::string(56, 'H'),
       "HI"},
      {"in a move: held on its frame, then played on from it",
       [](Pelvast& p) { p.h.play(2, "砍1"); },
       {},
       none2 + std::string(56, 'H'),
       "HP"},
      {"guarding: held, then to standing",
       [](Pelvast& p) { p.h.play(2, "防御"); },
       {},
       none2 + std::string(56, 'H'),
       "HI"},
      {"getting up: played on until it stands, then held",
       [](Pelvast& p) { p.h.play(2, 1274); },
       {},
       none2 + "PP" + std::string(54, 'H'),
       "HI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreezeRun r = runFreeze("sj", 60, c.prepare, c.during);
    EXPECT_EQ(r.runs, c.runs);
    EXPECT_EQ(r.release, c.release);
  }
  // Left being hit when time resumes: no release call.
  Pelvast p;
  p.spawn("sj");
  p.h.step(55);
  p.p2->toStanding();
  p.h.play(2, "被打");
  p.h.step(5);
  EXPECT_EQ(p.h.bodyLabel(2), "被打");
  EXPECT_EQ(testkit::droppedOf(p.h, "sj").first, "");
  p.h.step(2);
  EXPECT_EQ(testkit::droppedOf(p.h, "sj").first, "removeSelf") << "on its frame 62";
}

TEST(Pelvast6PTimeStops, ShtingHoldsOneHundredFortySevenRunsAndPlaysOut) {
  Pelvast p(kPuppet);
  testkit::apart(p.h, 600);
  p.h.play(1, "必杀");
  p.h.step(70);
  ASSERT_EQ(testkit::timesAdded(p.h, "shting"), 1);
  p.h.step(160);
  int runs = 0;
  for (const auto* e : p.h.calls("stop", 1)) runs += e->clip == "shting";
  EXPECT_EQ(runs, 147);
  EXPECT_EQ(p.h.bodyFramesOf("addAttacker"), std::vector<int>{459});
  EXPECT_EQ(testkit::droppedOf(p.h, "shting").first, "played out");
  EXPECT_EQ(p.h.calls("idle", 1).back()->clip, "shting") << "released from standing to standing";
}

TEST(Pelvast6PTimeStops, TswiHoldsTheOpponentInItsIdleOrOnItsFrameAndLetsOnlyTheFirstFiveHurtLabelsPlay) {
  // Runs on clip frames 2 to 90 by the opponent's label; frame 91: its last run, then idle.
  struct Case {
    const char* name;
    std::function<void(Pelvast&)> prepare;
    const char* firstRuns;  // frames 2 to 6
  };
  const Case cases[] = {
      {"standing: sent to standing and held", [](Pelvast&) {}, "IHIHIHIHIH"},
      {"walking: sent to standing and held", [](Pelvast& p) { p.h.play(2, "走"); }, "IHIHIHIHIH"},
      {"in a move: played on once, held on its frame", [](Pelvast& p) { p.h.play(2, "砍1"); }, "PHPHPHPHPH"},
      {"getting up: the get-up held on its frame", [](Pelvast& p) { p.h.play(2, 1274); }, "PHPHPHPHPH"},
      {"being hit: its reaction plays on", [](Pelvast& p) { p.h.play(2, "被打"); }, "PPPPP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreezeRun r = runFreeze("tswi", 91, c.prepare);
    EXPECT_EQ(r.runs.substr(0, std::string(c.firstRuns).size()), c.firstRuns) << r.runs;
    EXPECT_EQ(r.release.back(), 'I') << "idle on 91";
  }
}

// ---- the puppet form ------------------------------------------------------------------------------------

// The first form's super into the puppet form: the fighter faces right, the puppet and the timer come, the
// form switches two frames later and the body plays its entrance, then stands on its anchor.
struct PuppetForm : Pelvast {
  std::uint64_t timerFirst = 0;
  PuppetForm() {
    testkit::apart(h, 400);
    p1->motion.setDirect(-1);
    h.play(1, "超必杀");
    EXPECT_TRUE(h.stepToBodyFrame(1, 1374));
    timerFirst = testkit::addedAt(h, "ohhhh");
    h.step();
    EXPECT_EQ(bodyClass(), "Timeline_77");
    EXPECT_TRUE(h.stepToBodyFrame(1, 1, 100)) << "the entrance ends in standing";
  }
};

TEST(Pelvast6PPuppet, TheSuperTurnsRightAddsPuppetAndTimerAndSwitchesTwoFramesLater) {
  PuppetForm p;
  EXPECT_EQ(p.p1->motion.direct(), 1);
  EXPECT_EQ(testkit::addedAt(p.h, "VI"), p.timerFirst);
  EXPECT_EQ(p.h.events("form")[0]->frame, p.timerFirst + 2);
  EXPECT_TRUE(p.root("truvell_rembik_xz").isTrue()) << "raised by the puppet's idle";
  EXPECT_TRUE(p.root("sj").isBool() && !p.root("sj").isTrue());
  EXPECT_EQ(p.root("cswzx").number(), p.p1->motion.x()) << "the anchor";
  EXPECT_EQ(testkit::liveAttacker(*p.p1, "VI")->clip->currentLabel(), "站立");
}

TEST(Pelvast6PFirstBody, TheTransformationPassageSwitchesToThePuppetFormWithoutAPuppetOrATimer) {
  Pelvast p;
  const size_t mark = p.h.trace().entries().size();
  p.h.play(1, "变身");
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 1905, 120));
  EXPECT_EQ(p.bodyClass(), "Timeline_1");
  p.h.step();  // 1906: the switch
  // The passage's own frames, as its rows give them (the puppet-form body's frames all lie below 1807).
  Frames passage;
  for (const auto& [frame, calls] : testkit::callsByFrame(p.h.trace(), "mc", 1, mark))
    if (frame >= 1807) passage[frame] = calls;
  EXPECT_EQ(passage, (Frames{{1821, R"(E.startZarvu("SavrekZarvo"))"},
                             {1886, "E.shine(9697014) E.startShake(0,3)"},
                             {1906, "F.doZarvu()"}}));
  const auto forms = p.h.events("form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->fields["root_frame"], kPuppet);
  EXPECT_EQ(p.bodyClass(), "Timeline_77");
  EXPECT_EQ(testkit::timesAdded(p.h, "VI") + testkit::timesAdded(p.h, "ohhhh"), 0) << "no puppet, no form timer";
  EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
}

TEST(Pelvast6PPuppet, ThePinHoldsTheFighterOnItsAnchorAndIsRegisteredOnce) {
  PuppetForm p;
  const double x = p.root("cswzx").number(), y = p.root("cswzy").number();
  // A displacement is undone on the next frame; knock-back moves the fighter at most one frame's push off its
  // anchor, and leaves it there once it has run out.
  p.p1->motion.setX(x + 70);
  p.h.step();
  EXPECT_EQ(p.p1->motion.x(), x);
  EXPECT_EQ(p.p1->motion.y(), y);
  p.p1->motion.setKnockBack(12);
  for (int i = 0; i < 20; ++i) {
    p.h.step();
    EXPECT_LE(std::fabs(p.p1->motion.x() - x), 12);
  }
  EXPECT_EQ(p.p1->motion.x(), x);
  // Many returns to standing register the hold once.
  for (int i = 0; i < 5; ++i) {
    p.h.play(1, "砍1");
    p.h.step(25);
    EXPECT_EQ(p.p1->motion.x(), x);
  }
  EXPECT_TRUE(p.h.match().stage().hasFrameHandler("Location"));
  // Walking: the fighter stays; the puppet walks at 9 a frame, held on the first frame of "走".
  auto vi = testkit::liveAttacker(*p.p1, "VI");
  ASSERT_NE(vi, nullptr);
  const double from = vi->clip->x;
  p.h.play(1, "走");
  p.h.step(4);
  EXPECT_EQ(p.p1->motion.x(), x);
  EXPECT_EQ(vi->clip->currentLabel(), "走");
  EXPECT_FALSE(vi->clip->isPlaying());
  EXPECT_GT(vi->clip->x, from + 20);
}

TEST(Pelvast6PPuppet, ThePinEndsWithItsFormAndNeverWritesAnAnchorThatWasNeverRecorded) {
  {
    SCOPED_TRACE("the way back");
    PuppetForm p;
    static_cast<api::FighterCtrler&>(*p.p1->fc).doZarvu(2);
    p.h.step();
    EXPECT_EQ(p.bodyClass(), "Timeline_1");
    EXPECT_FALSE(p.h.match().stage().hasFrameHandler("Location"));
    const double x = p.p1->motion.x();
    p.p1->motion.setX(x + 70);
    p.h.step();
    EXPECT_EQ(p.p1->motion.x(), x + 70) << "free to move in the first form";
  }
  {
    SCOPED_TRACE("entered in the air, no anchor recorded");
    Pelvast p(kFirst);
    p.p1->motion.setY(-100);
    static_cast<api::FighterCtrler&>(*p.p1->fc).doZarvu(3);  // cswzx NaN
    p.h.step(3);
    EXPECT_TRUE(std::isnan(p.root("cswzx").number()));
    EXPECT_TRUE(std::isfinite(p.p1->motion.x()));
    EXPECT_TRUE(std::isfinite(p.p1->motion.y()));
    for (const auto* e : p.h.calls("x", 1)) EXPECT_FALSE(e->value.is_null()) << "no write of a NaN";
  }
}

TEST(Pelvast6PPuppet, TheTimerEndsTheFormOnItsFrame902ThroughRemoveXZAndThePuppetLeavesThroughItsExit) {
  PuppetForm p;
  ASSERT_TRUE(p.live("ohhhh"));
  // Inside a move when the timer ends.
  const std::uint64_t end = p.timerFirst + 901;
  while (p.h.match().frame() < end - 10) p.h.step();
  p.h.play(1, "砍1");
  while (p.h.match().frame() < end) p.h.step();
  EXPECT_EQ(p.h.bodyLabel(1), "removeXZ") << "at once";
  EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
  EXPECT_EQ(testkit::droppedOf(p.h, "ohhhh"), (std::pair<std::string, std::uint64_t>{"removeSelf", end}));
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 1, 20) || p.bodyClass() == "Timeline_1");
  EXPECT_EQ(p.bodyClass(), "Timeline_1") << "back at the body's frame 33";
  EXPECT_EQ(p.h.bodyFramesOf("doZarvu").back(), 33);
  p.h.step(12);
  EXPECT_FALSE(p.live("VI")) << "删除, eleven frames, then gone";
  EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
}

// The timer's goto to "removeXZ" and an attack pressed on the next frame. On a fighter that stands the goto
// starts the way back as an action, which the input does not cut; in a move whose window is open the input
// cuts in, and the way back, cut short, still takes the fighter back.
TEST(Pelvast6PPuppet, AnAttackPressedAfterTheTimersGotoNeverKeepsTheForm) {
  struct Case {
    const char* name;
    std::optional<int> moveFrom;  // the move the fighter plays when the timer ends (none: it stands)
    const char* afterPress;       // the body's label on the frame after the press
    int switchedOn;               // the body frame on which the form switches back
  };
  const Case cases[] = {
      {"standing", std::nullopt, "removeXZ", 33},
      {"in chain step 1 with its window open", 86, "砍2", 91},  // the guard's next run, on 砍2's first frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuppetForm p;
    const std::uint64_t end = p.timerFirst + 901;
    if (c.moveFrom) {
      while (p.h.match().frame() < end - 2) p.h.step();
      p.h.play(1, *c.moveFrom);  // frame 86 opens the window to 砍2
    }
    while (p.h.match().frame() < end) p.h.step();
    ASSERT_EQ(p.h.bodyLabel(1), "removeXZ");
    EXPECT_EQ(p.h.events("passage").size(), c.moveFrom ? 0u : 1u) << "the goto starts an action from standing only";
    p.h.match().press(1, Slot::attack);
    p.h.step();
    EXPECT_EQ(p.h.bodyLabel(1), c.afterPress);
    for (int i = 0; i < 20 && p.bodyClass() == "Timeline_77"; ++i) p.h.step();
    EXPECT_EQ(p.bodyClass(), "Timeline_1") << "the form outlives its timer";
    EXPECT_EQ(p.h.bodyFramesOf("doZarvu").back(), c.switchedOn);
    p.h.step(12);
    EXPECT_FALSE(p.live("VI"));
    EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
  }
}

// The seeded match in which the form timer ran out while the fighter stood after its rush "招12": its attack
// input four frames later cut the way back, and the form, armoured, lasted the rest of the match. Every timer
// that runs out now takes the fighter back to its first form.
TEST(Pelvast6PPuppet, InASeededMatchEveryFormTimerThatRunsOutTakesTheFighterBack) {
  Harness h(3);
  h.load(1, kMovie);
  h.load(2, "assets/fighter/oddren_guvrand.so");
  engine::Match& m = h.match();
  h.openRandomFight();
  Side& s = m.side(1);
  std::vector<std::uint64_t> timerEnds;
  std::uint64_t waiting = 0;  // a timer ran out on that frame and the fighter is not back yet (0: none)
  for (int i = 0; i < 10000; ++i) {
    const std::size_t drops = h.events("attacker_dropped").size();
    m.step();
    const auto dropped = h.events("attacker_dropped");
    for (std::size_t k = drops; k < dropped.size(); ++k)
      if (dropped[k]->side == 1 && dropped[k]->fields["name"] == "ohhhh" && dropped[k]->fields["why"] == "removeSelf")
        timerEnds.push_back(waiting = m.frame());
    if (waiting != 0 && s.bodyClip()->className() == "Timeline_1") waiting = 0;
    ASSERT_FALSE(waiting != 0 && m.frame() > waiting + 12)
        << "the puppet form outlives the timer that ran out on frame " << waiting << ", body "
        << s.bodyClip()->currentLabel();
  }
  ASSERT_FALSE(timerEnds.empty());
  EXPECT_EQ(timerEnds.front(), 1676u) << "the match this test replays";
}

TEST(Pelvast6PPuppet, AKnockOutEndsTheFormAtTheNextPuppetLabelOrBodyStandingFrame) {
  PuppetForm p;
  p.h.play(1, "砍1");
  p.h.step(3);
  p.p2->fighter->setHp(0);  // knocked out during the puppet's attack
  p.h.step(30);
  EXPECT_EQ(p.bodyClass(), "Timeline_1");
  EXPECT_FALSE(p.live("VI"));
  EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
  EXPECT_TRUE(p.h.calls("doZarvu", 1).back()->args[0] == 2);
}

// Knocked out itself, the fighter keeps its puppet form: the puppet's end check asks for the first form,
// which is refused, and the puppet-form body plays its knock-out passage and holds, never standing.
TEST(Pelvast6PPuppet, AKnockedOutFighterKeepsThePuppetFormAndItsBodyNeverStands) {
  PuppetForm p;
  p.p1->fighter->setHp(0);
  ASSERT_FALSE(p.p1->alive());
  const std::uint64_t ko = p.h.match().frame();
  std::string stood;
  for (int i = 0; i < 60; ++i) {
    p.h.step();
    const std::string label = p.h.bodyLabel(1);
    if (stood.empty() && (label == api::label::standing || label == api::label::walk))
      stood = "frame " + std::to_string(p.h.match().frame()) + ": " + label;
  }
  EXPECT_EQ(stood, "") << "the knocked-out body stands";
  EXPECT_EQ(p.bodyClass(), "Timeline_77");
  EXPECT_EQ(p.p1->root->currentFrame(), kPuppet);
  const auto refused = p.h.events("form_refused");
  ASSERT_FALSE(refused.empty()) << "the puppet's end check asks for the first form";
  EXPECT_EQ(refused[0]->fields["root_frame"], kFirst);
  for (const auto* e : p.h.events("form")) EXPECT_LT(e->frame, ko) << "a switch after the knock-out";
  for (const auto* e : p.h.events("body_bound")) EXPECT_LT(e->frame, ko) << "a new body after the knock-out";
  EXPECT_EQ(p.h.events("knocked_out_held").size(), 1u);
}

TEST(Pelvast6PPuppet, ThePuppetForcesTheOwnFacingOnItsHitFramesAndCommandsFollowTheFacing) {
  PuppetForm p;
  auto vi = testkit::liveAttacker(*p.p1, "VI");
  ASSERT_NE(vi, nullptr);
  // Facing left: the body's 砍1 plays the puppet's 砍12, which forces right on 76-78 and back left on 79.
  p.p1->motion.setDirect(-1);
  p.h.play(1, "砍1");
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 76));
  EXPECT_EQ(vi->clip->currentLabel(), "砍12");
  std::vector<int> facing;
  for (int i = 0; i < 10; ++i) {
    p.h.step();
    facing.push_back(p.p1->motion.direct());
  }
  EXPECT_NE(std::find(facing.begin(), facing.end(), 1), facing.end());
  EXPECT_EQ(p.p1->motion.direct(), -1) << "back to left at 79";
}

TEST(Pelvast6PPuppet, Zhao1WithoutAPuppetPlaysItsOwnPassageAndTheSummoningPlaysTuiduanOnceAPuppetHasRun) {
  {
    SCOPED_TRACE("招1 without a puppet");
    Pelvast p(kPuppet);
    const double qi = p.p1->gauges.qi();
    p.h.play(1, "招1");
    p.h.step(45);
    EXPECT_TRUE(p.h.bodyFramesOf("gotoAndPlay").empty());
    EXPECT_EQ(p.h.bodyFramesOf("idle"), std::vector<int>{237});
    EXPECT_EQ(p.p1->gauges.qi(), qi + 5);
  }
  for (bool run : {false, true}) {
    SCOPED_TRACE(run ? "a puppet has run" : "no puppet yet");
    Pelvast p(kPuppet);
    if (run) p.p1->root->set("sj", display::Value(false));
    p.h.play(1, "砍技1");
    p.h.step(12);
    EXPECT_EQ(testkit::timesAdded(p.h, "VI"), run ? 0 : 1);
    EXPECT_EQ(testkit::timesAdded(p.h, "ohhhh"), run ? 0 : 1);
    EXPECT_EQ(p.h.bodyFramesOf("gotoAndPlay") == std::vector<int>{137}, run);
  }
}

}  // namespace

namespace {

TEST(Pelvast6PPuppetBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  // Played without a puppet out (a puppet the summoning adds is taken out before the next span), so that every
  // puppet command is the ask for it alone, and the 招1 and jump passages play on without one.
  const std::string vi = ask("VI");
  const std::string shadow = "E.shadow(-200,-200,-200)";
  const Frames want = {
      {3, "M.setSteelBody(true)"},
      {10, "M.setSteelBody(true)"},
      {13, vi + " M.setSteelBody(true)"},
      {14, R"(M.loop("走"))"},
      {17, vi},
      {22, "M.idle()"},
      {33, "F.doZarvu(2) " + vi},
      {34, "M.idle()"},
      {37, "F.setDirectToTarget() " + vi + " M.idle()"},
      {68, "M.idle()"},
      {76, vi},
      {86, R"(M.setAttack("砍2"))"},
      {90, "M.idle()"},
      {95, vi},
      {104, R"(M.setAttack("砍3"))"},
      {111, "M.idle()"},
      {115, vi},
      {124, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {135, "M.idle()"},
      {137, "F.getTargetSP() Fighter.getCurrentTarget()"},
      {138, "E.shake(0,3) " + addNoG("VI") + " " + addNoG("ohhhh")},
      {144, "M.endAct()"},
      {145, "M.idle()"},
      {172, "M.addQi(10)"},
      {174, "E.shine(658063)"},
      {193, "M.idle()"},
      {208, "M.addQi(5)"},
      {237, "M.idle()"},
      {251, "M.addQi(10)"},
      {256, "M.movePercent(6.5,0) E.shine(1183014) " + shadow + " E.dash()"},
      {259, "M.endAct() M.dampingPercent(1,0)"},
      {264, "E.endShadow()"},
      {276, "M.idle()"},
      {331, "M.addQi(5)"},
      {342, "M.idle()"},
      {364, "M.addQi(10)"},
      {368, "M.movePercent(1) M.dampingPercent(0.2)"},
      {379, "M.idle()"},
      {393, "M.addQi(20)"},
      {397, "M.movePercent(4,0) " + shadow},
      {402, "M.dampingPercent(0.5)"},
      {409, "E.endShadow()"},
      {418, "M.idle()"},
      {437, R"(E.bisha(false,"Savrek1"))"},
      {457, "E.endBisha()"},
      {459, addNoG("shting")},
      {472, "M.endAct()"},
      {478, "M.idle()"},
      {506, R"(E.bisha(false,"Savrek2"))"},
      {515, "M.isApplyG(false) E.endBisha()"},
      {516, "M.movePercent(1,-1)"},
      {519, "E.shine()"},
      {524, "M.stopMove()"},
      {525, shadow},
      {530, "E.shine()"},
      {544, "E.shine()"},
      {555, "E.shine()"},
      {564, "E.shine()"},
      {575, "M.endAct() E.endShadow()"},
      {589, "M.idle()"},
      {602, R"(E.bisha(true,"SavrekZarvo1"))"},
      {611, "E.startShake(0,3)"},
      {623, "E.endBisha()"},
      {625, shadow},
      {627, "E.shine(1183014) E.shine()"},
      {628, "E.endShake()"},
      {656, "E.endShadow()"},
      {658, "M.endAct()"},
      {694, "M.idle()"},
      {705, "F.setDirectToTarget() " + vi},
      {739, "M.idle()"},
      {781, "M.idle()"},
      {782, "F.doZarvu() E.shine(9697014) E.shine()"},
      {904, R"(M.gotoAndPlay("Vostrenal"))"},
      {916, "M.idle()"},
      {929, "E.startShake(0,3)"},
      {955, "E.endShake()"},
      {976, "E.endZarvu()"},
      {987, "M.idle()"},
      {1053, "M.stop()"},
      {1080, "M.stop()"},
      {1088, R"(E.startZarvu("Prennik1"))"},
      {1102, "F.doZarvu()"},
  };
  Pelvast p(kPuppet, testkit::kProbe);
  testkit::BodyTour tour(p.h);
  tour.ownFramesOnly = true;
  tour.beforeEach = [&p](const TourSpan&) {
    for (auto& a : p.p1->attackers)
      if (a->alive && (a->name == "VI" || a->name == "ohhhh")) a->drop("taken out by the test");
    p.p1->root->set("truvell_rembik_xz", display::Value(false));  // no puppet out
    p.p2->fighter->setIsAllowBeHit(false);
    testkit::backToStanding(p.h, 1);
    // The position hold that each return to standing registers runs on the body's behalf on every frame; it
    // has its own tests.
    p.h.match().stage().removeFrameHandler("Location");
  };
  // Frame 1, standing, has its own tests; 765 reads the own hit points, 207 and 330 the flag of a puppet out,
  // 23 arms the guard of the way back. "removeXZ" switches the form.
  tour.expectFrameTable({{2, 12, 12},
                         {"走", 13, 13},
                         {14, 14, 13},
                         {"跑", 22},
                         testkit::playedElsewhere("removeXZ", 34),
                         {"被打", 37},
                         {"防御", 68},
                         {"砍1", 90},
                         {"砍2", 111},
                         {"砍3", 135},
                         {"砍技1", 145},
                         {"砍技2", 193},
                         {"招1", 237},
                         {"招12", 276},
                         {"招2", 342},
                         {"招3", 379},
                         {"投", 418},
                         {"必杀", 478},
                         {"上必杀", 589},
                         {"超必杀", 694},
                         {"落地", 739},
                         {"击飞", 781},
                         {"西捏，Pelvast！", 904, 905},
                         {"Vostrenal", 916},
                         {"出场", 987},
                         {"胜利", 1053, 1053},
                         {"失败", 1080, 1080},
                         {"变身", 1102}},
                        want, {1, 23, 207, 330, 765}, 2);
  EXPECT_TRUE(p.h.events("form").empty()) << "no form after root frame 3";
}

// The puppet form's transformation passage switches on the body's last frame to a form that the root does
// not have: the fighter stands again and takes input, instead of running on past the body's end onto its walk
// pose and staying there in its transformation (seen in long matches with hit points held).
TEST(Pelvast6PPuppet, ATransformationThatFindsNoFormLeavesTheFighterStandingAndTakingInput) {
  PuppetForm p;
  p.h.play(1, "变身");
  for (int i = 0; i < 40 && p.h.events("form_unchanged").empty(); ++i) p.h.step();
  ASSERT_EQ(p.h.events("form_unchanged").size(), 1u);
  EXPECT_EQ(p.h.bodyLabel(1), "站立");
  EXPECT_EQ(p.p1->actionState(), api::action_state::standing);
  p.h.step(30);
  p.h.match().press(1, api::Slot::attack);
  p.h.step();
  EXPECT_EQ(p.p1->actionState(), api::action_state::normalAttack) << "the fighter takes input again";
}

TEST(Pelvast6PPuppetClip, EachLabelHaltsFlagsChecksForcesTheFacingAndReArmsAsItsTableGives) {
  // Each case: the label played on the puppet, and by the puppet's own frame what it does to the own facing
  // (R right, L left), the opponent's hit permission (A re-armed), the owner's zhao1 (Z shut) and its own
  // motion (H halted), and the label it plays at its last frame.
  struct Case {
    const char* label;
    std::map<int, std::string> does;
    const char* then;
  };
  auto range = [](int from, int to, const std::string& what, std::map<int, std::string> m = {}) {
    for (int f = from; f <= to; ++f) m[f] += what;
    return m;
  };
  std::map<int, std::string> zhao1 = range(123, 134, "R");
  zhao1[121] = "ZH";
  zhao1[137] = "R";
  for (int f : {132, 133, 134, 137}) zhao1[f] += "A";
  std::map<int, std::string> zhao12 = range(141, 153, "R");
  zhao12[139] = "ZH";
  for (int f : {151, 152}) zhao12[f] += "A";
  const Case cases[] = {
      {"站立", {{1, "H"}}, "站立"},
      {"站立2", {{5, "H"}}, "站立2"},
      {"瞬步", {}, "站立"},
      {"砍3", range(59, 63, "R"), "站立"},
      {"砍12", range(79, 79, "L", range(76, 78, "R")), "站立"},
      {"砍22", range(94, 94, "L", range(91, 93, "R")), "站立"},
      {"砍32", {}, "站立"},
      {"招1", zhao1, "站立"},
      {"招12", zhao12, "站立"},
      {"跳", {{156, "H"}, {160, "H"}, {166, "A"}, {167, "A"}, {170, "R"}}, "站立"},
      {"跳2", {{172, "H"}, {176, "H"}, {181, "A"}, {182, "A"}}, "站立"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Pelvast p(kPuppet);
    testkit::apart(p.h, 800);
    p.spawn("VI");
    p.h.step();  // off its first frame, so that a play of "站立" enters it
    auto vi = testkit::liveAttacker(*p.p1, "VI");
    ASSERT_NE(vi, nullptr);
    const size_t mark = p.h.trace().entries().size();
    static_cast<api::AttackerCtrler&>(*vi).gotoAndPlay(std::string(c.label));
    p.h.step(30);
    // What the label did, up to the play of the label after it.
    std::map<int, std::string> does;
    std::string then;
    const auto& all = p.h.trace().entries();
    for (size_t k = mark; k < all.size() && then.empty(); ++k) {
      const auto& e = all[k];
      if (e.clip != "VI" || !e.clipFrame) continue;
      const int f = *e.clipFrame;
      if (e.isSet() && e.set == "direct" && e.recvSide == 1) does[f] += e.value == 1 ? "R" : "L";
      if (e.isSet() && e.set == "isAllowBeHit" && e.recvSide == 2) does[f] += "A";
      if (e.isSet() && e.set == "zhao1") does[f] += "Z";
      if (e.isCall() && e.call == "damping" && e.args == engine::Json::array({1000, 0})) does[f] += "H";
      if (e.isCall() && e.call == "gotoAndPlay" && e.recv == "AttackerCtrler") then = e.args[0].get<std::string>();
    }
    EXPECT_EQ(does, c.does);
    EXPECT_EQ(then, c.then);
  }
}

}  // namespace

namespace {

TEST(Pelvast6PFirstBody, EveryReturnToStandingSendsAPuppetStillOutToItsExit) {
  Pelvast p;
  p.spawn("VI");
  p.h.step(3);
  ASSERT_TRUE(p.live("VI"));
  p.h.play(1, "砍1");
  ASSERT_TRUE(p.h.stepToBodyFrame(1, 1, 30));  // its idle: frame 1, standing
  auto vi = testkit::liveAttacker(*p.p1, "VI");
  ASSERT_NE(vi, nullptr);
  EXPECT_EQ(vi->clip->currentLabel(), "删除");
  p.h.step(12);
  EXPECT_FALSE(p.live("VI"));
  EXPECT_FALSE(p.root("truvell_rembik_xz").isTrue());
}

TEST(Pelvast6PPuppet, OnAStandingFrameWithTheOpponentKnockedOutTheFormEndsAndNothingMoreRuns) {
  PuppetForm p;
  // No puppet label to end the form first: the puppet is taken out.
  testkit::liveAttacker(*p.p1, "VI")->drop("taken out by the test");
  p.h.play(1, 35);
  p.p2->fighter->setHp(0);
  const size_t mark = p.h.trace().entries().size();
  p.h.step(2);  // frame 37 idles: the body's frame 1
  std::vector<std::string> frame1;
  for (size_t i = mark; i < p.h.trace().entries().size(); ++i) {
    const auto& e = p.h.trace().entries()[i];
    if (e.side == 1 && e.clip == "mc" && e.isCall() && e.clipFrame == 1) frame1.push_back(e.call);
  }
  EXPECT_NE(std::find(frame1.begin(), frame1.end(), "doZarvu"), frame1.end());
  EXPECT_EQ(std::find(frame1.begin(), frame1.end(), "setSteelBody"), frame1.end()) << "nothing after the way back";
  EXPECT_EQ(p.bodyClass(), "Timeline_1");
}

}  // namespace
