// quelmarn through its module, for the probe fighter (the owner) against the template fighter (the
// target): the fzqi cap that runs for the life of the movie, the reset of both fighters on frame 59, the
// clinging that an owner's skill, special or super ends, and the kill of frame 1754.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/built_movies.hpp"

namespace {

using assistkit::frames;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/quelmarn.so";

// The kit loads the movie and plays it between two fighters; the helpers below step it and read
// back its trace.
struct Quelmarn {
  assistkit::Kit k{testkit::movie(kFile)};
  testkit::ScriptErrors errors;

  api::Fighter& owner() { return *k.owner->fighter; }
  api::Fighter& target() { return k.target(); }
  // The limit of 2000 steps lies beyond the movie's 1780 frames, so a call that nobody cuts short
  // can still reach its end. A failed ASSERT here leaves this helper, not the calling test.
  void runToEnd(int limit = 2000) {
    for (int i = 0; i < limit && k.ended().empty(); ++i) k.h.step();
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    // One step past the end, after which the kill test finds the root resting on frame 1.
    k.h.step();
  }
  // What the root did on frame f of the call, each entry led by the side it went to.
  Strings didToBoth(int f) {
    Strings out;
    // Entries keep their trace order, which is what lets the frame 59 test check that the target
    // goes first. Whatever did not go to side 2 is marked "O ".
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && (e.isCall() || e.isSet()) && !assistkit::isRoad(e) &&
          e.frame == k.matchFrameOf(f))
        out.push_back((e.recvSide == 2 ? "T " : "O ") + assistkit::text(e));
    return out;
  }
  void expectNoScriptError() {
    Strings found = errors.take(k.h);
    EXPECT_TRUE(found.empty()) << testkit::joined(found);
  }
};

// The cap is a frame handler of the root, so it is tried at rest, in a call and after one.
TEST(Quelmarn, TheCapHoldsTheOwnersFzqiAt99OnEveryFrameCalledOrNot) {
  struct Case {
    double fzqi, after;
  };
  // 150 is cut to 99, while 98.5 lies below the cap's comparison with 99 and must come through
  // unchanged: the cap lowers a value but does not raise one.
  const Case cases[] = {{150, 99}, {99, 99}, {98.5, 98.5}, {0, 0}};
  Quelmarn q;
  auto check = [&](const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + ", fzqi " + std::to_string(c.fzqi));
      q.owner().setFzqi(c.fzqi);
      q.k.h.step();
      EXPECT_EQ(q.owner().fzqi(), c.after);
    }
  };
  check("never called");
  q.k.call();
  q.k.runTo(100);
  check("during a call");
  // A skill makes the clinging finish the call, well before the kill of frame 1754.
  q.owner().setActionState(api::action_state::skill);
  q.runToEnd();
  q.owner().setActionState(api::action_state::standing);
  check("between calls");
  EXPECT_EQ(q.target().fzqi(), 0) << "the target's fzqi is not the cap's";
  q.expectNoScriptError();
}

TEST(Quelmarn, Frame59PutsBothFightersBackToTheirStartTheTargetFirst) {
  Quelmarn q;
  // The starting values all differ from those the reset writes, so a missed write shows up below.
  q.target().setHp(300);
  q.target().setQi(200);
  q.target().setEnergy(10);
  q.target().setEnergyOverLoad(true);
  q.owner().setHp(500);
  q.owner().setQi(250);
  q.owner().setEnergy(20);
  q.owner().setEnergyOverLoad(true);
  q.k.call();
  // Still 300 one frame early: the reset belongs to frame 59 itself.
  q.k.runTo(58);
  EXPECT_EQ(q.target().hp(), 300);
  q.k.runTo(59);
  const std::string targetHp = "hp=" + std::to_string(static_cast<int>(q.target().hpMax()));
  const std::string ownerHp = "hp=" + std::to_string(static_cast<int>(q.owner().hpMax()));
  EXPECT_EQ(q.didToBoth(59), (Strings{"T clearHurtHits", "O clearHurtHits", "T qi=0", "O qi=0", "T " + targetHp,
                                      "O " + ownerHp, "T energy=100", "O energy=100", "T energyOverLoad=false",
                                      "O energyOverLoad=false", "T sayIntro", "O sayIntro"}));
  for (api::Fighter* f : {&q.target(), &q.owner()}) {
    EXPECT_EQ(f->hp(), f->hpMax());
    EXPECT_EQ(f->qi(), 0);
    EXPECT_EQ(f->energy(), 100);
    EXPECT_FALSE(f->energyOverLoad());
  }
  q.expectNoScriptError();
}

