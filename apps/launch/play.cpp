// launch play MOVIE FROM: plays a movie's body from a label or frame, printing the trace.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/launch/running.hpp"
#include "apps/launch/verbs.hpp"
#include "platform/engine/side.hpp"

namespace launch {

void Play::add(CLI::App& app) {
  command = app.add_subcommand("play", "play a movie's body from a label or frame and print the trace");
  command->add_option("MOVIE", movie, "roster id or movie file")->required();
  command->add_option("FROM", start, "label or frame number to play the body from")->required();
  command->add_option("--form", form, "root frame of the form (default 2)")->check(CLI::Range(2, 1000));
  addFight(command, fight,
           std::string("press an input on the body's frame F: INPUT@F; the opponent's on match frame F: 2.INPUT@F") +
               kPressInputs);
  addCommon(command, opts);
  addState(command, opts);
  addScenario(command, opts);
}

void Play::check() {
  parseFight(fight);
  scenario = parseScenario(opts);
}

int Play::run(engine::Content& content) {
  engine::Match m(engine::MatchOptions{.seed = opts.seed});
  TraceOutput traceOut(m, opts.trace, true);
  engine::Side& s = m.addFighter(1, content.fighter(movie), form);
  m.addFighter(2, content.fighter(fight.vs.empty() ? kDefaultFighter : fight.vs));
  setUpExtras(content, m, opts);
  applyTouches(m, fight, movie);
  applyPresses(m, fight.pressList, false);
  m.step();  // the set-up frame
  // The play's first frame is the set-up frame with the move begun on it: its states are written once the
  // move and the scenario's writes are in.
  m.traceStates(opts.state);
  api::FrameRef from = start;
  display::Clip* body = s.bodyClip();
  if (body == nullptr) throw std::runtime_error("play: " + movie + " bound no body in its set-up");
  const std::string last = std::to_string(body->totalFrames());
  if (!start.empty() && start.find_first_not_of("0123456789") == std::string::npos) {
    auto f = wholeNumber(start, 1, static_cast<std::uint64_t>(body->totalFrames()));
    if (!f)
      throw UsageError("FROM", start + " is not a frame of the body of " + movie + ", whose frames are 1 to " + last);
    from = api::FrameRef(static_cast<int>(*f));
  } else if (!body->hasLabel(start)) {
    throw UsageError("FROM",
                     "\"" + start + "\" is neither a label of the body of " + movie + " nor a frame from 1 to " + last);
  }
  // The writes come once the move has begun, so that its first frame's scripts read them.
  s.playMove(from, [&] { scenario.apply(m); });
  if (opts.state) m.traceStateRecords();
  traceOut.start();
  int limit = opts.frames > 0 ? opts.frames : kPlayFrames;
  int before = s.standings();
  const std::vector<int> playCalls = opts.assist.empty() ? std::vector<int>{} : std::vector<int>{30};
  for (int i = 0; i < limit; ++i) {
    stepWithCalls(m, playCalls);
    if (opts.frames == 0 && s.standings() > before) {
      // A form switch binds the new body standing and plays its entrance at once: play on until the new
      // body idles.
      if (s.actionState() != api::action_state::transformation) break;
      before = s.standings();
    }
  }
  traceOut.finish();
  return 0;
}

}  // namespace launch
