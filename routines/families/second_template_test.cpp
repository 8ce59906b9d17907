// The second template's shared pieces, loaded as a fighter of a test movie: a small first form of the
// layout with a form timer and the transformation passage, then the shared second and third forms.
#include "routines/families/second_template.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_api/movie.hpp"
#include "platform/engine/side.hpp"
#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

namespace {

namespace st = routines::second_template;
using routines::at;
using routines::Body;
using routines::Movie;
namespace mc = routines::mc;

// The layout's opening opens the air skill "跳招", which this small first body does not carry.
constexpr const char* kNoAirSkill = "the test body carries the layout's opening, not the air skill it opens";

constexpr st::FirstFormEnding kEnding{.posesFrom = 121, .firstPose = 130, .secondPose = 140, .cutIn = 145};

// The first form: the layout's opening, a move that starts the form timer, the end poses and the passage.
Body firstBody() {
  Body b("Savrek全动作_1", st::switchFrame(kEnding));
  st::addOpening(b, {.emptyFirstFrame = true});
  b.span(99, 120, "招1", "starts the form timer",
         {
             routines::clip("gastrel", 100, 100, st::formTimer()),
             at(100, mc::addAttacker("gastrel", routines::kNoGravity)),
             at(120, mc::idle()),
         });
  st::addFirstFormEnding(b, kEnding);
  return b;
}

routines::FormSetup firstForm() {
  return st::setup(routines::MoveList().own("k1", routines::moveDef(40, 1, 3, 0, 300, 0, false)),
                   {.speed = 7, .jumpPower = 15, .heavy = 3});
}

const Movie& threeForms() {
  static const Movie m = [] {
    Movie movie =
        st::secondTemplateMovie("test_second").missingName("跳招", kNoAirSkill).form(2, firstForm(), firstBody());
    st::withSharedSecondForm(movie);
    st::withSharedThirdForm(movie);
    return movie;
  }();
  return m;
}

const Movie& oneForm() {
  static const Movie m =
      st::secondTemplateMovie("test_second_one").missingName("跳招", kNoAirSkill).form(2, firstForm(), firstBody());
  return m;
}

std::shared_ptr<display::Clip> threeFormsRoot() {
  static const auto timeline = threeForms().rootTimeline();
  return threeForms().newRoot(timeline);
}
std::shared_ptr<display::Clip> oneFormRoot() {
  static const auto timeline = oneForm().rootTimeline();
  return oneForm().newRoot(timeline);
}
const api::MovieInfo kThreeForms{api::kMovieAbi, api::MovieKind::Fighter, "test_second", &threeFormsRoot};
const api::MovieInfo kOneForm{api::kMovieAbi, api::MovieKind::Fighter, "test_second_one", &oneFormRoot};

struct Loaded {
  explicit Loaded(const api::MovieInfo& info, int form = 2) {
    p1 = &h.match().addFighter(1, engine::Movie{info.name, info.name, &info}, form);
    h.load(2, testkit::kProbe);
    h.step();
  }
  testkit::Harness h;
  engine::Side* p1 = nullptr;
};

TEST(SecondTemplateSets, EachSharedFormFrameDefinesItsSetThenFacesCriesSettingsAndInitMcLast) {
  struct Case {
    int form;
    const std::vector<std::string>& rows;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {3, secondkit::kSecondSetRows, secondkit::kSecondSetRest},
      {4, secondkit::kThirdSetRows, secondkit::kThirdSetRest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    Loaded l(kThreeForms, c.form);
    testkit::expectSetUp(testkit::setUpOf(l.h.trace(), l.p1->root->name()), c.rows, c.rest);
    // The second template's root keeps no copy of defineAction.
    EXPECT_TRUE(l.p1->root->get(api::member::defineAction).isUndefined());
    EXPECT_EQ(l.p1->bodyClip()->className(), c.form == 3 ? "SavrekZarvo全动作_31" : "SavrekTiskra化全动作_39");
  }
}

TEST(SecondTemplateSets, AFirstFormOfTheLayoutSetsUpWithTwoHurtSounds) {
  Loaded l(kThreeForms, 2);
  const auto got = testkit::setUpOf(l.h.trace(), l.p1->root->name());
  EXPECT_EQ(got.rows, std::vector<std::string>{"k1 40 1 3 0 300 0 false"});
  ASSERT_GE(got.rest.size(), 5u);
  EXPECT_EQ(got.rest[4], R"(F.defineHurtSound("snd_hurt2","snd_hurt1"))");
  EXPECT_EQ(got.rest.back(), R"(F.initMc("mc"))");
}

// The whole chain: the first form's passage, the second form's entrance and passage, the third form's
// entrance, and back to the first form by the timer that the first form started.
TEST(SecondTemplateChain, RunsThroughBothPassagesAndBackByTheFormTimer) {
  Loaded l(kThreeForms);
  testkit::Harness& h = l.h;
  engine::Side& p1 = *l.p1;
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 100));
  const std::uint64_t timerStart = testkit::addedAt(h, "gastrel");
  ASSERT_NE(timerStart, 0u);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));

  // First form: the passage's cut-in and shake run on into the second body.
  h.play(1, "变身");
  ASSERT_TRUE(h.stepToBodyFrame(1, st::switchFrame(kEnding) - 1));
  h.step();
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(p1.bodyClip()->className(), "SavrekZarvo全动作_31");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  EXPECT_TRUE(p1.fx->zarvu);
  EXPECT_TRUE(p1.fx->shaking);
  EXPECT_NE(testkit::liveAttacker(p1, "gastrel"), nullptr);  // the timer runs on across the change
  ASSERT_TRUE(h.stepToBodyFrame(1, 941));
  h.step();  // 942 idles
  EXPECT_EQ(h.bodyFramesOf("startShake"), (std::vector<int>{st::switchFrame(kEnding) - 20, 884}));
  EXPECT_EQ(h.bodyFramesOf("endShake"), std::vector<int>{910});
  EXPECT_EQ(h.bodyFramesOf("endZarvu"), std::vector<int>{931});
  EXPECT_FALSE(p1.fx->zarvu);
  EXPECT_FALSE(p1.fx->shaking);
  EXPECT_EQ(h.bodyLabel(1), "站立");

  // Second form: its passage names "Prennik1" and switches 14 frames later, with no shine and no shake.
  h.play(1, "变身");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1048));
  h.step();
  ASSERT_EQ(h.events("form").size(), 2u);
  EXPECT_EQ(h.events("form")[1]->fields["root_frame"], 4);
  EXPECT_EQ(p1.bodyClip()->className(), "SavrekTiskra化全动作_39");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  EXPECT_TRUE(p1.fx->zarvu);
  EXPECT_EQ(p1.fc->speed(), 12);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1039));
  h.step();  // 1040 idles
  EXPECT_EQ(h.bodyFramesOf("endZarvu"), (std::vector<int>{931, 1008}));
  EXPECT_FALSE(p1.fx->zarvu);
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_TRUE(h.events("switch_effects_ended").empty());  // the bodies ended everything themselves

  // The timer's frame 303: back to the first form, whose set-up runs whole again.
  const size_t defined = h.calls("defineAction", 1).size();
  while (h.match().frame() < timerStart + 302) h.step();
  ASSERT_EQ(h.events("form").size(), 3u);
  EXPECT_EQ(h.events("form")[2]->fields["root_frame"], 2);
  EXPECT_EQ(h.events("form")[2]->frame, timerStart + 302);
  EXPECT_EQ(p1.bodyClip()->className(), "Savrek全动作_1");
  EXPECT_EQ(h.calls("defineAction", 1).size(), defined + 1);
  EXPECT_EQ(p1.fc->speed(), 7);
  h.step(8);
  EXPECT_EQ(testkit::droppedOf(h, "gastrel").first, "played out");
}

