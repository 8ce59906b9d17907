// The transformation passage cut short, in every movie that carries one with a cut-in: each movie loaded from
// its module against the probe, its passage played from its label and hit by the probe before its switch.
// The cut-in and the shake that the passage started end as the body leaves it, once each, and no form is
// changed. Played whole, each movie's own test holds the passage to its frame table (the cut-in and the shake
// running on into the next form).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

struct Passage {
  const char* movie;
  int form;     // the root frame of the body that carries it
  int cutIn;    // startZarvu
  int shakeAt;  // startShake; 0: the passage has no shake
  int endsAt;   // the frame that ends the cut-in: the switch, or the passage's own endZarvu
};

const Passage kPassages[] = {
    {"assets/fighter/kalzin_obbrin.so", 2, 1648, 1713, 1733},
    {"assets/fighter/oddren_guvrand.so", 2, 1176, 1241, 1261},
    {"assets/fighter/oddren_guvrand.so", 3, 1035, 0, 1049},  // the shared second-form body
    {"assets/fighter/ulbre.so", 2, 1538, 1603, 1623},
    {"assets/fighter/ulbre.so", 3, 1538, 1603, 1623},
    {"assets/fighter/lorvand_ferrund.so", 2, 1657, 1722, 1738},
    {"assets/fighter/drembel.so", 3, 1069, 1091, 1141},
    {"assets/fighter/zolbet.so", 2, 1499, 1521, 1636},
    {"assets/fighter/zolbet.so", 3, 796, 818, 933},
    {"assets/fighter/tebbrik_nurrow.so", 2, 797, 0, 828},  // the passage ends its own cut-in on 828
    {"assets/fighter/pelvast_6p.so", 2, 1821, 1886, 1906},
    {"assets/fighter/pelvast_6p.so", 3, 1088, 0, 1102},
};

TEST(TransformationPassage, CutShortByAHitEndsItsCutInAndItsShakeAsTheBodyLeavesIt) {
  for (const Passage& p : kPassages) {
    // A hit after the cut-in, and where the passage shakes, a hit after the shake has begun.
    std::vector<int> hits = {p.cutIn + 3};
    if (p.shakeAt != 0) hits.push_back(p.shakeAt + 3);
    for (int hitOn : hits) {
      SCOPED_TRACE(::testing::Message() << p.movie << " root frame " << p.form << ", hit on frame " << hitOn);
      testkit::Duel d(p.movie, p.form);
      testkit::Harness& h = d.h;
      h.play(1, "变身");
      ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(h, hitOn));
      ASSERT_TRUE(d.p1->fx->zarvu) << "the cut-in runs while the passage plays";
      const bool shook = d.p1->fx->shaking;
      EXPECT_EQ(shook, p.shakeAt != 0 && hitOn > p.shakeAt);
      h.step(2);
      EXPECT_TRUE(h.bodyFrame(1) < p.cutIn || h.bodyFrame(1) > p.endsAt) << "the body has left the passage";
      EXPECT_FALSE(d.p1->fx->zarvu);
      EXPECT_FALSE(d.p1->fx->shaking);
      EXPECT_EQ(h.calls("endZarvu", 1).size(), 1u);
      EXPECT_EQ(h.calls("endShake", 1).size(), shook ? 1u : 0u);
      // Standing again, nothing more is ended and no form has changed.
      ASSERT_TRUE(h.stepToBodyFrame(1, 1, 300));
      h.step(p.endsAt - hitOn);
      EXPECT_EQ(h.calls("endZarvu", 1).size(), 1u);
      EXPECT_TRUE(h.calls("doZarvu", 1).empty());
      EXPECT_TRUE(h.events("switch_effects_ended").empty());
    }
  }
}

// Another move played from the passage (the engine's cancel or a script's jump) ends them the same way.
TEST(TransformationPassage, LeftForAnotherMoveEndsItsCutInAndShake) {
  testkit::Duel d("assets/fighter/kalzin_obbrin.so", 2);
  testkit::Harness& h = d.h;
  h.play(1, "变身");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1720));
  ASSERT_TRUE(d.p1->fx->zarvu && d.p1->fx->shaking);
  h.play(1, "砍1");
  h.step();
  EXPECT_FALSE(d.p1->fx->zarvu);
  EXPECT_FALSE(d.p1->fx->shaking);
  // Ended on the next frame's handlers, which find the body on the move's first frame.
  EXPECT_EQ(h.bodyFramesOf("endZarvu"), std::vector<int>{124});
  EXPECT_EQ(h.bodyFramesOf("endShake"), std::vector<int>{124});
}

}  // namespace
