// launch: runs the stand-in fight engine on the shipped content, headless.
//
//   launch                                   a default match on the shipped roster, with its summary
//   launch play MOVIE FROM [options]         plays a movie's body from a label or frame, printing the trace
//   launch match P1 P2 [options]             a seeded match with random inputs, with its summary
//   launch roster                            the grids, maps and arcade runs, with the roster's warnings
//   launch arcade N [options]                arcade design N, stage by stage
//
// MOVIE, P1 and P2 are roster ids or movie files relative to the app root (the folder launch runs from).
#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine_api/slots.hpp"
#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "platform/roster/roster.hpp"

namespace {

constexpr const char* kDefaultFighter = "tirn";  // the template fighter's roster id
constexpr int kMatchFrames = 5400;

std::filesystem::path appRoot() {
  // The app root is where launch lives.
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && std::filesystem::exists(self.parent_path() / "assets")) return self.parent_path();
  return std::filesystem::current_path();
}

struct Press {
  api::Slot slot;
  int frame;
};
struct TouchSpec {
  std::string area;
  int from, to;
};

Press parsePress(const std::string& s) {
  auto at = s.find('@');
  if (at == std::string::npos) throw CLI::ValidationError("--press", "expected SLOT@FRAME, got \"" + s + "\"");
  auto slot = api::slotFromName(s.substr(0, at));
  if (!slot) throw CLI::ValidationError("--press", "unknown slot \"" + s.substr(0, at) + "\"");
  try {
    size_t used = 0;
    int f = std::stoi(s.substr(at + 1), &used);
    if (used != s.size() - at - 1 || f < 1) throw std::invalid_argument(s);
    return {*slot, f};
  } catch (const std::exception&) {
    throw CLI::ValidationError("--press", "expected a frame number after @ in \"" + s + "\"");
  }
}

TouchSpec parseTouch(const std::string& s) {
  auto at = s.rfind('@');
  auto dash = s.rfind('-');
  if (at == std::string::npos || dash == std::string::npos || dash < at)
    throw CLI::ValidationError("--touch", "expected AREA@FROM-TO, got \"" + s + "\"");
  try {
    int a = std::stoi(s.substr(at + 1, dash - at - 1)), b = std::stoi(s.substr(dash + 1));
    if (a < 1 || b < a) throw std::invalid_argument(s);
    return {s.substr(0, at), a, b};
  } catch (const std::exception&) {
    throw CLI::ValidationError("--touch", "expected frame numbers FROM-TO in \"" + s + "\"");
  }
}

void writeTrace(engine::Match& m, const std::string& file) {
  if (file.empty()) {
    m.trace().write(std::cout);
    return;
  }
  std::ofstream out(file);
  if (!out) throw std::runtime_error("cannot write the trace to " + file);
  m.trace().write(out);
}

struct Summary {
  double damage[2] = {0, 0};
  int hits[2] = {0, 0};
};

Summary summarize(engine::Match& m) {
  Summary s;
  for (const auto* e : m.trace().events("hit")) {
    int from = e->side.value_or(1);
    if (from < 1 || from > 2) continue;
    s.hits[from - 1]++;
    s.damage[from - 1] += e->fields.value("damage", 0.0);
  }
  return s;
}

void printSummary(engine::Match& m, std::ostream& out) {
  Summary s = summarize(m);
  out << "frames: " << m.frame() << "\n";
  for (int n = 1; n <= 2; ++n) {
    if (!m.hasSide(n)) continue;
    const engine::Side& side = m.side(n);
    out << "side " << n << " (" << side.movie.info->name << "): hits " << s.hits[n - 1] << ", damage dealt "
        << std::round(s.damage[n - 1] * 10) / 10 << ", hp left " << side.gauges.hp() << " of " << side.gauges.hpMax()
        << "\n";
  }
  if (m.winner())
    out << "winner: side " << *m.winner() << " (" << m.side(*m.winner()).movie.info->name << ")\n";
  else if (m.over())
    out << "winner: none (double knock-out)\n";
  else
    out << "winner: none (frame limit)\n";
}

struct Common;
void stepWithAssist(engine::Match& m, const Common& o);