TEST(Quelmarn, TheOwnersSkillSpecialOrSuperEndsTheClingingOnTheNextFrameAndNoKillFollows) {
  struct Case {
    int state;
    bool ends;
  };
  // The clinging ends for states above normalAttack up to super, so normalAttack and guarding test
  // the two sides of that range.
  const Case cases[] = {{api::action_state::normalAttack, false},
                        {api::action_state::skill, true},
                        {api::action_state::special, true},
                        {api::action_state::super, true},
                        {api::action_state::guarding, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("owner in action state " + std::to_string(c.state));
    Quelmarn q;
    // The second call shows that frame 71 registers the clinging again after the first call
    // removed it.
    for (int call = 1; call <= 2; ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      // Without this the state left by the first call would end the second on frame 72, the first
      // frame of the clinging.
      q.owner().setActionState(api::action_state::standing);
      q.k.call();
      q.k.runTo(70);
      EXPECT_FALSE(q.k.root->hasFrameHandler("follow1")) << "off until frame 71 registers it";
      q.k.runTo(100);
      q.owner().setActionState(c.state);
      q.k.runTo(101);
      if (!c.ends) {
        q.k.runTo(200);
        EXPECT_EQ(q.k.ended(), "");
        EXPECT_EQ(q.k.framesOf("moveToTarget 0,0"), frames(72, 200));
        break;
      }
      EXPECT_EQ(q.k.ended(), "finish");
      EXPECT_EQ(q.k.framesOf("finish"), std::vector<int>{101});
      // Frame 101 is included because the clinging moves the assist before it looks at the owner's
      // state.
      EXPECT_EQ(q.k.framesOf("moveToTarget 0,0"), frames(72, 101));
      // 1800 steps are more than the whole movie, so a kill still to come would have happened by
      // now.
      q.k.h.step(1800);
      EXPECT_FALSE(q.k.root->hasFrameHandler("follow1"));
      EXPECT_TRUE(q.k.root->hasFrameHandler("wrenmal3ban"));
      EXPECT_TRUE(q.k.framesOf("gotoAndStop \"被打\"").empty()) << "the kill frames never run";
      EXPECT_EQ(q.target().hp(), q.target().hpMax());
    }
    q.expectNoScriptError();
  }
}

TEST(Quelmarn, AnOwnerWhoNeverActsSeesTheTargetKilledOnFrame1754) {
  Quelmarn q;
  q.k.call();
  q.k.runTo(1753);
  EXPECT_EQ(q.target().hp(), q.target().hpMax());
  q.k.runTo(1780);
  EXPECT_EQ(q.k.framesOf("moveToTarget 0,0"), frames(72, 1754))
      << "the clinging runs at the start of frame 1754 too, before the kill's first step removes it";
  // The hit points go to 0 before the target is sent to its hurt frame and armed.
  EXPECT_EQ(q.k.did(1754), (Strings{"hp=0", "gotoAndStop \"被打\"", "isAllowBeHit=true"}));
  EXPECT_EQ(q.k.did(1757), Strings{"isAllowBeHit=true"});
  EXPECT_EQ(q.k.framesOf("removeSelf"), std::vector<int>{1780});
  EXPECT_EQ(q.k.ended(), "removeSelf");
  EXPECT_EQ(q.target().hp(), 0);
  q.k.h.step();
  EXPECT_EQ(q.k.root->currentFrame(), 1);
  EXPECT_FALSE(q.k.root->hasFrameHandler("follow1"));
  q.expectNoScriptError();
}

}  // namespace
