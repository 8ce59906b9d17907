// The morvallo assist through its built module: the test of frame 49, the strike and its end, and the wait
// for an opening that a passive target cannot make last for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/names.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::Kit;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kMovie = "assets/fighter/fz/morvallo.so";
constexpr int kMaxWaits = 20;
constexpr int kPass = 8;  // frames of one pass of the loop, "loop" (41) to the test (49)

// What the target shows from the next frame on, held at the start of every frame: whether it is blocking a
// hit, its action state, and whether its body carries its hurt box.
struct TargetState {
  bool blocking = false;
  int state = api::action_state::standing;
  bool hurtBox = true;
};
void hold(Kit& k, TargetState s) {
  engine::Side* opp = k.opp;
  k.h.match().onFrameStart([opp, s](engine::Match&) {
    opp->action->setIsDefenseHiting(s.blocking);
    opp->setActionState(s.state);
    if (display::Clip* body = opp->bodyClip(); body && !s.hurtBox)
      if (display::DisplayObject* box = body->childByName(api::member::bdmn)) body->removeChild(*box);
  });
}

TEST(MorvalloAssist, DefinesItsStrike) {
  Kit k(testkit::movie(kMovie));
  Strings rows;
  for (const auto* e : k.h.calls("defineAction", 1))
    if (e->recv == "AssisterCtrler") rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, Strings{"morvallo 120 3 4 0 1500 0 true"});
}

// A target that blocks a hit is an opening whatever it does and whatever its body carries; one that attacks
// (states 10 to 13) only with its hurt box. An opening puts the assist at the target and the strike follows,
// ending with finish() on frame 81; anything else sends the call back to "loop".
TEST(MorvalloAssist, Frame49StrikesABlockingTargetOrAnAttackingOneWithItsHurtBox) {
  struct Case {
    const char* what;
    TargetState target;
    bool strikes;
  };
  const Case cases[] = {
      {"blocking, standing", {true, 0, true}, true},
      {"blocking while hit, without its hurt box", {true, 21, false}, true},
      {"normal attack", {false, 10, true}, true},
      {"super move", {false, 13, true}, true},
      {"skill without its hurt box", {false, 11, false}, false},
      {"standing", {false, 0, true}, false},
      {"state 14", {false, 14, true}, false},
      {"dashing", {false, 15, true}, false},
      {"guarding, no hit to block", {false, 20, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k(testkit::movie(kMovie));
    hold(k, c.target);
    k.call();
    k.runTo(49);
    if (!c.strikes) {
      EXPECT_EQ(k.ownFramesOf("gotoAndPlay", "loop"), Ints{49});
      EXPECT_EQ(k.ownFramesOf("moveToTarget"), Ints{});
      EXPECT_EQ(k.root->currentFrame(), 41);
      continue;
    }
    EXPECT_EQ(k.ownFramesOf("gotoAndPlay"), Ints{});
    EXPECT_EQ(k.ownFramesOf("moveToTarget"), Ints{49});
    const auto* placed = k.h.calls("moveToTarget", 1).back();
    EXPECT_EQ(placed->args.dump(), "[30,0,true]");
    // 30 along the target's facing (it faces the owner, on its left), turned towards it.
    EXPECT_EQ(k.root->x, k.opp->motion.x() + 30 * k.opp->motion.direct());
    EXPECT_EQ(k.root->scaleX, -k.opp->motion.direct());
    k.runTo(81);
    EXPECT_EQ(k.ownFramesOf("finish"), Ints{81});
    EXPECT_EQ(k.ended(), "finish");
    // The strike lands; a body without a hurt box of its own is hit over the engine's default one.
    EXPECT_EQ(testkit::eventField(k.h, "hit", "move", 1), Strings{"morvallo"});
  }
}

// The strike deals the assist's figure.
TEST(MorvalloAssist, TheStrikeDeals120) {
  Kit k(testkit::movie(kMovie));
  hold(k, {false, api::action_state::normalAttack, true});
  const double hp = k.target().hp();
  k.call();
  k.runTo(81);
  EXPECT_EQ(k.hitsDealt(), Strings{"morvallo 120"});
  EXPECT_EQ(k.target().hp(), hp - 120);
}

// A target that gives an opening only later is struck on the pass that finds it; one that never does holds
// the call for kMaxWaits passes, and the test after them ends it with finish(). The next call waits as
// long again: the count of waits starts from 0 on every call.
TEST(MorvalloAssist, WaitsPassByPassForAnOpeningAndGivesUpOnAPassiveTarget) {
  {
    SCOPED_TRACE("an opening on the fourth pass");
    Kit k(testkit::movie(kMovie));
    k.call();
    k.runTo(49);
    k.h.step(2 * kPass);  // the tests of passes 2 and 3 find none
    hold(k, {true, 0, true});
    k.h.step(kPass);
    EXPECT_EQ(k.ownFramesOf("gotoAndPlay", "loop").size(), 3u);
    EXPECT_EQ(k.ownFramesOf("moveToTarget"), Ints{49});
    k.h.step(81 - 49);
    EXPECT_EQ(k.ended(), "finish");
    EXPECT_EQ(k.ownFramesOf("finish"), Ints{81});
  }
  {
    SCOPED_TRACE("a passive target");
    Kit k(testkit::movie(kMovie));
    for (int call = 1; call <= 2; ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      const size_t from = k.h.trace().entries().size();
      k.call();
      k.runTo(49 + kMaxWaits * kPass - 1);
      EXPECT_EQ(k.ended(), "");
      k.h.step();
      EXPECT_EQ(k.ended(), "finish") << "the test after the last wait ends the call";
      EXPECT_EQ(k.ownFramesOf("gotoAndPlay", "loop", "", from).size(), static_cast<size_t>(kMaxWaits));
      EXPECT_EQ(k.ownFramesOf("finish", {}, "", from), Ints{49});
      EXPECT_EQ(k.ownFramesOf("moveToTarget", {}, "", from), Ints{});
      k.h.step(3);
      EXPECT_EQ(k.root->currentFrame(), 1);
    }
  }
}

}  // namespace
