// launch: runs the stand-in fight engine on the shipped content, headless.
//
//   launch                                   a default match on the shipped roster, with its summary
//   launch play MOVIE FROM [options]         plays a movie's body from a label or frame, printing the trace
//   launch match P1 P2 [options]             a seeded match with random inputs, with its summary
//   launch assist ASSIST [options]           calls an assist for side 1 on match frames, printing the trace
//   launch roster                            the grids, maps and arcade runs, with the roster's warnings
//   launch arcade N [options]                arcade design N, stage by stage
//
// MOVIE, ASSIST, P1 and P2 are roster ids or movie files relative to the app root (the folder launch runs
// from). play, assist and match set up scenarios too: --set SIDE.FIELD=VALUE writes a fighter's field after
// the set-up, --hold writes it again at the start of every frame, --root SIDE.NAME=VALUE writes a member of a
// side's root clip, --draw V gives the movies' next random draw, --state adds the fighters' state on every
// frame and the sounds to the trace; --press 2.INPUT@F presses the opponent's input (an action slot or
// forward, back, guard, throw) on match frame F or a range F-G (in a match in place of its random player's),
// and play's and assist's --touch AREA@A-B makes a hit area touch the opponent on frames A to B of the clip
// that carries it.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine_api/slots.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/content.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "platform/roster/roster.hpp"

namespace {

constexpr const char* kDefaultFighter = "tirn";  // the template fighter's roster id
constexpr int kMatchFrames = 5400;
constexpr int kPlayFrames = 2000;  // a play without --frames ends when the fighter idles, or after this many
// The most frames one run takes: three hours of play at 30 frames a second, sixty default matches.
constexpr int kMaxFrames = 324'000;

// A command line whose values only the loaded movie shows to be wrong (a frame past the body's end, a hit
// area no clip has): reported as a usage error, like the ones the parser finds.
class UsageError : public std::invalid_argument {
 public:
  UsageError(const std::string& option, const std::string& message) : std::invalid_argument(option + ": " + message) {}
};

std::filesystem::path appRoot() {
  // The app root is where launch lives.
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && std::filesystem::exists(self.parent_path() / "assets")) return self.parent_path();
  return std::filesystem::current_path();
}

// A whole decimal number from low to high: digits only, no sign, blank or exponent.
std::optional<std::uint64_t> wholeNumber(std::string_view t, std::uint64_t low, std::uint64_t high) {
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || v < low || v > high) return std::nullopt;
  return v;
}

// An option's check that its value is a whole number from low to high; the message states the range.
CLI::Validator wholeNumberIn(const std::string& what, std::uint64_t low, std::uint64_t high) {
  std::string expected = "expected " + what + " from " + std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [=](std::string& v) { return wholeNumber(v, low, high) ? std::string() : expected + ", got \"" + v + "\""; },
      std::to_string(low) + ".." + std::to_string(high));
}

// An option's check that its value is not empty: an empty name would leave the option as if not given.
CLI::Validator nonEmpty(const std::string& what) {
  return CLI::Validator(
      [=](std::string& v) { return v.empty() ? "expected " + what + ", got an empty value" : std::string(); }, "NAME");
}

// One --press: an input of a side on a frame or a range of frames. play counts side 1's frames on its body,
// everything else on the match.
struct Press {
  enum class Input { slot, forward, back, guard, throwing };
  int side;
  Input input;
  api::Slot slot;  // the action slot, for Input::slot
  int from, to;

  bool on(int side_, int frame) const { return side == side_ && from <= frame && frame <= to; }
  // Adds this input to what the side does on the frame.
  void addTo(engine::Input& in) const {
    switch (input) {
      case Input::slot:
        in.press = slot;
        break;
      case Input::forward:
        in.forward = true;
        break;
      case Input::back:
        in.back = true;
        break;
      case Input::guard:
        in.guard = true;
        break;
      case Input::throwing:
        in.throwing = true;
        break;
    }
  }
};
struct TouchSpec {
  std::string spec;
  std::string area;
  int from, to;
};

