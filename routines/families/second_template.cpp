/*
 * Builds the forms of a three-form family as data: move tables, faces, sounds and frame-by-frame
 * bodies. setup() turns a move table and a Settings into a FormSetup, and withSharedSecondForm()
 * and withSharedThirdForm() pair such a set with its body and add both to a movie. A body is a
 * chain of frame spans whose scripts open input slots, move the fighter and mark hit areas; an
 * area such as "k1atm" goes with the table row "k1", so tables and bodies change together. The
 * forms hand over to each other through their transformation and entrance passages, while
 * formTimer() builds a clip that asks for a form on a set frame.
 */
#include "routines/families/second_template.hpp"

#include <stdexcept>

#include "routines/mechanics/cooldown.hpp"

namespace routines::second_template {

namespace {

// Colours of the later bodies' shines.
constexpr api::Rgb kNight = 1183014;  // 0x120D26
constexpr api::Rgb kBlue = 658063;    // 0x0A0A8F
constexpr api::Rgb kBlack = 0;
// Used by the third form's super on frame 757, after its first cut-in; kRed follows on 821, after
// the second.
constexpr api::Rgb kDark = 0x060606;
constexpr api::Rgb kRed = 0xFF3C3C;

}  // namespace

// ---- faces, cries, set-ups --------------------------------------------------------------------------------

const std::vector<Face>& savrekFaces() {
  // Pairs the name a script gives with the picture shown for it: fx::bisha(false, "Savrek1") on
  // frame 507 of the second-form body goes with "bsface1". The first form's ending names
  // "SavrekZarvo" and the second form's super "SavrekZarvo1", so renaming an entry means renaming
  // it in those scripts too.
  static const std::vector<Face> faces = {
      {"Savrek1", "bsface1"}, {"Savrek2", "bsface2"}, {"SavrekZarvo", "bsface3"}, {"SavrekZarvo1", "bsface4"}};
  return faces;
}

const std::vector<Face>& prennikFaces() {
  // The picture numbers carry on from the other list, 5 to 7 after 1 to 4, so one movie can
  // register both lists without two pictures sharing a name. The third form's specials name these
  // faces: "Prennik2" for "上必杀", "Prennik1" for "必杀" and "Prennik3" twice in "超必杀".
  static const std::vector<Face> faces = {{"Prennik1", "bsface5"}, {"Prennik2", "bsface6"}, {"Prennik3", "bsface7"}};
  return faces;
}

// Starts from a default FormSetup and fills it from the settings. The two switches choose whole
// sets, so a form picks a named group of faces and of cries, not single entries; the numbers after
// them are copied unchanged.
FormSetup setup(const MoveRows& moves, const Settings& settings) {
  FormSetup s;
  s.moves = moves;
  switch (settings.faces) {
    case Faces::savrek:
      s.faces = savrekFaces();
      break;
    case Faces::prennik:
      s.faces = prennikFaces();
      break;
    // Leaves the face list as FormSetup constructs it. Cries::none does the same for the three
    // sound fields. Neither switch has a default case, so a new enumerator without a case of its
    // own would also fall through to the constructed values.
    case Faces::none:
      break;
  }
  switch (settings.cries) {
    case Cries::hurt1Only:
      oneSound(s, "snd_hurt1");
      break;
    // The one set that lists two hurt sounds. secondSet keeps the same flying and death sounds but
    // drops "snd_hurt1" from the list.
    case Cries::firstForm:
      s.hurtSounds = {"snd_hurt2", "snd_hurt1"};
      s.hurtFlySound = "snd_hurt1";
      s.dieSound = "snd_die";
      break;
    case Cries::secondSet:
      s.hurtSounds = {"snd_hurt2"};
      s.hurtFlySound = "snd_hurt1";
      s.dieSound = "snd_die";
      break;
    // Differs from secondSet in the death sound alone: this form dies with "snd_hurt2" and does
    // not use "snd_die".
    case Cries::thirdSet:
      s.hurtSounds = {"snd_hurt2"};
      s.hurtFlySound = "snd_hurt1";
      s.dieSound = "snd_hurt2";
      break;
    case Cries::none:
      break;
  }
  s.speed = settings.speed;
  s.jumpPower = settings.jumpPower;
  s.heavy = settings.heavy;
  // Not taken from the settings: whatever form is built here goes without a defence type, and a
  // caller that needs one has to set it on the returned value.
  s.defenseType = std::nullopt;
  s.energy = settings.energy;
  return s;
}

const MoveRows& firstFormRows() {
  // A function-local static, built on the first call and kept until the program ends, so the
  // returned reference stays valid for callers that hold on to it. The other two tables work the
  // same way.
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(30, 2, 2, 6, 300, 0, false))
                                    .own("k1", moveDef(40, 2, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(50, 2, 2, 0, 400, 0, false))
                                    .own("kj1", moveDef(80, 3, 8, 0, 0, 1, true))
                                    .own("kj21", moveDef(20, 1, 1, 0, 100, 0, false))
                                    .own("kj2", moveDef(60, 4, 1, -10, 500, 0, false))
                                    .own("zh1", moveDef(80, 5, 3, 0, 300, 1, false))
                                    .own("zh2", moveDef(80, 6, 8, -3, 600, 0, false))
                                    .own("zh3", moveDef(80, 5, 5, -5, 300, 1, false))
                                    .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh12", moveDef(50, 3, 5, 0, 1000, 0, false))
                                    .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh22", moveDef(150, 6, 10, -10, 0, 1, false))
                                    .own("bs1", moveDef(80, 5, 5, 0, 1000, 0, false))
                                    .own("bs", moveDef(240, 5, 10, 0, 0, 1, false))
                                    .own("sbs", moveDef(250, 5, 3, -8, 0, 1, false))
                                    .own("cbs", moveDef(450, 5, 40, 0, 0, 1, false));
  return table;
}

const MoveRows& secondFormMoves() {
  // Has one row for each hit area of savrekZarvoBody(). The rising special needs two, "sbs" for
  // the area on frames 586-592 and "sbs2" for the one on 595-640. The check clip "zh10atm" has no
  // row here, which is why withSharedSecondForm() declares it separately.
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(40, 1, 2, 6, 300, 0, false))
                                    .own("tz", moveDef(110, 6, 10, 0, 0, 1, false))
                                    .own("k1", moveDef(30, 1, 2, 0, 300, 0, false))
                                    .own("k2", moveDef(30, 1, 2, 0, 400, 0, false))
                                    .own("k3", moveDef(40, 1, 5, -7, 400, 0, false))
                                    .own("kj1", moveDef(80, 5, -2, 0, 500, 0, true))
                                    .own("kj21", moveDef(20, 4, 1, -12, 300, 0, false))
                                    .own("kj2", moveDef(70, 6, 1, 15, 550, 0, false))
                                    .own("zh1", moveDef(50, 6, 2, 0, 500, 0, false))
                                    .own("zh2", moveDef(80, 6, 5, 0, 0, 1, false))
                                    .own("zh3", moveDef(80, 6, 4, -4, 0, 1, false))
                                    .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh12", moveDef(50, 3, 5, 0, 1000, 0, false))
                                    .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh22", moveDef(150, 6, 3, 0, 0, 1, false))
                                    .own("bs", moveDef(300, 5, 25, 0, 0, 1, false))
                                    .own("sbs", moveDef(20, 1, 0, -0.5, 300, 0, false))
                                    .own("sbs2", moveDef(20, 1, 0, -5, 0, 1, false))
                                    .own("cbs", moveDef(600, 5, 30, 0, 0, 1, false));
  return table;
}

