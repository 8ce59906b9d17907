// Speed of the stand-in engine on the shipped content: the cost of a displayed frame in seeded matches and
// with live attacker clips, heap allocations in steady frames, the slowest frame of a long match against
// its median, module load and set-up (cold and warm), and the roster read. The allocations and the slowest
// frame are measured for every ordered pair of built fighters, the warm set-up for every fighter module;
// each names its worst case. After the benchmarks, what the sweeps found, then a table of the goals with
// what this run measured (the instruction counts per frame are tools/callgrind's); with FC_GOALS_OUT=FILE
// the goals are written to FILE instead, one a line (what, measured, at most, unit, by tabs), for
// tools/bench, which prints them in one table with the instruction counts.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/scenes.hpp"
#include "display/recycle.hpp"
#include "platform/engine/side.hpp"
#include "platform/roster/roster.hpp"
#include "testing/harness.hpp"

// ---- heap allocations: every operator new of the process is counted, and the bytes it holds --------------

namespace {
std::uint64_t g_allocations = 0;
std::int64_t g_liveBytes = 0;  // bytes held by operator new's blocks, as the allocator sized them

void* note(void* p) {
  if (p != nullptr) {
    ++g_allocations;
    g_liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
  }
  return p;
}
void release(void* p) {
  if (p != nullptr) g_liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}
void* counted(std::size_t n) {
  if (void* p = note(std::malloc(n == 0 ? 1 : n))) return p;
  throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t a) {
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = note(std::aligned_alloc(al, (std::max<std::size_t>(n, 1) + al - 1) / al * al))) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return note(std::malloc(n == 0 ? 1 : n)); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return note(std::malloc(n == 0 ? 1 : n)); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

// ---- the goals and what this run measured ---------------------------------------------------------------

struct Goal {
  std::string what;
  double measured;
  double limit;  // at most
  std::string unit;
};
std::map<std::string, Goal>& goals() {
  static std::map<std::string, Goal> g;
  return g;
}
void measured(const std::string& key, std::string what, double value, double limit, std::string unit) {
  goals()[key] = {std::move(what), value, limit, std::move(unit)};
}
// What the sweeps found beyond their goal's figure (their worst cases), printed after the benchmarks.
std::vector<std::string>& findings() {
  static std::vector<std::string> f;
  return f;
}
std::string fixed(double v, int digits) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}
std::string pairName(const std::string& p1, const std::string& p2) {
  return bench::shortName(p1) + " vs " + bench::shortName(p2);
}
// The same for a figure measured in repetitions: the fastest counts (what the machine did meanwhile falls
// out; what the code itself costs stays).
void measuredFastest(const std::string& key, std::string what, double value, double limit, std::string unit) {
  auto it = goals().find(key);
  if (it == goals().end() || value < it->second.measured) measured(key, std::move(what), value, limit, std::move(unit));
}

using bench::kLongHp;

using Clock = std::chrono::steady_clock;
double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// ---- one displayed frame --------------------------------------------------------------------------------

