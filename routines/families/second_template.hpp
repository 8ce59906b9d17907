// The second template: the root shape, the body layout and the two later forms that the second-template
// fighters share.
//
// Root. Every second-template fighter has the template root (routines/mechanics/template_root.hpp) with the route
// DefineRoute::controller: no copy of defineAction on the root, every form frame calls defineAction on
// "$fighter_ctrler" itself. Frame 1 stops; frame 2 holds the first form, frames 3 and 4 the second and third
// where the movie has them. secondTemplateMovie() starts such a movie with its library symbols.
//
// Set-ups. A form frame defines its moves (seven fields each, never checkDirect), registers the cut-in faces
// (the four "Savrek" faces of first and second forms, the three "Prennik" faces of the third form, or none),
// its cries (Cries), then speed, jumpPower, heavy and, where a form gives it, energy; no defenseType, no hp;
// initMc last.
//
//   root frame  form    set-up                                  body
//   2           first   the movie's own table                   the movie's own Savrek全动作_1
//   3           second  secondFormSet() (19 moves)              savrekZarvoBody(): SavrekZarvo全动作_31
//   4           third   thirdFormSet() (24 moves)               savrekTiskraBody(): SavrekTiskra化全动作_39
//
// The form chain. A first-form body ends with two end poses and the transformation passage (firstFormEnding:
// cut-in "SavrekZarvo", 65 frames later a shine 0x93F6F6 and the continuous shake, 20 frames later, or as
// the movie gives, doZarvu()). The second-form body opens with its entrance passage (the shake again, then
// endShake, endZarvu, idle) and ends with its own passage (cut-in "Prennik1", doZarvu() 14 frames later, no
// shake). The third-form body opens with an entrance that ends the cut-in, and asks for no further form.
// The form timer clip (formTimer) sends its owner back to root frame 2 on its frame 303.
//
// The second body layout opens every body: standing and the walk cycle, the dash, an unscripted span and,
// in the plainest bodies, the jump (SecondLayoutOpening); bodies differ in its frames and dash strength.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "routines/kit/movie_kit.hpp"

