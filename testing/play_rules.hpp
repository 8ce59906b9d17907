// Test kit: the rules of play, checked on every frame of a match. A movie can play its frame table exactly
// and still break in a match through what the engine decides for it; these rules hold the engine (and the
// movies) to what a player must be able to rely on, and name the frame, side and rule when one breaks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/match.hpp"

namespace testkit {

// The rules, each by the name that a break and a waiver give.
namespace rule {
inline constexpr const char* gauges = "gauges";                   // hp, energy within 0 and max; qi at most max
inline constexpr const char* afterKnockout = "after knock-out";   // no hit, assist call or new attacker clip
inline constexpr const char* stuckBody = "stuck body";            // a body shown on one frame, nothing holding it
inline constexpr const char* heldActs = "held fighter acts";      // a fighter a freeze holds takes input or walks
inline constexpr const char* effectOutlives = "effect outlives";  // a move's effect runs on after it
inline constexpr const char* noInput = "no input";                // a fighter goes without input for long
inline constexpr const char* downActs = "fighter down acts";      // input taken on a hurt label or knocked flying
// A fighter in the fight that waits in the air for its landing shows a label other than the one it waits on,
// before it lands, takes a new hit or is sent to a label (or stopped on a frame) by a script.
inline constexpr const char* waitingBody = "waiting body";
// A knocked-out body stands, walks or gets up, lands twice, or holds twice; stays in the air without falling
// (its gravity off, or at one height), stays knocked flying on the floor without landing, or moves along the
// floor, while nothing of the other side holds, moves or hits it, no script places it and no hit's knock-back
// carries it.
inline constexpr const char* knockedOutBody = "knocked-out body";
// A fighter in the fight shows its standing or walking label in mid-air for long while nothing holds it: no
// freeze, no clip of the other side that switches its gravity off on that frame, and no move of its own under
// way that switched its gravity off; or it stays in mid-air for long, on any label, with its gravity off by a
// move of its own that has ended (the fighter no longer in it, Side::inOwnMove, or another of its own began).
inline constexpr const char* standsInTheAir = "stands in the air";
// A fighter in the fight stays in a move of its own (Side::inOwnMove, in a move's action state: an attack,
// skill, special, super, dash, counter, throw, opening or transformation) for long while nothing holds it and
// its body shows a label that no move owns: its standing or walking pose or a hurt label (a script of the
// other side sent it there, and the move never ended: the fighter takes no input).
inline constexpr const char* moveOutlivesPassage = "move outlives its passage";
}  // namespace rule

struct RuleBreak {
  std::string rule;
  std::uint64_t frame = 0;
  int side = 0;
  std::string detail;
};

// A rule waived for one movie, with the reason its own description gives for it.
struct Waiver {
  const char* movie;  // the movie's name as its module gives it (MovieInfo::name)
  const char* body;   // the class of the form body it holds for ("" for every body of the movie)
  const char* rule;
  const char* effect;  // for rule::effectOutlives: the one effect waived ("" for every effect)
  const char* reason;
  std::vector<std::string> labels{};  // the body labels it holds on (none: every label)
};
// Every waiver, in one list.
const std::vector<Waiver>& waivers();

class PlayRules {
 public:
  struct Limits {
    int stuckFrames = 600;          // a body on one frame, nothing holding it
    int koAloftFrames = 3;          // a knocked-out body in the air without falling, nothing holding it
    int effectFrames = 60;          // an effect on after its owner's move, clips and next standing
    int noInputFrames = 1500;       // frames without input while the match runs (checked when asked)
    int airStandFrames = 90;        // standing or walking in mid-air, nothing holding it aloft (falls last 58)
    int moveOffPassageFrames = 30;  // a move's action on a standing, walking or hurt label, nothing holding it
  };
  // Watches the match from its next frame; its trace must be kept (Trace::keep). `inputWatch` checks the
  // rule on frames without input, for matches whose hit points are held. The sides' input sources set by
  // then are watched as they are asked (rule::downActs): the rules must not outlive the match.
  explicit PlayRules(engine::Match& m, bool inputWatch = false);
  PlayRules(engine::Match& m, bool inputWatch, Limits limits);
  // After each step of the match.
  void check();
  const std::vector<RuleBreak>& breaks() const { return breaks_; }
  // The breaks, one a line, at most `max` of them.
  std::string report(std::size_t max = 10) const;
  // The body labels shown, by the movie's file name and the body's class ("file<TAB>class").
  const std::map<std::string, std::set<std::string>>& labelsShown() const { return shown_; }

