// One side of a match: the fighter's movie and clips, the controller objects its movie is handed, and the
// fighter's state in parts (profile, gauges, motion, windows, hits, attackers).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine_api/names.hpp"
#include "platform/engine/attackers.hpp"
#include "platform/engine/controllers.hpp"
#include "platform/engine/gauges.hpp"
#include "platform/engine/hits.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/motion.hpp"

namespace engine {

// What a form's set-up defines beyond the gauges and the motion: its moves, its super-move faces, its sounds
// and its defense type.
class Profile {
 public:
  const DefinedMoves& moves() const { return moves_; }
  void defineMove(const std::string& name, const api::MoveDef& def) { moves_.define(name, def); }
  void defineMoves(std::span<const api::MoveToDefine> moves) { moves_.defineAll(moves); }
  const std::map<std::string, std::string>& faces() const { return faces_; }
  // A form switch defines its faces and sounds again, nearly always as they were: what is already so is
  // left as it is, with no copy.
  void defineFace(const std::string& id, const std::string& picture) { setIfChanged(faces_[id], picture); }
  const std::vector<std::string>& hurtSounds() const { return hurtSounds_; }
  // The hurt sounds, one to three, written into the list there is: a form switch sets them again.
  void setHurtSounds(const std::string& sound, const std::optional<std::string>& sound2,
                     const std::optional<std::string>& sound3) {
    hurtSounds_.resize(1 + (sound2 ? 1 : 0) + (sound3 ? 1 : 0));
    auto at = hurtSounds_.begin();
    setIfChanged(*at++, sound);
    if (sound2) setIfChanged(*at++, *sound2);
    if (sound3) setIfChanged(*at, *sound3);
  }
  const std::string& hurtFlySound() const { return hurtFlySound_; }
  void setHurtFlySound(const std::string& sound) { setIfChanged(hurtFlySound_, sound); }
  const std::string& dieSound() const { return dieSound_; }
  void setDieSound(const std::string& sound) { setIfChanged(dieSound_, sound); }
  int defenseType() const { return defenseType_; }
  void setDefenseType(int v) { defenseType_ = v; }

 private:
  // What is already so is left as it is: a copy of a string that stays the same writes it again for nothing.
  static void setIfChanged(std::string& to, const std::string& from) {
    if (to != from) to = from;
  }
  DefinedMoves moves_;
  std::map<std::string, std::string> faces_;
  std::vector<std::string> hurtSounds_;
  std::string hurtFlySound_, dieSound_;
  int defenseType_ = 0;
};

// One side of a match: the fighter's movie, its clips, the controller objects its movie is handed, and its
// state in parts (profile, gauges, motion, windows, hits, attackers). The side's own operations are those
// that reach across the parts: starting an action, standing again, taking input, dealing a hit.
class Side {
 public:
  Side(Match& match, int index);
  ~Side();
  Match& match;
  const int index;  // 1 or 2
  Side& opponent();
  bool hasOpponent() const;
  const Rules& rules() const { return match.rules(); }

  Movie movie;
  std::shared_ptr<display::Clip> root;
  std::weak_ptr<display::Clip> body;
  display::Clip* bodyClip() const { return body.lock().get(); }
  // Does the fighter show a body that no hit reaches: one without a hurt box that carries the mark
  // api::member::unhittable.
  bool showsUnhittableBody() const;

  // The controller objects handed to the movie.
  std::shared_ptr<FighterImpl> fighter;
  std::shared_ptr<FighterCtrlerImpl> fc;
  std::shared_ptr<McCtrlerImpl> mc;
  std::shared_ptr<EffectImpl> fx;
  std::shared_ptr<ActionImpl> action;
  std::shared_ptr<HitModelImpl> hitModel;
  std::shared_ptr<BuffImpl> buff;
  std::shared_ptr<VoiceImpl> voice;
  std::shared_ptr<FighterMcImpl> fighterMc;

  // The fighter's state, in parts.
  Profile profile;
  Gauges gauges;
  Motion motion;
  Windows windows;
  Hits hits;
  Attackers attackers;

