#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

using engine::Match;
using engine::Side;
using testkit::Harness;
using testkit::kProbe;

namespace {

struct Probe : ::testing::Test {
  Harness h;
  Side* p1 = nullptr;
  Side* p2 = nullptr;
  void SetUp() override {
    p1 = &h.load(1, kProbe);
    p2 = &h.load(2, kProbe);
    h.step();
  }
};

}  // namespace

TEST(MovieLoading, ErrorsNameTheFile) {
  auto dir = std::filesystem::temp_directory_path() / "fc_engine_test";
  std::filesystem::create_directories(dir);
  auto text = dir / "not_a_module.so";
  std::ofstream(text) << "plain text";
  struct Case {
    std::filesystem::path file;
    std::string expect;
  };
  const Case cases[] = {{dir / "missing.so", "no such file"},
                        {text, "cannot be loaded"},
                        {dir, "not a file"}};
  for (const auto& c : cases) {
    try {
      engine::loadMovie(c.file, "someid");
      ADD_FAILURE() << c.file;
    } catch (const engine::MovieLoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.file.string()), std::string::npos) << m;
      EXPECT_NE(m.find("someid"), std::string::npos) << m;
      EXPECT_NE(m.find(c.expect), std::string::npos) << m;
    }
  }
}

TEST_F(Probe, SetUpRunsThroughTheControllersAndBindsTheBody) {
  auto defs = h.calls("defineAction", 1);
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0]->clip, "probe");  // the root clip's own name
  EXPECT_EQ(defs[0]->clipFrame, 2);
  EXPECT_EQ(defs[0]->recv, "FighterCtrler");
  EXPECT_EQ(defs[0]->recvSide, 1);
  EXPECT_EQ(defs[0]->args.dump(), R"(["k1",{"power":30,"hitType":2,"hitx":1,"hity":0,"hurtTime":300,"hurtType":0,"isBreakDef":false}])");
  EXPECT_EQ(h.calls("speed", 1).at(0)->value, 9);
  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->fc->speed(), 9);
  // The layout movies reach up: body -> root -> fight layer -> world -> game view with its camera.
  display::DisplayObject* view = p1->bodyClip()->parent()->parent()->parent()->parent();
  EXPECT_EQ(view->className(), "engine::GameView");
  EXPECT_TRUE(view->get("camera").isRef());
  EXPECT_EQ(p1->root->parent(), p2->root->parent());
}

TEST_F(Probe, InputsPlayTheirSlotsAndWindowsChainMoves) {
  // Standing: the attack input plays the default label.
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::normalAttack);
  // Mid-move, the input is taken after the frame's scripts: on frame 11 there is no window ...
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 11);
  // ... on frame 12 the script opens one and the input follows its label.
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍2");
  // The window lasts for its frame only.
  h.play(1, "砍1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 12));
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 13);
  EXPECT_EQ(h.bodyLabel(1), "砍1");
}

TEST_F(Probe, LockedSlotIgnoresItsInputUntilReopened) {
  p1->action->setSlot(api::Slot::attack, nullptr);
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  p1->action->setSlot(api::Slot::attack, "砍2");  // a written label redirects the input
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍2");
}

TEST_F(Probe, HitAreaHitsOnceWithItsDefinition) {
  h.match().touch(1, "k1atm", 13, 15);
  h.play(1, "砍1");
  h.step(8);
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "k1");
  EXPECT_EQ(hits[0]->fields["area"], "k1atm");
  EXPECT_EQ(hits[0]->side, 1);
  EXPECT_DOUBLE_EQ(p2->hp, 1000 - 30);
  EXPECT_EQ(h.bodyLabel(2), "被打");
  EXPECT_EQ(p2->fighter->actionState(), api::action_state::beingHit);
  EXPECT_TRUE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("k1"));
  EXPECT_FALSE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("zh1"));
}

TEST_F(Probe, GeometryDecidesContactWithoutAForcedTouch) {
  // The fighters stand 300 apart: the hit area misses; close in and it lands.
  h.play(1, "砍1");
  h.step(8);
  EXPECT_TRUE(h.events("hit").empty());
  p2->fighter->setX(p1->x + 70);
  h.play(1, "砍1");
  h.step(8);
  EXPECT_EQ(h.events("hit").size(), 1u);
}

