/*
 * Checks the look-up of movies and maps, both the results and the wording of the errors, and the
 * scaling of a fighter by stage rates. Tests that need only shipped files share one Content; tests
 * that cut a module short or take it away first build a scratch app root from copied config and
 * sounds, then open a Content of their own on it. The last test puts probe fighters into a match
 * harness and reads the rates back from hit points and from the damage of a landed hit.
 */
#include "platform/engine/content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

namespace {

// Built on first use and kept for the whole run. Tests that change files need their own Content,
// since this one remembers the movies it has found.
const engine::Content& shipped() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

// A call that throws nothing gives an empty text, in which no expected fragment is found, so a
// missing error fails the test.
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
  // The fragments stop before the app root's path, which differs by machine. The empty name is
  // refused before the file system is asked, because the root joined with it is a directory that
  // exists.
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

TEST(Content, ATruncatedModuleNamesTheRosterIdAndTheFile) {
  // An app root whose roster is the shipped one and whose template fighter's module was cut to 8 KB.
  const auto root = testkit::scratch("fc_content_test_cut");
  std::filesystem::create_directories(root / "assets/fighter");
  for (const char* dir : {"assets/config", "assets/sounds"})
    std::filesystem::copy(testkit::appRoot() / dir, root / dir, std::filesystem::copy_options::recursive);
  std::ifstream in(testkit::appRoot() / "assets/fighter/tobrask_template.so", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // Guards the write below, which takes 8192 bytes from this buffer whatever its size.
  ASSERT_GT(bytes.size(), 8192u);
  std::ofstream(root / "assets/fighter/tobrask_template.so", std::ios::binary).write(bytes.data(), 8192);
  // Opening the root reads only the roster, so the cut module shows first when the fighter is
  // asked for.
  const engine::Content cut(root);
  const std::string says = errorOf([&] { cut.fighter("tirn"); });
  EXPECT_NE(says.find("movie tirn (" + (root / "assets/fighter/tobrask_template.so").string() +
                      "): cannot be loaded: cut short"),
            std::string::npos)
      << says;
}

TEST(Content, AMovieFoundBeforeIsLookedUpAfreshWhenItsFileIsGone) {
  // Warm look-ups answer from what was found before while the file is still a file; once it is not, the
  // look-up gives the error a first one gives.
  const auto root = testkit::scratch("fc_content_test_gone");
  std::filesystem::create_directories(root / "assets/fighter");
  for (const char* dir : {"assets/config", "assets/sounds"})
    std::filesystem::copy(testkit::appRoot() / dir, root / dir, std::filesystem::copy_options::recursive);
  const auto module = root / "assets/fighter/tobrask_template.so";
  // A link to the shipped module: a copy would not find the libraries beside the shipped one.
  std::filesystem::create_symlink(std::filesystem::absolute(testkit::appRoot() / "assets/fighter/tobrask_template.so"),
                                  module);
  const engine::Content content(root);
  const engine::Movie first = content.fighter("tirn");
  const engine::Movie again = content.fighter("tirn");
  EXPECT_EQ(again.info, first.info);
  EXPECT_EQ(again.file, first.file);
  EXPECT_EQ(again.label, "tirn");
  // The path is remembered under its own key, apart from the id, yet leads to the same module.
  EXPECT_EQ(content.fighter("assets/fighter/tobrask_template.so").info, first.info);
  // This removes the link, not the shipped module behind it.
  std::filesystem::remove(module);
  EXPECT_NE(errorOf([&] {
              content.fighter("tirn");
            }).find("fighter \"tirn\": its movie file assets/fighter/tobrask_template.so is not part of this build"),
            std::string::npos);
  // The roster still knows the id, so that error named the movie file; a bare path has no entry
  // and gets the general one.
  EXPECT_NE(errorOf([&] { content.fighter("assets/fighter/tobrask_template.so"); }).find("neither a roster id nor"),
            std::string::npos);
}

TEST(Content, StageRatesScaleTheOpponent) {
  testkit::Harness h;
  engine::Side& a = h.match().addFighter(1, shipped().fighter(testkit::kProbe));
  engine::Side& o = h.match().addFighter(2, shipped().fighter(testkit::kProbe));
  engine::applyStageRates(o, 2, 2);
  EXPECT_DOUBLE_EQ(o.gauges.hpMax(), 2000);
  EXPECT_DOUBLE_EQ(o.gauges.hp(), 2000);
  engine::applyStageRates(a, std::nullopt, std::nullopt);  // stages without rates change nothing
  EXPECT_DOUBLE_EQ(a.gauges.hp(), 1000);
  h.step();
  h.match().touch(2, "k1atm", 13, 15);
  // The scaled side attacks the unscaled one, so only the attack rate enters the damage.
  h.play(2, "砍1");
  h.step(4);
  EXPECT_DOUBLE_EQ(1000 - a.gauges.hp(), 60);  // k1's power 30 at attack rate 2
}
