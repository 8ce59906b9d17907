// bench_frames: the scenes of the benchmarks as plain runs, for tools that count instructions from outside
// (tools/callgrind) and for the cold set-up, which needs a process of its own.
//
//   bench_frames match P1 P2 N [SEED]
//                                a seeded match (random input on both sides, hit points that last) of N
//                                frames between two fighters (roster ids or files); prints "frames: N"
//   bench_frames attackers K N   both template fighters standing with K live attacker clips, N frames;
//                                prints "frames: N" and the clips still live
//   bench_frames setup MOVIE     loads MOVIE (roster id or file) in this fresh process and sets it up on
//                                side 1; prints "load_us: T" and "setup_us: T"
//   bench_frames setup --warm MOVIE N
//                                for callgrind (run with --instr-atstart=no): sets MOVIE up warm, as
//                                match_bench's warm set-up does (looked up again, set up on side 1 of a new
//                                match), N times with instructions counted, after a few uncounted ones that
//                                warm the module and the recycled blocks up; prints "setups: N"
//   bench_frames windows [--warm] SEED WINDOWS CASE...
//                                for callgrind's client requests (run under callgrind with
//                                --instr-atstart=no): plays each CASE (P1:P2, a seeded match as above, or
//                                attackers:K) and counts instructions only inside the WINDOWS
//                                (FIRST-LAST,..., displayed frames of the case, overlapping or not). The
//                                frames are cut at every window's edges into segments, and callgrind dumps
//                                the instructions of each segment with the description "CASE|FIRST-LAST";
//                                prints "segment: CASE|FIRST-LAST" for each. --warm: first loads every movie
//                                that the cases name and sets each up once, so that a case's count does not
//                                depend on the cases played before it in the process.
// Runs from the app root (FC_APP_ROOT, or the current folder).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/scenes.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers the windows run uncounted.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

namespace {

int usage() {
  std::cerr << "usage: bench_frames match P1 P2 N [SEED] | bench_frames attackers K N | bench_frames setup MOVIE | "
               "bench_frames setup --warm MOVIE N | bench_frames windows [--warm] SEED FIRST-LAST[,...] CASE...\n";
  return 2;
}

int number(const char* text, int lo, int hi, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi)
    throw std::invalid_argument(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi) + ", not \"" + text + "\"");
  return static_cast<int>(v);
}

// A frame range [first, last] of displayed frames.
struct Range {
  int first, last;
};

