/*
 * Holds two fixed move tables and turns each into a complete form frame. The data runs one way: a
 * table function hands its rows to standardSetup, which adds portraits, sounds and settings, and
 * the form function pairs that set-up with a root frame number and the caller's body. The tables
 * are function-local statics shared by all callers, while set-ups and forms are made anew on each
 * call.
 */
#include "routines/mechanics/form_sets.hpp"

namespace routines {

// Built on the first call. own() refuses an empty or repeated name, so a bad row added here
// compiles and then throws std::invalid_argument when the table is first asked for. Columns follow
// moveDef: "kj21" reads power 190, hitType 3, hitx 15, hity 0, hurtTime 0, hurtType 1, isBreakDef
// false.
const MoveRows& standardSecondFormMoves() {
  // The chain ends in a MoveList&, which converts to a reference to rows inside a temporary.
  // Declaring the table as a value copies them before the temporary dies; a reference here would
  // dangle.
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(60, 2, 3, 6, 300, 0, false))
                                    .own("tz", moveDef(80, 3, 3, 5, 400, 0, false))
                                    .own("k1", moveDef(20, 1, 2, 0, 300, 0, false))
                                    .own("k2", moveDef(60, 3, 3, 0, 300, 0, false))
                                    .own("k3", moveDef(60, 6, 2, -7, 500, 0, false))
                                    .own("kj1", moveDef(200, 3, 10, 0, 0, 1, false))
                                    .own("kj2", moveDef(10, 11, 0, 0, 800, 0, true))
                                    .own("kj21", moveDef(190, 3, 15, 0, 0, 1, false))
                                    .own("zh1", moveDef(20, 1, 2, 0, 500, 0, false))
                                    .own("zh11", moveDef(20, 2, -4, 0, 500, 0, false))
                                    .own("zh2", moveDef(60, 3, 10, 0, 0, 1, false))
                                    .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh12", moveDef(50, 6, 5, -3, 1000, 0, false))
                                    .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh22", moveDef(150, 3, 10, 0, 1000, 1, false))
                                    .own("zh3", moveDef(20, 1, 0, -5, 500, 0, false))
                                    .own("bs1", moveDef(30, 4, 6, 0, 800, 0, false))
                                    .own("bs2", moveDef(130, 5, 10, 0, 0, 1, false))
                                    .own("sbs", moveDef(350, 3, 15, -15, 0, 1, false))
                                    .own("cbs", moveDef(500, 5, 50, 0, 0, 1, false));
  return table;
}

// A table of its own, not derived from the second form's. Some rows agree in both ("tz", "sh1",
// "sh22"), others differ under the same name ("cbs" has power 350 here, 500 there), so a change
// meant for both forms has to be made twice.
const MoveRows& standardThirdFormMoves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(40, 3, 3, 6, 300, 0, false))
                                    .own("tz", moveDef(80, 3, 3, 5, 400, 0, false))
                                    .own("k1", moveDef(25, 1, 2, 0, 400, 0, false))
                                    .own("k2", moveDef(50, 3, 10, 0, 600, 0, false))
                                    .own("k3", moveDef(80, 6, -7, -7, 600, 0, false))
                                    .own("kj1", moveDef(120, 5, 8, -5, 0, 1, true))
                                    .own("kj2", moveDef(100, 5, 8, -5, 300, 1, false))
                                    .own("zh1", moveDef(60, 3, 7, -3, 0, 1, false))
                                    .own("zh2", moveDef(110, 5, 10, 0, 0, 1, false))
                                    .own("zh3", moveDef(20, 1, 2, -5, 500, 0, false))
                                    .own("zh32", moveDef(30, 1, 0, -6, 500, 0, false))
                                    .own("zh33", moveDef(30, 1, 5, -8, 500, 1, false))
                                    .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh12", moveDef(50, 6, 5, -3, 1000, 0, false))
                                    .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh22", moveDef(150, 3, 10, 0, 1000, 1, false))
                                    .own("bs", moveDef(50, 3, 5, 0, 500, 0, false))
                                    .own("bs1", moveDef(100, 5, 20, 0, 0, 1, true))
                                    .own("sbs", moveDef(350, 3, 10, -15, 0, 1, false))
                                    .own("cbs", moveDef(350, 5, 20, 0, 0, 1, false))
                                    .own("cbs2", moveDef(100, 5, 20, 0, 1000, 0, false))
                                    .own("cbs3", moveDef(300, 5, 20, -20, 1000, 1, false));
  return table;
}

// Leaves hp and energy as FormSetup initialises them; a form that needs either sets it on the
// returned value.
FormSetup standardSetup(const MoveRows& moves, const Settings& settings) {
  FormSetup s;
  s.moves = moves;
  s.faces = standardFaces();
  oneSound(s, kFormSetSound);
  s.speed = settings.speed;
  s.jumpPower = settings.jumpPower;
  s.heavy = settings.heavy;
  s.defenseType = settings.defenseType;
  return s;
}

// defenseType is left out of the braces, so it takes the default 1 from Settings.
FormSetup standardSecondFormSet() {
  return standardSetup(standardSecondFormMoves(), {.speed = 12, .jumpPower = 15, .heavy = 4});
}
FormSetup standardThirdFormSet() {
  return standardSetup(standardThirdFormMoves(), {.speed = 10, .jumpPower = 15, .heavy = 5});
}

// The factory is taken by value and moved on, so a caller can pass a temporary without a further
// copy here.
Form standardSecondForm(display::Factory body) {
  return {.frame = kSecondFormFrame, .setup = standardSecondFormSet(), .body = std::move(body)};
}
Form standardThirdForm(display::Factory body) {
  return {.frame = kThirdFormFrame, .setup = standardThirdFormSet(), .body = std::move(body)};
}

}  // namespace routines
