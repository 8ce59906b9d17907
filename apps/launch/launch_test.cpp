// Runs the launch program as users do, from the app root.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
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
  auto dir = testkit::scratch("fc_launch_seed");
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

TEST(Launch, MatchWithAnAssistHasTheRandomPlayerCallItNowAndThen) {
  auto file = (testkit::scratch("fc_launch_assist") / "trace.jsonl").string();
  Result r = launch("match tirn tirn --seed 6 --frames 3000 --assist assets/test/contract_assist.so --trace " + file);
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(file);
  std::string text(std::istreambuf_iterator<char>(in), {});
  int calls = 0, ends = 0;
  for (const auto& e : lines(text)) {
    if (e.value("event", "") == "assist_called") ++calls;
    if (e.value("event", "") == "assist_ended") ++ends;
  }
  EXPECT_GE(calls, 2);
  EXPECT_GE(ends, calls - 1);
}

// The assist's events and the calls of its root clip, as "FRAME event how/call" and "FRAME call@ROOT_FRAME";
// the calls that only reach an object (getTarget, getCtrler, ...) left out.
std::vector<std::string> assistLife(const std::vector<nlohmann::json>& trace, const std::string& root) {
  std::vector<std::string> out;
  for (const auto& e : trace) {
    if (e.contains("clip") && e.value("call", "").starts_with("get")) continue;
    std::string at = std::to_string(e["frame"].get<int>()) + " ";
    std::string ev = e.value("event", "");
    if (ev == "assist_called") out.push_back(at + "called " + std::to_string(e["call"].get<int>()));
    if (ev == "assist_ended") out.push_back(at + "ended " + e["how"].get<std::string>());
    if (e.value("clip", "") == root && e.contains("call") && e["frame"].get<int>() > 0)
      out.push_back(at + e["call"].get<std::string>() + "@" + std::to_string(e["clip_frame"].get<int>()));
  }
  return out;
}

TEST(Launch, AssistCallsTheAssistOnMatchFrameOneAndRunsUntilItRests) {
  // The contract fixture's plain call plays on from frame 1 and ends with finish() on its frame 5. Called on
  // match frame 1, its frame 2 runs on match frame 2; the run stops once the root is back at rest.
  Result r = launch("assist assets/test/contract_assist.so");
  ASSERT_EQ(r.status, 0) << r.out;
  auto t = lines(r.out);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(assistLife(t, "contract_assist"), (std::vector<std::string>{"1 called 1", "5 finish@5", "5 ended finish"}));
  EXPECT_LE(t.back()["frame"].get<int>(), 6) << r.out.substr(r.out.size() - 2000);
  // The set-up is in the trace: both fighters, then the assist loaded for side 1.
  auto loaded =
      std::find_if(t.begin(), t.end(), [](const nlohmann::json& e) { return e.value("event", "") == "assist_loaded"; });
  ASSERT_NE(loaded, t.end());
  EXPECT_EQ((*loaded)["side"], 1);
  EXPECT_EQ((*loaded)["frame"], 0);
}

TEST(Launch, AssistCalledAgainStartsASecondCallAndIgnoresACallWhileOneRuns) {
  // Frame 3's call comes while the first call runs and is ignored; frame 20's is the assist's second call,
  // counted on from the first.
  Result r = launch("assist assets/test/contract_assist.so --call 20 --call 1 --call 3");
  ASSERT_EQ(r.status, 0) << r.out;
  auto t = lines(r.out);
  EXPECT_EQ(assistLife(t, "contract_assist"),
            (std::vector<std::string>{"1 called 1", "5 finish@5", "5 ended finish", "20 called 2", "24 finish@5",
                                      "24 ended finish"}));
}

TEST(Launch, AssistTakesTheScenarioOfPlayAndItsOwner) {
  // The owner and the opponent as named; a write of the opponent's hit points before the first frame; the
  // hit areas of the assist's root and of its attacker clips are known to --touch.
  Result r = launch(
      "assist assets/test/contract_assist.so --owner tozzek --vs assets/test/probe.so --set 2.hp=77 --touch k1@16-18 "
      "--touch orbatm@1-6 --seed 9");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> set;
  for (const auto& e : lines(r.out)) {
    std::string ev = e.value("event", "");
    if (ev == "fighter_loaded")
      set.push_back(std::to_string(e["side"].get<int>()) + " " + e["from"].get<std::string>());
    if (e.value("set", "") == "hp") set.push_back("hp " + e["value"].dump() + " at " + e["frame"].dump());
  }
  EXPECT_EQ(set, (std::vector<std::string>{"1 tozzek", "2 assets/test/probe.so", "hp 77 at 0"}));
}

TEST(Launch, AssistPressesAndTouchesForTheOwnerOnMatchFrames) {
  // The dwenlo cloud does not reach a target 550 px away; the owner's chain step, pressed on match frame 50
  // and made to touch, takes the target's last 10 hit points on frame 58, and the cloud's zero test sends the
  // call to its kill on the next frame of its span, 59. The kill's frames follow the jump: 325 on match frame 61.
  Result r = launch("assist dwenlogas --set 2.x=400 --set 2.hp=10 --press attack@50 --touch k1atm@124-131");
  ASSERT_EQ(r.status, 0) << r.out;
  auto t = lines(r.out);
  std::vector<std::string> life = assistLife(t, "dwenlo");
  for (const auto& e : t)
    if (e.value("event", "") == "hit")
      life.push_back(std::to_string(e["frame"].get<int>()) + " hit " + e["area"].get<std::string>());
  std::sort(life.begin(), life.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  EXPECT_EQ(life, (std::vector<std::string>{"1 called 1", "58 hit k1atm", "59 gotoAndPlay@59", "61 gotoAndStop@325",
                                            "66 finish@330", "66 ended finish"}));
}

TEST(Launch, AssistTimeStopsHoldForTheirRunsAndTheBankIsTakenAtOnce) {
  // The pause holds the standing template fighter on match frames 20 to 55 and sends it to standing on 55.
  Result pause = launch("assist pelvastp4_ts");
  ASSERT_EQ(pause.status, 0) << pause.out;
  std::vector<int> stops;
  std::vector<std::string> releases;
  for (const auto& e : lines(pause.out)) {
    if (e.value("clip", "") != "pelvast_vel_mora_a" || !e.contains("recv")) continue;
    if (e.value("call", "") == "stop") stops.push_back(e["frame"].get<int>());
    if (e.value("call", "") == "idle") releases.push_back(e["frame"].dump());
  }
  ASSERT_EQ(stops.size(), 36u);
  EXPECT_EQ(stops.front(), 20);
  EXPECT_EQ(stops.back(), 55);
  EXPECT_EQ(releases, std::vector<std::string>{"55"});

  // The banked stop: the owner's chain step lands on 148 while time stands still, the 30 are handed back on
  // 149 and taken at once on 198, the marker stands in the owner's list from 130 to 198, the hurt hold on 200.
  Result banked = launch("assist pelv --set 2.x=-90 --press attack@140 --touch k1atm@124-131");
  ASSERT_EQ(banked.status, 0) << banked.out;
  std::vector<std::string> story;
  for (const auto& e : lines(banked.out)) {
    const std::string at = std::to_string(e["frame"].get<int>()) + " ";
    const std::string ev = e.value("event", "");
    if (ev == "hit") story.push_back(at + "hit " + e["damage"].dump());
    if (ev == "attacker_added" || ev == "attacker_dropped") story.push_back(at + ev + " " + e.value("name", ""));
    if (ev == "assist_ended") story.push_back(at + "ended " + e.value("how", ""));
    if (e.value("clip", "") == "pelvast_vel_mora_b" && e.value("recv", "") == "Fighter" && e.value("set", "") == "hp")
      story.push_back(at + "hp " + e["value"].dump());
    if (e.value("clip", "") == "pelvast_vel_mora_b" && e.value("call", "") == "gotoAndStop" && e["args"][0].is_string())
      story.push_back(at + "held on " + e["args"][0].get<std::string>());
  }
  EXPECT_EQ(story,
            (std::vector<std::string>{"130 attacker_added velmora", "148 hit 30.0", "149 hp 1000", "198 hp 970",
                                      "198 attacker_dropped velmora", "200 held on 被打", "214 ended removeSelf"}));
}

TEST(Launch, ALethalHitInTheBankedStopEndsTheBankAtTheKnockOut) {
  // The chain step that lands on 148 takes the target's last 20 hit points: it is knocked out, and the match
  // decided. The stop's hand-backs are refused from then on, so none is traced as a write, nothing more is
  // banked, and the call ends with the empty bank on 199 without the hurt hold.
  Result r = launch("assist pelv --set 2.hp=20 --set 2.x=-90 --press attack@140 --touch k1atm@124-131");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> story;
  for (const auto& e : lines(r.out)) {
    const std::string at = std::to_string(e["frame"].get<int>()) + " ";
    const std::string ev = e.value("event", "");
    if (ev == "hit" || ev == "damage" || ev == "knockout" || ev == "match_over") story.push_back(at + ev);
    if (ev == "assist_ended") story.push_back(at + "ended " + e.value("how", ""));
    if (!e.contains("recv")) continue;
    if (e.value("set", "") == "hp" && e["frame"].get<int>() > 0) story.push_back(at + "hp " + e["value"].dump());
    if (e.value("call", "") == "gotoAndStop" && e["args"] == nlohmann::json::array({"被打"}))
      story.push_back(at + "held on 被打");
  }
  EXPECT_EQ(story,
            (std::vector<std::string>{"148 hit", "148 damage", "148 knockout", "148 match_over", "199 ended finish"}));
}

TEST(Launch, AVoiceLineEndsItsCallOnTheFrameOnWhichASecondCallCanStart) {
  // quenth_over_heaven's first voice line ends the call when it has played, at the start of a frame: the frame
  // the trace gives for the end is the first on which a call starts again; a call on the frame before it comes
  // while the first call runs and is ignored.
  Result once = launch("assist QUENTH");
  ASSERT_EQ(once.status, 0) << once.out;
  int end = 0;
  for (const auto& e : lines(once.out))
    if (e.value("event", "") == "assist_ended") end = e["frame"].get<int>();
  ASSERT_GT(end, 2) << once.out;
  auto calls = [](const std::string& args) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<int> out;
    for (const auto& e : lines(r.out))
      if (e.value("event", "") == "assist_called") out.push_back(e["frame"].get<int>());
    return out;
  };
  EXPECT_EQ(calls("assist QUENTH --frames 200 --call 1 --call " + std::to_string(end)), (std::vector<int>{1, end}));
  EXPECT_EQ(calls("assist QUENTH --frames 200 --call 1 --call " + std::to_string(end - 1)), std::vector<int>{1});
}