  // The action under way (an api::action_state code), and whether the fighter is still in the fight.
  int actionState() const { return actionState_; }
  void setActionState(int code) { actionState_ = code; }
  bool alive() const { return alive_; }
  int standings() const { return standings_; }  // how many times the fighter went back to standing
  // The acting part of the move is over: the fighter counts as standing for state queries while the clip
  // plays on (a fighter being hit stays so).
  void endAct();
  // Between entering a form frame and its initMc.
  bool inSetup() const { return inSetup_; }
  // Stands without a hurt reaction: an action input needs no window of a move.
  bool standsReady() const { return actionState_ == api::action_state::standing && hits.stun() == 0 && !hits.flying(); }
  // Is the fighter held, so that it takes no input (no action, walk, guard, transformation or assist call):
  // its body stopped by a freeze of the other side (a stop that the other side's body, attacker clip or assist
  // made, until something plays the body or the fighter starts a new action), sent back to its standing label
  // on this frame by a per-frame handler of the other side (a standing lock), or stopped by anyone on a frame
  // other than its standing or walking pose (an end pose).
  bool held() const;
  // Does the body show a hurt label (api::label::kHurtLabels): the fighter is shown being hit or down.
  bool showsHurtLabel() const;
  // Is the fighter down: its body shows a hurt label, or it is knocked flying (by a hit, or flung or sent
  // there by anyone but its own body) and has not landed yet. A fighter down takes no input until it stands
  // again.
  bool downed() const;
  // Does the fighter take input now: neither held by a freeze nor down.
  bool takesInput() const { return !held() && !downed(); }
  // A script stopped the body or sent it to a frame or label through this fighter's controllers. By the other
  // side, a stop that leaves the body stopped holds the fighter, a play that sets it playing lets it go (a
  // play of the standing label from a per-frame handler is a standing lock); by the fighter's own scripts,
  // either ends every hold on it.
  enum class BodyCall { stop, play, playStanding };
  void noteBodyCall(BodyCall call);
  // A hold whose every holder has left the fight (an attacker clip dropped, a body replaced, an assist's call
  // over) while the body is still stopped ends: the fighter stands again from its standing or walking pose,
  // recovers from a hurt pose as after a hit, and otherwise plays on from the frame it was held on.
  void endHoldIfOver();