Press parsePress(const std::string& s) {
  auto at = s.find('@');
  if (at == std::string::npos)
    throw CLI::ValidationError("--press", "expected [SIDE.]INPUT@FRAME or [SIDE.]INPUT@FROM-TO, got \"" + s + "\"");
  std::string name = s.substr(0, at);
  int side = 1;
  if (auto dot = name.find('.'); dot != std::string::npos) {
    std::string n = name.substr(0, dot);
    if (n != "1" && n != "2")
      throw CLI::ValidationError("--press", "unknown side \"" + n + "\" in \"" + s + "\", expected 1 or 2");
    side = n == "1" ? 1 : 2;
    name = name.substr(dot + 1);
  }
  Press p{side, Press::Input::slot, api::Slot::attack, 0, 0};
  static const std::map<std::string, Press::Input> kUnslotted = {{"forward", Press::Input::forward},
                                                                 {"back", Press::Input::back},
                                                                 {"guard", Press::Input::guard},
                                                                 {"throw", Press::Input::throwing}};
  if (auto u = kUnslotted.find(name); u != kUnslotted.end()) {
    p.input = u->second;
  } else if (auto slot = api::slotFromName(name)) {
    p.slot = *slot;
  } else {
    throw CLI::ValidationError("--press", "unknown input \"" + name + "\" in \"" + s +
                                              "\", expected an action slot (attack, zhao1, bishaSUPER, ...) or "
                                              "forward, back, guard, throw");
  }
  std::string_view frames = std::string_view(s).substr(at + 1);
  const auto dash = frames.find('-');
  auto from = wholeNumber(frames.substr(0, dash), 1, kMaxFrames);
  auto to = dash == std::string_view::npos ? from : wholeNumber(frames.substr(dash + 1), 1, kMaxFrames);
  if (!from || !to || *to < *from)
    throw CLI::ValidationError("--press", "expected a frame number from 1 to " + std::to_string(kMaxFrames) +
                                              ", or a range FROM-TO of them with FROM first, after @ in \"" + s + "\"");
  p.from = static_cast<int>(*from);
  p.to = static_cast<int>(*to);
  return p;
}

TouchSpec parseTouch(const std::string& s) {
  auto at = s.rfind('@');
  auto dash = s.rfind('-');
  if (at == std::string::npos || dash == std::string::npos || dash < at)
    throw CLI::ValidationError("--touch", "expected AREA@FROM-TO, got \"" + s + "\"");
  auto a = wholeNumber(std::string_view(s).substr(at + 1, dash - at - 1), 1, kMaxFrames);
  auto b = wholeNumber(std::string_view(s).substr(dash + 1), 1, kMaxFrames);
  if (!a || !b || *b < *a)
    throw CLI::ValidationError("--touch", "expected frame numbers FROM-TO from 1 to " + std::to_string(kMaxFrames) +
                                              ", FROM first, in \"" + s + "\"");
  return {s, s.substr(0, at), static_cast<int>(*a), static_cast<int>(*b)};
}

// Set once an error has said that standard output cannot take the trace: the check of standard output at
// the end does not say it again.
bool stdoutFailureTold = false;

// Where a match writes its trace as it runs: the file named, or standard output when `toStdout` and no
// file is named, or nowhere. The file is opened before the match starts. Until `start()`, the records
// wait in memory (a set-up that ends in a usage error writes nothing). A write that fails (a full disk, a
// closed pipe) is an error naming where the trace went, at the latest when the run is over.
class TraceOutput {
 public:
  TraceOutput(engine::Match& m, const std::string& file, bool toStdout) : match_(m) {
    if (!file.empty()) {
      where_ = file;
      errno = 0;
      file_.open(file);
      if (!file_) fail(errno);
      out_ = &file_;
    } else if (toStdout) {
      where_ = "standard output";
      out_ = &std::cout;
    }
    if (out_ != nullptr) m.trace().writeTo(&held_);
  }
  ~TraceOutput() { match_.trace().writeTo(nullptr); }
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;
  // Writes what waited and streams the rest (once: a later call does nothing).
  void start() {
    if (out_ == nullptr || started_) return;
    started_ = true;
    errno = 0;
    *out_ << held_.str();
    held_.str({});
    if (!*out_) fail(errno);
    match_.trace().writeTo(out_);
  }
  void finish() {
    start();
    if (out_ == nullptr) return;
    // A write that failed during the run: the reason is the one it gave then (the stream stays failed, and
    // a later write tells nothing).
    const engine::Trace& t = match_.trace();
    if (t.writeFailed()) fail(t.writeError());
    errno = 0;
    out_->flush();
    if (!*out_) fail(errno);
  }

