// The built-in opponent logic (routines/families/opponent_logic.hpp), through the two wrapper-root movies: dormant
// while CWAI is off, its actions, its chain and its decisions from its tables, with a seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/content.hpp"
#include "testing/built_movies.hpp"
#include "testing/wrapper_test_kit.hpp"

namespace {

using display::Value;
using routines::WrapperBody;
using wrapperkit::kPelvast;
using wrapperkit::kQuenth;
using wrapperkit::Wrapper;

// A wrapper-root fighter with its logic switched on before its body's frame 1 runs again.
struct Logic : Wrapper {
  explicit Logic(const std::string& movie = kPelvast, const std::string& opponent = testkit::kProbe,
                 std::uint64_t seed = 1)
      : Wrapper(movie, opponent, {.seed = seed}) {
    p1->root->set("CWAI", true);
    h.play(1, "砍1");
    p1->toStanding();  // frame 1 runs again, with CWAI on
  }
  // What a run of `f` as the body's script writes into the own hurt action: the actions it starts.
  std::vector<std::string> started(const std::function<void()>& f) {
    std::vector<std::string> out;
    for (const auto& call : runAs(body(), f))
      if (call.rfind("FighterAction.hurtAction=", 0) == 0) {
        const size_t open = call.find('"'), close = call.rfind('"');
        out.push_back(call.substr(open + 1, close - open - 1));
      }
    return out;
  }
};

TEST(OpponentLogicSetUp, FrameOneWritesTheTablesWhateverCWAIHoldsAndAttachesTheHandlersOnlyWhileItIsOn) {
  struct Case {
    const char* movie;
    double prok;
    const char* secondRush;
  };
  for (const Case& c : {Case{kPelvast, 0.7, "招2"}, Case{kQuenth, 0.6, "砍技2"}}) {
    SCOPED_TRACE(c.movie);
    Wrapper w(c.movie);
    const routines::OpponentLogic& l = w.body().logic();
    EXPECT_EQ(l.PROK, c.prok);
    EXPECT_EQ(l.dashSkill, (std::vector<std::string>{"砍技1", c.secondRush}));
    EXPECT_EQ(l.hurtAction, (std::vector<std::string>{"超必杀"}));
    EXPECT_FALSE(l.farAttack.has_value());
    EXPECT_TRUE(l.tujin && l.fangfan && l.pofang && l.duikong && l.bati);
    EXPECT_FALSE(l.yuangong || l.shunyi);
    EXPECT_EQ(l.dashLine, 275);
    EXPECT_EQ(l.jumpLine, 160);
    EXPECT_FALSE(w.body().hasStageListener("CWLink"));
    EXPECT_FALSE(w.body().hasFrameHandler("totalHandler"));
    // Dormant: the fighter starts nothing of its own in a long while.
    w.h.step(300);
    EXPECT_TRUE(w.h.calls("beHit", 1).empty());
    Logic on(c.movie);
    EXPECT_TRUE(on.body().hasStageListener("CWLink"));
    EXPECT_TRUE(on.body().hasFrameHandler("totalHandler"));
  }
}

TEST(OpponentLogicActions, DoActionStopsTheMotionSpendsItsQiWritesTheLabelAndStateAndHitsItselfWithK1) {
  Logic l;
  l.p1->gauges.setQi(300);
  const auto calls = l.runAs(l.body(), [&] { l.body().doAction(13, "超必杀"); });
  const std::vector<std::string> want = {"M.stopMove()",
                                         "M.addQi(-300)",
                                         "M.addQi(-300)",
                                         "M.getAction()",
                                         R"(FighterAction.hurtAction=("超必杀"))",
                                         "Fighter.actionState=(13)",
                                         R"(HitModel.getHitVO("k1"))",
                                         R"(Fighter.beHit("k1",{"x":0,"y":0,"width":100000,"height":-100000}))"};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(l.h.bodyLabel(1), "超必杀") << "the self-hit plays the label";
  EXPECT_EQ(l.p1->actionState(), 13) << "in the state the logic wrote";
  EXPECT_EQ(l.p1->gauges.hp(), l.p1->gauges.hpMax()) << "the self-hit costs no hit points";
  EXPECT_EQ(l.p1->gauges.qi(), 0);
}

TEST(OpponentLogicActions, AFlashStepNeedsEnergyAbove30AndNeverLeavesItBelowZero) {
  const std::pair<double, double> cases[] = {{30, 30}, {35, 0}, {100, 60}};
  for (const auto& [energy, left] : cases) {
    SCOPED_TRACE(energy);
    Logic l;
    l.p1->gauges.setEnergy(energy);
    const auto started = l.started([&] { l.body().doAction(15, "瞬步"); });
    EXPECT_EQ(started.size(), energy > 30 ? 1u : 0u);
    EXPECT_EQ(l.p1->gauges.energy(), left);
  }
}

TEST(OpponentLogicActions, PseudoLabelsDrawAnEntryOfTheirTableAndACounterIsTheSuperWhateverTheQi) {
  std::map<std::string, int> rush, counter;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Logic l(kPelvast, testkit::kProbe, seed);
    for (const auto& s : l.started([&] { l.body().doAction(11, "突进"); })) rush[s]++;
    l.p1->toStanding();
    const auto calls = l.runAs(l.body(), [&] { l.body().doAction(16, "反制"); });
    counter[calls.size() > 2 ? calls[1] : ""]++;
  }
  EXPECT_EQ(rush.size(), 2u);
  EXPECT_GT(rush["砍技1"], 70);
  EXPECT_GT(rush["招2"], 70);
  EXPECT_EQ(counter, (std::map<std::string, int>{{"M.addQi(-300)", 200}})) << "state 16 spends nothing; the label 300";
}

