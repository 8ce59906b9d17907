// launch assist ASSIST: calls an assist for side 1 on match frames, printing the trace.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/launch/running.hpp"
#include "apps/launch/verbs.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace launch {

namespace {

// No clip that side 1's assist added plays on.
bool addedNothingLive(const engine::Side& s) {
  return std::none_of(s.attackers.begin(), s.attackers.end(), [](const auto& a) { return a->alive && a->byAssist; });
}

// Side 1's assist is back at rest on frame 1, or was taken away with its knocked-out owner, and no clip that
// it added plays on.
bool assistResting(const engine::Side& s) {
  const auto& assister = s.attackers.assister();
  if (assister && (assister->calling || assister->settling)) return false;
  return addedNothingLive(s);
}

}  // namespace

void Assist::add(CLI::App& app) {
  command = app.add_subcommand("assist", "call an assist for side 1 on match frames and print the trace");
  command->add_option("ASSIST", movie, "the assist: roster id or movie file")->required();
  command->add_option("--owner", owner, "side 1's fighter, which calls the assist (default: the template fighter)");
  // A call on frame F plays from frame F + 1 on, so the last frame of the longest run takes no call.
  command->add_option("--call", calls, "call the assist on match frame F (default 1; repeatable)")
      ->check(wholeNumberIn("a match frame", 1, kMaxFrames - 1));
  command
      ->add_option(
          "--remove", removeAt,
          "take the assist out of the match after match frame F, as the engine does when its owner is knocked out")
      ->check(wholeNumberIn("a match frame", 1, kMaxFrames - 1));
  addFight(
      command, fight,
      std::string("press an input on match frame F: INPUT@F for the owner, 2.INPUT@F for the opponent") + kPressInputs);
  addCommon(command, opts, false);
  addState(command, opts);
  addScenario(command, opts);
}

void Assist::check() {
  parseFight(fight);
  scenario = parseScenario(opts);
  for (int f : calls)
    if (opts.frames > 0 && f >= opts.frames)
      throw CLI::ValidationError("--call", "a call on frame " + std::to_string(f) + " plays nothing in a run of " +
                                               std::to_string(opts.frames) + " frames (--frames)");
}

int Assist::run(engine::Content& content) {
  engine::Match m(engine::MatchOptions{.seed = opts.seed});
  TraceOutput traceOut(m, opts.trace, true);
  m.traceStates(opts.state);
  engine::Side& s = m.addFighter(1, content.fighter(owner));
  m.addFighter(2, content.fighter(fight.vs.empty() ? kDefaultFighter : fight.vs));
  setUpExtras(content, m, opts);
  m.addAssist(1, content.assist(movie));
  applyTouches(m, fight, movie + " or of its owner " + owner);
  applyPresses(m, fight.pressList, true);
  scenario.apply(m);
  traceOut.start();
  if (calls.empty()) calls.push_back(1);
  // Without --frames the run ends once the last call is over and the assist rests with nothing it added
  // playing on, or a play's frame limit after the last call.
  const int lastCall = *std::max_element(calls.begin(), calls.end());
  const int limit = opts.frames > 0 ? opts.frames : std::min(lastCall + kPlayFrames, kMaxFrames);
  for (int i = 0; i < limit; ++i) {
    stepWithCalls(m, calls);
    if (removeAt > 0 && m.frame() == static_cast<std::uint64_t>(removeAt)) m.removeAssist(1);
    const bool over = removeAt > 0 ? m.frame() >= static_cast<std::uint64_t>(removeAt) && addedNothingLive(s)
                                   : m.frame() > static_cast<std::uint64_t>(lastCall) && assistResting(s);
    if (opts.frames == 0 && over) break;
  }
  traceOut.finish();
  return 0;
}

}  // namespace launch
