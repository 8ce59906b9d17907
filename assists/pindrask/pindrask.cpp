// pindrask: a small bomb that crawls along the ground towards the target, hops when the target is higher than
// it, explodes when it touches the target and then crawls again, for as long as the assist lives: it never
// ends a call itself. While either fighter stops time (a live "velmora" in its attacker list) it stands
// still; its clip plays on and a touch still sets it off.
//
//   frame 1        stop: the rest, before the first call and when the engine ends the call or takes the assist
//                  away; the crawl step "lis1" removed, the crawl sound stopped and "jumping" false, so that
//                  nothing of the crawler runs before it is called or after it is gone
//   frame 2        the crawl step registered, and its run of this frame, the first of the call: the step
//                  that a registration made at rest would have run at the start of the frame
//   "start" 3      the hop decision (a target higher than the crawler: move(1, -30) or, within 1 px of its x,
//                  move(0, -30), then damping(0, 1.5); a time stop: move(0, 0)) and the crawl sound, replayed
//                  on one channel
//   frame 24       "jumping" false
//   frame 37       back to "start"
//   "hit" 44       where a touch of the probe "wrenmal2" sends the clip: the crawl step removed, "jumping"
//                  false, damping(1000, 1000), the crawl sound stopped
//   frames 45-49   the explosion "atm1"
//   frame 50       "isHuman": did the explosion hit the target
//   frame 76       a missed explosion plays the sound "snd2"
//   frame 215      the crawl step registered again; back to "start"
//
// The crawl step, on every frame while registered: face the target; watch "wrenmal2" for "hit"; a time stop:
// move(0, 0); else, not hopping and 1 px or more from the target's x: move(1, 0), one px a frame towards it;
// else the motion set before goes on (a hop's arc, or the last crawl).
#include <cmath>
#include <memory>
#include <string>

#include "media/media.hpp"
#include "routines/kit/clip_kit.hpp"

namespace pindrask {

using display::Clip;
using display::Value;

constexpr int kFrames = 215;
constexpr const char* kCrawl = "lis1";
constexpr const char* kJumping = "jumping";
constexpr const char* kChannel = "channel1";

const media::Library& library() {
  // The crawl sound runs longer than a pass of the crawl loop (35 frames): each pass cuts it short.
  static const media::Library lib = media::Library("pindrask").sound("snd1", 60).sound("snd2", 40);
  return lib;
}

display::Clip& targetRoot(api::AssisterCtrler& a) {
  return display::require(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").target(), "target");
}
bool hopping(const Clip& root) { return root.get(kJumping).isTrue(); }
bool apart(const Clip& root, const Clip& target) { return std::fabs(root.x - target.x) >= 1; }

void crawl(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  a.setDirectToTarget();
  a.setHitTarget("wrenmal2", std::string("hit"));
  if (routines::timeStopSignalled(a)) {
    a.move(0, 0);
  } else if (!hopping(root) && apart(root, targetRoot(a))) {
    a.move(1, 0);
  }
}

void startCrawling(Clip& root) {
  Clip* raw = &root;  // the step lives on the root and ends with it
  root.addFrameHandler(kCrawl, [raw] { crawl(*raw); });
}

// Frame 2, the first frame of a call: the crawl step registered, and run once for this frame, which the
// handler registered now first runs after. The crawler thus crawls on every frame of the call, its first
// included, and on none while it rests.
void startCall(Clip& root) {
  startCrawling(root);
  crawl(root);
}

void stopSound(Clip& root) {
  if (auto playing = root.get(kChannel).as<media::SoundChannel>()) playing->stop();
}

// Frame 1: nothing of the crawler runs while the assist rests, and a hop that a call cut short is over.
void rest(Clip& root) {
  root.removeFrameHandler(kCrawl);
  stopSound(root);
  root.set(kJumping, false);
}

// Frame 3: the hop decision and the crawl sound.
void hopDecision(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (routines::timeStopSignalled(a)) {
    a.move(0, 0);
  } else {
    const Clip& target = targetRoot(a);
    if (root.y > target.y && !hopping(root)) {
      root.set(kJumping, true);
      a.move(apart(root, target) ? 1 : 0, -30);
      a.damping(0, 1.5);
    }
  }
  root.set("sound1", Value::keep(library().newSound("snd1")));
  routines::replaySound(root, root.get("sound1").need<media::Sound>("sound1"), kChannel);
}

// Frame 44: the explosion starts where the crawler stands.
void explode(Clip& root) {
  root.removeFrameHandler(kCrawl);
  root.set(kJumping, false);
  routines::assisterCtrler(root).damping(1000, 1000);
  stopSound(root);
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("pindrask", kFrames)
      .moves({{"atm1", moveDef(25, 7, 7, -4, 0, 1, false)}})
      .rest(rest)
      .rootField(kJumping, Value(false))
      // The probe at the crawler's front, on the ground, over the crawl loop.
      .span(2, 43, "", "the crawl and its hops",
            {
                area("wrenmal2", 2, 37, {0, -40, 30, 40}),
                label(3, "start"),
                at(2, startCall),
                at(3, hopDecision),
                at(24, [](Clip& root) { root.set(kJumping, false); }),
                at(37, assist::gotoAndPlay(std::string("start"))),
            })
      // The explosion around the probe.
      .span(44, kFrames, "hit", "the explosion, its sound unless a fighter was hit, and the crawl again",
            {
                area("atm1", 45, 49, {-60, -120, 150, 120}),
                at(44, explode),
                at(50, [](Clip& root) { root.set("isHuman", assisterCtrler(root).justHit("atm1")); }),
                at(76,
                   [](Clip& root) {
                     root.set("sound2", Value::keep(library().newSound("snd2")));
                     if (!root.get("isHuman").isTrue()) root.get("sound2").need<media::Sound>("sound2").play();
                   }),
                at(kFrames, startCrawling, assist::gotoAndPlay(std::string("start"))),
            });
}

}  // namespace pindrask

FC_ASSIST(pindrask::movie)