TEST(OpponentLogicChain, ASuperChainedWhileTheSuperWindowIsOpenSpends300ForItsStateAnd300ForTheLabel) {
  Logic l(kPelvast, testkit::kProbe, 5);
  l.h.play(1, "跳招");
  l.p1->setActionState(13);
  l.p1->windows.write(api::Slot::bishaSUPER, std::string("超必杀"));
  l.p2->setActionState(21);
  int chained = 0;
  for (int i = 0; i < 40 && !chained; ++i) {
    l.p1->gauges.setQi(300);
    const auto calls = l.runAs(l.body(), [&] { l.body().CWLink(); });
    if (std::find(calls.begin(), calls.end(), R"(FighterAction.hurtAction=("超必杀"))") == calls.end()) continue;
    ++chained;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "M.addQi(-300)"), 2);
  }
  EXPECT_EQ(chained, 1) << "row 5 takes the super within a few draws";
  // Standing or walking, the chain takes nothing.
  l.p1->toStanding();
  EXPECT_TRUE(l.started([&] { l.body().CWLink(); }).empty());
}

// The chain takes the first row whose slot is open and whose conditions hold, with the label the slot holds;
// every draw at 0 passes every row's chance.
TEST(OpponentLogicChain, TheFirstOpenRowWhoseConditionsHoldIsTakenWithTheLabelItsSlotHolds) {
  using api::Slot;
  struct Case {
    const char* what;
    std::vector<std::pair<Slot, const char*>> open;
    double qi;
    int theirState;
    std::vector<std::string> started;
    int ownState;
  };
  const Case cases[] = {
      {"attack before skill1", {{Slot::skill1, "砍技1"}, {Slot::attack, "砍2"}}, 300, 21, {"砍2"}, 10},
      {"a special without 100 qi", {{Slot::bisha, "必杀"}, {Slot::skill1, "砍技1"}}, 50, 21, {"砍技1"}, 11},
      {"a special with 100 qi", {{Slot::bisha, "必杀"}, {Slot::skill1, "砍技1"}}, 100, 21, {"必杀"}, 12},
      {"no row while the opponent is not being hit", {{Slot::attack, "砍2"}, {Slot::skill1, "砍技1"}}, 300, 0, {}, 10},
      {"the air skill whatever the opponent does",
       {{Slot::attack, "砍2"}, {Slot::skillAIR, "跳招"}},
       300,
       0,
       {"跳招"},
       11},
      {"the dash away from an opponent not being hit", {{Slot::dash, "瞬步"}}, 300, 0, {"瞬步"}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Logic l;
    l.h.play(1, "跳招");
    l.p1->setActionState(10);
    for (const auto& [slot, label] : c.open) l.p1->windows.write(slot, std::string(label));
    l.p1->gauges.setQi(c.qi);
    l.p1->gauges.setEnergy(100);
    l.p2->setActionState(c.theirState);
    const int facing = l.p1->motion.direct();
    const display::Stage::Drawing draws(l.h.match().stage(), [] { return 0.0; });
    EXPECT_EQ(l.started([&] { l.body().CWLink(); }), c.started);
    EXPECT_EQ(l.p1->actionState(), c.ownState);
    EXPECT_EQ(l.p1->motion.direct(), c.ownState == 15 ? -facing : facing) << "only the dash turns round first";
  }
}

TEST(OpponentLogicDecisions, AgainstSuperArmourTheGroundDecisionOnlyWalksAndWithoutItThrowsOrStrikes) {
  for (bool steel : {true, false}) {
    SCOPED_TRACE(steel);
    std::map<std::string, int> actions;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      Logic l(kPelvast, testkit::kProbe, seed);
      testkit::apart(l.h, 30);
      l.p2->hits.setSteel(steel);
      for (const auto& s : l.started([&] { l.body().totalHandler(); })) actions[s]++;
    }
    if (steel) {
      EXPECT_TRUE(actions.empty()) << "a run (branch k) starts no action";
    } else {
      EXPECT_GT(actions["砍1"] + actions["摔1"] + actions["摔2"], 20);
    }
  }
}

