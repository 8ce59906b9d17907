// Speed of the stand-in engine on the shipped content: the cost of a displayed frame in seeded matches and
// with live attacker clips, heap allocations in steady frames, the slowest frame of a long match against
// its median, module load and set-up (cold and warm), and the roster read. After the benchmarks, a table
// of the goals with what this run measured (the instruction counts per frame are tools/callgrind's); with
// FC_GOALS_OUT=FILE the goals are written to FILE instead, one a line (what, measured, at most, unit, by
// tabs), for tools/bench, which prints them in one table with the instruction counts.
#include <benchmark/benchmark.h>
#include <malloc.h>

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

// Steps `frames` frames; counts the allocations of each frame in which no display object came or went (not
// even within the frame), every clip had started and no attacker clip was added or dropped (no clip started
// or ended).
void countSteady(benchmark::State& state, engine::Match& m, int frames, const std::string& key,
                 const std::string& what) {
  int steady = 0, withAllocation = 0;
  std::uint64_t total = 0, worst = 0, worstFrame = 0;
  for (int i = 0; i < frames; ++i) {
    auto before = bench::TreeSnapshot::of(m);
    std::uint64_t a0 = g_allocations;
    m.step();
    std::uint64_t n = g_allocations - a0;
    auto after = bench::TreeSnapshot::of(m);
    if (!before.steadyUntil(after)) continue;
    ++steady;
    total += n;
    if (n > 0) ++withAllocation;
    if (n > worst) {
      worst = n;
      worstFrame = m.frame();
    }
  }
  state.counters["steady_frames"] = steady;
  state.counters["frames_with_allocation"] = withAllocation;
  state.counters["allocations_per_steady_frame"] = steady ? static_cast<double>(total) / steady : 0;
  state.counters["most_in_one_frame"] = static_cast<double>(worst);
  state.counters["at_frame"] = static_cast<double>(worstFrame);
  measured(key, what, static_cast<double>(worst), 0, "allocations");
}

void BM_SteadyFrameAllocations(benchmark::State& state, const char* p1, const char* p2) {
  for (auto _ : state) {
    auto m = bench::seededMatch(p1, p2, 1, kLongHp);
    countSteady(state, *m, 3000, std::string("allocations ") + p1 + ":" + p2,
                std::string("heap allocations in a steady frame, ") + p1 + " vs " + p2);
  }
}
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, template_vs_template, bench::kTemplate, bench::kTemplate)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, heaviest_pair, bench::kHeaviestPairP1, bench::kHeaviestPairP2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SteadyFrameAllocationsAttackers(benchmark::State& state) {
  for (auto _ : state) {
    bench::AttackerScene scene(8);
    countSteady(state, *scene.match, bench::AttackerScene::kAttackerLife - 2, "allocations attackers",
                "heap allocations in a steady frame, eight live attacker clips");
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
    std::int64_t start = g_liveBytes;
    // Plays on to frame `to`; the least held after any of the last kWindow frames.
    auto lowBy = [&](int to) {
      m->run(to - kWindow - static_cast<int>(m->frame()));
      std::int64_t low = INT64_MAX;
      for (int i = 0; i < kWindow; ++i) {
        m->step();
        low = std::min(low, g_liveBytes - start);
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

// A 10,000-frame seeded match, played five times: each frame's time is its fastest of the five (what the
// machine did meanwhile falls out; what the frame itself does stays), then the slowest frame against the
// median frame.
void BM_SlowestFrameOverMedian(benchmark::State& state, const char* p1, const char* p2) {
  constexpr int kFrames = 10000, kRuns = 5;
  for (auto _ : state) {
    std::vector<double> best(kFrames, 1e300);
    for (int r = 0; r < kRuns; ++r) {
      auto m = bench::seededMatch(p1, p2, 1, kLongHp);
      for (int i = 0; i < kFrames; ++i) {
        auto t0 = Clock::now();
        m->step();
        best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], micros(Clock::now() - t0));
      }
    }
    std::vector<double> sorted = best;
    std::nth_element(sorted.begin(), sorted.begin() + kFrames / 2, sorted.end());
    double median = sorted[kFrames / 2];
    auto slowest = std::max_element(best.begin(), best.end());
    state.counters["median_us"] = median;
    state.counters["slowest_us"] = *slowest;
    state.counters["at_frame"] = static_cast<double>(slowest - best.begin() + 1);
    state.counters["slowest_over_median"] = *slowest / median;
    measured(std::string("slowest ") + p1 + ":" + p2,
             std::string("slowest frame / median, 10,000 frames, ") + p1 + " vs " + p2, *slowest / median, 10, "x");
  }
}
BENCHMARK_CAPTURE(BM_SlowestFrameOverMedian, template_vs_template, bench::kTemplate, bench::kTemplate)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlowestFrameOverMedian, heaviest_pair, bench::kHeaviestPairP1, bench::kHeaviestPairP2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
// body bound. The match around it is made and dropped outside the time.
void BM_LoadAndSetUpWarm(benchmark::State& state) {
  bench::content().fighter(bench::kTemplate);
  for (auto _ : state) {
    engine::Match match;
    auto t0 = Clock::now();
    match.addFighter(1, bench::content().fighter(bench::kTemplate));
    auto t = Clock::now() - t0;
    state.SetIterationTime(std::chrono::duration<double>(t).count());
  }
}
BENCHMARK(BM_LoadAndSetUpWarm)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_RosterRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::roster::loadRoster(testkit::appRoot()));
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
      if (name.rfind("BM_LoadAndSetUpWarm", 0) == 0)
        measuredFastest("setup warm", "warm module load and set-up (tirn), fastest of the repetitions", us, 20, "us");
      else if (name.rfind("BM_RosterRead", 0) == 0)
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