// Per-frame time of a seeded match between two fighters, random input on both sides.
void BM_Frame(benchmark::State& state, const char* p1, const char* p2) {
  std::uint64_t seed = 1;
  auto m = bench::seededMatch(p1, p2, seed, kLongHp);
  for (auto _ : state) {
    m->step();
    if (m->over()) {
      state.PauseTiming();
      m = bench::seededMatch(p1, p2, ++seed, kLongHp);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Frame, template_vs_template, bench::kTemplate, bench::kTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, heaviest_pair, bench::kHeaviestPairP1, bench::kHeaviestPairP2)
    ->Unit(benchmark::kMicrosecond);

// Per-frame time of both template fighters standing with K live attacker clips; the scene is made again
// before its clips run out.
void BM_AttackerFrame(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  auto scene = std::make_unique<bench::AttackerScene>(count);
  int age = 0;
  for (auto _ : state) {
    if (++age == bench::AttackerScene::kAttackerLife) {
      state.PauseTiming();
      scene = std::make_unique<bench::AttackerScene>(count);
      age = 1;
      state.ResumeTiming();
    }
    scene->match->step();
  }
  state.counters["live"] = scene->live();
}
BENCHMARK(BM_AttackerFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

// ---- heap allocations in steady frames ------------------------------------------------------------------

// The allocations of the steady frames of a run: a frame is steady when no display object came or went in
// it (not even within the frame), every clip had started and no attacker clip was added or dropped (no clip
// started or ended).
struct SteadyCount {
  int steady = 0, withAllocation = 0;
  std::uint64_t total = 0, worst = 0, worstFrame = 0;
};

SteadyCount countSteady(engine::Match& m, int frames) {
  SteadyCount c;
  for (int i = 0; i < frames; ++i) {
    auto before = bench::TreeSnapshot::of(m);
    std::uint64_t a0 = g_allocations;
    m.step();
    std::uint64_t n = g_allocations - a0;
    auto after = bench::TreeSnapshot::of(m);
    if (!before.steadyUntil(after)) continue;
    ++c.steady;
    c.total += n;
    if (n > 0) ++c.withAllocation;
    if (n > c.worst) {
      c.worst = n;
      c.worstFrame = m.frame();
    }
  }
  return c;
}

void report(benchmark::State& state, const SteadyCount& c) {
  state.counters["steady_frames"] = c.steady;
  state.counters["frames_with_allocation"] = c.withAllocation;
  state.counters["allocations_per_steady_frame"] = c.steady ? static_cast<double>(c.total) / c.steady : 0;
  state.counters["most_in_one_frame"] = static_cast<double>(c.worst);
  state.counters["at_frame"] = static_cast<double>(c.worstFrame);
}

// Every ordered pair of built fighters, a seeded match of kFrames frames each: the pair with the most
// allocations in one steady frame (then the most steady frames that allocate) is the worst.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  constexpr int kFrames = 6000;
  const std::vector<std::string> movies = bench::builtFighters();
  for (auto _ : state) {
    struct Row {
      std::string p1, p2;
      SteadyCount c;
    };
    std::vector<Row> rows;
    for (const std::string& p1 : movies)
      for (const std::string& p2 : movies) {
        auto m = bench::seededMatch(p1, p2, 1, kLongHp);
        rows.push_back({p1, p2, countSteady(*m, kFrames)});
      }
    auto worse = [](const Row& a, const Row& b) {
      return a.c.worst != b.c.worst ? a.c.worst > b.c.worst : a.c.withAllocation > b.c.withAllocation;
    };
    std::stable_sort(rows.begin(), rows.end(), worse);
    const Row& w = rows.front();
    auto allocating = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.c.worst > 0; });
    report(state, w.c);
    state.counters["pairs"] = static_cast<double>(rows.size());
    state.counters["pairs_allocating"] = static_cast<double>(allocating);
    std::string name = pairName(w.p1, w.p2);
    measured("allocations pairs",
             "heap allocations in a steady frame, every ordered pair, " + std::to_string(kFrames) +
                 " frames each (worst: " + name + ", frame " + std::to_string(w.c.worstFrame) + ")",
             static_cast<double>(w.c.worst), 0, "allocations");
    findings().push_back("steady-frame allocations: " + std::to_string(allocating) + " of " +
                         std::to_string(rows.size()) + " pairs allocate in some steady frame");
    for (size_t i = 0; i < rows.size() && i < 5 && rows[i].c.worst > 0; ++i)
      findings().push_back("  " + pairName(rows[i].p1, rows[i].p2) + ": " + std::to_string(rows[i].c.worst) +
                           " in frame " + std::to_string(rows[i].c.worstFrame) + ", " +
                           std::to_string(rows[i].c.withAllocation) + " of " + std::to_string(rows[i].c.steady) +
                           " steady frames allocate");
  }
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameAllocationsAttackers(benchmark::State& state) {
  for (auto _ : state) {
    bench::AttackerScene scene(8);
    SteadyCount c = countSteady(*scene.match, bench::AttackerScene::kAttackerLife - 2);
    report(state, c);
    measured("allocations attackers", "heap allocations in a steady frame, eight live attacker clips",
             static_cast<double>(c.worst), 0, "allocations");
  }
}
BENCHMARK(BM_SteadyFrameAllocationsAttackers)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- memory over a long match ----------------------------------------------------------------------------

// Discards what is written to it: a trace that is written costs its writing, and nothing is kept.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The heap that the objects of the process use: the bytes of operator new's blocks less the blocks that the
// display layer keeps for objects to come. The kept blocks are the process's, not a match's: how many there
// are depends on what ran before (an earlier match leaves its busiest frame's blocks there), and their
// number is bounded.
std::int64_t heapInUse() { return g_liveBytes - static_cast<std::int64_t>(display::recycle::keptBytes()); }

// The heap a seeded match holds by frame 1,000 and by frame 10,000, with its trace written as it runs (to a
// stream that discards it) or with no trace asked: what a frame adds to the match's memory. Each figure is
// the least the match held after any frame of the 500 before it: what the clips on screen at one frame
// happen to hold (hit sparks, a companion, an assist) comes and goes, and only what stays is growth.
void BM_MatchMemory(benchmark::State& state, const char* p1, const char* p2, bool written) {
  constexpr int kEarly = 1000, kLate = 10000, kWindow = 500;
  for (auto _ : state) {
    NullBuffer discard;
    std::ostream out(&discard);
    auto m = bench::seededMatch(p1, p2, 1, kLongHp);
    if (written) m->trace().writeTo(&out);
    std::int64_t start = heapInUse();
    // Plays on to frame `to`; the least held after any of the last kWindow frames.
    auto lowBy = [&](int to) {
      m->run(to - kWindow - static_cast<int>(m->frame()));
      std::int64_t low = INT64_MAX;
      for (int i = 0; i < kWindow; ++i) {
        m->step();
        low = std::min(low, heapInUse() - start);
      }
      return low;
    };
    std::int64_t early = lowBy(kEarly);
    std::int64_t late = lowBy(kLate);
    double perFrame = static_cast<double>(late - early) / (kLate - kEarly);
    state.counters["low_by_1000"] = static_cast<double>(early);
    state.counters["low_by_10000"] = static_cast<double>(late);
    state.counters["bytes_per_frame"] = perFrame;
    measured(std::string("memory ") + p1 + ":" + p2 + (written ? " written" : ""),
             std::string("heap bytes a frame adds, frames 1,000 to 10,000, ") + p1 + " vs " + p2 +
                 (written ? ", trace written" : ", no trace"),
             perFrame, 1, "bytes");
  }
}
BENCHMARK_CAPTURE(BM_MatchMemory, template_vs_template, bench::kTemplate, bench::kTemplate, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchMemory, template_vs_template_written, bench::kTemplate, bench::kTemplate, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchMemory, heaviest_pair_written, bench::kHeaviestPairP1, bench::kHeaviestPairP2, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- the slowest frame of a long match ------------------------------------------------------------------

// A seeded match of kFrames frames, played `runs` times: each frame's time is its fastest of the runs (what
// the machine did meanwhile falls out; what the frame itself does stays), then the slowest frame against
// the median frame.
struct Slowest {
  double median = 0, slowest = 0;
  int atFrame = 0;
  double ratio() const { return slowest / median; }
};

Slowest slowestFrame(const std::string& p1, const std::string& p2, int runs) {
  constexpr int kFrames = 10000;
  std::vector<double> best(kFrames, 1e300);
  for (int r = 0; r < runs; ++r) {
    auto m = bench::seededMatch(p1, p2, 1, kLongHp);
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = Clock::now();
      m->step();
      best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], micros(Clock::now() - t0));
    }
  }
  std::vector<double> sorted = best;
  std::nth_element(sorted.begin(), sorted.begin() + kFrames / 2, sorted.end());
  auto slowest = std::max_element(best.begin(), best.end());
  return {sorted[kFrames / 2], *slowest, static_cast<int>(slowest - best.begin() + 1)};
}