TEST(Launch, AssistRequiemPathAtAQuarterOfTheOwnersHitPointsAndTheBarrageAboveIt) {
  // The README's two calls of drumvel: at 250 of 1000 the requiem path, at 251 the barrage path.
  auto story = [](const std::string& hp) {
    Result r = launch("assist drumvel --set 1.hp=" + hp);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> out;
    int blows = 0;
    for (const auto& e : lines(r.out)) {
      const std::string at = std::to_string(e["frame"].get<int>()) + " ";
      const std::string ev = e.value("event", "");
      if (ev == "hit" && e.value("move", "") == "drumvel1") {
        ++blows;
        continue;
      }
      if (ev == "hit") out.push_back(at + "hit " + e.value("move", ""));
      if (ev == "assist_ended") out.push_back(at + "ended " + e.value("how", ""));
      if (e.value("clip", "") != "drumvel_requiem") continue;
      const std::string call = e.value("call", "");
      if (call == "goFrame" || call == "attackUp" || call == "speedUp" ||
          (call == "gotoAndPlay" && e["args"][0] == "requiem"))
        out.push_back(at + call + " " + e["args"][0].dump());
    }
    out.push_back(std::to_string(blows) + " blows");
    return out;
  };
  EXPECT_EQ(story("250"),
            (std::vector<std::string>{"2 gotoAndPlay \"requiem\"", "23 goFrame \"被打\"", "237 goFrame \"击飞_起\"",
                                      "237 attackUp 0.5", "237 speedUp 0.5", "242 ended finish", "0 blows"}));
  EXPECT_EQ(story("251"),
            (std::vector<std::string>{"11 hit drumvel0", "132 hit drumvel2", "143 ended finish", "107 blows"}));
}

TEST(Launch, AssistTakenAwayMidCallReleasesWhatItHoldsAndTheRunEnds) {
  // The pause assist holds the standing template fighter from frame 20; taken away after frame 30, its frame 1
  // releases the target there, and nothing of it acts after.
  Result r = launch("assist pelvastp4_ts --remove 30");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> life;
  int stops = 0, last = 0;
  for (const auto& e : lines(r.out)) {
    const std::string at = std::to_string(e["frame"].get<int>()) + " ";
    const std::string ev = e.value("event", ""), call = e.contains("recv") ? e.value("call", "") : "";
    if (ev.starts_with("assist_") && ev != "assist_loaded") life.push_back(at + ev + " " + e.value("how", ""));
    if (e.value("clip", "") == "pelvast_vel_mora_a") {
      if (call == "stop") ++stops;
      if (call == "idle" || call == "shine") life.push_back(at + call + "@" + e["clip_frame"].dump());
    }
    last = e["frame"].get<int>();
  }
  EXPECT_EQ(stops, 11) << "frames 20 to 30";
  EXPECT_EQ(life, (std::vector<std::string>{"1 assist_called ", "19 shine@19", "30 assist_ended removed", "30 idle@1",
                                            "30 assist_removed "}));
  EXPECT_EQ(last, 30) << "the run ends with the removal";
}

TEST(Launch, AssistOfAnOwnerKnockedOutMidCallLeavesWithItAndTheRunEnds) {
  // The owner at 10 hit points is knocked out on frame 11 by the opponent's chain step, before the pause would
  // hold the opponent from frame 20: the assist leaves at the knock-out, holds nobody, and the run ends there.
  Result r = launch("assist pelvastp4_ts --set 1.hp=10 --set 2.x=-90 --press 2.attack@3");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> life;
  int stops = 0, last = 0;
  for (const auto& e : lines(r.out)) {
    const std::string ev = e.value("event", "");
    if (ev == "knockout" || (ev.starts_with("assist_") && ev != "assist_loaded"))
      life.push_back(std::to_string(e["frame"].get<int>()) + " " + ev + " " + e.value("how", ""));
    if (e.value("clip", "") == "pelvast_vel_mora_a" && e.value("call", "") == "stop") ++stops;
    last = e["frame"].get<int>();
  }
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(life, (std::vector<std::string>{"1 assist_called ", "11 knockout ", "11 assist_ended removed",
                                            "11 assist_removed "}));
  EXPECT_EQ(last, 11);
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

// An arcade run passes over a stage fighter whose id has no movie behind it, says why, and plays on: the
// stage's other fighters and every later stage.
TEST(Launch, ArcadeSkipsAFighterWithoutAMovieAndRunsEveryStage) {
  Result r = launch("arcade 2 --frames 30");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  vs quenthblood: skipped: fighter \"quenthblood\": its movie file "
                       "assets/fighter/quenthblood.so is not part of this build\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  vs fiddrun: no winner after 30 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stage 5: yevr pelvast6 newyavrosk\n  vs yevr: "), std::string::npos) << r.out;

  // The player is not passed over: without a movie the run ends before its first stage.
  r = launch("arcade 2 --player newpalvik");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out,
            "launch: fighter \"newpalvik\": its movie file assets/fighter/newpalvik.so is not part of this build\n");
}