// "FIRST-LAST,FIRST-LAST,...", each 1 <= FIRST <= LAST.
std::vector<Range> ranges(const std::string& text) {
  std::vector<Range> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    std::string one = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    size_t dash = one.find('-');
    if (dash == std::string::npos)
      throw std::invalid_argument("window \"" + one + "\" is not FIRST-LAST (e.g. 601-1200)");
    int first = number(one.substr(0, dash).c_str(), 1, 1000000, "a window's first frame");
    int last = number(one.substr(dash + 1).c_str(), first, 1000000, "a window's last frame (at least its first)");
    out.push_back({first, last});
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

// The windows cut at every window's edges: the segments that lie inside some window, in frame order.
std::vector<Range> segments(const std::vector<Range>& windows) {
  std::set<int> edges;  // a segment ends after each edge
  for (const Range& w : windows) {
    edges.insert(w.first - 1);
    edges.insert(w.last);
  }
  std::vector<Range> out;
  for (auto it = edges.begin(); std::next(it) != edges.end(); ++it) {
    Range s{*it + 1, *std::next(it)};
    if (std::any_of(windows.begin(), windows.end(),
                    [&](const Range& w) { return w.first <= s.first && s.last <= w.last; }))
      out.push_back(s);
  }
  return out;
}

// One case of the windows: a seeded match or the attacker scene.
struct Case {
  std::string name, p1, p2;
  int attackers = -1;  // K for attackers:K
};

Case parseCase(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
    throw std::invalid_argument("case \"" + text + "\" is neither P1:P2 nor attackers:K");
  Case c{text, text.substr(0, colon), text.substr(colon + 1)};
  if (c.p1 == "attackers") c.attackers = number(c.p2.c_str(), 0, 64, "K of attackers:K");
  return c;
}

int windows(std::vector<std::string> args) {
  bool warm = !args.empty() && args.front() == "--warm";
  if (warm) args.erase(args.begin());
  if (args.size() < 3) throw std::invalid_argument("windows needs SEED, WINDOWS and at least one CASE");
  int seed = number(args[0].c_str(), 0, 1000000, "SEED");
  std::vector<Range> cut = segments(ranges(args[1]));
  std::vector<Case> cases;
  for (size_t i = 2; i < args.size(); ++i) cases.push_back(parseCase(args[i]));
  if (warm) {
    std::set<std::string> movies;
    for (const Case& c : cases)
      if (c.attackers < 0)
        movies.insert({c.p1, c.p2});
      else
        movies.insert(bench::kTemplate);
    for (const std::string& m : movies) {
      engine::Match match;
      match.addFighter(1, bench::content().fighter(m));
      match.step();
    }
  }
  for (const Case& c : cases) {
    std::unique_ptr<engine::Match> owned;
    std::unique_ptr<bench::AttackerScene> scene;
    if (c.attackers >= 0) {
      if (cut.back().last > bench::AttackerScene::kAttackerLife)
        throw std::invalid_argument("attackers:K: the windows must end by frame " +
                                    std::to_string(bench::AttackerScene::kAttackerLife) + ", the clips' life");
      scene = std::make_unique<bench::AttackerScene>(c.attackers);
    } else {
      owned = bench::seededMatch(c.p1, c.p2, static_cast<std::uint64_t>(seed), bench::kLongHp);
    }
    engine::Match& m = scene ? *scene->match : *owned;
    bool counting = false;
    for (size_t i = 0; i < cut.size(); ++i) {
      const Range& s = cut[i];
      if (static_cast<int>(m.frame()) >= s.first)
        throw std::invalid_argument(c.name + ": frame " + std::to_string(s.first) + " has been played already");
      m.run(s.first - 1 - static_cast<int>(m.frame()));
      if (!counting) CALLGRIND_START_INSTRUMENTATION;
      counting = true;
      m.run(s.last - s.first + 1);
      std::string label = c.name + "|" + std::to_string(s.first) + "-" + std::to_string(s.last);
      CALLGRIND_DUMP_STATS_AT(label.c_str());
      // Adjacent segments are counted on; a gap is played uncounted.
      if (i + 1 == cut.size() || cut[i + 1].first != s.last + 1) {
        CALLGRIND_STOP_INSTRUMENTATION;
        counting = false;
      }
      std::cout << "segment: " << label << "\n";
    }
    if (scene && scene->live() != c.attackers)
      throw std::runtime_error(c.name + ": only " + std::to_string(scene->live()) +
                               " attacker clips lived the windows");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "match") {
      int frames = number(argv[4], 0, 1000000, "N");
      int seed = argc == 6 ? number(argv[5], 0, 1000000, "SEED") : 1;
      auto m = bench::seededMatch(argv[2], argv[3], static_cast<std::uint64_t>(seed), bench::kLongHp);
      m->run(frames);
      std::cout << "frames: " << m->frame() << "\n";
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "attackers") {
      int count = number(argv[2], 0, 64, "K");
      int frames = number(argv[3], 0, bench::AttackerScene::kAttackerLife, "N (the clips' life)");
      bench::AttackerScene scene(count);
      scene.match->run(frames);
      std::cout << "frames: " << scene.match->frame() << "\nlive: " << scene.live() << "\n";
      return scene.live() == count ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "setup") {
      const engine::Content& c = bench::content();
      using Clock = std::chrono::steady_clock;
      auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
      auto t0 = Clock::now();
      engine::Movie movie = c.fighter(argv[2]);
      auto loaded = Clock::now() - t0;
      engine::Match m;
      t0 = Clock::now();
      m.addFighter(1, movie);
      auto setUp = Clock::now() - t0;
      std::cout << "load_us: " << us(loaded) << "\nsetup_us: " << us(setUp) << "\n";
      return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "setup" && std::string(argv[2]) == "--warm") {
      const std::string movie = argv[3];
      int n = number(argv[4], 1, 100000, "N");
      for (int i = 0; i < 8; ++i) {
        engine::Match m;
        m.addFighter(1, bench::content().fighter(movie));
      }
      for (int i = 0; i < n; ++i) {
        engine::Match m;
        CALLGRIND_START_INSTRUMENTATION;
        m.addFighter(1, bench::content().fighter(movie));
        CALLGRIND_STOP_INSTRUMENTATION;
      }
      std::cout << "setups: " << n << "\n";
      return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "windows") return windows(std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "bench_frames: " << e.what() << "\n";
    return 1;
  }
  return usage();
}
