// The vanish clip on its own: clips built here run as attacker clips of the probe fighter against the template
// fighter, whose root clip they hide.
#include "routines/mechanics/vanish.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routines/mechanics/cooldown.hpp"
#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

struct Kit {
  Harness h;
  Side* owner = &h.load(1, testkit::kProbe);
  Side* opp = &h.load(2, kTemplate);
  std::shared_ptr<display::Clip> clip;

  // Starts a clip of the row as the probe's attacker and steps once: the clip shows its frame 1.
  void spawn(const routines::Vanish& row, int frames = 0) {
    clip = std::dynamic_pointer_cast<display::Clip>(
        routines::attackerClipOf(routines::vanishTimeline(row, frames), "test::Vanish")());
    clip->setName("vanish");
    owner->bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*owner->mc).addAttacker("vanish");
    h.step();
  }
  // The opponent shown ('o') or hidden ('-') after each of the next n frames, and now first.
  std::string visibility(int n) {
    std::string out(1, opp->root->visible ? 'o' : '-');
    for (int i = 0; i < n; ++i) {
      h.step();
      out += opp->root->visible ? 'o' : '-';
    }
    return out;
  }
  // The frames (of the clip's own count) on which the opponent is hidden, over the next n frames and now.
  std::vector<int> hiddenFrames(int n) {
    std::vector<int> out;
    std::string v = visibility(n);
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == '-') out.push_back(static_cast<int>(i) + 1);
    return out;
  }
};

TEST(Vanish, HidesTheOpponentOnItsFramesShowsItOnItsLastFrameAfterRemovingItselfAndTouchesNothingElse) {
  struct Case {
    const char* name;
    routines::Vanish row;
    std::vector<int> hidden;
  };
  std::vector<int> blink = testkit::range(1, 179);
  for (int f = 181; f <= 718; ++f) blink.push_back(f);
  const Case cases[] = {
      {"with a blink on 180", {.hideAt = {1, 181}, .showAt = {180}, .endAt = 719}, blink},
      {"without", {.hideAt = {1, 2}, .showAt = {537}, .endAt = 538}, testkit::range(1, 536)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit k;
    const double hp = k.opp->gauges.hp(), x = k.opp->motion.x();
    k.spawn(c.row);
    EXPECT_EQ(k.hiddenFrames(c.row.endAt + 3), c.hidden);
    // On the last frame: removeSelf, then shown, by the clip's own controller.
    std::vector<std::string> last;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == "vanish" && e.clipFrame == c.row.endAt && (e.isCall() || e.isSet()))
        last.push_back(e.isSet() ? e.set + "=" + e.value.dump() : e.call);
    EXPECT_EQ(last, (std::vector<std::string>{"removeSelf", "visible=true"}));
    EXPECT_EQ(testkit::droppedOf(k.h, "vanish").first, "removeSelf");
    EXPECT_EQ(k.opp->gauges.hp(), hp);
    EXPECT_EQ(k.opp->motion.x(), x);
    EXPECT_EQ(k.h.calls("visible").size(), c.row.hideAt.size() + c.row.showAt.size() + 1) << "no write of the watch";
  }
}

TEST(Vanish, AClipThatLeavesTheFightBeforeItsEndShowsTheOpponentOnTheNextFrame) {
  struct Case {
    const char* name;
    int leaveOn;  // the clip's frame after which it is taken out of the fight
    const char* seen;
  };
  const Case cases[] = {
      // Taken out while the opponent is hidden: shown on the next frame, by the watch.
      {"while hiding", 4, "-ooo"},
      // Taken out on the frame that shows the opponent: nothing left to show, and its next hide never comes.
      {"on its blink", 6, "oooo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit k;
    k.spawn({.hideAt = {1, 7}, .showAt = {6}, .endAt = 30});
    k.h.step(c.leaveOn - 1);
    k.clip->removeFromParent();  // as the engine drops a clip
    EXPECT_EQ(k.visibility(3), c.seen);
    k.h.step(30);
    EXPECT_TRUE(k.opp->root->visible);
    EXPECT_FALSE(k.h.match().stage().hasFrameHandlers()) << "the watch is gone with the clip";
  }
}

TEST(Vanish, ARowThatMakesNoSenseIsAnErrorNamingTheFrame) {
  struct Case {
    routines::Vanish row;
    int frames;
    const char* says;
  };
  const Case cases[] = {
      {{.hideAt = {1}}, 10, "frame 0 as its end lies outside the clip's frames 1 to 10"},
      {{.hideAt = {1}, .endAt = 12}, 10, "frame 12 as its end lies outside"},
      {{.hideAt = {1, 9}, .endAt = 9}, 10, "frame 9 does not lie before the end on frame 9"},
      {{.hideAt = {3}, .showAt = {3}, .endAt = 9}, 10, "frame 3 both hides and shows"},
  };
  for (const Case& c : cases) {
    try {
      routines::vanishTimeline(c.row, c.frames);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