TEST(Launch, BadArgumentsGetUsageAndStatus2) {
  // Each bad command line and the message that names what was wrong; the bounds stated are the ones applied.
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"bogus", "not expected: bogus"},
      {"play", "MOVIE is required"},
      {"match tirn", "P2 is required"},
      {"arcade 9", "N: Value 9 not in range 1 to 4"},
      // An arcade run takes no trace, assist or map: an option it would ignore is refused.
      {"arcade 1 --trace /tmp/a.jsonl", "not expected: /tmp/a.jsonl --trace"},
      {"arcade 1 --map nosuch", "not expected: nosuch --map"},
      {"arcade 1 --assist nosuch", "not expected: nosuch --assist"},
      {"play tirn 砍1 --press zhao9@3",
       "--press: unknown input \"zhao9\" in \"zhao9@3\", expected an action slot (attack, zhao1, bishaSUPER, ...) or "
       "forward, back, guard, throw"},
      {"play tirn 砍1 --press attack@+5", "--press: expected a frame number from 1 to 324000, or a range FROM-TO"},
      {"play tirn 砍1 --press attack@0",
       "--press: expected a frame number from 1 to 324000, or a range FROM-TO of "
       "them with FROM first, after @ in \"attack@0\""},
      {"play tirn 砍1 --press 3.attack@5", "--press: unknown side \"3\" in \"3.attack@5\", expected 1 or 2"},
      // The inputs without a slot, on a frame or a range of frames.
      {"play tirn 砍1 --press guard@9-5", "--press: expected a frame number from 1 to 324000, or a range FROM-TO"},
      {"play tirn 砍1 --press 2.forward@5-", "--press: expected a frame number from 1 to 324000, or a range"},
      {"play tirn 砍1 --press walk@5", "--press: unknown input \"walk\" in \"walk@5\""},
      {"match tirn tirn --press 2.throw@0-4", "--press: expected a frame number from 1 to 324000, or a range"},
      {"match tirn tirn --press 3.guard@4", "--press: unknown side \"3\" in \"3.guard@4\", expected 1 or 2"},
      // A match writes its trace only to a file: its state records need one.
      {"match tirn tirn --state", "--state requires --trace"},
      {"play tirn 砍1 --touch k1atm@5", "--touch: expected AREA@FROM-TO, got \"k1atm@5\""},
      {"play tirn 砍1 --touch k1atm@0-5", "--touch: expected frame numbers FROM-TO from 1 to 324000, FROM first, in"},
      {"play tirn 砍1 --touch k1atm@9-5", "--touch: expected frame numbers FROM-TO from 1 to 324000, FROM first, in"},
      // A hit area that no clip of the movie places, at any depth, on any frame.
      {"play tirn 砍1 --touch nosuch@1-5", "--touch: \"nosuch@1-5\": no clip of tirn has a child named \"nosuch\""},
      {"play tirn 砍1 --frames -3", "--frames: expected a whole number of frames from 1 to 324000, got \"-3\""},
      {"play tirn 砍1 --frames 0", "--frames: expected a whole number of frames from 1 to 324000, got \"0\""},
      {"match tirn tirn --frames 324001", "--frames: expected a whole number of frames from 1 to 324000, got"},
      {"match tirn tirn --frames 99999999999999999999999", "--frames: expected a whole number of frames from 1 to"},
      {"arcade 1 --frames 1e3", "--frames: expected a whole number of frames from 1 to 324000, got \"1e3\""},
      {"match tirn tirn --seed -1", "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
      {"match tirn tirn --seed 18446744073709551616", "--seed: expected a whole number from 0 to 18446744073709551615"},
      {"match tirn tirn --seed 1.5", "--seed: expected a whole number from 0 to 18446744073709551615, got \"1.5\""},
      {"play tirn 砍1 --seed -1", "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
      // launch assist: the assist, its call frames, and its scenario as play's.
      {"assist", "ASSIST is required"},
      {"assist assets/test/contract_assist.so --call 0", "--call: expected a match frame from 1 to 323999, got \"0\""},
      {"assist assets/test/contract_assist.so --call 1 --call 2x", "--call: expected a match frame from 1 to 323999"},
      {"assist assets/test/contract_assist.so --call 324000", "--call: expected a match frame from 1 to 323999"},
      {"assist assets/test/contract_assist.so --call 3 --call 5 --frames 5",
       "--call: a call on frame 5 plays nothing in a run of 5 frames (--frames)"},
      {"assist assets/test/contract_assist.so --remove 0", "--remove: expected a match frame from 1 to 323999"},
      {"assist assets/test/contract_assist.so --frames 0", "--frames: expected a whole number of frames from 1 to"},
      {"assist assets/test/contract_assist.so --seed 1.5", "--seed: expected a whole number from 0 to"},
      {"assist assets/test/contract_assist.so --assist x", "not expected"},
      {"assist assets/test/contract_assist.so --press 2.zhao9@3", "--press: unknown input \"zhao9\" in \"2.zhao9@3\""},
      {"assist assets/test/contract_assist.so --touch k1@9-5", "--touch: expected frame numbers FROM-TO from 1 to"},
      {"assist assets/test/contract_assist.so --touch nosuch@1-5",
       "--touch: \"nosuch@1-5\": no clip of assets/test/contract_assist.so or of its owner tirn has a child named "
       "\"nosuch\""},
      {"assist assets/test/contract_assist.so --set 3.hp=1", "--set: \"3.hp=1\": unknown side \"3\""},
      {"assist assets/test/contract_assist.so --hold 2.hp=lots", "--hold: \"2.hp=lots\": hp takes a number"},
      // The body of the template fighter has frames 1 to 1421.
      {"play tirn 0", "FROM: 0 is not a frame of the body of tirn, whose frames are 1 to 1421"},
      {"play tirn 1422", "FROM: 1422 is not a frame of the body of tirn, whose frames are 1 to 1421"},
      {"play tirn 99999999999", "FROM: 99999999999 is not a frame of the body of tirn, whose frames are 1 to 1421"},
      {"play tirn -5", "FROM: \"-5\" is neither a label of the body of tirn nor a frame from 1 to 1421"},
      {"play tirn 砍9", "FROM: \"砍9\" is neither a label of the body of tirn nor a frame from 1 to 1421"},
      // Scenario writes: side, field and value are checked before the match; a root member against what it holds.
      {"play tirn 砍1 --set 3.qi=1", "--set: \"3.qi=1\": unknown side \"3\", expected 1 or 2"},
      {"match tirn tirn --set 1.qq=1", "--set: \"1.qq=1\": unknown fighter field \"qq\", expected one of x, y,"},
      {"match tirn tirn --hold 2.hp=lots", "--hold: \"2.hp=lots\": hp takes a number, not \"lots\""},
      {"play tirn 砍1 --hold 1.isCross=yes", "--hold: \"1.isCross=yes\": isCross takes true or false, not \"yes\""},
      {"play tirn 砍1 --root 1=true", "--root: \"1=true\": expected SIDE.NAME=VALUE, e.g. 1.qi=300"},
      {"match tirn tirn --root 1.mc=1", "--root: \"1.mc=1\": the member \"mc\" holds an object, which is not written"},
      // Forced draws: a number from 0 up to 1, 1 itself excluded.
      {"assist kest --draw 1", "--draw: \"1\": expected a draw, a number from 0 up to but not including 1"},
      {"match tirn tirn --draw -0.01", "--draw: \"-0.01\": expected a draw"},
      {"play tirn 砍1 --draw lucky", "--draw: \"lucky\": expected a draw"},
      // A value that a fighter cannot hold.
      {"match tirn tirn --set 1.attackRate=1e308",
       "--set: \"1.attackRate=1e308\": attackRate takes a number from 0 to"},
      {"match tirn tirn --set 1.hp=-5", "--set: \"1.hp=-5\": hp takes a number of 0 or more"},
      // An empty name is no name: not an option left out.
      {"match tirn tirn --trace ''", "--trace: expected a file name, got an empty value"},
      {"play tirn 砍1 --trace ''", "--trace: expected a file name, got an empty value"},
      {"play tirn 砍1 --vs ''", "--vs: expected a roster id or movie file, got an empty value"},
      {"assist pelv --vs ''", "--vs: expected a roster id or movie file, got an empty value"},
      {"match tirn tirn --map ''", "--map: expected a map's roster id, got an empty value"},
      {"match tirn tirn --assist ''", "--assist: expected a roster id or movie file, got an empty value"},
      {"play tirn 砍1 --assist ''", "--assist: expected a roster id or movie file, got an empty value"},
  };
  for (const Case& c : cases) {
    Result r = launch(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage"), std::string::npos) << c.args;
  }
  // Valid arguments that name nothing: a clear error, status 1.
  Result r = launch("match nope tirn");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"nope\""), std::string::npos) << r.out;
  r = launch("match quenthblood tirn");  // a grid fighter whose movie the build does not make
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not part of this build"), std::string::npos) << r.out;
  // An assist that names nothing, and a fighter's movie in its place.
  r = launch("assist nope");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("assist \"nope\""), std::string::npos) << r.out;
  r = launch("assist assets/fighter/tobrask.so");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not an assist movie"), std::string::npos) << r.out;
  r = launch("assist assets/test/contract_assist.so --owner nope");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("fighter \"nope\""), std::string::npos) << r.out;
}