  // Shows the root clip where the motion puts the fighter, facing its way.
  void placeRoot();
  // Sends the body to a label, playing or held; a label the body lacks is traced and moves nothing.
  bool playLabel(const std::string& label, bool play = true);
  bool playIfLabel(const std::string& label);
  // Plays a hurt label (Rules::hurtStandIns): the label, or when the body lacks it the first stand-in it has
  // (traced as missing_label with the label played instead), or stops the body on its standing pose.
  void playHurtLabel(const char* label);
  // Enters a form frame of the root clip, whose set-up binds the body; `switching` for a form switch. The
  // frame the root shows already is entered again: its set-up runs whole and binds a new body.
  void enterForm(int frame, bool switching);
  // The form-change presentation and the continuous shake that no body ended: once the fighter stands in
  // its new form (at once when the new body has no entrance passage, else when the entrance ends), the
  // engine ends what still runs. `why` goes into the trace.
  void endSwitchEffects(const char* why);
  // The continuous shake, the afterimage trail and the slow motion of the fighter's own effects, ended when
  // its body ends a move (Rules::moveEffectsEndWithIdle); what ended goes into the trace.
  void endMoveEffects();
  // A form's set-up binds its body (initMc): the fighter stands, or after a switch plays its entrance.
  void bindBody(display::Clip& body);
  // Back in standing (a body's idle(), the end of a hurt reaction's stun). A fighter in the air that is
  // knocked flying (not by its own recoil) or shows a hurt label does not stand there: it waits, as one
  // knocked flying, for its landing (awaitLanding), and gets up from there.
  // A knocked-out fighter stands no more: its body holds (holdKnockedOut).
  void toStanding();
  // May the body go to that frame now. Always for a fighter in the fight. A knocked-out fighter's body plays
  // its knock-out passage and no further: once it holds, nothing moves it; a goto onto a frame where the
  // fighter would stand, walk or get up holds the body where it is instead; once down, a goto that would play
  // its flight or landing again is refused. A fighter in the fight whose body waits for its landing on the
  // frame it stopped on (awaitLanding) keeps that frame against a goto that plays from a frame number, whoever
  // makes it; a goto to a label (a hold, a throw) and one that stops the body go ahead. `play`: the goto
  // plays the body on (else it stops it there); `byLabel`: it names a label (else a frame number).
  bool bodyTakesGoto(int frame, bool play, bool byLabel);
  // The end of the engine's step for a knocked-out fighter: a body about to play on past its knock-out
  // passage (into a label outside it, or round to its first frame) holds the frame it shows, and a held body
  // that something moved all the same goes back to its frame.
  void settleKnockedOut();
  // A script switched the fighter's gravity on or off (isApplyG). Switched off by a clip of the other side (a
  // time stop, a freeze, a hold), that clip keeps it off only while it stays in the fight; switched on, or off
  // by the fighter's own scripts, it is the fighter's own again.
  void noteGravity(bool on);
  // The end of the engine's step: gravity that clips of the other side switched off, all of which have left
  // the fight (an attacker clip dropped, a body replaced, an assist's call over), comes back on, whatever
  // label the body shows. A fighter in the air that shows a hurt label then falls as one knocked flying
  // (no landing label of a move) and lands on the hurt landing label.
  void endGravityHoldIfOver();
  // Is the fighter's gravity off by a clip of the other side that has not left the fight yet.
  bool gravityHeldByOther() const { return !gravityOffBy_.empty(); }
  // A script of the other side placed the fighter on this frame, or placed itself on it (moveTarget onto a
  // mark of its own, moveToTarget, a write of its x): a knocked-out body so carried gives way as a fighter in
  // the fight does (stepMotion).
  void notePlacedByOther();
  // A knocked-out body that nobody carries on this frame: it gives way to nobody.
  bool liesFirm() const { return !alive_ && placedAt_ != match.frame(); }
  // A new action: `own` unless it is the hurt reaction that a hit puts the fighter in.
  void newAction(int state, bool own = true);
  // Is an action of the fighter's own under way (a move, a jump, a passage, the guard, an opening; not a hurt
  // reaction, not standing): what it switched on for its passage (gravity off, super armour, ...) is its own.
  bool inOwnMove() const { return ownMove_; }
  // How many actions of its own the fighter has started. A hurt reaction is none: a body that a hold sends
  // back onto a frame of the move it was hit in is in that move again.
  std::uint64_t ownActions() const { return ownActions_; }
  // Does a clip that a hold made again in this fighter's own action `action` still fly: the places its gone
  // areas hit the opponent from in that action stay remembered (Hits::forgetGoneAreas), so that it lands no
  // more from there.
  bool madeAgainFlies(std::uint64_t action) const;
  // Made just before a goto on the body, ended just after it. When a script of another side (a hold, a
  // rewind) makes the goto, hit areas that it made again are those that stood there (Hits::remade), and a clip
  // that the frame's scripts start again from a child of the body is made again too (AttackerImpl::madeAgain).
  // A goto of the other side to a label that takes the body off the label of its own move under way ends that
  // move (leaveOwnMove).
  class BodySent {
   public:
    // `toLabel`: the goto names a label (a goto to a frame number replays or rewinds the body's own frames).
    BodySent(Side& side, bool toLabel);
    ~BodySent();
    BodySent(const BodySent&) = delete;
    BodySent& operator=(const BodySent&) = delete;

   private:
    Side& side_;
    bool byOther_ = false;
    // Made by the other side while a move of the fighter's own is under way: the body and the label it showed.
    const display::Clip* body_ = nullptr;
    const std::string* label_ = nullptr;
  };
  // A goto to `label` that is about to be made on the body. Made by a clip of the fighter's own other than its
  // body (an attacker clip such as a form timer, its handlers, the root) while the fighter stands ready, to a
  // label of the body other than its standing or walking pose, it starts that passage as an action (traced as
  // "passage"), so that input does not cut it and it ends as any move does. The body's own scripts are left
  // alone: from standing they pick standing poses of their own (a dodge stance that loops on itself, a masked
  // pose), and after a move's endAct they branch within that move.
  void beforeOwnGoto(const std::string& label);
  // Plays the body from a label or frame as a move (the engine's own start of a move). `ready`, when given,
  // runs once the move's action has begun and before the body enters its first frame (a scenario's writes).
  void playMove(const api::FrameRef& from, const std::function<void()>& ready = {});
  // Hit points: never below 0; reaching 0 knocks the fighter out. Once the match is decided they stand: a
  // write is refused (and, refused, is no write in the trace).
  bool takesHpWrites() const;
  void setHp(double v);
  void addHp(double n);  // up to the maximum
  bool justHit(const std::string& move) const { return hits.justHit(move, match.frame()); }
  // An attacker clip started by a call: when the body's own script or handler started it, the windows open
  // now are committed to it for this frame (Windows::clipStarted).
  void bodyStartedClip(const std::shared_ptr<AttackerImpl>& a);
  // A script closed the slot: when it is a per-frame handler running now, the slot takes no more input on
  // this frame while that handler stays attached (Windows::closedByHandler).
  void noteClosedByHandler(api::Slot s);

