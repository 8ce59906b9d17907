// The movie test kit on the probe fighter: the kit must fail a frame table or a set-up that the movie does
// not follow, or every movie test that rests on it would pass whatever its movie does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

using testkit::Frames;
using testkit::TourSpan;

namespace {

// The failures that `run` reports, each message on a line of its own.
std::string failuresOf(const std::function<void()>& run) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    run();
  }
  std::string out;
  for (int i = 0; i < results.size(); ++i) out += results.GetTestPartResult(i).message() + std::string("\n");
  return out;
}

// The probe's body as a movie test writes it: its spans and every call of its frames. The passage of 变身
// switches the form; its frame 85 calls doZarvu, and frame 86 of the replaced body never plays.
const std::vector<TourSpan> kSpans = {{"走", 9, 2}, {"砍1", 19},  {"砍2", 29},
                                      {"被打", 39}, {"击飞", 49}, {"招1", 59},
                                      {"招21", 69}, {"飞", 79},   testkit::playedElsewhere("变身", 89)};
Frames probeTable() {
  return {{9, R"(M.loop("走"))"},
          {12, R"(M.setAttack("砍2"))"},
          {19, "M.idle()"},
          {29, "M.idle()"},
          {39, "M.idle()"},
          {49, "M.idle()"},
          {52, R"(M.addAttacker("shot",{"applyG":false}))"},
          {59, "M.idle()"},
          {69, "M.idle()"},
          {71, R"(M.fire("ball",{"x":{"start":4,"add":2,"max":8},"y":0,"hold":10,"hits":2}))"},
          {79, "M.idle()"}};
}

TEST(BodyTour, PassesTheBodysOwnTableAndFailsEachWayATableCanBeWrong) {
  struct Case {
    const char* name;
    std::function<void(std::vector<TourSpan>&, Frames&, std::set<int>&)> change;
    const char* says;  // part of the failure; empty: none
  };
  const Case cases[] = {
      {"the body's own table", [](auto&, auto&, auto&) {}, ""},
      {"a frame that no span plays is not checked", [](auto&, auto& want, auto&) { want[85] = "F.doZarvu()"; }, ""},
      {"a gap between spans", [](auto& spans, auto&, auto&) { spans.erase(spans.begin() + 2); },
       "被打 must begin right after the span before it"},
      {"a label that the body lacks", [](auto& spans, auto&, auto&) { spans[1].from = "砍9"; },
       "砍9 is not on the body"},
      {"the wrong frame after a span", [](auto& spans, auto&, auto&) { spans[5].after = 2; }, "招1 (frames 50-59)"},
      {"a call that the body does not make", [](auto&, auto& want, auto&) { want[20] = "M.idle()"; },
       "the calls of body frame 20"},
      {"a call in the wrong place", [](auto&, auto& want, auto&) { want[12] = R"(M.setAttack("砍3"))"; },
       "the calls of body frame 12"},
      {"a call that the table lacks", [](auto&, auto& want, auto&) { want.erase(52); },
       "body frame 52 calls what no frame should"},
      {"a scripted frame left out", [](auto&, auto&, auto& also) { also.clear(); },
       "the body frames that carry a script"},
      {"spans short of the body's end", [](auto& spans, auto&, auto&) { spans.pop_back(); },
       "the tour's last frame against the body's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TourSpan> spans = kSpans;
    Frames want = probeTable();
    std::set<int> also = {85, 86};
    c.change(spans, want, also);
    testkit::Duel d(testkit::kProbe);
    testkit::BodyTour tour(d.h);
    const std::string failures = failuresOf([&] { tour.expectFrameTable(spans, want, also); });
    if (*c.says == '\0')
      EXPECT_EQ(failures, "");
    else
      EXPECT_NE(failures.find(c.says), std::string::npos) << failures;
  }
}

TEST(SetUp, SplitsTheMovesFromTheRestAndFailsAMoveAfterTheRestOrOnAnotherSide) {
  testkit::Duel d(testkit::kProbe);
  const testkit::SetUp probe = testkit::setUpOf(d.h.trace(), 1);
  const std::vector<std::string> rows = {"k1 30 2 1 0 300 0 false", "zh1 10 2 1 0 350 0 false"};
  const std::vector<std::string> rest = {"F.speed=(9)", "F.jumpPower=(15)", "F.heavy=(4)", R"(F.initMc("mc"))"};
  EXPECT_EQ(failuresOf([&] { testkit::expectSetUp(probe, rows, rest); }), "");
  EXPECT_NE(failuresOf([&] { testkit::expectSetUp(probe, rows, rest, 2); }).find("the sides whose controllers"),
            std::string::npos);
  // A table row reads as the trace of its defineAction does.
  EXPECT_EQ(testkit::row(routines::Move{"k1", d.p1->profile.moves().at("k1")->def}), rows[0]);

  // The same entries with a move defined after the settings.
  engine::Trace late;
  for (const auto& e : d.h.trace().entries())
    if (e.side == 1 && e.call != "defineAction") late.add(e);
  for (const auto& e : d.h.trace().entries())
    if (e.side == 1 && e.call == "defineAction") late.add(e);
  const testkit::SetUp got = testkit::setUpOf(late, 1);
  EXPECT_EQ(got.rows, rows);
  EXPECT_EQ(got.rest, rest);
  EXPECT_NE(failuresOf([&] { testkit::expectSetUp(got, rows, rest); }).find("a move was defined after another entry"),
            std::string::npos);
}

// A test's scratch directory goes with the process that made it: a child that makes one and ends leaves
// nothing behind, and leaves the directory its parent made for the parent to remove.
TEST(Scratch, TheDirectoriesAProcessMadeAreRemovedWhenItEndsAndOnlyByIt) {
  const std::filesystem::path mine = testkit::scratch("fc_scratch_parent");
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const std::filesystem::path its = testkit::scratch("fc_scratch_child");
    std::ofstream(its / "trace.jsonl") << "{}\n";
    std::exit(std::filesystem::is_regular_file(its / "trace.jsonl") ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child made its directory and file";
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::temp_directory_path() / ("fc_scratch_child." + std::to_string(child))));
  EXPECT_TRUE(std::filesystem::is_directory(mine));
}

}  // namespace