const MoveRows& thirdFormMoves() {
  // Again one row for each hit area of savrekTiskraBody(). Moves that strike in stages have a row
  // for each stage: the super opens "cbs1atm" on 757-768 and "cbsatm" on 821-835, and "抓2" goes
  // through "sh2", "sh22" and "sh23".
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(50, 1, 5, 5, 500, 0, false))
                                    .own("tz", moveDef(20, 1, 5, 5, 500, 0, false))
                                    .own("tz1", moveDef(70, 5, 10, 0, 0, 1, false))
                                    .own("k1", moveDef(30, 1, 5, 0, 300, 0, false))
                                    .own("k2", moveDef(30, 1, 7, 0, 300, 0, false))
                                    .own("k3", moveDef(30, 1, 5, 0, 300, 0, false))
                                    .own("k4", moveDef(80, 6, 6, 0, 600, 0, false))
                                    .own("k5", moveDef(70, 1, 10, -8, 600, 1, false))
                                    .own("kj1", moveDef(90, 5, 10, -5, 0, 1, true))
                                    .own("kj21", moveDef(110, 5, 12, 15, 0, 1, false))
                                    .own("kj2", moveDef(50, 6, 15, -8, 700, 0, false))
                                    .own("zh1", moveDef(50, 1, 2, 0, 500, 0, false))
                                    .own("zh12", moveDef(50, 6, 7, -8, 600, 0, false))
                                    .own("zh2", moveDef(100, 6, 5, -10, 800, 0, false))
                                    .own("zh3", moveDef(100, 5, 12, -8, 0, 1, false))
                                    .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh12", moveDef(50, 3, 8, 0, 1000, 0, false))
                                    .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                    .own("sh22", moveDef(50, 6, 10, -7, 1000, 0, false))
                                    .own("sh23", moveDef(120, 5, 10, 8, 0, 1, false))
                                    .own("bs", moveDef(300, 5, 25, 0, 0, 1, false))
                                    .own("sbs", moveDef(300, 5, 20, -10, 0, 1, true))
                                    .own("cbs", moveDef(500, 5, 30, -20, 0, 1, false))
                                    .own("cbs1", moveDef(100, 6, 7, -7, 1000, 0, true));
  return table;
}

