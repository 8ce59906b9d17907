// launch match P1 P2 and the default match: a seeded match with random inputs, with its summary.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/launch/running.hpp"
#include "apps/launch/verbs.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace launch {

namespace {

// The hits each side dealt, counted from the match's hit events as they happen.
class Summary {
 public:
  explicit Summary(engine::Match& m) : match_(m) {
    m.trace().onEvent([this](const engine::TraceRecord& r) {
      if (std::string_view(r.name) != "hit") return;
      int from = r.side.value_or(1);
      if (from < 1 || from > 2) return;
      hits[from - 1]++;
      for (const auto& f : r.fields)
        if (std::string_view(f.key()) == "damage") damage[from - 1] += f.json().get<double>();
    });
  }
  ~Summary() { match_.trace().onEvent(nullptr); }
  Summary(const Summary&) = delete;
  Summary& operator=(const Summary&) = delete;
  double damage[2] = {0, 0};
  int hits[2] = {0, 0};

 private:
  engine::Match& match_;
};

void printSummary(engine::Match& m, const Summary& s, std::ostream& out) {
  out << "frames: " << m.frame() << "\n";
  for (int n = 1; n <= 2; ++n) {
    if (!m.hasSide(n)) continue;
    const engine::Side& side = m.side(n);
    out << "side " << n << " (" << side.movie.info->name << "): hits " << s.hits[n - 1] << ", damage dealt "
        << std::round(s.damage[n - 1] * 10) / 10 << ", hp left " << side.gauges.hp() << " of " << side.gauges.hpMax()
        << "\n";
  }
  out << engine::outcome(m) << "\n";
}

// A match's inputs: both sides' random players, and on a match frame on which a side has presses, those in
// place of its player's (which still draws, so that the seeded match around the presses stays as it was).
void applyMatchPresses(engine::Match& m, const std::vector<Press>& pressList) {
  for (int n = 1; n <= 2; ++n) {
    engine::InputSource player = engine::randomInput();
    if (std::none_of(pressList.begin(), pressList.end(), [n](const Press& p) { return p.side == n; })) {
      m.setInput(n, std::move(player));
      continue;
    }
    m.setInput(n, [player, pressList](engine::Match& mm, int side) mutable {
      engine::Input drawn = player(mm, side);
      engine::Input in;
      bool pressed = false;
      for (const auto& p : pressList)
        if (p.on(side, static_cast<int>(mm.frame()))) {
          p.addTo(in);
          pressed = true;
        }
      return pressed ? in : drawn;
    });
  }
}

}  // namespace

void Match::add(CLI::App& app) {
  command = app.add_subcommand("match", "a seeded match with random inputs for both sides");
  command->add_option("P1", p1, "side 1: roster id or movie file")->required();
  command->add_option("P2", p2, "side 2: roster id or movie file")->required();
  command->add_option(
      "--press", pressSpecs,
      std::string("on match frame F, side 1's input INPUT@F or side 2's 2.INPUT@F in place of its random "
                  "player's (repeatable)") +
          kPressInputs);
  addCommon(command, opts);
  addState(command, opts)->needs(command->get_option("--trace"));
  addScenario(command, opts);
}

void Match::check() {
  scenario = parseScenario(opts);
  for (const auto& p : pressSpecs) presses.push_back(parsePress(p));
}

int Match::run(engine::Content& content) {
  engine::Match m(engine::MatchOptions{.seed = opts.seed});
  TraceOutput traceOut(m, opts.trace, false);
  m.traceStates(opts.state);
  Summary summary(m);
  m.addFighter(1, content.fighter(p1));
  m.addFighter(2, content.fighter(p2));
  setUpExtras(content, m, opts);
  applyMatchPresses(m, presses);
  scenario.apply(m);
  m.openFight();  // the fighters' openings play first
  traceOut.start();
  runMatch(m, opts.frames > 0 ? opts.frames : kMatchFrames);
  traceOut.finish();
  printSummary(m, summary, std::cout);
  return 0;
}

int defaultMatch(engine::Content& content) { return Match{}.run(content); }

}  // namespace launch
