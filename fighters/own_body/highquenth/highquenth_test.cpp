// The fighter highquenth, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include "routines/flagged_time_stop.hpp"
#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;
namespace flag = routines::time_stop_flag;

namespace {

constexpr const char* kMovie = "assets/fighter/highquenth.so";
constexpr const char* kRootName = "highquenth";

const std::vector<std::string> kMoveRows = {
    "tk 50 3 3 6 600 0 false",        "tz 50 3 3 -6 400 0 false",     "tz2 30 2 4.2 -1 400 0 false",
    "tz3 50 3 10 0 400 1 false",      "k1 30 2 2 0 140 0 false",      "k2 30 2 3 0 300 0 false",
    "k3 50 2 -3 0 600 0 false",       "k32 40 3 3 0 400 0 false",     "k33 40 3 3 0 400 0 false",
    "k34 60 3 1.6 -6 400 1 false",    "k4 50 3 5 2 300 0 false",      "k5 70 5 8 -3 500 1 false",
    "kj1 80 3 4 0 650 0 false",       "kj12 80 5 12 0 0 1 false",     "kjk1 40 2 2 0 300 0 false",
    "kjk2 40 2 2 0 300 0 false",      "kjk3 60 3 5 0 300 1 false",    "kj2 5 2 4 0 350 0 false",
    "kj21 5 2 5 0 800 0 false",       "kj22 90 5 24 0 200 1 false",   "kj2_zz 120 5 16 0 500 1 false",
    "zh1 50 6 3 0 500 0 false",       "zh12 50 6 3 0 500 1 false",    "zh2 150 5 5 0 300 1 false",
    "zh2_xx 20 0 0 0 300 0 false",    "zh22_xx 20 0 8 0 300 1 false", "zh3 120 5 0 0 0 1 false",
    "sh1 0 11 0 0 1000 0 true",       "sh12 50 3 4 0 750 0 false",    "sh2 0 11 0 0 1000 0 true",
    "sh22 80 5 25 -2 1000 1 false",   "bs1 5 2 4 0 700 0 false",      "bs2 80 5 4 -5 600 0 false",
    "bs3 80 5 25 0 1000 1 false",     "sbs1 20 11 0 0 1000 0 true",   "sbs2 40 2 3 0 400 0 false",
    "sbs3 40 2 3.5 0 400 0 false",    "sbs4 50 6 4.2 0 800 0 false",  "sbs5 40 2 2.2 0 400 0 false",
    "sbs6 60 3 -6.1 0 4200 0 false",  "sbs7 60 5 30 0 800 1 false",   "cbs1 15 2 0 0 800 0 false",
    "cbs2 30 2 2.5 0 600 0 false",    "cbs3 30 2 -3 0 600 0 false",   "cbs4 70 3 5 -5 600 0 false",
    "cbs5 100 5 0 0 800 0 false",     "cbs6 10 2 3.6 0 1000 0 false", "cbs7 75 3 12 0 600 1 false",
    "cbs20 0 0 0 0 10000 0 false",    "cbs21 300 5 0 0 4000 0 false", "cbs22 8 0 0 0 1200 0 false",
    "cbs23 400 7 52 -34 600 1 false", "ksqs 100 3 6 0 500 0 false"};

// Three cries, no portraits, no hit points or energy: the settings, then the body.
const std::vector<std::string> kAfterMoves = {R"(F.defineHurtSound("snd_hurt1"))",
                                              R"(F.defineHurtFlySound("snd_hurt1"))",
                                              R"(F.defineDieSound("snd_hurt2"))",
                                              "F.speed=(9.5)",
                                              "F.jumpPower=(15)",
                                              "F.heavy=(5)",
                                              "F.defenseType=(1)",
                                              R"(F.initMc("mc"))"};

struct Highquenth : ::testing::Test, testkit::Duel {
  Highquenth() : Duel(kMovie) {}
  bool rootFlag(const char* f) { return routines::timeStopFlag(*p1->root, f); }
};

TEST_F(Highquenth, SetUpDefinesTheTableThenTheCriesAndSettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  EXPECT_EQ(p1->bodyClip()->className(), "Timeline_1");
  EXPECT_EQ(p1->root->totalFrames(), 2) << "one form";
  EXPECT_TRUE(p1->root->get("defineAction").isCallable());
  EXPECT_TRUE(testkit::checkDirects(*p1).empty());
  // The root declares shiting, fd and sucd false; velMora is the time stop's to create.
  for (const char* f : {"shiting", "fd", "sucd"})
    EXPECT_TRUE(p1->root->get(f).isBool() && !p1->root->get(f).isTrue()) << f;
  EXPECT_TRUE(p1->root->get("velMora").isUndefined());
}

TEST_F(Highquenth, TheFormFrameDoesNothingBeforeTheFighterControllerIsHandedOver) {
  auto root = testkit::freshRoot(h, kMovie);
  root->callMember("setFighterMcCtrler", Value(p1->mc));
  root->callMember("setEffectCtrler", Value(p1->fx));
  root->gotoAndStop(2);
  testkit::SetUp none = testkit::setUpOf(h.trace(), "fresh");
  EXPECT_TRUE(none.rows.empty() && none.rest.empty());
  root->callMember("setFighterCtrler", Value(p1->fc));
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  testkit::expectSetUp(testkit::setUpOf(h.trace(), "fresh"), kMoveRows, kAfterMoves);
}

}  // namespace
