// What the verbs share in running a match.
#include "apps/launch/running.hpp"

#include <algorithm>

#include "platform/engine/side.hpp"

namespace launch {

// Runs at most the given number of frames, but a decided match goes on for koFrames more. Decided
// on frame 900 with koFrames at 60, it stops at 960, unless the limit comes first.
void runMatch(engine::Match& m, int frames) {
  std::uint64_t overAt = 0;
  for (int i = 0; i < frames; ++i) {
    m.step();
    if (m.over()) {
      // Zero stands for not over yet, so only the first decided frame is kept.
      if (overAt == 0) overAt = m.frame();
      if (m.frame() >= overAt + static_cast<std::uint64_t>(m.rules().koFrames)) break;
    }
  }
}

void setUpExtras(engine::Content& content, engine::Match& m, const Common& o) {
  if (!o.map.empty()) {
    const auto& map = content.map(o.map);
    m.traceEvent("map", std::nullopt, {{"id", map.id}, {"name", map.name}});
  }
  if (!o.assist.empty()) m.addAssist(1, content.assist(o.assist));
}

// Needs the assist to be added already, since a touch may name a child of the assist's clips as
// well as the fighter's; play therefore calls setUpExtras first.
void applyTouches(engine::Match& m, const Fight& o, const std::string& whose) {
  engine::Side& s = m.side(1);
  for (const auto& t : o.touchList) {
    if (!engine::placesChild(*s.root, t.area) &&
        !(s.attackers.assistRoot() && engine::placesChild(*s.attackers.assistRoot(), t.area)))
      throw UsageError("--touch", "\"" + t.spec + "\": no clip of " + whose + " has a child named \"" + t.area + "\"");
    m.touch(1, t.area, t.from, t.to);
  }
}

void applyPresses(engine::Match& m, const std::vector<Press>& pressList, bool ownOnMatchFrame) {
  m.setInput(1, [pressList, ownOnMatchFrame](engine::Match& mm, int n) {
    engine::Input in;
    // Without a body the frame counts as 0, which no press matches because parsed frames start at
    // 1.
    int f = ownOnMatchFrame         ? static_cast<int>(mm.frame())
            : mm.side(n).bodyClip() ? mm.side(n).bodyClip()->currentFrame()
                                    : 0;
    for (const auto& p : pressList)
      if (p.on(1, f)) p.addTo(in);
    return in;
  });
  // Side 2's input source is replaced only when a press names it.
  if (std::any_of(pressList.begin(), pressList.end(), [](const Press& p) { return p.side == 2; })) {
    m.setInput(2, [pressList](engine::Match& mm, int n) {
      engine::Input in;
      for (const auto& p : pressList)
        if (p.on(n, static_cast<int>(mm.frame()))) p.addTo(in);
      return in;
    });
  }
}

void stepWithCalls(engine::Match& m, const std::vector<int>& calls) {
  // The frame is compared before the step, so a call listed for 30 is made while the match still
  // stands on frame 30.
  if (std::find(calls.begin(), calls.end(), static_cast<int>(m.frame())) != calls.end()) m.callAssist(1);
  m.step();
}

}  // namespace launch