TEST(SecondTemplateChain, TheTimerInTheFirstFormSetsItUpAgainWithANewBody) {
  Loaded l(kThreeForms);
  testkit::Harness& h = l.h;
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 100));
  const std::uint64_t timerStart = testkit::addedAt(h, "gastrel");
  display::Clip* before = l.p1->bodyClip();
  const size_t setUps = h.calls("initMc", 1).size();
  while (h.match().frame() < timerStart + 302) h.step();
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 2);
  EXPECT_EQ(h.calls("initMc", 1).size(), setUps + 1);
  EXPECT_NE(l.p1->bodyClip(), before);
  EXPECT_EQ(l.p1->root->currentFrame(), 2);
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

TEST(SecondTemplateChain, APassageThatFindsNoFurtherFormEndsItsCutInAndShake) {
  Loaded l(kOneForm);
  testkit::Harness& h = l.h;
  h.play(1, "变身");
  ASSERT_TRUE(h.stepToBodyFrame(1, st::switchFrame(kEnding) - 1));
  EXPECT_TRUE(l.p1->fx->zarvu);
  EXPECT_TRUE(l.p1->fx->shaking);
  h.step();
  EXPECT_EQ(h.events("form_unchanged").size(), 1u);
  ASSERT_EQ(h.events("switch_effects_ended").size(), 1u);
  EXPECT_FALSE(l.p1->fx->zarvu);
  EXPECT_FALSE(l.p1->fx->shaking);
  EXPECT_EQ(l.p1->root->currentFrame(), 2);
}