FormSetup secondFormSet() {
  // Settings that are not named here, the faces and the energy among them, keep the defaults of
  // the Settings type.
  return setup(secondFormMoves(), {.speed = 10, .jumpPower = 15, .heavy = 3, .cries = Cries::secondSet});
}

FormSetup thirdFormSet() {
  // Designated initialisers have to follow the order in which Settings declares its fields, so a
  // setting added here goes in its declared place, not simply at the end.
  return setup(thirdFormMoves(),
               {.speed = 12, .jumpPower = 16, .heavy = 4, .faces = Faces::prennik, .cries = Cries::thirdSet});
}

// Makes the movie with the assets the forms share but without any form; the forms are added
// afterwards, for instance by withSharedSecondForm() and withSharedThirdForm().
Movie secondTemplateMovie(std::string name) {
  Movie m(std::move(name));
  m.route(DefineRoute::controller);
  // Walks the same lists that setup() gives to the forms, so a face added to a list gets its
  // picture registered here with no second edit. Both lists are registered whichever forms the
  // movie receives, seven pictures in all.
  for (const Face& f : savrekFaces()) m.picture(f.picture);
  for (const Face& f : prennikFaces()) m.picture(f.picture);
  // These are the three names the cries in setup() choose from; a set that uses another sound
  // needs it added here as well.
  for (const char* s : {"snd_hurt1", "snd_hurt2", "snd_die"}) m.sound(s, 20);
  return m;
}

namespace {
// The reason given to areasWithoutMove() by both forms. Both bodies place "zh10atm" with clip()
// and pass its name to setHitTarget(), so a touch moves the playhead to "招12" and no move row is
// involved.
constexpr const char* kDashCheck = "the check clip of the shared body's crossing dash: watched, never hitting";
}  // namespace
// Adds the second form to the movie it is given and returns that movie, so calls can be chained.
// The frame constant is passed twice, once to place the form and once to say which form the check
// clip belongs to; the two have to agree.
Movie& withSharedSecondForm(Movie& movie) {
  return movie.form(kSecondFormFrame, secondFormSet(), savrekZarvoBody())
      .areasWithoutMove(kSecondFormFrame, {"zh10atm"}, kDashCheck);
}
// The counterpart for the third form, with the same check clip: savrekTiskraBody() has its own
// crossing dash, with "zh10atm" on frames 335-339.
Movie& withSharedThirdForm(Movie& movie) {
  return movie.form(kThirdFormFrame, thirdFormSet(), savrekTiskraBody())
      .areasWithoutMove(kThirdFormFrame, {"zh10atm"}, kDashCheck);
}

// ---- the body layout -----------------------------------------------------------------------------------

Script trail() { return fx::shadow(-200, -200, -200); }

// Makes a frame script that fastens the opponent to a point of the body only if the named move has
// just hit. Both strings are taken by value and moved into the closure, because the script runs
// long after the builder's arguments are gone.
Script holdIfHit(std::string move, std::string holdPoint) {
  return [move = std::move(move), holdPoint = std::move(holdPoint)](display::Clip& body) {
    // The hit is asked for when the frame plays, not when the body is built. On a miss the script
    // does nothing and the move plays on; on a hit the target is set to follow the clip named by
    // holdPoint, with speed 0.
    if (fighterCtrler(body).justHit(move, false)) mcCtrler(body).moveTarget({.followmc = holdPoint, .speed = 0});
  };
}

// Lays out the spans both shared bodies start with: standing, walk, dash and hurt. Each span
// begins one frame after the last one ends, so four end frames fix the whole layout. With loopAt
// 18, dashIdleAt 50 and unscriptedIdleAt 86, the walk takes 2-18, the dash 19-50 and the hurt
// reaction 51-86, and the caller continues on 87.
void addOpening(Body& body, const SecondLayoutOpening& o) {
  std::vector<Part> standing;
  if (o.emptyFirstFrame) standing.push_back(at(1, empty()));
  body.span(1, 1, api::label::standing, "standing", standing);
  // On loopAt the playhead is sent back to the walk label, so walking does not run on into the
  // dash span that starts on the next frame.
  body.span(2, o.loopAt, api::label::walk, "walk cycle",
            {at(o.walkDust1, fx::walk()), at(o.walkDust2, fx::walk()), at(o.loopAt, mc::loop(api::label::walk))});
  // The special slots open on the frame the dash starts moving, dashAt, and not on the first frame
  // of the span. With loopAt 18 and dashAt 36, frames 19-35 pass before a special can be started
  // from the dash.
  std::vector<Script> dash = {mc::dash(o.dash), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER()};
  // The trail is optional and uses one tint for all three channels. It goes in before fx::dash(),
  // so the scripts of the frame keep the same order with or without it.
  if (o.trail) dash.push_back(fx::shadow(o.trailTint, o.trailTint, o.trailTint));
  dash.push_back(fx::dash());
  body.span(o.loopAt + 1, o.dashIdleAt, "跑", "dash, opening the three special slots",
            {at(o.dashAt, std::move(dash)), at(o.dashStopAt, mc::dashStop()), at(o.dashIdleAt, mc::idle())});
  body.span(o.dashIdleAt + 1, o.unscriptedIdleAt, api::label::hurt, "plain hurt reaction",
            {at(o.unscriptedIdleAt, mc::idle())});
  // This jump has fixed frames, 87, 94 and 98, while its start follows unscriptedIdleAt. It
  // therefore fits only when the hurt reaction ends on 86 or earlier. Both shared bodies turn it
  // off and define their own "跳".
  if (o.layoutJump)
    body.span(o.unscriptedIdleAt + 1, 98, "跳", "jump",
              {at(87, mc::setAirMove(true)), at(94, mc::setSkillAIR("跳招")), at(98, mc::idle())});
}