// Keeps the calling thread on the core it runs on while it lives, then gives it back the cores it had. A
// thread that the scheduler moves to another core mid-match finds its code and data in the old core's
// caches: every frame after the move pays for it, and the rarely run ones most. Held on one core, a frame's
// time is what the frame itself does.
class OnThisCore {
 public:
  OnThisCore() {
    held_ = sched_getaffinity(0, sizeof was_, &was_) == 0;
    const int cpu = sched_getcpu();
    if (!held_ || cpu < 0) {
      held_ = false;
      return;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    held_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnThisCore() {
    if (held_) sched_setaffinity(0, sizeof was_, &was_);
  }
  OnThisCore(const OnThisCore&) = delete;
  OnThisCore& operator=(const OnThisCore&) = delete;

 private:
  cpu_set_t was_{};
  bool held_ = false;
};

// Every ordered pair of built fighters in a 10,000-frame match, on one core. First pass: two runs a pair. A
// frame that the machine held up in both runs can still stand out there, so every pair that the first pass
// finds over the goal (and at least the kAgain highest) is played again with kRuns runs, and its second
// figure counts: the worst pair is the worst of every pair, not of a sample of them.
void BM_SlowestFrameOverMedian(benchmark::State& state) {
  constexpr int kFirstRuns = 2, kAgain = 6, kRuns = 5;
  constexpr double kAtMost = 10;  // the goal: times the median
  const std::vector<std::string> movies = bench::builtFighters();
  OnThisCore core;
  for (auto _ : state) {
    struct Row {
      std::string p1, p2;
      Slowest s;
    };
    std::vector<Row> rows;
    for (const std::string& p1 : movies)
      for (const std::string& p2 : movies) rows.push_back({p1, p2, slowestFrame(p1, p2, kFirstRuns)});
    auto worse = [](const Row& a, const Row& b) { return a.s.ratio() > b.s.ratio(); };
    auto overGoal = [&](const Row& r) { return r.s.ratio() > kAtMost; };
    std::stable_sort(rows.begin(), rows.end(), worse);
    // How many pairs the first pass finds over the goal: a handful on a quiet machine, a large share of
    // them on a busy one, where every rarely run frame (a form switch, a time stop) waits longer for its
    // cold code and data while the median frame runs from the caches as before. It tells a busy machine
    // from a frame that got slower.
    const auto over = std::count_if(rows.begin(), rows.end(), overGoal);
    findings().push_back("slowest frame over the median, first pass (" + std::to_string(kFirstRuns) +
                         " runs a pair): " + std::to_string(over) + " of " + std::to_string(rows.size()) +
                         " pairs over " + fixed(kAtMost, 0) + "x");
    const auto again = static_cast<std::ptrdiff_t>(
        std::min(rows.size(), std::max<std::size_t>(kAgain, static_cast<std::size_t>(over))));
    for (auto r = rows.begin(); r != rows.begin() + again; ++r) r->s = slowestFrame(r->p1, r->p2, kRuns);
    // Played again, a pair can fall below one that was not: the worst is the worst of every pair's figure.
    std::stable_sort(rows.begin(), rows.end(), worse);
    const auto stillOver = std::count_if(rows.begin(), rows.end(), overGoal);
    const Row& w = rows.front();
    state.counters["median_us"] = w.s.median;
    state.counters["slowest_us"] = w.s.slowest;
    state.counters["at_frame"] = w.s.atFrame;
    state.counters["slowest_over_median"] = w.s.ratio();
    state.counters["pairs_over"] = static_cast<double>(stillOver);
    std::string name = pairName(w.p1, w.p2);
    measured("slowest pairs",
             "slowest frame / median, 10,000 frames, every ordered pair (worst: " + name + ", frame " +
                 std::to_string(w.s.atFrame) + ")",
             w.s.ratio(), kAtMost, "x");
    findings().push_back("slowest frame over the median, the " + std::to_string(again) + " pairs played again (" +
                         std::to_string(kRuns) + " runs each): " + std::to_string(stillOver) + " over " +
                         fixed(kAtMost, 0) + "x; the highest after it:");
    for (auto r = rows.begin(); r != rows.begin() + std::min<std::ptrdiff_t>(again, kAgain); ++r)
      findings().push_back("  " + pairName(r->p1, r->p2) + ": " + fixed(r->s.ratio(), 2) + "x (" +
                           fixed(r->s.slowest, 1) + " us at frame " + std::to_string(r->s.atFrame) + ", median " +
                           fixed(r->s.median, 2) + " us)");
  }
}
BENCHMARK(BM_SlowestFrameOverMedian)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- module load, set-up and the roster -----------------------------------------------------------------

// Cold: a fresh process (bench_frames setup) opens the module and sets the fighter up for the first time,
// building the movie's shared timelines. Manual time: the load and the set-up as that process times them.
void BM_LoadAndSetUpCold(benchmark::State& state) {
  auto tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_frames";
  std::string cmd = "'" + tool.string() + "' setup " + bench::kTemplate;
  double load = 0, setUp = 0;
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
      state.SkipWithError("cannot run bench_frames");
      return;
    }
    char line[256];
    while (std::fgets(line, sizeof line, p) != nullptr) {
      std::sscanf(line, "load_us: %lf", &load);
      std::sscanf(line, "setup_us: %lf", &setUp);
    }
    if (pclose(p) != 0) {
      state.SkipWithError("bench_frames setup failed");
      return;
    }
    state.SetIterationTime((load + setUp) / 1e6);
  }
  state.counters["load_us"] = load;
  state.counters["setup_us"] = setUp;
}
BENCHMARK(BM_LoadAndSetUpCold)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// Warm: the module is open and its timelines built, as in a running game; the movie is looked up again
// (roster id to module) and a fighter set up: root clip, controllers, form frame with every definition,
// body bound. The match around it is made and dropped outside the time. Every built fighter module, each by
// the first roster id that names its file (else by the file): kRepetitions of kSetUps set-ups each, the
// fastest repetition's mean counts; the slowest module is the worst.
void BM_LoadAndSetUpWarm(benchmark::State& state) {
  constexpr int kRepetitions = 5, kSetUps = 400;
  struct Module {
    std::string asked, shown;  // how it is looked up; how the table names it
  };
  std::vector<Module> modules;
  for (const std::string& file : bench::builtFighters()) {
    Module m{file, bench::shortName(file)};
    for (const auto& e : bench::content().roster().fighters)
      if (e.movieUrl == file) {
        m = {e.id, m.shown + ", id " + e.id};
        break;
      }
    modules.push_back(m);
  }
  for (auto _ : state) {
    struct Row {
      std::string name;
      double us;
    };
    std::vector<Row> rows;
    for (const Module& module : modules) {
      engine::Match first;
      first.addFighter(1, bench::content().fighter(module.asked));
      double fastest = 1e300;
      for (int r = 0; r < kRepetitions; ++r) {
        Clock::duration sum{};
        for (int i = 0; i < kSetUps; ++i) {
          engine::Match match;
          auto t0 = Clock::now();
          match.addFighter(1, bench::content().fighter(module.asked));
          sum += Clock::now() - t0;
        }
        fastest = std::min(fastest, micros(sum) / kSetUps);
      }
      rows.push_back({module.shown, fastest});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.us > b.us; });
    state.counters["slowest_us"] = rows.front().us;
    state.counters["modules"] = static_cast<double>(rows.size());
    measured("setup warm",
             "warm module load and set-up, every fighter module, fastest of the repetitions (worst: " +
                 rows.front().name + ")",
             rows.front().us, 20, "us");
    std::string line = "warm set-up, the slowest modules:";
    for (size_t i = 0; i < rows.size() && i < 5; ++i) line += " " + rows[i].name + " " + fixed(rows[i].us, 1) + " us;";
    line.pop_back();
    findings().push_back(line);
  }
}
BENCHMARK(BM_LoadAndSetUpWarm)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RosterRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(roster::loadRoster(testkit::appRoot()));
}
BENCHMARK(BM_RosterRead)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Reports the goals of the timed benchmarks from their results.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      double us = r.GetAdjustedRealTime();  // in the benchmark's unit, microseconds here
      std::string name = r.benchmark_name();
      if (name.rfind("BM_RosterRead", 0) == 0)
        measuredFastest("roster", "roster read, fastest of the repetitions", us / 1000, 0.5, "ms");
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!findings().empty()) std::printf("\n");
  for (const std::string& f : findings()) std::printf("%s\n", f.c_str());
  if (goals().empty()) return 0;
  if (const char* out = std::getenv("FC_GOALS_OUT"); out != nullptr && *out != '\0') {
    FILE* f = std::fopen(out, "w");
    if (f == nullptr) {
      std::perror(out);
      return 1;
    }
    for (const auto& [key, g] : goals())
      std::fprintf(f, "%s\t%.4g\t%.4g\t%s\n", g.what.c_str(), g.measured, g.limit, g.unit.c_str());
    return std::fclose(f) == 0 ? 0 : 1;
  }
  std::printf("\n%-66s %12s %12s  %s\n", "goal", "measured", "at most", "");
  for (const auto& [key, g] : goals())
    std::printf("%-66s %12.3g %12.3g  %s %s\n", g.what.c_str(), g.measured, g.limit, g.unit.c_str(),
                g.measured <= g.limit ? "met" : "NOT MET");
  std::printf("(instructions per frame: tools/callgrind)\n");
  return 0;
}