TEST_F(Probe, HurtActionOfTheFramePlaysInsteadOfTheReaction) {
  h.match().touch(1, "k1atm", 13, 15);
  h.play(1, "砍1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 12));
  p2->mc->setHurtAction("招21");  // set on this frame only: it lasts until the frame's step
  h.step();
  EXPECT_EQ(h.bodyLabel(2), "招21");
  EXPECT_EQ(p2->fighter->actionState(), api::action_state::counter);
}

TEST_F(Probe, AttackerClipRunsFromItsFirstFrameAndIsDroppedWhenPlayedOut) {
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 52));
  auto added = h.events("attacker_added");
  ASSERT_EQ(added.size(), 1u);
  auto a = p1->mc->getAttacker("shot");
  ASSERT_NE(a, nullptr);
  auto* impl = static_cast<engine::AttackerImpl*>(a.get());
  EXPECT_TRUE(impl->clip->get("ranFrame1").isTrue());  // its frame-1 script ran in the frame it was added
  EXPECT_EQ(impl->clip->currentFrame(), 1);
  EXPECT_EQ(impl->clip->get("$owner").as<display::Clip>(), p1->root);
  EXPECT_EQ(impl->clip->parent(), &h.match().fightLayer());
  EXPECT_EQ(p1->bodyClip()->childByName("shot"), nullptr);  // the body's child left to run
  auto moves = h.calls("move", 1);
  h.step(9);
  ASSERT_FALSE(h.calls("move", 1).empty());
  EXPECT_EQ(h.calls("move", 1).back()->recv, "AttackerCtrler");
  EXPECT_EQ(h.calls("move", 1).back()->clip, "shot");
  EXPECT_EQ(p1->mc->getAttacker("shot"), nullptr);  // played its 10 frames
  EXPECT_EQ(h.events("attacker_dropped").at(0)->fields["why"], "played out");
  EXPECT_TRUE(a->owner_mc_ctrler() != nullptr);  // the owner's controllers stay usable
}

TEST_F(Probe, MissingAttackerChildIsANoOp) {
  static_cast<api::FighterMcCtrler&>(*p1->mc).addAttacker("nobody");
  EXPECT_EQ(p1->mc->getAttacker("nobody"), nullptr);
  EXPECT_EQ(h.events("attacker_missing").size(), 1u);
}

TEST_F(Probe, HitPointsQiAndKnockOut) {
  p2->fc->addHp(1000000);
  EXPECT_DOUBLE_EQ(p2->hp, 1000);
  p1->mc->addQi(50);
  p1->mc->addQi(-1000000);
  EXPECT_DOUBLE_EQ(p1->qi, 0);
  p2->fc->loseHp(990);
  EXPECT_DOUBLE_EQ(p2->fighter->hp(), 10);
  p2->fighter->setHp(-5);  // a write below 0 reads back as 0 and knocks out
  EXPECT_DOUBLE_EQ(p2->fighter->hp(), 0);
  EXPECT_FALSE(p2->fighter->isAlive());
  h.step();
  EXPECT_TRUE(h.match().over());
  EXPECT_EQ(h.match().winner(), 1);
}

TEST_F(Probe, SuperPresentationPutsTheBackdropFirst) {
  auto& view = h.match().gameView();
  EXPECT_NE(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
  p1->fx->bisha(true, std::string("none"));
  EXPECT_EQ(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
  p1->fx->endBisha();
  p1->fx->endBisha();  // ending what is not running is harmless
  EXPECT_NE(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
}

TEST(MatchDeterminism, SameSeedSameTraceOtherSeedDiffers) {
  auto run = [](std::uint64_t seed) {
    Harness h(seed);
    h.load(1, kProbe);
    h.load(2, kProbe);
    h.match().setInput(1, engine::randomInput());
    h.match().setInput(2, engine::randomInput());
    h.step(600);
    return h.trace().jsonl();
  };
  std::string a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a.find("\"event\":\"hit\""), std::string::npos);
}
