// The option parsing that the verbs share.
#include "apps/launch/options.hpp"

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

namespace launch {

// Leaves nullopt for every kind of bad text, so a caller needs one test. The digit check comes
// first because it turns away signs, blanks and exponents, and empty text with them. A digit
// string too long for 64 bits makes from_chars report an error, so it is refused and does not
// wrap. With low 1 and high 10, "007" gives 7, while "0", "11" and "+5" give nothing.
std::optional<std::uint64_t> wholeNumber(std::string_view t, std::uint64_t low, std::uint64_t high) {
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || v < low || v > high) return std::nullopt;
  return v;
}

CLI::Validator wholeNumberIn(const std::string& what, std::uint64_t low, std::uint64_t high) {
  std::string expected = "expected " + what + " from " + std::to_string(low) + " to " + std::to_string(high);
  // CLI11 takes an empty string from the check as success and anything else as the error message.
  // The lambda copies its captures because the validator outlives this call.
  return CLI::Validator(
      [=](std::string& v) { return wholeNumber(v, low, high) ? std::string() : expected + ", got \"" + v + "\""; },
      std::to_string(low) + ".." + std::to_string(high));
}

CLI::Validator nonEmpty(const std::string& what) {
  return CLI::Validator(
      [=](std::string& v) { return v.empty() ? "expected " + what + ", got an empty value" : std::string(); }, "NAME");
}

// Splits at the first '@', then at the first '.' of the part before it. "2.guard@30-40" gives side
// 2, guard, frames 30 to 40; "attack@12" gives side 1 and the range 12 to 12. Bad text throws a
// ValidationError, which run() catches with the parser's own errors and reports as wrong usage.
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
  // The slot set here is only a filler: Press::addTo reads it for Input::slot alone, and that case
  // overwrites it below.
  Press p{side, Press::Input::slot, api::Slot::attack, 0, 0};
  static const std::map<std::string, Press::Input> kUnslotted = {{"forward", Press::Input::forward},
                                                                 {"back", Press::Input::back},
                                                                 {"guard", Press::Input::guard},
                                                                 {"throw", Press::Input::throwing}};
  // These four names are looked up before the slot names, so they would win over a slot of the
  // same name.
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
  // Without a dash, substr(0, npos) takes the whole text and the end copies the start. A dash with
  // nothing after it leaves an empty end, which wholeNumber refuses, so "12-" is an error and not
  // an open range.
  auto from = wholeNumber(frames.substr(0, dash), 1, kMaxFrames);
  auto to = dash == std::string_view::npos ? from : wholeNumber(frames.substr(dash + 1), 1, kMaxFrames);
  if (!from || !to || *to < *from)
    throw CLI::ValidationError("--press", "expected a frame number from 1 to " + std::to_string(kMaxFrames) +
                                              ", or a range FROM-TO of them with FROM first, after @ in \"" + s + "\"");
  // Both values are at most kMaxFrames here, so they fit an int.
  p.from = static_cast<int>(*from);
  p.to = static_cast<int>(*to);
  return p;
}

// Searches from the right, so that an area name may itself hold '@' or '-': "a-b@3-9" gives area
// "a-b", frames 3 to 9. A range is required, and a single frame is written "5-5". Whether the area
// exists is checked in applyTouches, once the movie is loaded.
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

void addCommon(CLI::App* c, Common& o, bool withAssist) {
  // The lower limit of 1 keeps 0 free to mean that the option was not given, which the verbs test
  // before using their own default length.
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

// Returns the option so that a verb can tie conditions to it, as match does with --trace; that
// option must already have been added by addCommon.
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

void addFight(CLI::App* c, Fight& o, const std::string& pressHelp) {
  c->add_option("--press", o.presses, pressHelp + " (repeatable)");
  c->add_option("--touch", o.touches,
                "hit area AREA touches the opponent on frames A-B of the clip that carries it: "
                "AREA@A-B (repeatable)");
  c->add_option("--vs", o.vs, "the standing opponent (default: the template fighter)")
      ->check(nonEmpty("a roster id or movie file"));
}

// Appends to the lists in command-line order, so it is to be called once, after parsing. For a
// verb that was not chosen the texts are empty and nothing happens.
void parseFight(Fight& o) {
  for (const auto& p : o.presses) o.pressList.push_back(parsePress(p));
  for (const auto& t : o.touches) o.touchList.push_back(parseTouch(t));
}

engine::Scenario parseScenario(const Common& o) {
  engine::Scenario s;
  // Rethrows a ScenarioError as the parser's error type, with the option's name in front. The
  // checks run inside run()'s first try block, which catches only CLI11's errors, so an
  // unconverted one would escape it.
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
  // The order of the draws matters, as each value answers the next random draw in turn.
  each("--draw", o.draws, [&](const std::string& w) { s.draw(engine::parseDraw(w)); });
  return s;
}

}  // namespace launch
