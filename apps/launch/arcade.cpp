// launch arcade N: arcade design N, stage by stage, each stage's fighters in turn against the player.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "apps/launch/running.hpp"
#include "apps/launch/verbs.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace launch {

void Arcade::add(CLI::App& app) {
  command = app.add_subcommand("arcade", "run arcade design N stage by stage");
  command->add_option("N", design, "design number")->required()->check(CLI::Range(1, 4));
  command->add_option("--player", player, "the player's fighter (roster id or movie file)");
  // An arcade run plays its stages without a trace, an assist or a map: it takes only the options it uses.
  command->add_option("--frames", opts.frames, "frames to run each stage match")
      ->check(wholeNumberIn("a whole number of frames", 1, kMaxFrames));
  command->add_option("--seed", opts.seed, "seed of the first stage's random source")
      ->check(wholeNumberIn("a whole number", 0, UINT64_MAX));
}

int Arcade::run(engine::Content& content) {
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
      engine::Match m(engine::MatchOptions{.seed = opts.seed + static_cast<std::uint64_t>(stageNo)});
      m.addFighter(1, content.fighter(player));
      engine::Side& o = m.addFighter(2, opponent);
      engine::applyStageRates(o, stage.attackRate, stage.hpRate);
      m.setInput(1, engine::randomInput());
      m.setInput(2, engine::randomInput());
      m.openFight();
      runMatch(m, opts.frames > 0 ? opts.frames : kMatchFrames);
      std::cout << "  vs " << f.id << ": ";
      if (m.winner())
        std::cout << (*m.winner() == 1 ? "won" : "lost");
      else
        std::cout << "no winner";
      std::cout << " after " << m.frame() << " frames (hp " << m.side(1).gauges.hp() << " : " << o.gauges.hp() << ")\n";
    }
  }
  return 0;
}

}  // namespace launch