// The ground decision takes the first of its branches whose test holds: with every draw at 0 each chance
// passes, so the opponent's distance and state alone choose the branch, and a table's first entry is drawn.
TEST(OpponentLogicDecisions, OnTheGroundTheFirstBranchWhoseTestHoldsChoosesTheAction) {
  struct Case {
    double gap;
    int theirState;
    std::vector<std::string> started;  // the labels the run starts, in order
    int ownState;                      // the own action state afterwards
  };
  const Case cases[] = {
      {30, 0, {"摔1"}, 10},       // d: in the throw's reach
      {30, 21, {}, 0},            // c: an opponent being hit, within the run's reach: the fighter runs at it
      {40, 0, {"砍1"}, 10},       // e: in the normal attack's box, out of the throw's reach
      {100, 10, {"超必杀"}, 16},  // f: an attacking opponent in the counter box: the counter, the super
      {100, 12, {"瞬步"}, 15},    // f: against a special, a flash step away
      {200, 0, {"砍技1"}, 11},    // g: the rush-in, its table's first entry
      {400, 0, {"瞬步"}, 15},     // j: out of the flash step's reach
      {30, 20, {"摔1"}, 10},      // b: a guarding opponent within reach is thrown
      {60, 20, {"砍技2"}, 11},    // b: out of reach, in the guard-break box
      {150, 20, {"砍技1"}, 11},   // b: neither: the second list's rush-in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << ", opponent state " << c.theirState);
    Logic l;
    testkit::apart(l.h, c.gap);
    l.p1->gauges.setEnergy(100);
    l.p1->gauges.setQi(300);
    l.p2->setActionState(c.theirState);
    const display::Stage::Drawing draws(l.h.match().stage(), [] { return 0.0; });
    EXPECT_EQ(l.started([&] { l.body().totalHandler(); }), c.started);
    EXPECT_EQ(l.p1->actionState(), c.ownState);
  }
}

TEST(OpponentLogicDecisions, WhileTheBodyShowsTheCounterPassageTheHandlerDoesNothingNotEvenTheJumpCount) {
  Logic l;
  l.p1->root->set("jumpTimes", 1);
  l.h.play(1, "超必杀");
  EXPECT_TRUE(l.runAs(l.body(), [&] { l.body().totalHandler(); }).empty());
  EXPECT_EQ(l.p1->root->get("jumpTimes"), Value(1));
  l.p1->toStanding();
  l.runAs(l.body(), [&] { l.body().totalHandler(); });
  EXPECT_EQ(l.p1->root->get("jumpTimes"), Value(0)) << "on the ground";
}

TEST(OpponentLogicDecisions, ASecondJumpStartsOnlyNearTheTopOfTheFirst) {
  const std::pair<double, bool> cases[] = {{-150, true}, {-100, false}};
  for (const auto& [y, jumps] : cases) {
    SCOPED_TRACE(y);
    Logic l;
    display::Clip& root = *l.p1->root;
    root.set("jumpTimes", 1);
    root.set("startJump", 0.0);  // taken off from the floor: the top is 160 up
    l.p1->motion.setY(y);
    l.p2->motion.setY(-300);  // the opponent higher still
    l.runAs(l.body(), [&] { l.body().totalHandler(); });
    EXPECT_EQ(root.get("jumpTimes"), Value(jumps ? 2 : 1));
    if (jumps) {
      EXPECT_EQ(root.get("finishSkillAIR"), Value(true)) << "its Idle was made in the air";
    }
  }
}