  // The engine's step, in the order the match runs it.
  void beginStep(std::uint64_t now);  // buffs run out, a goFrame's delayed label plays
  bool tryInput(api::Slot s);
  void handleInput(const Input& in);
  // The fight's start: the body plays its opening, the rules' openingLabel or else its entrance passage,
  // when it carries one; true if it does. The opening lasts until the fighter stands again or another action
  // begins (a hit, a form switch).
  bool playOpening();
  bool inOpening() const { return opening_; }
  // Is the fighter in the guard pose that the guard input holds.
  bool guardsByInput() const { return actionState_ == api::action_state::guarding && windows.guardByInput(); }
  void stepMotion();
  void stepAttackers();
  void resolveHits(Side& defender);
  void endStep();  // a spent hurt action, played-out attackers and assist calls

  // The move that the hit area of that name deals, from the fighter's moves (the assist's hit areas use its
  // own, AssisterImpl::moveFor).
  std::shared_ptr<HitVOImpl> moveFor(const std::string& childName) const;
  // This fighter takes a hit of `attacker`'s move, from the hit area `area` (of the clip `via`, when an
  // attacker clip dealt it), pushing along dirX.
  void dealHit(Side& attacker, HitVOImpl& hit, const std::string& area, AttackerImpl* via, double dirX);
  // This fighter takes one of its own moves directly (Fighter::beHit with its own definition): with a hurt
  // action armed, the body plays it as the fighter's next action and keeps the action state that the movie
  // wrote; without one, a plain hit from itself.
  void dealSelfHit(HitVOImpl& hit);
  // A jump the movie makes directly (Fighter::jump): on the ground or in the air, without an input's window.
  void jumpNow();
  // Crossing switched on or off (FighterCtrler.setCross, Fighter.isCross). Crossing ends when the fighter
  // stands again, unless the side's assist switched it on in a call that still runs: that call ends it.
  void setCross(bool on);
  // Runs the child of that name as an attacker clip: a child of `first` when given (the clip that fires it),
  // else of the body or the root clip; with `firstOnly`, a child of `first` alone (an assist's). A fighter
  // that is knocked out starts none (traced as "attacker_refused").
  std::shared_ptr<AttackerImpl> spawnAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts,
                                              const api::FireOpts* fire, const char* how,
                                              display::Clip* first = nullptr, bool firstOnly = false);
  // The last frame on which the fighter took input: an action, a walking step, the guard, a throw, the
  // transformation.
  std::uint64_t lastInputFrame() const { return lastInput_; }
  void traceCall(const char* recv, const char* method, const TraceArgs& args) {
    match.traceCall(recv, index, method, args);
  }
  void traceSet(const char* recv, const char* property, const api::TraceValue& v) {
    match.traceSet(recv, index, property, v);
  }