// Runs a match until it is over (and its knock-out has played) or the frame limit.
void runMatch(engine::Match& m, int frames, const Common& o) {
  std::uint64_t overAt = 0;
  for (int i = 0; i < frames; ++i) {
    stepWithAssist(m, o);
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
};

void addCommon(CLI::App* c, Common& o, bool withSeed) {
  c->add_option("--frames", o.frames, "frames to run")->check(CLI::PositiveNumber);
  c->add_option("--trace", o.trace, "write the trace (JSON Lines) to this file");
  c->add_option("--assist", o.assist, "an assist for side 1 (roster id or movie file), called at frame 30");
  c->add_option("--map", o.map, "the map (roster id)");
  if (withSeed) c->add_option("--seed", o.seed, "seed of the match's random source");
}

void setUpExtras(engine::Content& content, engine::Match& m, const Common& o) {
  if (!o.map.empty()) {
    const auto& map = content.map(o.map);
    m.traceEvent("map", std::nullopt, engine::Json{{"id", map.id}, {"name", map.name}});
  }
  if (!o.assist.empty()) m.addAssist(1, content.assist(o.assist));
}

void stepWithAssist(engine::Match& m, const Common& o) {
  if (!o.assist.empty() && m.frame() == 30) m.callAssist(1);
  m.step();
}

int usage(CLI::App& app, const CLI::ParseError& e) {
  std::cerr << "launch: " << e.what() << "\n";
  std::cerr << "usage: launch [play MOVIE FROM | match P1 P2 | roster | arcade N] [options]; launch --help\n";
  (void)app;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs the stand-in fight engine on the shipped content, headless."};
  app.require_subcommand(0, 1);

  Common playOpts;
  std::string playMovie, playFrom, vs;
  int form = 2;
  std::vector<std::string> presses, touches;
  auto* play = app.add_subcommand("play", "play a movie's body from a label or frame and print the trace");
  play->add_option("MOVIE", playMovie, "roster id or movie file")->required();
  play->add_option("FROM", playFrom, "label or frame number to play the body from")->required();
  play->add_option("--form", form, "root frame of the form (default 2)")->check(CLI::Range(2, 1000));
  play->add_option("--press", presses, "press a slot's input on the body's frame F: SLOT@F (repeatable)");
  play->add_option("--touch", touches, "hit area AREA touches the opponent on frames A-B: AREA@A-B (repeatable)");
  play->add_option("--vs", vs, "the standing opponent (default: the template fighter)");
  addCommon(play, playOpts, false);

  Common matchOpts;
  std::string p1 = kDefaultFighter, p2 = kDefaultFighter;
  auto* match = app.add_subcommand("match", "a seeded match with random inputs for both sides");
  match->add_option("P1", p1, "side 1: roster id or movie file")->required();
  match->add_option("P2", p2, "side 2: roster id or movie file")->required();
  addCommon(match, matchOpts, true);

  auto* rosterCmd = app.add_subcommand("roster", "print the grids, maps and arcade runs with the warnings");

  Common arcadeOpts;
  int design = 1;
  std::string player = kDefaultFighter;
  auto* arcade = app.add_subcommand("arcade", "run arcade design N stage by stage");
  arcade->add_option("N", design, "design number")->required()->check(CLI::Range(1, 4));
  arcade->add_option("--player", player, "the player's fighter (roster id or movie file)");
  addCommon(arcade, arcadeOpts, true);

  std::vector<Press> pressList;
  std::vector<TouchSpec> touchList;
  try {
    app.parse(argc, argv);
    for (const auto& p : presses) pressList.push_back(parsePress(p));
    for (const auto& t : touches) touchList.push_back(parseTouch(t));
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usage(app, e);
  }

  try {
    engine::Content content(appRoot());

    if (*rosterCmd) {
      engine::roster::printRoster(content.roster(), std::cout);
      return 0;
    }

    if (*play) {
      engine::Match m(engine::MatchOptions{.seed = playOpts.seed});
      engine::Side& s = m.addFighter(1, content.fighter(playMovie), form);
      m.addFighter(2, content.fighter(vs.empty() ? kDefaultFighter : vs));
      setUpExtras(content, m, playOpts);
      for (const auto& t : touchList) m.touch(1, t.area, t.from, t.to);
      m.setInput(1, [pressList](engine::Match& mm, int n) {
        engine::Input in;
        int f = mm.side(n).bodyClip() ? mm.side(n).bodyClip()->currentFrame() : 0;
        for (const auto& p : pressList)
          if (p.frame == f) in.press = p.slot;
        return in;
      });
      m.step();  // the set-up frame
      api::FrameRef from = playFrom;
      if (!playFrom.empty() && playFrom.find_first_not_of("0123456789") == std::string::npos)
        from = api::FrameRef(std::stoi(playFrom));
      else if (s.bodyClip() == nullptr || !s.bodyClip()->hasLabel(playFrom))
        throw std::invalid_argument("play: the body of " + playMovie + " has no label \"" + playFrom + "\"");
      s.playMove(from);
      int limit = playOpts.frames > 0 ? playOpts.frames : 2000;
      int before = s.standings();
      for (int i = 0; i < limit; ++i) {
        stepWithAssist(m, playOpts);
        if (playOpts.frames == 0 && s.standings() > before) break;
      }
      writeTrace(m, playOpts.trace);
      return 0;
    }

    if (*arcade) {
      const auto& designs = content.roster().designs;
      if (design < 1 || design > static_cast<int>(designs.size()))
        throw std::invalid_argument("arcade: no design " + std::to_string(design) + " in assets/config/mission.xml");
      const auto& d = designs[static_cast<size_t>(design - 1)];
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
            std::cout << "  stops here: " << e.what() << "\n";
            return 0;
          }
          engine::Match m(engine::MatchOptions{.seed = arcadeOpts.seed + static_cast<std::uint64_t>(stageNo)});
          m.addFighter(1, content.fighter(player));
          engine::Side& o = m.addFighter(2, opponent);
          engine::applyStageRates(o, stage.attackRate, stage.hpRate);
          m.setInput(1, engine::randomInput());
          m.setInput(2, engine::randomInput());
          runMatch(m, arcadeOpts.frames > 0 ? arcadeOpts.frames : kMatchFrames, arcadeOpts);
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
    m.addFighter(1, content.fighter(p1));
    m.addFighter(2, content.fighter(p2));
    setUpExtras(content, m, matchOpts);
    m.setInput(1, engine::randomInput());
    m.setInput(2, engine::randomInput());
    runMatch(m, matchOpts.frames > 0 ? matchOpts.frames : kMatchFrames, matchOpts);
    if (!matchOpts.trace.empty()) writeTrace(m, matchOpts.trace);
    printSummary(m, std::cout);
    return 0;
  } catch (const engine::roster::RosterError& e) {
    std::cerr << "launch: roster: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "launch: " << e.what() << "\n";
    return 1;
  }
}
