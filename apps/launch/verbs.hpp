// launch's verbs, one a type: each adds its subcommand and options, checks what the parser cannot, and runs.
// The options it holds are those the command line gave it, or their defaults when it was not named.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "apps/launch/options.hpp"
#include "platform/engine/content.hpp"
#include "platform/engine/fields.hpp"

namespace launch {

// launch play MOVIE FROM: plays a movie's body from a label or frame, printing the trace.
struct Play {
  Common opts;
  Fight fight;
  std::string movie, start;  // MOVIE and FROM
  int form = 2;
  engine::Scenario scenario;
  CLI::App* command = nullptr;

  void add(CLI::App& app);
  void check();
  int run(engine::Content& content);
};

// launch assist ASSIST: calls an assist for side 1 on match frames, printing the trace.
struct Assist {
  Common opts;
  Fight fight;
  std::string movie, owner = kDefaultFighter;
  std::vector<int> calls;
  int removeAt = 0;
  engine::Scenario scenario;
  CLI::App* command = nullptr;

  void add(CLI::App& app);
  void check();
  int run(engine::Content& content);
};

// launch match P1 P2: a seeded match with random inputs, with its summary. Not named, it is the default
// match: the template fighter against itself with every option at its default.
struct Match {
  Common opts;
  std::string p1 = kDefaultFighter, p2 = kDefaultFighter;
  std::vector<std::string> pressSpecs;
  std::vector<Press> presses;
  engine::Scenario scenario;
  CLI::App* command = nullptr;

  void add(CLI::App& app);
  void check();
  int run(engine::Content& content);
};

// launch arcade N: arcade design N, stage by stage.
struct Arcade {
  Common opts;
  int design = 1;
  std::string player = kDefaultFighter;
  CLI::App* command = nullptr;

  void add(CLI::App& app);
  int run(engine::Content& content);
};

// launch with no verb: the default match (Match with every option at its default).
int defaultMatch(engine::Content& content);

}  // namespace launch