 private:
  struct SideWatch {
    const void* body = nullptr;
    int bodyFrame = -1;
    int sameFrames = 0;                       // frames the body showed that frame, nothing holding it
    bool heldBefore = false;                  // held at the end of the last frame
    std::map<std::string, int> effectFrames;  // effect -> frames it ran on with its owner at rest
    std::uint64_t lastInput = 0;              // the last frame with input taken
    std::set<std::string> reported;           // rules (and effects) already broken once
    // After the knock-out: the label shown at the end of the last frame, landings and holds seen.
    std::string koLabel;
    int koFrame = 0, koLandings = 0, koHolds = 0;
    // Where the knocked-out body stood at the end of the last frame, and for how long it has stayed aloft
    // without falling, or knocked flying on the floor, nothing of the other side holding it.
    double koX = 0, koY = 0, koKnockBack = 0;
    bool koSeen = false, koOnFloor = false;
    int koAloft = 0, koUnlanded = 0;
    // Waiting for its landing: the body and the label it waits on, from its awaits_landing on.
    const void* waitBody = nullptr;
    std::string waitLabel;
    // Its gravity: switched off last by a script of its own (and not on since), or by the other side on the
    // frame recorded; the frames it stood or walked in mid-air with nothing holding it aloft.
    bool ownGravityOff = false;
    std::uint64_t ownGravityOffIn = 0;  // the fighter's count of own actions when it switched it off
    std::uint64_t otherGravityOffOn = 0;
    int airStandFrames = 0;
    int moveOffPassage = 0;  // frames in a move's action on a label that no move owns, nothing holding it
  };
  // How a side stood when its player was last asked for a frame's input, just before the engine takes it.
  struct AskedFor {
    std::uint64_t frame = 0;
    bool down = false;                     // its body on a hurt label, or knocked flying and not landed since
    std::string what;                      // what showed it down
    std::optional<std::uint64_t> flownOn;  // the frame it was seen knocked flying, until it is seen on the floor
    // Looks at the side: down now, and knocked flying (not by its own recoil) since it last stood on the floor.
    void look(const engine::Side& s, std::uint64_t now);
  };
  void breakRule(int side, const char* rule, const std::string& detail, const std::string& key = {});
  bool waived(int side, const char* rule, const std::string& effect = {}) const;
  // `events`: the frame's engine events; `gotos`: its calls that send a body to a label or stop it;
  // `gravity`: its calls that switch a fighter's gravity on or off;
  // `touched`: something of the other side acted on the fighter on this frame (a call or write on its objects,
  // a move of it as a target, a hit); `playedByOther`: a script of the other side sent its body to a label or
  // frame on this frame.
  void checkSide(int n, const std::vector<const engine::TraceEntry*>& events,
                 const std::vector<const engine::TraceEntry*>& gotos,
                 const std::vector<const engine::TraceEntry*>& gravity, bool touched, bool playedByOther);
  // After the knock-out: the body in the air falls, lands once it is on the floor, and lies where it lands.
  void checkKnockedOutMotion(int n, bool touched);

  engine::Match& m_;
  bool inputWatch_;
  Limits limits_;
  std::size_t seen_ = 0;  // trace entries looked at
  std::optional<std::uint64_t> overAt_;
  SideWatch sides_[2];
  std::shared_ptr<AskedFor[]> asked_ = std::make_shared<AskedFor[]>(2);
  std::vector<RuleBreak> breaks_;
  std::map<std::string, std::set<std::string>> shown_;
};

}  // namespace testkit