// The trace streams as the match runs; an error found before the first frame still writes none of it.
TEST(Launch, AnErrorBeforeTheRunWritesNoTrace) {
  Result r = launch("match tirn tirn --frames 5 --trace /nonexistent/dir/t.jsonl");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the trace to /nonexistent/dir/t.jsonl"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frames: "), std::string::npos) << r.out;
  r = launch("play tirn 不存在");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("\"不存在\" is neither a label"), std::string::npos) << r.out;
  EXPECT_TRUE(lines(r.out).empty()) << r.out;
}

// A trace that cannot be written is an error naming where it went, with status 1, not a run that went well:
// a file on a full disk, or standard output.
TEST(Launch, ATraceThatCannotBeWrittenIsAnError) {
  Result r = launch("match tirn tirn --frames 300 --trace /dev/full");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("launch: cannot write the trace to /dev/full: No space left on device"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("frames: "), std::string::npos) << "no summary of a run whose trace is lost\n" << r.out;
  for (const char* args : {"play tirn 砍1", "assist pelv"}) {
    Result out = shell("cd '" + testkit::appRoot().string() + "' && ./launch " + args + " 2>&1 >/dev/full");
    EXPECT_EQ(out.status, 1) << args << "\n" << out.out;
    EXPECT_EQ(out.out, "launch: cannot write the trace to standard output: No space left on device\n")
        << args << ": said once, with its reason";
  }
  // The trace fills what it may write part way through the run (a limit on the size of a file, as a full
  // disk would): the error keeps the reason of the write that failed.
  const std::string file = (testkit::scratch("fc_launch_full") / "trace.jsonl").string();
  struct Case {
    std::string args;
    std::string message;
  };
  const Case midRun[] = {
      {"match tirn tirn --frames 3000 --trace '" + file + "' 2>&1",
       "launch: cannot write the trace to " + file + ": File too large\n"},
      {"assist pelv 2>&1 > '" + file + "'", "launch: cannot write the trace to standard output: File too large\n"},
  };
  for (const Case& c : midRun) {
    Result out =
        shell("cd '" + testkit::appRoot().string() + "' && trap '' XFSZ && ulimit -f 100 && ./launch " + c.args);
    EXPECT_EQ(out.status, 1) << c.args << "\n" << out.out;
    EXPECT_EQ(out.out, c.message) << c.args;
    EXPECT_GE(std::filesystem::file_size(file), 51200u) << c.args << ": the limit is reached during the run";
  }
  // A match's summary, and the roster, on standard output.
  for (const char* args : {"match tirn tirn --frames 30", "roster"}) {
    Result out = shell("cd '" + testkit::appRoot().string() + "' && ./launch " + args + " 2>&1 >/dev/full");
    EXPECT_EQ(out.status, 1) << args << "\n" << out.out;
    EXPECT_NE(out.out.find("launch: cannot write to standard output"), std::string::npos) << args << "\n" << out.out;
  }
}

// A name longer than a file name can be: the id is named with why it is no file, not a raw file-system error.
TEST(Launch, AnIdTooLongForAFileNameIsAnErrorNamingIt) {
  const std::string id(300, 'a');
  for (const std::string& args : {"match " + id + " tirn", "assist " + id, "play tirn 砍1 --vs " + id}) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\"" + id + "\": neither a roster id nor a movie file under "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(File name too long)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("filesystem error"), std::string::npos) << r.out;
  }
  Result r = launch("match tirn tirn --frames 5 --trace " + id);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the trace to " + id + ": File name too long"), std::string::npos) << r.out;
}

TEST(Launch, TheBoundsOfEachNumberAreAccepted) {
  // The edges of every range stated above run; the seed's are different matches.
  for (const char* args :
       {"play tirn 1 --frames 1", "play tirn 1421 --frames 3", "match tirn tirn --frames 324000",
        "match tirn tirn --seed 0 --frames 600", "match tirn tirn --seed 18446744073709551615 --frames 600",
        "play tirn 砍1 --press attack@133 --touch k1atm@1-1", "play tirn 1 --frames 1 --seed 0",
        "play tirn 1 --frames 1 --seed 18446744073709551615",
        "assist assets/test/contract_assist.so --call 1 --frames 2 --seed 0",
        "assist assets/test/contract_assist.so --call 1 --frames 2 --seed 18446744073709551615"}) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out.substr(0, 2000);
  }
  EXPECT_NE(launch("match tirn tirn --seed 0 --frames 600").out,
            launch("match tirn tirn --seed 18446744073709551615 --frames 600").out);
}

