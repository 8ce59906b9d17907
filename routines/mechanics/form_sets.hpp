// The standard second- and third-form sets: two ready-made form frames that the standard template fighters
// with several forms share whole, statement for statement. Only the body clip differs from movie to movie.
//
//   routines::templateRootTimeline({
//       {.frame = 2, .setup = firstForm(), .body = firstBody()},
//       routines::standardSecondForm(secondBody()),   // root frame 3
//       routines::standardThirdForm(thirdBody()),     // root frame 4
//   });
//
// Each set defines its moves in its order, registers the four standard portraits ("Tobrask1" to "Tobrask4"
// on bsface1 to bsface4), the one cry snd_hurt1 as hurt, hurt-fly and die sound, and writes speed,
// jumpPower, heavy and defenseType; neither writes hp or energy, and no definition carries checkDirect.
// A movie that carries a set holds those pictures and that sound in its library (requireSymbols).
#pragma once

#include <optional>

#include "display/display.hpp"
#include "routines/mechanics/moves.hpp"
#include "routines/mechanics/template_root.hpp"

namespace routines {

// The root frames that hold the sets.
inline constexpr int kSecondFormFrame = 3;
inline constexpr int kThirdFormFrame = 4;

// The sound that both sets register as hurt, hurt-fly and die sound.
inline constexpr const char* kFormSetSound = "snd_hurt1";

// The settings a form frame writes after its portraits and sounds.
struct Settings {
  double speed = 0;
  double jumpPower = 0;
  double heavy = 0;
  std::optional<int> defenseType = 1;
};

// The set-up that the sets and most first forms share: the table, the four standard portraits, the one cry
// kFormSetSound as hurt, hurt-fly and die sound, and the settings; no hp, no energy.
//
//   routines::standardSetup(moves(), {.speed = 9, .jumpPower = 15, .heavy = 4})
FormSetup standardSetup(const MoveRows& moves, const Settings& settings);

// The 20 moves of the second-form set and the 22 of the third-form set, in their definition order.
const MoveRows& standardSecondFormMoves();
const MoveRows& standardThirdFormMoves();

// The whole set-up of each set: speed 12, jumpPower 15, heavy 4, defenseType 1 for the second form;
// speed 10, jumpPower 15, heavy 5, defenseType 1 for the third.
FormSetup standardSecondFormSet();
FormSetup standardThirdFormSet();

// The set's form frame (3 or 4) with the movie's body for it.
Form standardSecondForm(display::Factory body);
Form standardThirdForm(display::Factory body);

}  // namespace routines
