// The option parsing that launch's verbs share: the limits, number checks, presses and touches, the
// options that several verbs take (Common, Fight) and the scenario that they describe.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine_api/slots.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/input.hpp"

namespace launch {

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

// A whole decimal number from low to high: digits only, no sign, blank or exponent.
std::optional<std::uint64_t> wholeNumber(std::string_view t, std::uint64_t low, std::uint64_t high);
// An option's check that its value is a whole number from low to high; the message states the range.
CLI::Validator wholeNumberIn(const std::string& what, std::uint64_t low, std::uint64_t high);
// An option's check that its value is not empty: an empty name would leave the option as if not given.
CLI::Validator nonEmpty(const std::string& what);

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

Press parsePress(const std::string& s);
TouchSpec parseTouch(const std::string& s);

struct Common {
  std::string trace;
  std::string assist;
  std::string map;
  std::uint64_t seed = 1;
  int frames = 0;
  bool state = false;
  std::vector<std::string> sets, holds, roots, draws;
};

void addCommon(CLI::App* c, Common& o, bool withAssist = true);
// --state: play, assist and match. A match writes its trace only to a file, so there it needs --trace.
CLI::Option* addState(CLI::App* c, Common& o);
void addScenario(CLI::App* c, Common& o);

// What play and assist set up around the fighters: the opponent, presses and forced touches.
struct Fight {
  std::string vs;
  std::vector<std::string> presses, touches;
  std::vector<Press> pressList;
  std::vector<TouchSpec> touchList;
};

void addFight(CLI::App* c, Fight& o, const std::string& pressHelp);
void parseFight(Fight& o);

inline constexpr const char* kPressInputs =
    "; INPUT is an action slot (attack, zhao1, ...) or forward, back, guard, throw, and F a "
    "frame or a range of frames FROM-TO";

// The scenario of the options; a write that names no field or has a value of the wrong type is a usage error.
engine::Scenario parseScenario(const Common& o);

}  // namespace launch
