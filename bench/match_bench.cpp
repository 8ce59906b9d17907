// Speed of the stand-in engine on the shipped content: whole matches and movie set-up.
#include <benchmark/benchmark.h>

#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"
#include "testing/harness.hpp"

namespace {

const engine::Content& content() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

// A whole match, template against template with seeded random input; counts displayed frames.
void BM_TemplateMatch(benchmark::State& state) {
  engine::Movie m = content().fighter("tirn");
  std::uint64_t frames = 0, seed = 1;
  for (auto _ : state) {
    engine::Match match(engine::MatchOptions{.seed = seed++});
    match.addFighter(1, m);
    match.addFighter(2, m);
    match.setInput(1, engine::randomInput());
    match.setInput(2, engine::randomInput());
    for (int i = 0; i < static_cast<int>(state.range(0)) && !match.over(); ++i) match.step();
    frames += match.frame();
    benchmark::DoNotOptimize(match.trace().entries().size());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplateMatch)->Arg(5400)->Unit(benchmark::kMillisecond);

// Loading a movie module (already open after the first time, as in a running game) and its set-up: root
// clip, controllers, form frame with every definition, body bound.
void BM_LoadAndSetUp(benchmark::State& state) {
  for (auto _ : state) {
    engine::Match match;
    match.addFighter(1, content().fighter("tirn"));
    benchmark::DoNotOptimize(match.trace().entries().size());
  }
}
BENCHMARK(BM_LoadAndSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