 private:
  [[noreturn]] void fail(int error) const {
    if (out_ == &std::cout) stdoutFailureTold = true;
    throw std::runtime_error("cannot write the trace to " + where_ +
                             (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()));
  }

  engine::Match& match_;
  std::string where_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  bool started_ = false;
  std::ostringstream held_;
};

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

// Runs a match until it is over (and its knock-out has played) or the frame limit. The random players call
// a side's assist now and then.
void runMatch(engine::Match& m, int frames) {
  std::uint64_t overAt = 0;
  for (int i = 0; i < frames; ++i) {
    m.step();
    if (m.over()) {
      if (overAt == 0) overAt = m.frame();
      if (m.frame() >= overAt + static_cast<std::uint64_t>(m.rules().koFrames)) break;
    }
  }
}

struct Common {
  std::string trace;
  std::string assist;
  std::string map;
  std::uint64_t seed = 1;
  int frames = 0;
  bool state = false;
  std::vector<std::string> sets, holds, roots, draws;
};

void addCommon(CLI::App* c, Common& o, bool withAssist = true) {
  c->add_option("--frames", o.frames, "frames to run")->check(wholeNumberIn("a whole number of frames", 1, kMaxFrames));
  c->add_option("--trace", o.trace, "write the trace (JSON Lines) to this file")->check(nonEmpty("a file name"));
  if (withAssist)
    c->add_option("--assist", o.assist,
                  "an assist for side 1 (roster id or movie file): play calls it on frame 30, a match's random "
                  "player now and then")
        ->check(nonEmpty("a roster id or movie file"));
  c->add_option("--map", o.map, "the map (roster id)")->check(nonEmpty("a map's roster id"));
  c->add_option("--seed", o.seed, "seed of the match's random source")
      ->check(wholeNumberIn("a whole number", 0, UINT64_MAX));
}

// --state: play, assist and match. A match writes its trace only to a file, so there it needs --trace.
CLI::Option* addState(CLI::App* c, Common& o) {
  return c->add_flag("--state", o.state,
                     "add to the trace a state record of each fighter on every frame (label, body frame, x, y, hp, "
                     "qi, energy, held) and the sounds that start and stop and the volume changes");
}

void addScenario(CLI::App* c, Common& o) {
  c->add_option("--set", o.sets, "write a fighter field after the set-up: SIDE.FIELD=VALUE (repeatable)");
  c->add_option("--hold", o.holds, "write it again at the start of every frame: SIDE.FIELD=VALUE (repeatable)");
  c->add_option("--root", o.roots, "write a member of a side's root clip after the set-up: SIDE.NAME=VALUE");
  c->add_option("--draw", o.draws,
                "the movies' next random draw gives this value, from 0 up to but not including 1 (repeatable: in "
                "order, then the seeded source)");
}

// What play and assist set up around the fighters: the opponent, presses and forced touches.
struct Fight {
  std::string vs;
  std::vector<std::string> presses, touches;
  std::vector<Press> pressList;
  std::vector<TouchSpec> touchList;
};

void addFight(CLI::App* c, Fight& o, const std::string& pressHelp) {
  c->add_option("--press", o.presses, pressHelp + " (repeatable)");
  c->add_option("--touch", o.touches,
                "hit area AREA touches the opponent on frames A-B of the clip that carries it: "
                "AREA@A-B (repeatable)");
  c->add_option("--vs", o.vs, "the standing opponent (default: the template fighter)")
      ->check(nonEmpty("a roster id or movie file"));
}

