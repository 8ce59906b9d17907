// Runs the launch program as users do, from the app root.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/harness.hpp"

namespace {

struct Result {
  int status;
  std::string out;
};

// Runs a shell command line, with its error output, and returns its status and output.
Result shell(const std::string& cmd) {
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return {-1, ""};
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Runs launch from the app root, as users do.
Result launch(const std::string& args) {
  return shell("cd '" + testkit::appRoot().string() + "' && ./launch " + args + " 2>&1");
}

std::vector<nlohmann::json> lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '{') out.push_back(nlohmann::json::parse(line));
  return out;
}

// The body frames of a span on which the movie made `call`.
std::vector<int> framesOf(const std::vector<nlohmann::json>& trace, const std::string& call) {
  std::vector<int> f;
  for (const auto& e : trace)
    if (e.value("call", "") == call && e.value("clip", "") == "mc") f.push_back(e["clip_frame"].get<int>());
  return f;
}

}  // namespace

TEST(Launch, PlayPrintsTheCallsOfASpanAtItsFrames) {
  // The chain step 1 span of the template body: 129 movePercent, 132 stopMove, 133 the windows, 139 idle.
  Result r = launch("play tirn 砍1");
  ASSERT_EQ(r.status, 0) << r.out;
  auto t = lines(r.out);
  EXPECT_EQ(framesOf(t, "movePercent"), std::vector<int>{129});
  EXPECT_EQ(framesOf(t, "stopMove"), std::vector<int>{132});
  EXPECT_EQ(framesOf(t, "setAttack"), std::vector<int>{133});
  EXPECT_EQ(framesOf(t, "setZhao1"), std::vector<int>{133});
  EXPECT_EQ(framesOf(t, "idle"), std::vector<int>{139});
  for (const auto& e : t) {
    if (e.value("call", "") == "setAttack") {
      EXPECT_EQ(e["args"], nlohmann::json::array({"砍2"}));
    }
  }
}

TEST(Launch, PlayWithPressFollowsTheWindowAndTouchMakesTheHit) {
  Result r = launch("play tirn 砍1 --press attack@133 --touch k1atm@124-131");
  ASSERT_EQ(r.status, 0) << r.out;
  auto t = lines(r.out);
  int chained = 0, hits = 0;
  for (const auto& e : t) {
    if (e.value("event", "") == "input" && e["label"] == "砍2") ++chained;
    if (e.value("event", "") == "hit" && e["area"] == "k1atm") ++hits;
  }
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(hits, 1);
}

TEST(Launch, MatchIsDeterministicPerSeed) {
  auto dir = std::filesystem::temp_directory_path();
  auto a = (dir / "fc_launch_a.jsonl").string(), b = (dir / "fc_launch_b.jsonl").string(),
       c = (dir / "fc_launch_c.jsonl").string();
  Result ra = launch("match tirn tirn --seed 5 --frames 1500 --trace " + a);
  Result rb = launch("match tirn tirn --seed 5 --frames 1500 --trace " + b);
  Result rc = launch("match tirn tirn --seed 6 --frames 1500 --trace " + c);
  ASSERT_EQ(ra.status, 0) << ra.out;
  auto slurp = [](const std::string& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(slurp(a), slurp(b));
  EXPECT_NE(slurp(a), slurp(c));
  EXPECT_EQ(ra.out, rb.out);
  EXPECT_NE(ra.out.find("winner:"), std::string::npos);
}

TEST(Launch, DefaultMatchRunsToAnEnd) {
  Result r = launch("");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("frames: "), std::string::npos);
  EXPECT_NE(r.out.find("winner: "), std::string::npos);
}

TEST(Launch, RosterPrintsTheGrids) {
  Result r = launch("roster");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(2,10)"), std::string::npos);
  EXPECT_NE(r.out.find("tirn"), std::string::npos);
}

TEST(Launch, BadArgumentsGetUsageAndStatus2) {
  for (const char* args : {"bogus", "play", "play tirn 砍1 --press zhao9@3", "play tirn 砍1 --touch k1atm@5",
                           "match tirn", "arcade 9", "play tirn 砍1 --frames -3"}) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage"), std::string::npos) << args;
  }
  // Valid arguments that name nothing: a clear error, status 1.
  Result r = launch("match nope tirn");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"nope\""), std::string::npos) << r.out;
  r = launch("match quenthblood tirn");  // a grid fighter whose movie the build does not make
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not part of this build"), std::string::npos) << r.out;
}

// The trace streams as the match runs; an error found before the first frame still writes none of it.
TEST(Launch, AnErrorBeforeTheRunWritesNoTrace) {
  Result r = launch("match tirn tirn --frames 5 --trace /nonexistent/dir/t.jsonl");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the trace to /nonexistent/dir/t.jsonl"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frames: "), std::string::npos) << r.out;
  r = launch("play tirn 不存在");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("no label \"不存在\""), std::string::npos) << r.out;
  EXPECT_TRUE(lines(r.out).empty()) << r.out;
}

TEST(Launch, ATruncatedModuleIsAnErrorNamingTheFile) {
  // A movie module cut to a few kilobytes, named by its file: an error and status 1, not a fault in the loader.
  auto file = std::filesystem::temp_directory_path() / "fc_launch_cut.so";
  std::ifstream in(testkit::appRoot() / "assets/fighter/tobrask.so", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(bytes.size(), 3000u);
  std::ofstream(file, std::ios::binary).write(bytes.data(), 3000);
  for (const std::string& args : {"play " + file.string() + " 1", "match tirn " + file.string()}) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(file.string() + "): cannot be loaded: cut short"), std::string::npos) << args << "\n" << r.out;
  }
}

TEST(Launch, ACopyOfTheAppRootRunsOnItsOwnSharedLayers) {
  // The app root holds the shared layers, and launch and the movie modules find them relative to themselves:
  // a copy of it runs from wherever it is put, on its own layers, with nothing reaching back into the build.
  const auto copy = std::filesystem::temp_directory_path() / "fc_launch_app_copy";
  std::filesystem::remove_all(copy);
  std::filesystem::copy(testkit::appRoot(), copy, std::filesystem::copy_options::recursive);
  // The loader names every library it starts (LD_DEBUG=libs); launch's own output is dropped.
  Result r = shell("cd '" + copy.string() + "' && LD_DEBUG=libs ./launch play tirn 砍1 --frames 5 2>&1 >/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> layers;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    auto at = line.find("calling init: ");
    if (at == std::string::npos || line.find("libfc_") == std::string::npos) continue;
    std::string file = line.substr(at + 14);
    EXPECT_EQ(file.rfind(copy.string() + "/", 0), 0u) << "a shared layer from outside the copy: " << file;
    layers.push_back(file);
  }
  // launch's layers and fc_routines, which only the movie modules need.
  EXPECT_GE(layers.size(), 4u) << r.out;
  EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const std::string& f) {
    return f.ends_with("/lib/libfc_routines.so");
  })) << r.out;
  r = shell("cd / && '" + copy.string() + "/launch' match tirn tirn --frames 300 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("winner: "), std::string::npos) << r.out;
  std::filesystem::remove_all(copy);
}