 private:
  void knockOut();
  // A script of the other side sent the body from `from`, a label of the fighter's own move under way, to
  // another label: the move ends there as its own end would, the body left where it was sent. The fighter's
  // action is standing again (it takes input once the label it shows lets it: not on a hurt label), and what
  // the move switched on for its passage ends with it: its speeds, windows, hurt action, landing label, super
  // armour, watches, crossing and effects, and its gravity switched off, unless a clip of the other side holds
  // that off (a hold that keeps the body aloft on purpose). In the air on a hurt label, the fighter falls as
  // one knocked flying and lands on the hurt landing label.
  void leaveOwnMove(const std::string& from);
  // What a move of the fighter's own switched on for its passage ends, as at the move's own end: the
  // entrance (its switch effects ended as `entranceEnd` traces), super armour, watches, landing label, windows
  // and slot labels, crossing, and its gravity switched off unless a clip of the other side holds that off.
  // With `downInAir` (a body left on a hurt label with no hurt reaction running) a fighter in the air falls as
  // one knocked flying and lands on the hurt landing label. The caller (leaveOwnMove) sets the new action and
  // ends the move's effects (endMoveEffects) after tracing what ended the move.
  void endOwnPassage(const char* entranceEnd, bool downInAir);
  // Crossing ends with the fighter's standing or its move's end, but not while the assist call that switched
  // it on still runs.
  void endOwnCrossing();
  // The part of endOwnPassage that a hit's hurt reaction ends on its own (dealHit): the move's gravity
  // switched off comes back unless a clip of the other side holds it off; with `downInAir`, a fighter in the
  // air is marked knocked flying.
  void endOwnGravityOff(bool downInAir);
  // The body's passage ended in the air while the fighter is down: the body holds the frame it shows, and
  // the fighter falls as one knocked flying (gravity on, no landing label of a move) to land on the hurt
  // landing label, after which it gets up.
  void awaitLanding();
  // Does the body still show the frame it stopped on to wait for its landing (no label goto moved it since).
  bool waitsOnItsFrame() const;
  // Standing again, at once (toStanding on a fighter that may stand now, a form's new body).
  void stand();
  // The knocked-out body stops on the frame it shows. On the floor, or in the air once its landing has
  // played, that is the hold that ends its knock-out passage (traced once as knocked_out_held); in the air
  // before its landing it waits, stopped, for the landing to play.
  void holdKnockedOut();
  // A knocked-out fighter knocked flying lands: on "击飞_落" once, unless its body has shown its landing
  // already (in the air) or holds.
  void landKnockedOut();
  // Has the knocked-out body shown its landing (a knock-down label after the flight) since the knock-out.
  bool knockOutLandingShown() const;
  // The inputs without an action slot; each true if the fighter took it.
  bool tryThrow(bool second);
  bool tryGuard();
  // Does the opponent stand within the reach of a throw.
  bool throwReaches() const;

  // A clip of the other side that stopped the body: the hold lasts while it stays in the fight (while the
  // call runs, for one in the other side's assist).
  struct Holder {
    std::weak_ptr<display::DisplayObject> clip;
    bool byAssist = false;
  };
  bool holderLeft(const Holder& h) const;
  // `by`, a clip of side `from` (the other side): which clip holds, and whether it is of that side's assist.
  Holder holderOf(display::DisplayObject& by, int from) const;
  std::vector<Holder> holders_;
  std::optional<std::uint64_t> lockedOn_;  // the last frame on which a standing lock sent the body back

  int actionState_ = api::action_state::standing;
  bool alive_ = true;
  int standings_ = 0;
  std::uint64_t ownActions_ = 0;
  bool ownMove_ = false;                   // an action of its own under way (inOwnMove)
  int sentByOther_ = 0;                    // gotos on the body that scripts of another side are making
  bool inSetup_ = false;                   // between entering a form frame and its initMc
  bool switching_ = false;                 // a form switch is under way
  bool entering_ = false;                  // the new body of a form switch plays its entrance passage
  bool crossByCall_ = false;               // the crossing on now was switched on by the side's assist in a call
  bool opening_ = false;                   // the body plays its opening at the fight's start
  bool awaitsLanding_ = false;             // the engine holds the body's frame until the fighter down lands
  std::weak_ptr<display::Clip> waitBody_;  // the body and frame it holds while it waits
  int waitFrame_ = 0;
  // The knock-out passage: the landing shown, and the hold that ends it (the body and frame it holds).
  bool koLanded_ = false;
  bool koHeld_ = false;
  bool koAwaits_ = false;                      // stopped in the air before its landing, the body waits for it
  std::optional<std::uint64_t> gravityOffAt_;  // the last frame the other side's script switched gravity off
  std::optional<std::uint64_t> placedAt_;      // the last frame the other side's script placed the fighter
  std::vector<Holder> gravityOffBy_;           // the other side's clips that switched gravity off, since it was on
  std::weak_ptr<display::Clip> koBody_;
  int koFrame_ = 0;
  std::uint64_t lastInput_ = 0;  // the last frame on which the fighter took input
};

}  // namespace engine