TEST(Launch, ATruncatedModuleIsAnErrorNamingTheFile) {
  // A movie module cut to a few kilobytes, named by its file: an error and status 1, not a fault in the loader.
  auto file = testkit::scratch("fc_launch_cut") / "cut.so";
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
  const auto copy = testkit::scratch("fc_launch_app_copy") / "app";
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

TEST(Launch, SetWritesAFighterFieldThatTheMoveFindsOnItsFirstFrame) {
  // The template's chain step 1 opens the special on frame 133; without qi its input does nothing.
  auto specials = [](const std::string& out) {
    int n = 0;
    for (const auto& e : lines(out))
      if (e.value("event", "") == "input" && e.value("slot", "") == "bisha") ++n;
    return n;
  };
  Result without = launch("play tirn 砍1 --press bisha@133");
  Result with = launch("play tirn 砍1 --press bisha@133 --set 1.qi=300 --set 2.hp=100");
  ASSERT_EQ(with.status, 0) << with.out;
  EXPECT_EQ(specials(without.out), 0);
  EXPECT_EQ(specials(with.out), 1);
  // The writes come after the move began and before its first frame's scripts.
  auto t = lines(with.out);
  auto at = [&](auto pred) { return std::find_if(t.begin(), t.end(), pred) - t.begin(); };
  auto play = at([](const nlohmann::json& e) { return e.value("event", "") == "play"; });
  auto qi = at([](const nlohmann::json& e) { return e.value("set", "") == "qi" && e["recv_side"] == 1; });
  auto hp = at([](const nlohmann::json& e) { return e.value("set", "") == "hp" && e["recv_side"] == 2; });
  auto first = at([](const nlohmann::json& e) { return e.value("clip", "") == "mc" && e["frame"].get<int>() >= 1; });
  EXPECT_LT(play, qi);
  EXPECT_LT(qi, hp);
  EXPECT_LT(hp, first);
  EXPECT_EQ(t[static_cast<size_t>(qi)]["value"], 300);
  EXPECT_TRUE(t[static_cast<size_t>(qi)]["side"].is_null());  // a write no movie made
}

TEST(Launch, HoldWritesAFieldAgainOnEveryFrame) {
  // Side 2's hit points are held: it is hit, and ends the match with all of them.
  Result r = launch("match tirn tirn --seed 5 --frames 3000 --hold 2.hp=1000");
  ASSERT_EQ(r.status, 0) << r.out;
  auto side2 = r.out.find("side 2 (");
  ASSERT_NE(side2, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hp left 1000 of 1000\n", side2), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("side 1 (恢复_恢复_恢复_Tobrask模板): hits 0,"), std::string::npos) << r.out;
}

TEST(Launch, RootWritesAMemberThatTheMovieReads) {
  // Shadow Urskel's standing goes to its mask stance "mzm" at its end while the root flag zhanli is true.
  auto endOfStanding = [](const std::string& args) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const auto& e : lines(r.out))
      if (e.value("clip", "") == "mc" && e.value("clip_frame", 0) == 20) return e.value("call", "") + e["args"].dump();
    return std::string("nothing");
  };
  EXPECT_EQ(endOfStanding("play shurskel 站立 --frames 30"), "idle[]");
  EXPECT_EQ(endOfStanding("play shurskel 站立 --frames 30 --root 1.zhanli=true"), "gotoAndPlay[\"mzm\"]");
}

TEST(Launch, DrawGivesTheMoviesNextRandomDraw) {
  // kestrin (roster id kest) draws once on its frame 32 and kills below 0.05: on its frame 66 the target's hit
  // points go to 0; at 0.05 itself the call goes to "miss" on frame 65 instead.
  auto run = [](const std::string& draw) {
    Result r = launch("assist kest --draw " + draw);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string out;
    for (const auto& e : lines(r.out)) {
      if (e.value("clip", "") != "kestrin") continue;
      if (e.value("set", "") == "hp") out += "hp=" + e["value"].dump() + "@" + e["clip_frame"].dump() + " ";
      if (e.value("call", "") == "gotoAndPlay")
        out += e["args"][0].get<std::string>() + "@" + e["clip_frame"].dump() + " ";
    }
    return out;
  };
  EXPECT_EQ(run("0.0499"), "kill@32 hp=0@66 ");
  EXPECT_EQ(run("0.05"), "miss@65 ");

  // The first frame of a played move draws too: highquenth's win pose draws on it and goes to its second
  // pose "胜利2" below one half; from one half on it holds on the first pose's frame 4484.
  auto winPose = [](const std::string& draw) {
    Result r = launch("play new_QUENTH_final 胜利 --frames 70 --draw " + draw);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string out;
    for (const auto& e : lines(r.out))
      if (e.value("side", 0) == 1 && e.value("clip", "") == "mc" && e.contains("call"))
        out += e.value("call", "") + "@" + e["clip_frame"].dump() + " ";
    return out;
  };
  EXPECT_EQ(winPose("0.4999"), "gotoAndPlay@4421 stop@4505 ");
  EXPECT_EQ(winPose("0.5"), "stop@4484 ");
}

TEST(Launch, AssistScenarioShowsTheRestorationSequenceAfterAHit) {
  // wimbral_mol_vask (roster id wimbrala) strikes the target moved in close; at an attack rate of 0.6 the
  // strike costs 12 of 1000, and from the call's frame 76 the restoration writes 993, 998, 1003 and 1000.
  Result r = launch("assist wimbrala --set 2.x=-90 --set 1.attackRate=0.6");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<double> writes;
  std::vector<int> frames;
  for (const auto& e : lines(r.out))
    if (e.value("clip", "") == "wimbral_mol_vask" && e.value("set", "") == "hp") {
      writes.push_back(e["value"].get<double>());
      frames.push_back(e["frame"].get<int>());
    }
  EXPECT_EQ(writes, (std::vector<double>{993, 998, 1003, 1000}));
  EXPECT_EQ(frames, (std::vector<int>{76, 77, 78, 79}));
}

TEST(Launch, RootSwitchesOnTheBuiltInOpponentLogicOfAWrapperRootFighter) {
  // pelvast's logic is off unless its root's CWAI is true when its body stands again: then it starts actions of
  // its own, each a self-hit that plays the label it chose.
  auto selfHits = [](const std::string& args) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    int n = 0;
    for (const auto& e : lines(r.out)) n += e.value("reaction", "") == "self hit" && e.value("side", 0) == 1;
    return n;
  };
  EXPECT_EQ(selfHits("play Pelvast4 砍1 --vs new_QUENTH_3 --frames 300"), 0);
  EXPECT_GT(selfHits("play Pelvast4 砍1 --vs new_QUENTH_3 --frames 300 --root 1.CWAI=true"), 0);
  Result r = launch("match Pelvast4 new_QUENTH_3 --frames 600 --root 1.CWAI=true --root 2.CWAI=true");
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Launch, PlayPressesTheOpponentsInputOnAMatchFrame) {
  // 白衣Pelvast's counter stance from body frame 168 answers a hit with "砍技12": the opponent, moved in close,
  // attacks on match frame 3 and its chain step lands.
  Result r = launch("play new_pelvast 168 --set 2.x=-60 --press 2.attack@3 --frames 40");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> events;
  for (const auto& e : lines(r.out)) {
    std::string ev = e.value("event", "");
    if (ev == "input" || ev == "hit" || ev == "hurt")
      events.push_back(std::to_string(e["frame"].get<int>()) + " " + std::to_string(e["side"].get<int>()) + " " + ev +
                       " " + e.value("label", e.value("area", "")));
  }
  ASSERT_GE(events.size(), 3u) << r.out.substr(0, 4000);
  EXPECT_EQ(events[0], "3 2 input 砍1");
  EXPECT_EQ(events[1], "11 2 hit k1atm");
  EXPECT_EQ(events[2], "11 1 hurt 砍技12");
  // Without the opponent's press, nothing hits the fighter.
  r = launch("play new_pelvast 168 --set 2.x=-60 --frames 40");
  EXPECT_EQ(r.out.find("\"event\":\"hit\""), std::string::npos);
}

TEST(Launch, PlayRunsOnThroughAFormSwitchUntilTheNewBodyIdles) {
  // The body bindings after the set-up and the idles, with their frames, and the frame of the trace's end.
  auto summary = [](const std::string& args) {
    Result r = launch(args);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> out;
    auto t = lines(r.out);
    for (const auto& e : t) {
      std::string frame = " " + std::to_string(e["frame"].get<int>());
      if (e.value("event", "") == "body_bound" && e["frame"].get<int>() > 0) out.push_back("bound" + frame);
      if (e.value("call", "") == "idle") out.push_back("idle" + frame);
    }
    out.push_back("end" + std::to_string(t.back()["frame"].get<int>()));
    return out;
  };
  // Kestrin's transformation binds the body of its next form on frame 153, which plays its entrance and idles.
  EXPECT_EQ(summary("play kestrin 变身"), (std::vector<std::string>{"bound 153", "idle 202", "end202"}));
  // With --frames the play runs that many frames, whatever the fighter does.
  EXPECT_EQ(summary("play kestrin 变身 --frames 190"), (std::vector<std::string>{"bound 153", "end182"}));
  // A form without an entrance idles as it binds: the play ends there.
  EXPECT_EQ(summary("play assets/fighter/tobrask_1.so 变身"), (std::vector<std::string>{"bound 24", "end24"}));
}