// Adds a second chain step of 23 frames, placed relative to its first one. With first = 100 the
// fighter moves on 106, the next slots open on 112, endAct comes on 120 and idle on 122. The body
// also needs a span labelled "砍3" for the attack slot opened here. Parts in `more` take absolute
// frames, not offsets.
void addChainStepTwo(Body& body, int first, std::vector<Part> more) {
  std::vector<Part> parts = {
      at(first + 6, mc::movePercent(0.5, 0)),
      at(first + 12, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2(), mc::stopMove()),
      at(first + 20, mc::endAct()),
      at(first + 22, mc::idle()),
  };
  // The vector was taken by value, so its parts can be moved out without touching the caller's.
  // They are added after the common ones.
  for (Part& p : more) parts.push_back(std::move(p));
  body.span(first, first + 22, "砍2", "chain step 2", std::move(parts));
}

// Lays the two end poses and the transformation passage one after another. Each pose stops on its
// own last frame, so the playhead does not drift from one pose into the next, or from the second
// pose into the passage.
void addFirstFormEnding(Body& body, const FirstFormEnding& e) {
  body.span(e.posesFrom, e.firstPose, "胜利", "end pose", {at(e.firstPose, mc::stop())});
  body.span(e.firstPose + 1, e.secondPose, "胜利2", "end pose", {at(e.secondPose, mc::stop())});
  // The presentation and the shake run on into the next form, whose entrance ends them.
  const int first = e.secondPose + 1;
  // The span's last frame and the passage's switch both come from switchFrame(e), so they cannot
  // drift apart. The shake is tied to the cut-in, 65 frames later: a cut-in on frame 1000 puts it
  // on 1065.
  body.span(first, switchFrame(e), api::label::transformation, "the transformation passage to the next form",
            {transformation({.first = first,
                             .face = "SavrekZarvo",
                             .cutIn = e.cutIn,
                             .shakeAt = e.cutIn + 65,
                             .shine = kPassageShine,
                             .switchAt = switchFrame(e)})});
}

// ---- guards of cut-short moves ---------------------------------------------------------------------------

namespace {

// The pass-through's guard on the root, over the dash's crossing frames.
std::shared_ptr<const PassageGuard> crossGuard(int from, int to) {
  // Describes how to undo a crossing that was not ended normally: it covers frames `from` to `to`
  // and its undo switches crossing off. The row is const and shared, so the closure holding it can
  // run repeatedly without building it again.
  return std::make_shared<const PassageGuard>(PassageGuard{
      .handler = "crossGuard",
      .from = from,
      .undoAt = to,
      .undo =
          [](display::Clip& root) {
            // The undo is handed the root clip because of onRoot, so it looks the controller up
            // among the root's members instead of using fighterCtrler(body) like the scripts
            // below.
            root.get(api::member::fighter_ctrler).need<api::FighterCtrler>(api::member::fighter_ctrler).setCross(false);
          },
      .onRoot = true,
  });
}

}  // namespace

// Lets the fighter pass through the opponent and arms the guard in the same script. A hit or
// another move can take the playhead away before frame `to`, and then endCrossing() never runs;
// without the guard the fighter would stay able to pass through the opponent.
Script startCrossing(int from, int to) {
  return [row = crossGuard(from, to)](display::Clip& body) {
    fighterCtrler(body).setCross(true);
    armGuard(body, row);
  };
}

// Ends a crossing that ran its full length. It makes its own guard row from the two frames, so it
// should be given the same pair as startCrossing(): the second-form body uses 278 and 292 for
// both, the third-form body 334 and 345.
Script endCrossing(int from, int to) {
  return [row = crossGuard(from, to)](display::Clip& body) {
    // The guard goes first, then the crossing itself ends, so after this frame no undo remains
    // armed for a dash that has already finished.
    disarmGuard(body, *row);
    fighterCtrler(body).setCross(false);
  };
}

// ---- the shared bodies ---------------------------------------------------------------------------------