// The dash-throughs of the later bodies let the fighter pass through the opponent until their own frame ends
// it. Cut short (a hit, another move, a change of form) before that frame, the pass-through ends as the body
// leaves the crossing frames; played whole, the dash ends it on its own frame and nothing else calls it.
TEST(SecondTemplateLayout, ADashThroughCutShortEndsThePassThrough) {
  struct Case {
    int form;
    int crossFrom, crossEnd;  // setCross(true), setCross(false)
    const char* how;
  };
  const Case cases[] = {
      {3, 278, 292, "hit"},   {4, 334, 345, "hit"},   {3, 278, 292, "move"},   {4, 334, 345, "move"},
      {3, 278, 292, "whole"}, {4, 334, 345, "whole"}, {3, 278, 292, "switch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "form " << c.form << ", " << c.how);
    Loaded l(kThreeForms, c.form);
    testkit::Harness& h = l.h;
    engine::Side& p1 = *l.p1;
    testkit::apart(h, 2000);
    h.play(1, "招1");
    ASSERT_TRUE(h.stepToBodyFrame(1, c.crossFrom + 2));
    ASSERT_TRUE(p1.motion.cross());
    if (std::string(c.how) == "hit") {
      testkit::probeHits(h);
      EXPECT_TRUE(api::label::isHurtLabel(h.bodyLabel(1)));
    } else if (std::string(c.how) == "move") {
      h.play(1, "砍1");
    } else if (std::string(c.how) == "switch") {
      h.play(1, "变身");
      ASSERT_TRUE(h.stepToBodyFrame(1, st::kZarvoSwitch - 1));
    }
    h.step(2);
    if (std::string(c.how) == "whole") {
      ASSERT_TRUE(h.stepToBodyFrame(1, c.crossEnd + 2));
      EXPECT_EQ(h.bodyFramesOf("setCross"), (std::vector<int>{c.crossFrom, c.crossEnd}));
    } else {
      EXPECT_EQ(h.calls("setCross", 1).size(), 2u);
    }
    EXPECT_FALSE(p1.motion.cross());
  }
}

TEST(SecondTemplateLayout, RowsThatCannotBeBuiltAreRejected) {
  EXPECT_THROW(st::formTimer({.at = 320, .frames = 310}), std::invalid_argument);
  Body b("bad", 100);
  st::addOpening(b, {});
  b.span(95, 100, "x", "overlaps the layout's jump");
  EXPECT_THROW(b.timeline("test"), std::invalid_argument);
}

}  // namespace