// The two jumps played by the engine against an opponent held high: the first rises although the logic steers
// along x on its frame, and the second starts near its top, 160 above the take-off.
TEST(OpponentLogicDecisions, PlayedThroughTheEngineTheFirstJumpRisesAndTheSecondStartsNearItsTop) {
  Logic l;
  std::vector<double> from;  // the own y as each jump is called: the y of the frame before
  double y = l.p1->motion.y(), top = y;
  for (int i = 0; i < 90 && from.size() < 2; ++i) {
    l.p2->fighter->setY(-300);
    const size_t jumps = l.h.calls("jump", 1).size();
    l.h.step();
    for (size_t k = jumps; k < l.h.calls("jump", 1).size(); ++k)
      if (l.h.calls("jump", 1)[k]->recv == "Fighter") from.push_back(y);
    y = l.p1->motion.y();
    top = std::min(top, y);
  }
  ASSERT_EQ(from.size(), 2u) << "the highest it rose: " << top;
  EXPECT_EQ(from[0], 0) << "the first from the floor";
  EXPECT_NEAR(from[1], -160, 30) << "the second near the top of the first";
}

TEST(OpponentLogicDecisions, AGhostStepGivesTheFighterBackItsHitsAndItsBodyWhenItsDodgeIsOver) {
  Logic l;
  l.p1->gauges.setQi(100);
  l.p1->gauges.setEnergy(100);
  l.runAs(l.body(), [&] { l.body().ghostStep(); });
  EXPECT_FALSE(l.p1->hits.allowBeHit());
  EXPECT_TRUE(l.p1->motion.cross());
  l.h.step(routines::kGhostStepFrames + 1);
  EXPECT_TRUE(l.p1->hits.allowBeHit());
  EXPECT_FALSE(l.p1->motion.cross());
}

// The logic plays whole matches: each movie with it on against every built fighter, and the two against each
// other with it on for one side and for both, without a script error. One case a match, so that CTest runs
// them side by side; the seed of each is its place in the list.
struct LogicMatch {
  std::string a, b;
  bool onA, onB;
  std::uint64_t seed;
  std::string name;  // the case's name
};
void PrintTo(const LogicMatch& m, std::ostream* os) { *os << m.name << " (seed " << m.seed << ")"; }

std::vector<LogicMatch> logicMatches() {
  std::vector<LogicMatch> out;
  auto add = [&](const std::string& a, const std::string& b, bool onA, bool onB, const std::string& bName) {
    const std::string name = a + (onA ? "_logic" : "") + "_vs_" + bName + (onB ? "_logic" : "");
    out.push_back({a, b, onA, onB, out.size() + 1, name});
  };
  add("Pelvast4", "new_QUENTH_3", true, false, "new_QUENTH_3");
  add("Pelvast4", "new_QUENTH_3", false, true, "new_QUENTH_3");
  add("Pelvast4", "new_QUENTH_3", true, true, "new_QUENTH_3");
  add("new_QUENTH_3", "new_QUENTH_3", true, true, "new_QUENTH_3");
  add("Pelvast4", "Pelvast4", true, true, "Pelvast4");
  for (const auto& f : testkit::builtFighters())
    for (const char* own : {"Pelvast4", "new_QUENTH_3"}) add(own, f.id, true, false, testkit::caseName(f.file));
  return out;
}

class OpponentLogicMatch : public ::testing::TestWithParam<LogicMatch> {};

TEST_P(OpponentLogicMatch, PlaysWithoutAScriptError) {
  const LogicMatch& p = GetParam();
  const engine::Content content(testkit::appRoot());
  testkit::ScriptErrors errors;
  testkit::Harness h(p.seed);
  h.match().addFighter(1, content.fighter(p.a));
  h.match().addFighter(2, content.fighter(p.b));
  if (p.onA) h.side(1).root->set("CWAI", true);
  if (p.onB) h.side(2).root->set("CWAI", true);
  h.match().setInput(1, engine::randomInput());
  h.match().setInput(2, engine::randomInput());
  for (int i = 0; i < 2000 && !h.match().over(); ++i) h.step();
  const auto found = errors.take(h);
  EXPECT_TRUE(found.empty()) << "script errors:" << testkit::joined(found);
}

INSTANTIATE_TEST_SUITE_P(OpponentLogicMatches, OpponentLogicMatch, ::testing::ValuesIn(logicMatches()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
