#include "platform/engine/content.hpp"

#include <gtest/gtest.h>

#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

namespace {

const engine::Content& shipped() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Content, MoviesByRosterIdOrFile) {
  EXPECT_STREQ(shipped().fighter("tirn").info->name, "恢复_恢复_恢复_Tobrask模板");
  EXPECT_EQ(shipped().fighter("tirn").label, "tirn");
  EXPECT_STREQ(shipped().fighter(testkit::kProbe).info->name, "probe");
  struct Case {
    std::function<void()> load;
    std::string says;
  };
  const Case cases[] = {
      {[] { shipped().fighter("quenthblood"); },
       "fighter \"quenthblood\": its movie file assets/fighter/quenthblood.so is not part of this build"},
      {[] { shipped().fighter("nobody"); }, "fighter \"nobody\": neither a roster id nor a movie file"},
      {[] { shipped().assist("tirn"); }, "assist \"tirn\": neither a roster id nor a movie file"},
      {[] { shipped().fighter(""); }, "fighter \"\": neither"},
      {[] { shipped().map("nowhere"); }, "map \"nowhere\": no such id"},
  };
  for (const auto& c : cases) EXPECT_NE(errorOf(c.load).find(c.says), std::string::npos) << errorOf(c.load);
}

TEST(Content, StageRatesScaleTheOpponent) {
  testkit::Harness h;
  engine::Side& a = h.match().addFighter(1, shipped().fighter(testkit::kProbe));
  engine::Side& o = h.match().addFighter(2, shipped().fighter(testkit::kProbe));
  engine::applyStageRates(o, 2, 2);
  EXPECT_DOUBLE_EQ(o.hpMax, 2000);
  EXPECT_DOUBLE_EQ(o.hp, 2000);
  engine::applyStageRates(a, std::nullopt, std::nullopt);  // stages without rates change nothing
  EXPECT_DOUBLE_EQ(a.hp, 1000);
  h.step();
  h.match().touch(2, "k1atm", 13, 15);
  h.play(2, "砍1");
  h.step(4);
  EXPECT_DOUBLE_EQ(1000 - a.hp, 60);  // k1's power 30 at attack rate 2
}
