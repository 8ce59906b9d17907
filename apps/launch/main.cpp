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
//
// Each verb is a type of its own (verbs.hpp, a file each); the option parsing they share is in options.hpp,
// what they share in running a match in running.hpp. This file builds the command line and hands over.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "apps/launch/running.hpp"
#include "apps/launch/verbs.hpp"
#include "platform/engine/content.hpp"
#include "platform/engine/fields.hpp"
#include "platform/roster/roster.hpp"

namespace launch {
namespace {

std::filesystem::path appRoot() {
  // The app root is where launch lives.
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && std::filesystem::exists(self.parent_path() / "assets")) return self.parent_path();
  return std::filesystem::current_path();
}

int usage(const std::string& message) {
  std::cerr << "launch: " << message << "\n";
  std::cerr << "usage: launch [play MOVIE FROM | match P1 P2 | assist ASSIST | roster | arcade N] [options]; launch "
               "--help\n";
  return 2;
}

// launch roster: the grids, maps and arcade runs, with the roster's warnings.
int printRoster(engine::Content& content) {
  engine::roster::printRoster(content.roster(), std::cout);
  return 0;
}

int run(int argc, char** argv) {
  CLI::App app{"Runs the stand-in fight engine on the shipped content, headless."};
  app.require_subcommand(0, 1);

  Play play;
  play.add(app);
  Assist assist;
  assist.add(app);
  Match match;
  match.add(app);
  auto* rosterCmd = app.add_subcommand("roster", "print the grids, maps and arcade runs with the warnings");
  Arcade arcade;
  arcade.add(app);

  try {
    app.parse(argc, argv);
    play.check();
    assist.check();
    match.check();
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usage(e.what());
  }

  try {
    engine::Content content(appRoot());
    if (*rosterCmd) return printRoster(content);
    if (*play.command) return play.run(content);
    if (*assist.command) return assist.run(content);
    if (*arcade.command) return arcade.run(content);
    if (*match.command) return match.run(content);
    return defaultMatch(content);
  } catch (const UsageError& e) {
    return usage(e.what());
  } catch (const engine::ScenarioError& e) {
    // Only a root member's type is known after the set-up; every other write was checked with the options.
    return usage(std::string("--root: ") + e.what());
  } catch (const engine::roster::RosterError& e) {
    std::cerr << "launch: roster: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "launch: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace
}  // namespace launch

int main(int argc, char** argv) {
  const int status = launch::run(argc, argv);
  // What launch printed (a trace, a summary, the roster) is lost when standard output cannot take it: that
  // is an error too, not a run that went well.
  errno = 0;
  std::cout.flush();
  if (!std::cout && !launch::stdoutFailureTold) {
    const int error = errno;
    std::cerr << "launch: cannot write to standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