namespace {

// The trace of a run with --trace FILE (a match prints only its summary).
std::vector<nlohmann::json> traceOf(const std::string& args, const std::string& name) {
  auto file = (testkit::scratch("fc_launch_" + name) / "trace.jsonl").string();
  Result r = launch(args + " --trace " + file);
  EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
  std::ifstream in(file);
  return lines(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

// --state: one record per fighter per frame, in a fixed order of keys, "held" while a freeze holds the body;
// with it the sounds and the volume as events; without it the trace is the same less these records.
TEST(Launch, StateRecordsEachFighterOnEveryFrameWithTheSoundsAndLeavesTheRestAsItWas) {
  // The banked time stop against an opponent guarding from match frame 100: it stops on frame 130 and
  // silences the game; the opponent stays on its guard frame, held, and at the release on 198 the stop sends
  // a body in a guard label to standing, after which the guard, still pressed, plays again.
  const std::string args = "assist pelv --press 2.guard@100-300 --frames 320";
  Result with = launch(args + " --state");
  ASSERT_EQ(with.status, 0) << with.out.substr(0, 2000);
  std::string rest;  // the trace less its state and sound records
  std::map<int, int> perFrame;
  std::vector<int> held;
  std::vector<std::string> sounds, released;
  std::string guardFrom;
  std::istringstream out(with.out);
  for (std::string line; std::getline(out, line);) {
    if (line.empty() || line[0] != '{') continue;
    const auto e = nlohmann::ordered_json::parse(line);  // keys in the order written
    const std::string ev = e.value("event", "");
    const int frame = e["frame"].get<int>();
    if (ev == "state") {
      ++perFrame[frame];
      std::vector<std::string> keys;
      for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
      EXPECT_EQ(keys, (std::vector<std::string>{"frame", "side", "event", "label", "body_frame", "x", "y", "hp", "qi",
                                                "energy", "held"}));
      if (e["side"] == 2 && e["held"] == true) held.push_back(frame);
      if (e["side"] == 2 && guardFrom.empty() && e["label"] == "防御") guardFrom = std::to_string(frame);
      continue;
    }
    if (ev == "sound") {
      sounds.push_back(std::to_string(frame) + " " + e["what"].get<std::string>() + " " + e["volume"].dump());
      continue;
    }
    if (ev.empty() && e.value("call", "") == "idle" && e["recv_side"] == 2 && e["side"] == 1)
      released.push_back(std::to_string(frame));
  }
  ASSERT_EQ(perFrame.size(), 320u);
  for (const auto& [frame, n] : perFrame) EXPECT_EQ(n, 2) << frame;
  EXPECT_EQ(guardFrom, "100");
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(held.front(), 131);
  EXPECT_EQ(held.back(), 197);
  EXPECT_EQ(held.size(), 67u);
  EXPECT_EQ(released, std::vector<std::string>{"198"});
  EXPECT_EQ(sounds, (std::vector<std::string>{"130 volume 0", "173 volume 1"}));
  // Without --state: the same trace, byte for byte, less the state and sound records.
  Result without = launch(args);
  ASSERT_EQ(without.status, 0);
  std::istringstream in(with.out);
  for (std::string line; std::getline(in, line);)
    if (line.find(R"("event":"state")") == std::string::npos && line.find(R"("event":"sound")") == std::string::npos)
      rest += line + "\n";
  EXPECT_EQ(rest, without.out);
  // A sound that plays and is stopped, and one that completes: the wrapper-root fighter's companion cries
  // out in its barrage, stopped when the route ends, and in its rush, played to its end.
  auto soundsOf = [](const std::string& from) {
    Result r = launch("play Pelvast4 " + from + " --state --frames 100");
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> played;
    for (const auto& e : lines(r.out))
      if (e.value("event", "") == "sound")
        played.push_back(std::to_string(e["frame"].get<int>()) + " " + e["what"].get<std::string>() + " " +
                         e.value("sound", "") + " " + e["side"].dump());
    return played;
  };
  EXPECT_EQ(soundsOf("招3"), (std::vector<std::string>{"4 play zh32 1", "40 stop zh32 1"}));
  EXPECT_EQ(soundsOf("砍技1"), (std::vector<std::string>{"11 play bammo 1", "56 complete bammo null"}));
  // A play's first frame is the move's first frame, with the scenario's writes: its records show them.
  Result first = launch("play tirn 砍1 --set 2.x=-90 --state --frames 1");
  ASSERT_EQ(first.status, 0) << first.out.substr(0, 2000);
  std::vector<std::string> states;
  for (const auto& e : lines(first.out))
    if (e.value("event", "") == "state")
      states.push_back(e["frame"].dump() + " " + e["side"].dump() + " " + e["label"].get<std::string>() + " " +
                       e["body_frame"].dump() + " " + e["x"].dump());
  EXPECT_EQ(states,
            (std::vector<std::string>{"1 1 砍1 116 -150", "1 2 站立 1 -90", "2 1 砍1 117 -150", "2 2 站立 1 -90"}));
}

// --press takes the inputs without a slot, on a frame or a range of frames: walking, the throw (close to the
// opponent) and the guard, in play and in a match, where they stand in for the random player's input.
TEST(Launch, PressTakesWalkingThrowAndGuardOnAFrameOrARange) {
  // The opponent walks on match frames 2 to 20, 9 px a frame, and stands from then on.
  Result r = launch("play tirn 砍1 --press 2.forward@2-20 --state --frames 30");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<double> x;
  for (const auto& e : lines(r.out))
    if (e.value("event", "") == "state" && e["side"] == 2) x.push_back(e["x"].get<double>());
  ASSERT_EQ(x.size(), 31u);
  EXPECT_EQ(x[0], 150);
  EXPECT_EQ(x[1], 141);
  EXPECT_EQ(x[19], 150 - 19 * 9);
  EXPECT_EQ(x[30], x[19]);
  // Once the chain step idles, the throw on the body's frame 1 takes the opponent 60 px away: its grab hits.
  r = launch("play tirn 砍1 --set 2.x=-90 --press throw@1 --frames 60");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<std::string> throws, grabs;
  for (const auto& e : lines(r.out)) {
    if (e.value("event", "") == "input" && e.contains("throw")) throws.push_back(e["label"].get<std::string>());
    if (e.value("event", "") == "hit") grabs.push_back(e["area"].get<std::string>());
  }
  EXPECT_EQ(throws, std::vector<std::string>{"抓1"});
  EXPECT_EQ(grabs, (std::vector<std::string>{"k1atm", "sh1atm", "sh12atm"}));
  // In a match, side 2 guards on frames 1 to 60 and then walks, in place of its random player: it takes no
  // other input.
  std::vector<std::string> inputs;
  for (const auto& e : traceOf("match tirn tirn --press 2.guard@1-60 --press 2.back@61-90 --frames 90", "press"))
    if (e.value("event", "") == "input" && e["side"] == 2)
      inputs.push_back(std::to_string(e["frame"].get<int>()) + (e.contains("guard") ? " guard " : " other ") +
                       e.value("guard", nlohmann::json()).dump());
  ASSERT_FALSE(inputs.empty());
  EXPECT_EQ(inputs.front(), "1 guard true");
  EXPECT_EQ(inputs.back(), "61 guard false");
  for (const auto& i : inputs) EXPECT_NE(i.find(" guard "), std::string::npos) << i;
}

// A match starts with the fighters' openings: heavenQUENTH plays its drop and turns into its main form at
// the opening's end, on frame 1276 of its intro body, and neither side takes input before.
TEST(Launch, AMatchStartsWithTheOpenings) {
  auto t = traceOf("match heavenQUENTH tirn --seed 1 --frames 600", "opening");
  std::vector<std::string> start;
  int firstInput = 0;
  for (const auto& e : t) {
    const std::string ev = e.value("event", "");
    if (ev == "opening") start.push_back("opening " + e["label"].get<std::string>());
    if (ev.empty() && e.value("call", "") == "doZarvu")
      start.push_back("doZarvu " + std::to_string(e["clip_frame"].get<int>()));
    if (ev == "body_bound" && e["frame"].get<int>() > 0) start.push_back("bound " + e["class"].get<std::string>());
    if (ev == "input" && firstInput == 0) firstInput = e["frame"].get<int>();
  }
  EXPECT_EQ(start, (std::vector<std::string>{"opening 开场", "doZarvu 1276", "bound 到达天国的QUENTH_34"}));
  int switchedOn = 0;
  for (const auto& e : t)
    if (!e.contains("event") && e.value("call", "") == "doZarvu") switchedOn = e["frame"].get<int>();
  EXPECT_GE(firstInput, switchedOn);
  EXPECT_GT(switchedOn, 400);
}

// Every example command of the README, run as it stands there with its pipeline's filter (grep -E, grep -c),
// against what the README's text promises of it. A change of behaviour that makes the README wrong fails here.
TEST(Launch, EveryReadmeExampleDoesWhatTheReadmeSays) {
  struct Example {
    const char* says;                          // the README's words
    std::string args;                          // the command after ./launch; {file} is a trace file of the test's own
    std::string filter;                        // the grep -E pattern of the pipeline (empty: every line)
    std::vector<std::string> lines = {};       // regexes that filtered lines match, in this order
    std::vector<std::string> absent = {};      // regexes that no filtered line matches
    int count = -1;                            // the filtered lines' number (grep -c), when the README gives it
    std::pair<int, int> everyFrame = {0, -1};  // each frame of the range has a filtered line
    int status = 0;
    bool file = false;  // the filtered text is the trace file, not the output
  };
  const std::string ld = R"("recv_side":2,"set":"isAllowBeHit","value":true)";
  const std::vector<Example> examples = {
      {"its chain step lands on frame 11 and the stance answers with its strike \"砍技12\"",
       "play new_pelvast 168 --set 2.x=-60 --press 2.attack@3 --frames 40",
       R"("event")",
       {R"("frame":3,"side":2,"event":"input","slot":"attack")", R"("frame":11,"side":2,"event":"hit","to":1)",
        R"("frame":11,"side":1,"event":"hurt".*"label":"砍技12")"}},
      {"reaches the template fighter on its frame 30 and costs it 20 hit points a frame; the fifth, on frame 34, "
       "takes the last ... armed on 325 (match frame 36), armed again on 326, finish() on 330 (match frame 41)",
       "assist dwenlogas --set 2.hp=100",
       R"(loseHp|"kill"|被打|isAllowBeHit|"assist_)",
       {R"("frame":30,.*"loseHp","args":\[20\])", R"("frame":34,.*"loseHp","args":\[20\])",
        R"("frame":34,.*"gotoAndPlay","args":\["kill"\])", R"("frame":36,.*"clip_frame":325,.*"args":\["被打"\])",
        R"("frame":36,.*"clip_frame":325,.*)" + ld, R"("frame":37,.*"clip_frame":326,.*)" + ld,
        R"("frame":41,"side":1,"event":"assist_ended","how":"finish")"},
       {R"("frame":(29|35),.*loseHp)"},
       -1,
       {30, 34}},
      {"at 100 the target keeps 70 and the call runs on to finish() on match frame 322",
       "assist dwenlogas --set 2.hp=100 --set 2.x=400 --press attack@50 --touch k1atm@124-131",
       R"("damage"|"kill"|"assist_ended"|loseHp)",
       {R"("frame":58,"side":2,"event":"damage","amount":30.0,"hp":70.0)",
        R"("frame":322,"side":1,"event":"assist_ended","how":"finish")"},
       {"kill", "loseHp"}},
      {"at 30 the step knocks it out and the kill follows on the next frame, 59",
       "assist dwenlogas --set 2.hp=30 --set 2.x=400 --press attack@50 --touch k1atm@124-131",
       R"("damage"|"kill"|"assist_ended")",
       {R"("frame":58,"side":2,"event":"damage","amount":30.0,"hp":0.0)", R"("frame":59,.*"args":\["kill"\])",
        R"("assist_ended")"}},
      {"holds the standing template fighter on 36 frames, match frames 20 to 55",
       "assist pelvastp4_ts",
       R"("call":"stop")",
       {R"(^\{"frame":20,)", R"(^\{"frame":55,)"},
       {},
       36,
       {20, 55}},
      {"and sends it to standing on 55", "assist pelvastp4_ts", R"("call":"idle")", {R"("frame":55,)"}, {}, 1},
      {"with --remove 30 the engine takes the assist away after frame 30, whose frame 1 then releases the target",
       "assist pelvastp4_ts --remove 30",
       R"("call":"idle"|"assist_)",
       {R"("frame":30,"side":1,"event":"assist_ended","how":"removed")",
        R"("frame":30,.*"clip_frame":1,.*"recv_side":2,"call":"idle")", R"("frame":30,.*"assist_removed")"}},
      {"marker in the owner's attacker list on 130 (dropped on 198); the chain step lands on 148, its 30 hit points "
       "are handed back on 149 and taken at once on 198, and the hurt hold follows on 200",
       "assist pelv --set 2.x=-90 --press attack@140 --touch k1atm@124-131",
       R"("set":"hp"|"args":\["被打"\]|"event":"(hit|assist_|attacker_))",
       {R"("frame":130,.*"attacker_added","name":"velmora")", R"("frame":148,.*"event":"hit")",
        R"("frame":149,.*"set":"hp","value":1000)", R"("frame":198,.*"set":"hp","value":970)",
        R"("frame":198,.*"attacker_dropped","name":"velmora")", R"("frame":200,.*"args":\["被打"\])"}},
      {"At 250 it goes to \"requiem\": knocks the target down on 23 (its frame 181), sends it to get up and raises "
       "its attack and speed on 237 (395) and finishes on 242 (400)",
       "assist drumvel --set 1.hp=250",
       R"("requiem"|goFrame|BuffCtrler|"assist_)",
       {R"("frame":2,.*"gotoAndPlay","args":\["requiem"\])", R"("frame":23,.*"clip_frame":181,.*"goFrame")",
        R"("frame":237,.*"clip_frame":395,.*"goFrame","args":\["击飞_起"\])",
        R"("frame":237,.*"BuffCtrler".*"attackUp")", R"("frame":237,.*"BuffCtrler".*"speedUp")",
        R"("frame":242,"side":1,"event":"assist_ended","how":"finish")"}},
      {"At 251 the opening strike lands on frame 11, the barrage's blows on every frame of 22 to 128 and the heavy "
       "one on 132, and the call finishes on 143",
       "assist drumvel --set 1.hp=251",
       R"re("event":"(hit|assist_ended)")re",
       {R"(^\{"frame":11,.*"hit")", R"(^\{"frame":22,)", R"(^\{"frame":128,)", R"(^\{"frame":132,.*"hit")",
        R"(^\{"frame":143,.*"assist_ended","how":"finish")"},
       {R"(^\{"frame":(1[2-9]|2[01]|129|13[013-9]|14[0-2]),)"},
       110,
       {22, 128}},
      {"dropped from 100 px up, the template fighter loses 2 hit points on each frame from 6 to 301",
       "assist nesktarro --set 2.y=-100",
       "loseHp",
       {R"(^\{"frame":6,.*"args":\[2\])", R"(^\{"frame":301,.*"args":\[2\])"},
       {},
       296,
       {6, 301}},
      {"--draw 0.0499 kills on frame 66 (hit points 0)",
       "assist kest --draw 0.0499",
       R"("set":"hp"|"kill"|"miss")",
       {R"("args":\["kill"\])", R"("clip_frame":66,.*"set":"hp","value":0)"},
       {"miss"}},
      {"--draw 0.05 goes to \"miss\" on frame 65",
       "assist kest --draw 0.05",
       R"("set":"hp"|"kill"|"miss")",
       {R"(^\{"frame":65,.*"args":\["miss"\])"},
       {"kill"}},
      {"its strike costs 12 of 1000 on frame 11",
       "assist wimbrala --set 2.x=-90 --set 1.attackRate=0.6",
       R"("event":"damage")",
       {R"("frame":11,"side":2,"event":"damage","amount":12.0,"hp":988.0)"}},
      {"from match frame 76 the target is given 993, 998, 1003, then 1000",
       "assist wimbrala --set 2.x=-90 --set 1.attackRate=0.6",
       R"("set":"hp")",
       {R"("frame":76,.*"value":993)", R"("frame":77,.*"value":998)", R"("frame":78,.*"value":1003)",
        R"("frame":79,.*"value":1000)"},
       {},
       4},
      {"holds a target 221 px from the assist (--set 2.x=71) from frame 60 to 216",
       "assist lanvish --set 2.x=71",
       R"("recv_side":2,"set":"x")",
       {},
       {R"(^\{"frame":(59|217),)"},
       -1,
       {60, 216}},
      {"one 222 px away (--set 2.x=72) is left alone and the call plays its ending \"shit\"",
       "assist lanvish --set 2.x=72",
       R"("shit"|"finish")",
       {R"("args":\["shit"\])", R"("event":"assist_ended","how":"finish")"}},
      {"guards from match frame 100; the banked stop silences the game on 130 and holds the guarding fighter on its "
       "guard frame 1198 from 131 to 197; its release on 198 sends it to standing; the sound comes back on 173",
       "assist pelv --press 2.guard@100-300 --state --frames 320",
       R"("event":"sound"|"frame":(100|130|131|197|198),"side":2,"event":"state"|"side":1.*"call":"idle")",
       {R"("frame":100,"side":2,"event":"state","label":"防御")", R"("frame":130,.*"what":"volume","volume":0)",
        R"("frame":131,"side":2,"event":"state","label":"防御","body_frame":1198,.*"held":true)",
        R"("frame":173,.*"what":"volume","volume":1)",
        R"("frame":197,"side":2,"event":"state","label":"防御","body_frame":1198,.*"held":true)",
        R"("frame":198,.*"recv_side":2,"call":"idle")", R"("frame":198,"side":2,"event":"state",.*"held":false)"}},
      {"(\"held\":true on 67 frames)",
       "assist pelv --press 2.guard@100-300 --state --frames 320",
       R"("side":2,"event":"state".*"held":true)",
       {},
       {},
       67,
       {131, 197}},
      {"The wrapper-root fighter's companion cries out in its barrage (play on 4, stop on 40)",
       "play Pelvast4 招3 --state --frames 60",
       R"("event":"sound")",
       {R"("frame":4,.*"what":"play","sound":"zh32")", R"("frame":40,.*"what":"stop","sound":"zh32")"},
       {},
       2},
      {"a match gives the opponent a walk from match frame 60 to 330 in place of its random player's input",
       "match tirn tirn --seed 4 --press 2.forward@60-330 --state --trace {file}",
       R"("side":2,"event":"(input|state))",
       {R"("frame":330,"side":2,"event":"state","label":"走")"},
       {R"("frame":(6[0-9]|[7-9][0-9]|[12][0-9][0-9]|3[0-2][0-9]|330),"side":2,"event":"input")"},
       -1,
       {0, -1},
       0,
       true},
      {"the template's special, pressed in the window that its chain step 1 opens on frame 133, plays \"必杀\"",
       "play tirn 砍1 --set 1.qi=300 --press bisha@133",
       R"("event":"input")",
       {R"("slot":"bisha","label":"必杀")"}},
      {"(without the qi it does not)", "play tirn 砍1 --press bisha@133", "", {}, {"必杀"}},
      {"yavrosk's level-two form writes energy before hp, and its chase super adds qi on every frame it enters",
       "play newyavrosk 超必杀 --form 4",
       R"re("set":"(energy|hp)"|"addQi")re",
       {R"("set":"energy")", R"("set":"hp")"},
       {},
       -1,
       {0, 362}},
      {"stop before the run with status 1 and `launch: fighter \"quenthblood\": ...`",
       "match quenthblood tirn",
       "",
       {R"(^launch: fighter "quenthblood": its movie file assets/fighter/quenthblood\.so is not part of this build$)"},
       {},
       1,
       {0, -1},
       1},
      {"`launch arcade N` passes over a stage fighter without a movie, printing `vs quenthblood: skipped: ...`",
       "arcade 1 --frames 30",
       "",
       {R"(^  vs quenthblood: skipped: fighter "quenthblood": its movie file)", R"(^  vs kalzin: )"}},
      {"Arcade designs 3 and 4 name ids that the roster does not hold at all (and a fighter id as their assist)",
       "roster",
       "",
       {R"(design 3, .*names no fighter entry)", R"(stage assister "wimbral": design 4, .*is a fighter id)"}},
      {"`launch` — a default match on the shipped roster, with its summary", "", "", {"^frames: ", "^winner: "}},
  };
  // A scratch directory of this process's own: two test runs at once (two checkouts) must not share the file.
  const auto file = (testkit::scratch("fc_launch_readme") / "trace.jsonl").string();
  for (const Example& ex : examples) {
    SCOPED_TRACE(std::string(ex.says) + "\n  ./launch " + ex.args);
    std::string args = ex.args;
    if (auto at = args.find("{file}"); at != std::string::npos) args.replace(at, 6, file);
    std::filesystem::remove(file);
    Result r = launch(args);
    EXPECT_EQ(r.status, ex.status) << r.out;
    std::string text = r.out;
    if (ex.file) {
      std::ifstream in(file);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      EXPECT_FALSE(text.empty()) << "no trace in " << file;
    }
    const std::regex filter(ex.filter);
    std::vector<std::string> kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (ex.filter.empty() || std::regex_search(line, filter)) kept.push_back(line);

    auto next = kept.begin();
    for (const std::string& want : ex.lines) {
      const std::regex re(want);
      next = std::find_if(next, kept.end(), [&](const std::string& l) { return std::regex_search(l, re); });
      if (next == kept.end()) {
        ADD_FAILURE() << "no line (in order) matching " << want << "\n" << text.substr(0, 4000);
        break;
      }
      ++next;
    }
    for (const std::string& no : ex.absent) {
      const std::regex re(no);
      for (const std::string& l : kept) EXPECT_FALSE(std::regex_search(l, re)) << no << ": " << l;
    }
    if (ex.count >= 0) {
      EXPECT_EQ(static_cast<int>(kept.size()), ex.count);
    }
    std::set<int> frames;
    const std::regex frameOf(R"(^\{"frame":(\d+),)");
    for (const std::string& l : kept)
      if (std::smatch m; std::regex_search(l, m, frameOf)) frames.insert(std::stoi(m[1]));
    for (int f = ex.everyFrame.first; f <= ex.everyFrame.second; ++f) EXPECT_TRUE(frames.count(f)) << "frame " << f;
  }
  std::filesystem::remove(file);
}
