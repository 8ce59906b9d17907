// Matches in one process keep to themselves: matches built side by side and stepped in turn, frame by frame,
// each give the trace that they give when played alone. The pairs hold the movies whose routines keep state
// between frames and draw at random: flagged time stops (highquenth, "lorvand yavrosk"), the standing-lock stop
// of the time erase (newyavrosk), vanish clips (heavenquenth), the wrapper roots (pelvast, calvoren_quenth),
// assists' time stops and draws (quenth_over_heaven, pelvast_vel_mora_a and _b, kestrin), so that state that
// the matches shared would show in their traces. Each match waits a few turns of its own first, so that the
// matches' frames differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"
#include "testing/built_movies.hpp"

namespace {

constexpr int kFrames = 1500;         // each match's length, if no knock-out ends it sooner
constexpr int kFirstAssistCall = 30;  // the frame of an assist's first call
constexpr int kAssistPeriod = 150;    // and how often it is called again (a call while it plays is ignored)

struct Game {
  const char* p1;
  const char* p2;
  const char* assist;  // called by side `assistSide`; null: none
  int assistSide;
  std::uint64_t seed;
  int lag;  // frames that the match waits, in turn, before its first step: the matches' frames differ
};

const engine::Content& content() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

// The roster id of a built movie file, or empty when the build has none.
std::string idOf(const std::vector<testkit::RosterMovie>& built, const std::string& file) {
  auto it = std::find_if(built.begin(), built.end(), [&](const testkit::RosterMovie& m) { return m.file == file; });
  return it == built.end() ? std::string() : it->id;
}

// One match of a game, played as the soak plays one: both sides seeded random players, the assist called
// now and then, on until the knock-out has played.
class Played {
 public:
  explicit Played(const Game& g)
      : game_(g), match_(std::make_unique<engine::Match>(engine::MatchOptions{.seed = g.seed})) {
    // The whole trace, with each frame's state records and sounds.
    match_->trace().keep();
    match_->traceStates(true);
    const auto fighters = testkit::builtFighters(), assists = testkit::builtAssists();
    match_->addFighter(1, content().fighter(idOf(fighters, g.p1)));
    match_->addFighter(2, content().fighter(idOf(fighters, g.p2)));
    if (g.assist != nullptr) match_->addAssist(g.assistSide, content().assist(idOf(assists, g.assist)));
    match_->setInput(1, engine::randomInput());
    match_->setInput(2, engine::randomInput());
    match_->openFight();
  }

  bool done() const { return done_; }
  // One turn: a frame of the match, or one of its frames of waiting.
  void turn() {
    if (done_) return;
    if (waited_ < game_.lag) {
      ++waited_;
      return;
    }
    engine::Match& m = *match_;
    if (game_.assist != nullptr && !m.over() && !m.side(game_.assistSide).inOpening() &&
        m.frame() >= kFirstAssistCall && (m.frame() - kFirstAssistCall) % kAssistPeriod == 0)
      m.callAssist(game_.assistSide);
    m.step();
    if (m.over() && overAt_ == 0) overAt_ = m.frame();
    done_ = m.frame() >= static_cast<std::uint64_t>(kFrames) ||
            (overAt_ != 0 && m.frame() >= overAt_ + static_cast<std::uint64_t>(m.rules().koFrames));
  }
  std::string trace() const { return match_->trace().jsonl(); }
  int assistCalls() const { return static_cast<int>(match_->trace().events("assist_called").size()); }

 private:
  Game game_;
  std::unique_ptr<engine::Match> match_;
  int waited_ = 0;
  std::uint64_t overAt_ = 0;
  bool done_ = false;
};

std::string alone(const Game& g) {
  Played p(g);
  while (!p.done()) p.turn();
  return p.trace();
}

// Where two traces part, as the lines of each there.
std::string parting(const std::string& a, const std::string& b) {
  size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  size_t line = a.rfind('\n', at);
  line = line == std::string::npos ? 0 : line + 1;
  auto lineAt = [&](const std::string& s) { return s.substr(line, s.find('\n', line) - line); };
  return "\n  alone:   " + lineAt(a) + "\n  in turn: " + lineAt(b);
}

TEST(MatchesInTurn, GiveEachTheTraceItGivesAlone) {
  const std::vector<Game> games = {
      {"assets/fighter/highquenth.so", "assets/fighter/heavenquenth.so", "assets/fighter/fz/quenth_over_heaven.so", 1,
       11, 0},
      {"assets/fighter/pelvast.so", "assets/fighter/hadrunyevrane.so", "assets/fighter/fz/pelvast_vel_mora_a.so", 2, 12,
       3},
      {"assets/fighter/heavenquenth.so", "assets/fighter/newyavrosk.so", "assets/fighter/fz/kestrin.so", 1, 13, 7},
      {"assets/fighter/lorvand yavrosk.so", "assets/fighter/calvoren_quenth.so",
       "assets/fighter/fz/pelvast_vel_mora_b.so", 2, 14, 2},
  };
  const auto fighters = testkit::builtFighters(), assists = testkit::builtAssists();
  for (const Game& g : games)
    for (const char* file : {g.p1, g.p2, g.assist})
      ASSERT_FALSE(idOf(file == g.assist ? assists : fighters, file).empty()) << file << " is not built";

  std::vector<std::string> single;
  for (const Game& g : games) single.push_back(alone(g));

  std::vector<std::unique_ptr<Played>> played;
  for (const Game& g : games) played.push_back(std::make_unique<Played>(g));
  for (bool any = true; any;) {
    any = false;
    for (auto& p : played) {
      p->turn();
      any = any || !p->done();
    }
  }
  for (size_t i = 0; i < games.size(); ++i) {
    SCOPED_TRACE(std::string(games[i].p1) + " vs " + games[i].p2);
    EXPECT_GT(played[i]->assistCalls(), 0) << "the assist was never called";
    const std::string together = played[i]->trace();
    EXPECT_TRUE(together == single[i]) << "the traces part at" << parting(single[i], together);
  }
}

}  // namespace