namespace {

// The knocked-flying span of the later bodies, its stages and its idle.
Part knockedFlying(int first, int idleAt) {
  // The stage labels sit at fixed distances from the first frame, and only the return to idle is
  // given by the caller. From 851 they fall on 856, 859, 862, 865 and 868 with idle on 871. The
  // third-form body starts on 852 but idles on 950, so its last stage lasts much longer. idleAt
  // has to come after first + 17.
  return group({
      label(first + 5, api::label::hurtFlyFall),
      label(first + 8, api::label::hurtFlyBounce),
      label(first + 11, api::label::hurtFlyDown),
      label(first + 14, api::label::hurtFlyRise),
      label(first + 17, api::label::getUp),
      at(idleAt, mc::idle()),
  });
}

}  // namespace

// The second-form body. The jump opens the air skill with endAct and no air-move flag; the air skill dives
// and loops "跳招loop" while it falls, landing on "跳招2"; the chain has three steps; the crossing dash passes
// through the opponent from 278 to 292 and reopens the chain with "砍1"; the rise of 406-417 opens the air
// attack. Gravity switched off on 406 and 584 comes back when the fighter stands again.
Body savrekZarvoBody() {
  // The body is as long as the frame of its switch to the third form, and the last span, the
  // transformation passage, ends on that same constant. Moving the switch therefore moves both.
  Body b("SavrekZarvo全动作_31", kZarvoSwitch);
  // layoutJump is off because this body has its own jump, which starts on 87, right after the hurt
  // reaction ends on 86.
  addOpening(b, {.walkDust1 = 11,
                 .walkDust2 = 15,
                 .loopAt = 18,
                 .dashAt = 36,
                 .dash = 2.3,
                 .dashStopAt = 45,
                 .dashIdleAt = 50,
                 .unscriptedIdleAt = 86,
                 .layoutJump = false});
  // Two moves jump inside their own span. In "跳招", frame 121 sends the playhead back to 116, so
  // 122 is reached by touching the floor, as set on 111; the area on 112-121 covers the whole
  // loop. In "招1" the hit target is set on 278, before the check clip appears on 279. A touch on
  // 281 skips to "招12" on 286, while a miss plays through to 286 anyway, so both ways pass 292,
  // where the crossing ends. Shadows, shakes and cut-ins are opened and closed on separate frames,
  // so moving one end means checking the other.
  return b
      .span(87, 105, "跳", "jump, opening the air skill",
            {at(101, mc::endAct(), mc::setSkillAIR("跳招")), at(105, mc::idle())})
      .span(106, 139, "跳招", "air skill: a dive that loops while it falls and lands on \"跳招2\"",
            {
                at(111, mc::addQi(5), mc::move(0, 10), mc::setTouchFloor("跳招2", true), trail()),
                area("tzatm", 112, 121),
                label(116, "跳招loop"),
                at(121, mc::loop("跳招loop")),
                label(122, "跳招2"),
                at(125, fx::endShadow()),
                at(130, mc::endAct()),
                at(139, mc::idle()),
            })
      .span(140, 159, "砍1", "chain step 1",
            {
                at(146, mc::movePercent(0.25, 0)),
                area("k1atm", 147, 151),
                at(151, mc::setAttack("砍2"), mc::setBisha(), mc::stopMove()),
                at(159, mc::idle()),
            })
      .span(160, 182, "砍2", "chain step 2",
            {
                at(165, mc::movePercent(0.3, 0)),
                area("k2atm", 166, 171),
                at(170, mc::dampingPercent(0.03, 0)),
                at(172, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER()),
                at(179, mc::endAct()),
                at(182, mc::idle()),
            })
      .span(183, 204, "砍3", "chain step 3",
            {
                at(186, mc::movePercent(0.25, 0), mc::dampingPercent(0.02, 0), fx::shine(kBlack)),
                area("k3atm", 187, 192),
                at(193, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(204, mc::idle()),
            })
      .span(205, 234, "砍技1", "skill with a shake",
            {
                at(207, mc::addQi(10)),
                area("kj1atm", 214, 220),
                at(216, fx::shake(0, 3)),
                at(217, fx::shine(kNight)),
                at(221, mc::endAct()),
                at(234, mc::idle()),
            })
      .span(235, 262, "砍技2", "rising move",
            {
                at(241, mc::addQi(10)),
                at(242, mc::move(0, -20)),
                area("kj21atm", 242, 246),
                at(243, fx::shine(kBlue)),
                at(250, mc::damping(0, 3)),
                area("kj2atm", 249, 255),
                at(262, mc::idle()),
            })
      .span(263, 312, "招1", "crossing dash; \"招12\" when zh10atm touches the opponent",
            {
                at(277, mc::addQi(5)),
                at(278, mc::setHitTarget("zh10atm", "招12"), startCrossing(278, 292), mc::movePercent(2, 0), trail()),
                clip("zh10atm", 279, 285, box()),
                label(286, "招12"),
                area("zh1atm", 287, 291),
                at(292, fc::setDirectToTarget(), endCrossing(278, 292), mc::dampingPercent(0.5, 0)),
                at(294, fx::endShadow()),
                at(301, mc::setAttack("砍1")),
                at(312, mc::idle()),
            })
      .span(313, 345, "招2", "lunge",
            {
                at(320, mc::addQi(10)),
                at(325, mc::movePercent(6.5, 0), fx::shine(kNight), trail(), fx::dash()),
                area("zh2atm", 325, 330),
                at(328, mc::endAct(), mc::dampingPercent(1, 0)),
                at(333, fx::endShadow()),
                at(345, mc::idle()),
            })
      .span(346, 425, "招3", "rise into the air attack",
            {
                at(400, mc::addQi(5)),
                at(406, mc::movePercent(1.5, -1.5), mc::isApplyG(false), trail(), fx::shine(kBlack)),
                area("zh3atm", 406, 414),
                at(415, mc::stopMove(), fx::endShadow()),
                at(416, mc::endAct()),
                at(417, mc::setAttackAIR()),
                at(425, mc::idle()),
            })
      .span(426, 448, "抓1", "lunge",
            {
                at(433, mc::addQi(10)),
                area("sh1atm", 436, 438),
                at(437, mc::movePercent(1), mc::dampingPercent(0.2)),
                area("sh12atm", 440, 444),
                at(448, mc::idle()),
            })
      .span(449, 487, "抓2", "lunge with a trail",
            {
                at(462, mc::addQi(20)),
                area("sh2atm", 465, 467),
                at(466, mc::movePercent(4, 0), trail()),
                area("sh22atm", 469, 476),
                at(471, mc::dampingPercent(0.5)),
                at(478, fx::endShadow()),
                at(487, mc::idle()),
            })
      .span(488, 553, "必杀", "special",
            {
                at(507, fx::bisha(false, "Savrek1")),
                at(520, fx::endBisha()),
                at(523, trail()),
                area("bsatm", 523, 530),
                at(524, fx::shine(kNight), fx::shine()),
                at(530, fx::endShadow()),
                at(541, mc::endAct()),
                at(553, mc::idle()),
            })
      .span(554, 658, "上必杀", "rising special",
            {
                at(575, fx::bisha(false, "Savrek2")),
                at(584, mc::isApplyG(false), fx::endBisha()),
                at(585, mc::movePercent(1, -1)),
                area("sbsatm", 586, 592),
                at(588, fx::shine()),
                at(593, mc::stopMove()),
                at(594, trail()),
                area("sbs2atm", 595, 640),
                at(599, fx::shine()),
                at(613, fx::shine()),
                at(624, fx::shine()),
                at(633, fx::shine()),
                at(644, mc::endAct(), fx::endShadow()),
                at(658, mc::idle()),
            })
      .span(659, 763, "超必杀", "super",
            {
                at(671, fx::bisha(true, "SavrekZarvo1")),
                at(680, fx::startShake(0, 3)),
                at(692, fx::endBisha()),
                at(694, trail()),
                area("cbsatm", 694, 724),
                at(696, fx::shine(kNight), fx::shine()),
                at(697, fx::endShake()),
                at(725, fx::endShadow()),
                at(727, mc::endAct()),
                at(763, mc::idle()),
            })
      .span(764, 808, "防御", "guard", {at(808, mc::idle())})
      .span(809, 850, "跳砍", "air attack", {area("tkatm", 815, 825), at(850, mc::idle())})
      .span(851, 871, api::label::hurtFly, "knocked flying, down and up again", {knockedFlying(851, 871)})
      // The shake and the cut-in of the first form's passage run on until this passage ends them.
      .span(kZarvoEntrance, 942, api::label::entrance, "the form entrance passage",
            {entrance(
                {.first = kZarvoEntrance, .startShakeAt = 884, .endShakeAt = {910}, .endCutInAt = 931, .idleAt = 942})})
      .span(943, 983, "胜利", "end pose", {at(983, mc::stop())})
      .span(984, 1027, "胜利2", "end pose", {at(1027, mc::stop())})
      // The cut-in names "Prennik1", which only the third form registers; no shine, no shake.
      .span(1028, kZarvoSwitch, api::label::transformation, "the transformation passage to the third form",
            {transformation({.first = 1028, .face = "Prennik1", .cutIn = 1035, .switchAt = kZarvoSwitch})});
}

// The third-form body: a five-step chain, a dash-through that crosses the opponent from 334 to 345, two
// teleports to the opponent, slow motion on 385, an air skill held on its frame until it lands, and the
// entrance passage; it never asks for another form.
Body savrekTiskraBody() {
  // The length is written out and matches the last frame of "胜利2", the final span. A span added
  // after it needs a larger number here.
  Body b("SavrekTiskra化全动作_39", 1125);
  // The same walk frames as the second form but a shorter, faster dash: it moves from 31 to 36
  // with 4 instead of 2.3. The hurt reaction ends on 70, so this body's own jump begins on 71.
  addOpening(b, {.walkDust1 = 11,
                 .walkDust2 = 15,
                 .loopAt = 18,
                 .dashAt = 31,
                 .dash = 4,
                 .dashStopAt = 36,
                 .dashIdleAt = 39,
                 .unscriptedIdleAt = 70,
                 .layoutJump = false});
  // In "跳招" the playhead stops on 102, one frame after "tzatm" closes, so the fighter falls
  // without that area until the landing moves it to "跳招2" on 103 and "tz1atm" opens on 104. Both
  // teleports move to the opponent one frame before their area opens, 388 before 389 and 591
  // before 592, so the strike begins beside the target. The chain advances because each step opens
  // the next label: 132 opens "砍2", 150 "砍3", 167 "砍4" and 203 "砍5", which opens no further
  // attack. In "招1" hit and miss both pass 345, where the crossing ends.
  return b
      .span(71, 89, "跳", "jump, opening the air skill",
            {
                at(79, mc::movePercent(1, 0), mc::setAirMove(false)),
                at(82, mc::endAct()),
                at(84, mc::dampingPercent(0.3, 0), mc::setAirMove(true), mc::setSkillAIR()),
                at(89, mc::idle()),
            })
      .span(90, 120, "跳招", "air skill, held on frame 102 until it lands on \"跳招2\"",
            {
                at(95, mc::addQi(5), trail()),
                at(97, mc::movePercent(2, 1), mc::setTouchFloor("跳招2")),
                area("tzatm", 97, 101),
                at(102, mc::stop()),
                label(103, "跳招2"),
                at(104, mc::dampingPercent(0.2, 1)),
                area("tz1atm", 104, 107),
                at(108, fx::endShadow()),
                at(109, mc::endAct()),
                at(120, mc::idle()),
            })
      .span(121, 139, "砍1", "chain step 1",
            {
                at(128, mc::movePercent(1, 0), mc::dampingPercent(0.1, 0)),
                area("k1atm", 128, 131),
                at(132, mc::setAttack("砍2")),
                at(139, mc::idle()),
            })
      .span(140, 157, "砍2", "chain step 2",
            {
                at(144, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                area("k2atm", 144, 149),
                at(150, mc::setAttack("砍3")),
                at(157, mc::idle()),
            })
      .span(158, 186, "砍3", "chain step 3",
            {
                at(161, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                area("k3atm", 161, 166),
                at(167, mc::setBishaUP(), mc::setSkill1(), mc::setAttack("砍4")),
                at(177, mc::endAct()),
                at(186, mc::idle()),
            })
      .span(187, 220, "砍4", "chain step 4",
            {
                at(198, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                area("k4atm", 198, 202),
                at(203, mc::setBishaSUPER(), mc::setBisha(), mc::setAttack("砍5"), mc::setSkill2(), mc::setZhao1(),
                   mc::setDash()),
                at(211, mc::endAct()),
                at(220, mc::idle()),
            })
      .span(221, 256, "砍5", "chain step 5",
            {
                at(234, mc::movePercent(0.5, 0), mc::dampingPercent(0.02, 0), fx::shine(kBlack)),
                area("k5atm", 234, 240),
                at(238, mc::endAct()),
                at(247, mc::endAct()),
                at(256, mc::idle()),
            })
      .span(257, 288, "砍技1", "skill with a shake",
            {
                at(260, mc::addQi(10)),
                area("kj1atm", 270, 276),
                at(272, fx::shine(kBlack), fx::shake(0, 3)),
                at(288, mc::idle()),
            })
      .span(289, 321, "砍技2", "rising dash, gravity off until the fighter stands",
            {
                at(295, mc::addQi(10), mc::isApplyG(false)),
                at(296, mc::movePercent(3, -3), mc::dampingPercent(0.2, 0.2), trail()),
                area("kj21atm", 296, 302),
                area("kj2atm", 304, 311),
                at(312, fx::endShadow()),
                at(314, mc::endAct()),
                at(321, mc::idle()),
            })
      .span(322, 377, "招1", "dash-through; \"招12\" when zh10atm touches the opponent",
            {
                at(332, mc::addQi(5)),
                at(334, mc::setHitTarget("zh10atm", "招12"), startCrossing(334, 345), mc::movePercent(2, 0), trail()),
                clip("zh10atm", 335, 339, box()),
                label(340, "招12"),
                area("zh1atm", 341, 344),
                at(345, fc::setDirectToTarget(), endCrossing(334, 345), mc::dampingPercent(0.2, 0)),
                area("zh12atm", 346, 352),
                at(351, fx::endShadow()),
                at(357, mc::setBisha(), mc::setSkill2(), mc::setZhao3(), mc::setJump()),
                at(365, mc::endAct()),
                at(377, mc::idle()),
            })
      .span(378, 427, "招3", "slow teleport",
            {
                at(385, mc::addQi(10), fx::slowDown(1)),
                at(386, fx::dash()),
                at(388, fc::moveToTarget(100, 0, true)),
                area("zh3atm", 389, 400),
                at(402, mc::setBisha(), mc::setZhao3()),
                at(414, mc::endAct()),
                at(427, mc::idle()),
            })
      .span(428, 477, "招2", "qi move with a shine",
            {
                at(446, mc::addQi(10)),
                area("zh2atm", 446, 456),
                at(452, fx::shine(kBlack)),
                at(459, mc::endAct()),
                at(477, mc::idle()),
            })
      .span(478, 506, "抓1", "lunge",
            {
                at(489, mc::addQi(10)),
                area("sh1atm", 494, 496),
                at(495, mc::movePercent(1), mc::dampingPercent(0.2)),
                area("sh12atm", 498, 502),
                at(506, mc::idle()),
            })
      .span(507, 566, "抓2", "lunge and rise",
            {
                at(524, mc::addQi(20)),
                area("sh2atm", 527, 529),
                at(528, mc::movePercent(1), mc::dampingPercent(0.2)),
                area("sh22atm", 532, 538),
                at(540, mc::movePercent(2, -2), trail()),
                area("sh23atm", 541, 550),
                at(544, mc::dampingPercent(0.5, 0.5)),
                at(556, fx::endShadow()),
                at(566, mc::idle()),
            })
      .span(567, 640, "上必杀", "teleport special",
            {
                at(576, fx::bisha(false, "Prennik2")),
                at(585, fx::dash()),
                at(590, fx::endBisha()),
                at(591, fc::moveToTarget(100, 0, true), fx::shine()),
                area("sbsatm", 592, 605),
                at(598, mc::move(-10, 0), mc::damping(0.5, 0)),
                at(634, mc::endAct()),
                at(640, mc::idle()),
            })
      .span(641, 691, "必杀", "special",
            {
                at(644, fx::bisha(false, "Prennik1")),
                at(668, fx::endBisha()),
                at(671, fx::shine()),
                area("bsatm", 671, 680),
                at(691, mc::idle()),
            })
      .span(692, 851, "超必杀", "super: the cut-in twice, each followed by a shine",
            {
                at(740, fx::bisha(true, "Prennik3")),
                at(756, fx::endBisha()),
                at(757, fx::shine(kDark)),
                area("cbs1atm", 757, 768),
                at(770, fx::bisha(true, "Prennik3")),
                at(819, fx::endBisha()),
                at(821, fx::shine(kRed)),
                area("cbsatm", 821, 835),
                at(851, mc::idle()),
            })
      .span(852, 950, api::label::hurtFly, "knocked flying, down and up again", {knockedFlying(852, 950)})
      .span(951, 969, "防御", "guard", {area("tkatm", 955, 960), at(969, mc::idle())})
      // The cut-in of the second form's passage ends here; the shake is a one-shot.
      .span(kTiskraEntrance, 1040, api::label::entrance, "the form entrance passage",
            {
                at(989, fx::shake(0, 3, 1)),
                entrance({.first = kTiskraEntrance, .endCutInAt = 1008, .idleAt = 1040}),
            })
      .span(1041, 1081, "胜利", "end pose", {at(1081, mc::stop())})
      .span(1082, 1125, "胜利2", "end pose", {at(1125, mc::stop())});
}

// ---- the form timer ------------------------------------------------------------------------------------

display::Factory formTimer(const FormTimer& t) {
  // Frame 1 is taken by an empty script, so the switch has to come on frame 2 or later and no
  // later than the last frame. With 30 frames, 2 to 30 are accepted, and 1 or 31 throws. A timer
  // of a single frame always throws, since no frame is left for the switch.
  if (t.at < 2 || t.at > t.frames)
    throw std::invalid_argument("form timer: its switch on frame " + std::to_string(t.at) + " lies outside its " +
                                std::to_string(t.frames) + " frames");
  // One span covers the whole reel, with an empty label since nothing jumps to it here. Between
  // frame 1 and the switch no script is placed, so the waiting time is simply the number of frames
  // played.
  const Reel reel = Reel(t.frames).span(
      1, t.frames, "", "the form timer",
      {
          at(1, empty()),
          at(t.at, onAttacker([to = t.toForm](api::AttackerCtrler& a) {
               // The form is copied into the closure because `t` is only a reference and the
               // script runs after this function has returned. The clip is an attacker, so it
               // reaches the fighter through its owner's controller and asks that one for the new
               // form.
               display::require(a.owner_fighter_ctrler(), "the owner's fighter controller").doZarvu(to);
             })),
      });
  // The timeline and the attacker clip are given the same name; change both together.
  return attackerClipOf(reel.timeline("second template", "元件50_30"), "元件50_30");
}

}  // namespace routines::second_template