namespace routines::second_template {

// ---- faces, cries, set-ups --------------------------------------------------------------------------------

// "Savrek1", "Savrek2", "SavrekZarvo", "SavrekZarvo1" on bsface1 to bsface4: first and second forms.
const std::vector<Face>& savrekFaces();
// "Prennik1", "Prennik2", "Prennik3" on bsface5 to bsface7: the third form.
const std::vector<Face>& prennikFaces();

// The cries of a form frame: hurt sound(s), hurt-fly sound, die sound.
enum class Cries {
  hurt1Only,  // snd_hurt1 as hurt, hurt-fly and die sound
  firstForm,  // hurt snd_hurt2 and snd_hurt1; hurt-fly snd_hurt1; die snd_die
  secondSet,  // hurt snd_hurt2; hurt-fly snd_hurt1; die snd_die
  thirdSet,   // hurt snd_hurt2; hurt-fly snd_hurt1; die snd_hurt2
  none,       // no sound at all
};

enum class Faces { savrek, prennik, none };

struct Settings {
  double speed = 0, jumpPower = 0, heavy = 0;
  std::optional<double> energy = std::nullopt;  // written after heavy
  Faces faces = Faces::savrek;
  Cries cries = Cries::firstForm;
};

// A second-template form frame's set-up: the table, the faces, the cries and the settings.
FormSetup setup(const MoveRows& moves, const Settings& settings);

// The rows that several first forms of the second template define with the same values, by name (a movie
// takes those it shares with MoveList::from): tk, k1, k2, kj1, kj21, kj2, zh1, zh2, zh3, sh1, sh12, sh2, sh22,
// bs1, bs, sbs, cbs.
const MoveRows& firstFormRows();

// The 19 moves of the shared second-form set and the 24 of the third-form set, in definition order.
const MoveRows& secondFormMoves();
const MoveRows& thirdFormMoves();
// The whole sets: speed 10, jumpPower 15, heavy 3 for the second form; 12, 16, 4 for the third.
FormSetup secondFormSet();
FormSetup thirdFormSet();

// The root frames of the later forms.
inline constexpr int kFirstFormFrame = 2;
inline constexpr int kSecondFormFrame = 3;
inline constexpr int kThirdFormFrame = 4;

// A movie on the second-template root with the library symbols its forms name: bsface1 to bsface7,
// snd_hurt1, snd_hurt2 and snd_die.
Movie secondTemplateMovie(std::string name);

// Adds the shared forms: root frame 3 (second-form set, SavrekZarvo全动作_31) and root frame 4 (third-form
// set, SavrekTiskra化全动作_39).
Movie& withSharedSecondForm(Movie& movie);
Movie& withSharedThirdForm(Movie& movie);

// ---- the body layout -----------------------------------------------------------------------------------

// The colour of the passages' and specials' shines, 0x93F6F6.
inline constexpr api::Rgb kPassageShine = 9697014;

// The opening of the second body layout: standing on frame 1 ("站立"), the walk cycle ("走") with step dust
// on two frames and loop("走"), the dash ("跑") that opens the three special slots, an unscripted span that
// ends in idle (a hurt reaction, "被打"), and where `layoutJump` the layout's jump ("跳", frames up to 98:
// setAirMove(true) on 87, setSkillAIR("跳招") on 94, idle on 98).
struct SecondLayoutOpening {
  bool emptyFirstFrame = false;  // frame 1 carries an empty script
  int walkDust1 = 12, walkDust2 = 20, loopAt = 26;
  int dashAt = 35;
  double dash = 2.5;
  bool trail = true;     // the dash frame starts the afterimage trail shadow(-200, -200, -200)
  int trailTint = -200;  // the trail's red, green and blue (0 in a body whose dash trail is untinted)
  int dashStopAt = 46, dashIdleAt = 49;
  int unscriptedIdleAt = 79;
  bool layoutJump = true;
};
// The layout's own frames, as the plainest body has them.
inline constexpr SecondLayoutOpening kSecondLayout{};
void addOpening(Body& body, const SecondLayoutOpening& o);

// The layout's second chain step "砍2", 23 frames from `first`: movePercent(0.5, 0) on first + 6; skill2,
// attack "砍3", bishaSUPER, zhao2 and stopMove on first + 12; endAct on first + 20; idle on first + 22; then
// the body's own parts (its hit areas).
void addChainStepTwo(Body& body, int first, std::vector<Part> more = {});

// The afterimage trail that every second-template body starts.
Script trail();

// A hold that lasts while a grab's hit has landed: if justHit(move, false), moveTarget({followmc: holdPoint,
// speed: 0}), which puts the opponent at the body's hold point at once; on consecutive frames it keeps it
// there.
Script holdIfHit(std::string move, std::string holdPoint = "xxx1atm");

// The end of a first-form body: two end poses held with stop() ("胜利", "胜利2"), then the transformation
// passage ("变身"): startZarvu("SavrekZarvo") on cutIn, 65 frames later the shine and the continuous shake,
// switchAfter frames later doZarvu().
struct FirstFormEnding {
  int posesFrom = 0;  // the first end pose's first frame
  int firstPose = 0;  // its stop()
  int secondPose = 0;
  int cutIn = 0;
  int switchAfter = 20;
};
void addFirstFormEnding(Body& body, const FirstFormEnding& e);
// The frame of the ending's doZarvu().
inline int switchFrame(const FirstFormEnding& e) { return e.cutIn + 65 + e.switchAfter; }

// ---- guards of cut-short moves ---------------------------------------------------------------------------

// What a move begins and one of its own later frames ends (a pass-through, a hidden opponent) must not outlast
// the move when it is cut short by a hit, another move or a change of form: such a move carries a passage
// guard on the body's root (routines/mechanics/passage_guard.hpp, `onRoot`), which takes the state back on the root
// once the root's body is no longer the move's or shows a frame outside the move's.

// The dash-through of the later bodies: setCross(true) on frame `from`, guarded until frame `to`, whose
// endCrossing(from, to) (setCross(false)) ends it; a dash cut short before `to` ends the pass-through as it
// leaves.
Script startCrossing(int from, int to);
Script endCrossing(int from, int to);

// ---- the shared bodies ---------------------------------------------------------------------------------

// SavrekZarvo全动作_31: the shared second-form body, 1049 frames, entrance passage "出场" on 872-942,
// transformation passage "变身" on 1028-1049.
Body savrekZarvoBody();
// SavrekTiskra化全动作_39: the shared third-form body, 1125 frames, entrance passage "出场" on 970-1040; it
// asks for no further form.
Body savrekTiskraBody();

// The frames of the shared passages.
inline constexpr int kZarvoEntrance = 872, kZarvoSwitch = 1049;
inline constexpr int kTiskraEntrance = 970;

// ---- the form timer ------------------------------------------------------------------------------------

// The form timer clip 元件50_30: an attacker clip with an empty script on frame 1 that calls
// owner_fighter_ctrler.doZarvu(toForm) on frame `at`, whatever form its owner is in, and plays out.
struct FormTimer {
  int at = 303;
  int toForm = kFirstFormFrame;
  int frames = 310;
};
inline constexpr FormTimer kFormTimer{};
display::Factory formTimer(const FormTimer& t = kFormTimer);

}  // namespace routines::second_template
