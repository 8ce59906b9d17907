// The morvallo assist: it waits for the target to block or to attack, then stands at the target and strikes.
// (The Morvallo fighter is another movie.)
//
//   frame 1       stop; the count of waits back to 0
//   frames 2-40   entrance
//   41 "loop"     the waiting stance
//   49            the test: a target that is blocking a hit, or that attacks (action state 10 to 13) with its
//                 hurt box "bdmn" on its body, is an opening: the assist stands at the target, 30 along its
//                 facing, facing it, and plays on into the strike; otherwise the call goes back to "loop"
//                 and tests again on the next pass, at most kMaxWaits times, after which it ends
//   53-58         the strike: the hit area "morvallo"
//   81            finish()
//
// A target that never gives an opening (one that stands still) would hold the call for ever on the loop;
// after kMaxWaits passes, about five seconds, the call ends with finish() as the strike's end would.
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/kit/clip_kit.hpp"

namespace morvallo_assist {

using display::Clip;

constexpr int kFrames = 81;
constexpr const char* kWait = "loop";
constexpr int kWaitAt = 41;
constexpr int kTestAt = 49;
constexpr int kStrikeFrom = 53, kStrikeTo = 58;
constexpr int kMaxWaits = 20;  // a pass of the loop is 8 frames

bool opening(Clip&, api::AssisterCtrler& a) {
  if (display::require(routines::targetMc(a).getAction(), "getAction").isDefenseHiting()) return true;
  const int state = routines::target(a).actionState();
  return state >= api::action_state::normalAttack && state <= api::action_state::super &&
         routines::targetBody(a).childByName(api::member::bdmn) != nullptr;
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("morvallo", kFrames)
      .moves({{"morvallo", moveDef(120, 3, 4, 0, 1500, 0, true)}})
      .span(kWaitAt, kFrames, kWait, "the wait for an opening, then the strike",
            {
                waitForOpening({.name = "morvallo",
                                .testAt = kTestAt,
                                .waitLabel = kWait,
                                .opening = opening,
                                .onOpening = assist::moveToTarget(30, 0, true),
                                .maxWaits = kMaxWaits,
                                .giveUp = CallEnd::finish}),
                area("morvallo", kStrikeFrom, kStrikeTo),
                at(kFrames, assist::finish()),
            });
}

}  // namespace morvallo_assist

FC_ASSIST(morvallo_assist::movie)