void parseFight(Fight& o) {
  for (const auto& p : o.presses) o.pressList.push_back(parsePress(p));
  for (const auto& t : o.touches) o.touchList.push_back(parseTouch(t));
}

const char* kPressInputs =
    "; INPUT is an action slot (attack, zhao1, ...) or forward, back, guard, throw, and F a "
    "frame or a range of frames FROM-TO";

// Side 1's forced touches: each names a hit area that a clip of side 1 (its fighter or its assist) places.
void applyTouches(engine::Match& m, const Fight& o, const std::string& whose) {
  engine::Side& s = m.side(1);
  for (const auto& t : o.touchList) {
    if (!engine::placesChild(*s.root, t.area) &&
        !(s.attackers.assistRoot() && engine::placesChild(*s.attackers.assistRoot(), t.area)))
      throw UsageError("--touch", "\"" + t.spec + "\": no clip of " + whose + " has a child named \"" + t.area + "\"");
    m.touch(1, t.area, t.from, t.to);
  }
}

// The presses as both sides' inputs: side 2's on the match frame, side 1's on its body's frame or, with
// `ownOnMatchFrame`, on the match frame too. Every input pressed on a frame is taken together (forward and
// throw, back and throw, ...).
void applyPresses(engine::Match& m, const std::vector<Press>& pressList, bool ownOnMatchFrame) {
  m.setInput(1, [pressList, ownOnMatchFrame](engine::Match& mm, int n) {
    engine::Input in;
    int f = ownOnMatchFrame         ? static_cast<int>(mm.frame())
            : mm.side(n).bodyClip() ? mm.side(n).bodyClip()->currentFrame()
                                    : 0;
    for (const auto& p : pressList)
      if (p.on(1, f)) p.addTo(in);
    return in;
  });
  if (std::any_of(pressList.begin(), pressList.end(), [](const Press& p) { return p.side == 2; })) {
    m.setInput(2, [pressList](engine::Match& mm, int n) {
      engine::Input in;
      for (const auto& p : pressList)
        if (p.on(n, static_cast<int>(mm.frame()))) p.addTo(in);
      return in;
    });
  }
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

// The scenario of the options; a write that names no field or has a value of the wrong type is a usage error.
engine::Scenario parseScenario(const Common& o) {
  engine::Scenario s;
  auto each = [](const char* option, const std::vector<std::string>& specs, auto add) {
    for (const auto& spec : specs) {
      try {
        add(spec);
      } catch (const engine::ScenarioError& e) {
        throw CLI::ValidationError(option, e.what());
      }
    }
  };
  each("--set", o.sets, [&](const std::string& w) { s.set(engine::parseFieldWrite(w)); });
  each("--hold", o.holds, [&](const std::string& w) { s.hold(engine::parseFieldWrite(w)); });
  each("--root", o.roots, [&](const std::string& w) { s.root(engine::parseMemberWrite(w)); });
  each("--draw", o.draws, [&](const std::string& w) { s.draw(engine::parseDraw(w)); });
  return s;
}

void setUpExtras(engine::Content& content, engine::Match& m, const Common& o) {
  if (!o.map.empty()) {
    const auto& map = content.map(o.map);
    m.traceEvent("map", std::nullopt, {{"id", map.id}, {"name", map.name}});
  }
  if (!o.assist.empty()) m.addAssist(1, content.assist(o.assist));
}

// One frame, with side 1's assist called first when the frame before it is one of `calls`: a call on
// frame F plays the assist's frame 2 on frame F + 1.
void stepWithCalls(engine::Match& m, const std::vector<int>& calls) {
  if (std::find(calls.begin(), calls.end(), static_cast<int>(m.frame())) != calls.end()) m.callAssist(1);
  m.step();
}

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

int usage(const std::string& message) {
  std::cerr << "launch: " << message << "\n";
  std::cerr << "usage: launch [play MOVIE FROM | match P1 P2 | assist ASSIST | roster | arcade N] [options]; launch "
               "--help\n";
  return 2;
}

int run(int argc, char** argv) {
  CLI::App app{"Runs the stand-in fight engine on the shipped content, headless."};
  app.require_subcommand(0, 1);

  Common playOpts;
  Fight playFight;
  std::string playMovie, playFrom;
  int form = 2;
  auto* play = app.add_subcommand("play", "play a movie's body from a label or frame and print the trace");
  play->add_option("MOVIE", playMovie, "roster id or movie file")->required();
  play->add_option("FROM", playFrom, "label or frame number to play the body from")->required();
  play->add_option("--form", form, "root frame of the form (default 2)")->check(CLI::Range(2, 1000));
  addFight(play, playFight,
           std::string("press an input on the body's frame F: INPUT@F; the opponent's on match frame F: 2.INPUT@F") +
               kPressInputs);
  addCommon(play, playOpts);
  addState(play, playOpts);
  addScenario(play, playOpts);

  Common assistOpts;
  Fight assistFight;
  std::string assistMovie, owner = kDefaultFighter;
  std::vector<int> calls;
  int removeAt = 0;
  auto* assistCmd = app.add_subcommand("assist", "call an assist for side 1 on match frames and print the trace");
  assistCmd->add_option("ASSIST", assistMovie, "the assist: roster id or movie file")->required();
  assistCmd->add_option("--owner", owner, "side 1's fighter, which calls the assist (default: the template fighter)");
  // A call on frame F plays from frame F + 1 on, so the last frame of the longest run takes no call.
  assistCmd->add_option("--call", calls, "call the assist on match frame F (default 1; repeatable)")
      ->check(wholeNumberIn("a match frame", 1, kMaxFrames - 1));
  assistCmd
      ->add_option(
          "--remove", removeAt,
          "take the assist out of the match after match frame F, as the engine does when its owner is knocked out")
      ->check(wholeNumberIn("a match frame", 1, kMaxFrames - 1));
  addFight(
      assistCmd, assistFight,
      std::string("press an input on match frame F: INPUT@F for the owner, 2.INPUT@F for the opponent") + kPressInputs);
  addCommon(assistCmd, assistOpts, false);
  addState(assistCmd, assistOpts);
  addScenario(assistCmd, assistOpts);

  Common matchOpts;
  std::string p1 = kDefaultFighter, p2 = kDefaultFighter;
  auto* match = app.add_subcommand("match", "a seeded match with random inputs for both sides");
  match->add_option("P1", p1, "side 1: roster id or movie file")->required();
  match->add_option("P2", p2, "side 2: roster id or movie file")->required();
  std::vector<std::string> matchPressSpecs;
  std::vector<Press> matchPresses;
  match->add_option("--press", matchPressSpecs,
                    std::string("on match frame F, side 1's input INPUT@F or side 2's 2.INPUT@F in place of its random "
                                "player's (repeatable)") +
                        kPressInputs);
  addCommon(match, matchOpts);
  addState(match, matchOpts)->needs(match->get_option("--trace"));
  addScenario(match, matchOpts);

  auto* rosterCmd = app.add_subcommand("roster", "print the grids, maps and arcade runs with the warnings");

  Common arcadeOpts;
  int design = 1;
  std::string player = kDefaultFighter;
  auto* arcade = app.add_subcommand("arcade", "run arcade design N stage by stage");
  arcade->add_option("N", design, "design number")->required()->check(CLI::Range(1, 4));
  arcade->add_option("--player", player, "the player's fighter (roster id or movie file)");
  // An arcade run plays its stages without a trace, an assist or a map: it takes only the options it uses.
  arcade->add_option("--frames", arcadeOpts.frames, "frames to run each stage match")
      ->check(wholeNumberIn("a whole number of frames", 1, kMaxFrames));
  arcade->add_option("--seed", arcadeOpts.seed, "seed of the first stage's random source")
      ->check(wholeNumberIn("a whole number", 0, UINT64_MAX));

  engine::Scenario playScenario, assistScenario, matchScenario;
  try {
    app.parse(argc, argv);
    parseFight(playFight);
    parseFight(assistFight);
    playScenario = parseScenario(playOpts);
    assistScenario = parseScenario(assistOpts);
    for (int f : calls)
      if (assistOpts.frames > 0 && f >= assistOpts.frames)
        throw CLI::ValidationError("--call", "a call on frame " + std::to_string(f) + " plays nothing in a run of " +
                                                 std::to_string(assistOpts.frames) + " frames (--frames)");
    matchScenario = parseScenario(matchOpts);
    for (const auto& p : matchPressSpecs) matchPresses.push_back(parsePress(p));
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usage(e.what());
  }

  try {
    engine::Content content(appRoot());

    if (*rosterCmd) {
      roster::printRoster(content.roster(), std::cout);
      return 0;
    }

    if (*play) {
      engine::Match m(engine::MatchOptions{.seed = playOpts.seed});
      TraceOutput traceOut(m, playOpts.trace, true);
      engine::Side& s = m.addFighter(1, content.fighter(playMovie), form);
      m.addFighter(2, content.fighter(playFight.vs.empty() ? kDefaultFighter : playFight.vs));
      setUpExtras(content, m, playOpts);
      applyTouches(m, playFight, playMovie);
      applyPresses(m, playFight.pressList, false);
      m.step();  // the set-up frame
      // The play's first frame is the set-up frame with the move begun on it: its states are written once the
      // move and the scenario's writes are in.
      m.traceStates(playOpts.state);
      api::FrameRef from = playFrom;
      display::Clip* body = s.bodyClip();
      if (body == nullptr) throw std::runtime_error("play: " + playMovie + " bound no body in its set-up");
      const std::string last = std::to_string(body->totalFrames());
      if (!playFrom.empty() && playFrom.find_first_not_of("0123456789") == std::string::npos) {
        auto f = wholeNumber(playFrom, 1, static_cast<std::uint64_t>(body->totalFrames()));
        if (!f)
          throw UsageError(
              "FROM", playFrom + " is not a frame of the body of " + playMovie + ", whose frames are 1 to " + last);
        from = api::FrameRef(static_cast<int>(*f));
      } else if (!body->hasLabel(playFrom)) {
        throw UsageError("FROM", "\"" + playFrom + "\" is neither a label of the body of " + playMovie +
                                     " nor a frame from 1 to " + last);
      }
      // The writes come once the move has begun, so that its first frame's scripts read them.
      s.playMove(from, [&] { playScenario.apply(m); });
      if (playOpts.state) m.traceStateRecords();
      traceOut.start();
      int limit = playOpts.frames > 0 ? playOpts.frames : kPlayFrames;
      int before = s.standings();
      const std::vector<int> playCalls = playOpts.assist.empty() ? std::vector<int>{} : std::vector<int>{30};
      for (int i = 0; i < limit; ++i) {
        stepWithCalls(m, playCalls);
        if (playOpts.frames == 0 && s.standings() > before) {
          // A form switch binds the new body standing and plays its entrance at once: play on until the new
          // body idles.
          if (s.actionState() != api::action_state::transformation) break;
          before = s.standings();
        }
      }
      traceOut.finish();
      return 0;
    }

    if (*assistCmd) {
      engine::Match m(engine::MatchOptions{.seed = assistOpts.seed});
      TraceOutput traceOut(m, assistOpts.trace, true);
      m.traceStates(assistOpts.state);
      engine::Side& s = m.addFighter(1, content.fighter(owner));
      m.addFighter(2, content.fighter(assistFight.vs.empty() ? kDefaultFighter : assistFight.vs));
      setUpExtras(content, m, assistOpts);
      m.addAssist(1, content.assist(assistMovie));
      applyTouches(m, assistFight, assistMovie + " or of its owner " + owner);
      applyPresses(m, assistFight.pressList, true);
      assistScenario.apply(m);
      traceOut.start();
      if (calls.empty()) calls.push_back(1);
      // Without --frames the run ends once the last call is over and the assist rests with nothing it added
      // playing on, or a play's frame limit after the last call.
      const int lastCall = *std::max_element(calls.begin(), calls.end());
      const int limit = assistOpts.frames > 0 ? assistOpts.frames : std::min(lastCall + kPlayFrames, kMaxFrames);
      for (int i = 0; i < limit; ++i) {
        stepWithCalls(m, calls);
        if (removeAt > 0 && m.frame() == static_cast<std::uint64_t>(removeAt)) m.removeAssist(1);
        const bool over = removeAt > 0 ? m.frame() >= static_cast<std::uint64_t>(removeAt) && addedNothingLive(s)
                                       : m.frame() > static_cast<std::uint64_t>(lastCall) && assistResting(s);
        if (assistOpts.frames == 0 && over) break;
      }
      traceOut.finish();
      return 0;
    }

    if (*arcade) {
      const auto& designs = content.roster().designs;
      if (design < 1 || design > static_cast<int>(designs.size()))
        throw std::invalid_argument("arcade: no design " + std::to_string(design) + " in assets/config/mission.xml");
      const auto& d = designs[static_cast<size_t>(design - 1)];
      content.fighter(player);  // a player without a movie ends the run before its first stage
      int stageNo = 0;
      for (const auto& stage : d.stages) {
        ++stageNo;
        std::cout << "stage " << stageNo << ":";
        for (const auto& f : stage.fighters) std::cout << " " << f.id;
        std::cout << "\n";
        for (const auto& f : stage.fighters) {
          engine::Movie opponent;
          try {
            opponent = content.fighter(f.id);
          } catch (const std::exception& e) {
            // A stage fighter whose id names no movie of this build is passed over with the reason, so the
            // run goes on with the stage's other fighters and the later stages.
            std::cout << "  vs " << f.id << ": skipped: " << e.what() << "\n";
            continue;
          }
          engine::Match m(engine::MatchOptions{.seed = arcadeOpts.seed + static_cast<std::uint64_t>(stageNo)});
          m.addFighter(1, content.fighter(player));
          engine::Side& o = m.addFighter(2, opponent);
          engine::applyStageRates(o, stage.attackRate, stage.hpRate);
          m.setInput(1, engine::randomInput());
          m.setInput(2, engine::randomInput());
          m.openFight();
          runMatch(m, arcadeOpts.frames > 0 ? arcadeOpts.frames : kMatchFrames);
          std::cout << "  vs " << f.id << ": ";
          if (m.winner())
            std::cout << (*m.winner() == 1 ? "won" : "lost");
          else
            std::cout << "no winner";
          std::cout << " after " << m.frame() << " frames (hp " << m.side(1).gauges.hp() << " : " << o.gauges.hp()
                    << ")\n";
        }
      }
      return 0;
    }

    // A match, or the default match.
    engine::Match m(engine::MatchOptions{.seed = matchOpts.seed});
    TraceOutput traceOut(m, matchOpts.trace, false);
    m.traceStates(matchOpts.state);
    Summary summary(m);
    m.addFighter(1, content.fighter(p1));
    m.addFighter(2, content.fighter(p2));
    setUpExtras(content, m, matchOpts);
    applyMatchPresses(m, matchPresses);
    matchScenario.apply(m);
    m.openFight();  // the fighters' openings play first
    traceOut.start();
    runMatch(m, matchOpts.frames > 0 ? matchOpts.frames : kMatchFrames);
    traceOut.finish();
    printSummary(m, summary, std::cout);
    return 0;
  } catch (const UsageError& e) {
    return usage(e.what());
  } catch (const engine::ScenarioError& e) {
    // Only a root member's type is known after the set-up; every other write was checked with the options.
    return usage(std::string("--root: ") + e.what());
  } catch (const roster::RosterError& e) {
    std::cerr << "launch: roster: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "launch: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  // What launch printed (a trace, a summary, the roster) is lost when standard output cannot take it: that
  // is an error too, not a run that went well.
  errno = 0;
  std::cout.flush();
  if (!std::cout && !stdoutFailureTold) {
    const int error = errno;
    std::cerr << "launch: cannot write to standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
