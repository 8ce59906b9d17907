// The movie kit: what a fighter movie is written with, in one include.
//
// A movie reads like its frame table. Its body is a list of spans, each one row of the table: the span's
// frames, its label, what it is for, and the parts that play on it: frame scripts (at, each), labels of its
// later stages (label), hit areas (area), the clips it starts or shows (clip), a form-switch passage
// (transformation, entrance) and passage guards (guard: what a passage cut short takes back, and the per-frame
// handlers that end with their span). The kit adds what every body has: the hurt box "bdmn" (unless the body has
// none) and the marker "AImain" on every frame. A movie lists its symbols and its forms; the kit checks
// every form's portraits and sounds against those symbols, builds the template root from the forms, and
// FC_FIGHTER exports the module's entry.
//
//   routines::Body body() {
//     using namespace routines;
//     return Body("Tobrask全动作_1", 1421)
//         .span(1, 1, "站立", "standing, held by the engine")
//         .span(116, 139, "砍1", "chain step 1",
//               {
//                   at(129, mc::movePercent(0.25, 0)),
//                   at(133, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()),
//                   at(139, mc::idle()),
//                   area("k1atm", 124, 131),
//               })
//         .span(568, 690, "必杀", "counter stance",
//               {
//                   each(595, 597, mc::setHurtAction("招21")),
//                   at(598, mc::endAct()),
//                   at(690, mc::idle()),
//               });
//   }
//
//   routines::Movie movie() {
//     return routines::Movie("my_movie").standardSymbols().form(2, form(), body());
//   }
//   ...
//   FC_FIGHTER(my_movie::movie)
//
// Building a movie checks its rows: a span that leaves the body, two spans that share a frame, or a part
// outside its span is an std::invalid_argument naming the movie, the body and the frame. Rows are data
// fixed in the movie, and its tests build it.
//
// How the rows become the body's timeline: first the labels of all spans, then the spans in the order
// written, in each span its parts in the order written. Scripts of one frame therefore run in the order the
// span lists them, and the children of a span stand in the order it lists them (a later one above an earlier
// one), above bdmn and AImain. Since a part never leaves its span and spans never overlap, the order of the
// spans themselves changes nothing that plays; a part that checks a label of a later span (a jump target)
// finds it there.
//
// Clips other than bodies (attacker clips, effect clips, an assist's root) are written the same way as a
// Reel; the assist movie and the shared rows as parts are in routines/kit/clip_kit.hpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine_api/movie.hpp"
#include "media/media.hpp"
#include "routines/kit/routines.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/form_sets.hpp"
#include "routines/mechanics/form_switch.hpp"
#include "routines/mechanics/passage_guard.hpp"
#include "routines/mechanics/stance.hpp"
#include "routines/mechanics/time_stop.hpp"
#include "routines/mechanics/vocabulary.hpp"

namespace routines {

// ---- the movie's own clips ------------------------------------------------------------------------------

// The class name of a symbol of the movie's own: "<movie>::<name>".
std::string symbolName(const std::string& movie, const std::string& name);

class Reel;

// How a placed child is made. A ready factory keeps the class name it was made with (a generic box); the
// makers below make clips of the movie's own, whose class name "<movie>::<instance>" the kit gives them when
// the movie is built, or "<movie>::<symbol>" for a maker given its symbol with as().
class Maker {
 public:
  using Named = std::function<display::Factory(const std::string& className)>;
  // A maker that also needs the movie's name (a clip of spans, whose errors name the movie).
  using InMovie = std::function<display::Factory(const std::string& movie, const std::string& className)>;
  Maker(display::Factory ready);  // NOLINT(google-explicit-constructor): a factory is a maker as it stands
  static Maker named(Named make);
  static Maker inMovie(InMovie make);
  // The same maker under the movie's symbol `symbol` in place of the instance name. A ready factory has a
  // class name of its own: giving it a symbol is an std::invalid_argument when the movie is built.
  Maker as(std::string symbol) const;
  // The same maker under the class name `className` given whole, outside the movie's namespace (a clip class
  // that the movie has always named so). As with as(), a ready factory given one is an std::invalid_argument
  // when the movie is built.
  Maker asClass(std::string className) const;
  // The class name of an instance `instance` of the movie `movie`, and a factory of it.
  std::string className(const std::string& movie, const std::string& instance) const;
  display::Factory make(const std::string& movie, const std::string& instance) const;
  // A factory under a class name given whole (a clip nested in another, named after it).
  display::Factory make(const std::string& className) const;
  // The rows of a maker made by attacker() or own(), whose scripts the kit checks; null for any other.
  const Reel* reel() const { return reel_.get(); }

 private:
  friend Maker attacker(Reel reel);
  friend Maker own(Reel reel);
  Maker() = default;
  std::shared_ptr<const Reel> reel_;
  display::Factory ready_;
  InMovie named_;
  std::string symbol_;
  std::string whole_;
};

// A hit area on frames from..to of a clip; its name is its move's, bare or with "atm".
struct Area {
  std::string name;
  int from = 0, to = 0;
};

// Places each area on its frames with that box.
void placeAreas(display::Timeline& t, const std::vector<Area>& areas, display::Rect box = kHitAreaBox);

// A clip of `frames` frames without scripts: an effect, a drawing, an attacker clip that only plays out.
Maker plain(int frames);
// A clip without scripts that carries hit areas of its own: a projectile the body fires, or a figure it
// starts (the engine hits with a clip's children, so the hit areas sit inside the clip).
Maker carrier(int frames, std::vector<Area> areas, display::Rect box = kHitAreaBox);
// A clip of the movie's own on a timeline the movie built.
Maker ownClip(std::shared_ptr<const display::Timeline> timeline);
// A child with no frames of its own and that content box, of the movie's own class (a drawn area that a
// script tests, a marker).
Maker boxed(display::Rect bounds);

// ---- records and scripts that many movies pass ----------------------------------------------------------

// addAttacker's record that only turns gravity off.
inline const api::AddAttackerOpts kNoGravity{.applyG = false};
// addAttacker's records with a place: x along the facing, y downward, each counted from the opponent or from
// the child's own place on the body; gravity off unless asked.
api::AddAttackerOpts atOpponent(double dx = 0, double dy = 0, bool gravity = false);   // both from the opponent
api::AddAttackerOpts atOpponentX(double dx = 0, double dy = 0, bool gravity = false);  // x only from the opponent
api::AddAttackerOpts fromBody(double dx = 0, double dy = 0, bool gravity = false);     // both from the body

// A frame script on the clip's own AttackerCtrler (an attacker clip's "$attacker_ctrler"); a clip without
// one stops the run.
display::Script onAttacker(std::function<void(api::AttackerCtrler&)> f);

// ---- spans and their parts ------------------------------------------------------------------------------

// A clip of rows (a Reel) that a body places, as built: its class name and its timeline.
struct PlacedReel {
  std::string className;
  std::shared_ptr<const display::Timeline> timeline;
};

// What a part is given when the movie is built: the movie's name and the span it stands in, and where the
// clips of rows that the part places are noted for the check of names (none: not noted).
struct PartContext {
  const std::string& movie;
  int first = 0;
  const std::string& label;
  std::vector<PlacedReel>* reels = nullptr;
};

// One entry of a span, made by the functions below: what it is (for errors), the frames it touches, and what
// it puts on the body's timeline.
class Part {
 public:
  using Put = std::function<void(display::Timeline&, const PartContext&)>;
  Part(std::string what, int from, int to, Put put);
  const std::string& what() const { return what_; }
  int from() const { return from_; }
  int to() const { return to_; }
  void put(display::Timeline& body, const PartContext& context) const { put_(body, context); }
  // A group made by group(), and its parts in order.
  bool isGroup() const { return isGroup_; }
  const std::vector<Part>& members() const { return members_; }

 private:
  friend Part group(std::vector<Part> parts);
  std::string what_;
  int from_, to_;
  Put put_;
  bool isGroup_ = false;
  std::vector<Part> members_;
};

// The scripts of one frame, run in the order given.
Part at(int frame, std::vector<display::Script> scripts);
template <class S1, class... S>
Part at(int frame, S1&& first, S&&... rest) {
  return at(frame, std::vector<display::Script>{display::Script(std::forward<S1>(first)),
                                                display::Script(std::forward<S>(rest))...});
}
// The same script on every frame from..to.
Part each(int from, int to, display::Script script);
// The same script on the frames from, from + step, ... up to `to`.
Part every(int from, int to, int step, display::Script script);
// A label on a later frame of the span: a stage of its move that the engine or a script plays.
Part label(int frame, std::string name);
// A hit area (by default the engine's box, chest high in front of the body) on frames from..to.
Part area(std::string name, int from, int to, display::Rect box = kHitAreaBox, display::Place where = {});
// A hit area on each frame given, each a new instance, so that each may land.
Part areas(std::string name, std::vector<int> frames, display::Rect box = kHitAreaBox);
// A child on frames from..to: a clip the span starts with addAttacker or fire (placed on the frame that starts
// it), an effect it shows, a hold point or marker (a box).
Part clip(std::string name, int from, int to, Maker make, display::Place where = {});
// The child `name` placed on the frames just before `from` stays on from..to, moved to `where` (a later
// keyframe of the same instance).
Part keep(std::string name, int from, int to, display::Place where);
// A run of `count` blows of the hit area `name`: the first from frame `first`, each standing `every` frames
// and the next following at once, each a new instance, so that each can hit once.
Part blows(std::string name, int first, int count, int every, display::Rect box = kHitAreaBox);
// The form-switch passages of routines/mechanics/form_switch.hpp; the span's own label stands for the passage's.
Part transformation(TransformationPassage passage);
Part entrance(EntrancePassage passage);
// Parts made in a loop, standing in the span's list as one entry; each is checked and put as if listed.
Part group(std::vector<Part> parts);
// A passage guard (routines/mechanics/passage_guard.hpp) on frames from..undoAt: armed on `from` after the statements
// listed before it there, disarmed on `undoAt` before those listed after it. A row with an undo takes the
// passage's state back when the body leaves it early; a row with a work is a per-frame handler of the span
// (its first run on the frame after `from`, working while the body shows from..undoAt − 1), so that no
// handler outlives its move. A row that makes no sense, or a watch (which has no frames), is an
// std::invalid_argument when the movie is built.
Part guard(PassageGuard row);

// A projectile's box about its own place, and where a body's projectiles leave it.
inline constexpr display::Rect kShotBox{-20, -20, 40, 40};
inline constexpr display::Place kMuzzle{.x = 40, .y = -80};
// A projectile that the span fires (fire or addAttacker) on `frame`: a clip of `frames` frames carrying a hit
// area of its own name on all of them, standing on the body on that frame only, so that it never strikes as
// a part of the body. The script that fires it is the span's.
Part shot(std::string name, int frame, int frames = 60, display::Rect box = kShotBox, display::Place where = kMuzzle);
// The fire call of `frame` (then the frame's other calls, `after`) and its shot.
Part firedShot(std::string name, int frame, api::FireOpts opts, std::vector<display::Script> after = {});

// The marker child that every fighter body carries on all its frames; no code reads it.
inline constexpr const char* kAiMain = "AImain";

// One row of a clip's frame table: frames first..last, the label on `first` (none when empty), what the span
// is for, and its parts.
struct Span {
  int first, last;
  std::string label, purpose;
  std::vector<Part> parts;
};

// A clip of the movie's own that is not a fighter body: an attacker clip, an effect clip, an assist's root.
// It is written as a body is, a list of spans and their parts, and checked the same way when the movie is
// built; it carries nothing besides its rows (no hurt box, no marker). Its class name is the kit's where it
// is placed (clip with attacker() or own(): "<movie>::<instance>", "<movie>::<symbol>" with Maker::as, or a
// name given whole with Maker::asClass), or the assist movie's for its root.
class Reel {
 public:
  explicit Reel(int frames);
  // One row of the clip's frame table, as Body::span.
  Reel& span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts = {});

  int frames() const { return frames_; }
  const std::vector<Span>& spans() const { return spans_; }

  // Checks the rows and builds the clip's timeline; errors name `movie` and the clip's class.
  std::shared_ptr<display::Timeline> timeline(const std::string& movie, const std::string& className) const;
  // The same on a timeline of frames() frames made elsewhere, which may carry scripts already (an assist's
  // root with its rest on frame 1); spans that begin before `firstFrame` are refused.
  void putOn(display::Timeline& t, const std::string& movie, const std::string& className, int firstFrame = 1) const;

 private:
  int frames_;
  std::vector<Span> spans_;
};

// An attacker clip of the movie's own on those rows: each instance has the callable member
// "setAttackerCtrler", which stores its argument in "$attacker_ctrler".
Maker attacker(Reel reel);
// A clip of the movie's own on those rows, without the attacker member (an effect, a drawing).
Maker own(Reel reel);

// A body clip class: its frames and its spans.
class Body {
 public:
  Body(std::string className, int frames);

  // A body without the hurt box "bdmn" (one that is never hit as itself).
  Body& withoutHurtBox();
  // A body without the hurt box that no hit reaches while the fighter shows it (api::member::unhittable).
  Body& unhittable();
  // A member that every instance of the body carries from its creation (a constant identity flag).
  Body& member(std::string name, display::Value value);
  // A child on every frame of the body, like the hurt box (a range box, a clash box, a grip point); it stands
  // above bdmn and AImain and below the spans' children, in the order given.
  Body& onAllFrames(std::string name, Maker make, display::Place where = {});

  // One row of the frame table: frames first..last, the label on `first` (none when empty), what the span
  // is for, and its parts, one a line:
  //
  //   .span(116, 139, "砍1", "chain step 1",
  //         {
  //             at(129, mc::movePercent(0.25, 0)),
  //             at(139, mc::idle()),
  //             area("k1atm", 124, 131),
  //         })
  Body& span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts = {});

  using Span = routines::Span;
  const std::string& className() const { return className_; }
  int frames() const { return frames_; }
  const std::vector<Span>& spans() const { return spans_; }

  // Checks the rows and builds the body's timeline; errors name `movie`. The clips of rows that the body's
  // spans place (attacker(), own()) are noted in `reels` when given.
  std::shared_ptr<const display::Timeline> timeline(const std::string& movie,
                                                    std::vector<PlacedReel>* reels = nullptr) const;
  // Makes instances of the body on that timeline, each with the body's members.
  display::Factory instances(std::shared_ptr<const display::Timeline> timeline) const;

  // A name that a script of the body names and that the movie does not hold, on the frame of that script.
  struct MissingName {
    int frame;
    ScriptName name;
  };
  // The names that the scripts of a body's timeline name (ScriptName) and that it does not hold: a label
  // that the body lacks, a child that it never places, a clip to start that it does not place on that
  // frame and the root (`root`, when given) never places.
  // With `reel`, the same for the scripts of that clip of rows that the body places: they drive the owner's
  // body (the vocabulary's scripts act through the fighter's controllers), so a label or child they name is
  // the body's, and a clip they start is the body's (on any frame: the reel's script runs whatever frame the
  // body shows) or the root's.
  static std::vector<MissingName> missingNames(const display::Timeline& body, const display::Timeline* root,
                                               const display::Timeline* reel = nullptr);

 private:
  std::string className_;
  int frames_;
  bool hurtBox_ = true;
  struct Everywhere {
    std::string name;
    Maker make;
    display::Place where;
  };
  std::vector<Everywhere> everywhere_;
  std::vector<Span> spans_;
  std::vector<std::pair<std::string, display::Value>> members_;
};

// A root of a shape of its own, in place of the template root: how its timeline is made around its form's
// body, how its root clips are made, and how its body clips are made.
struct RootShape {
  // The root timeline around the form's body (made by `body` below).
  std::function<std::shared_ptr<display::Timeline>(display::Factory body)> timeline;
  // A new root clip on that timeline, under the movie's name.
  std::function<std::shared_ptr<display::Clip>(std::shared_ptr<const display::Timeline>, const std::string& name)> root;
  // Body clips on the body's timeline under its class name; none: plain clips.
  std::function<display::Factory(std::shared_ptr<const display::Timeline>, const std::string& className)> body = {};
};

// ---- the movie ------------------------------------------------------------------------------------------

// The size of a super-move portrait.
inline constexpr display::Rect kPortrait{0, 0, 400, 240};

// A fighter movie on the template root: its name (also the root clip's class name), its library symbols
// and its forms.
class Movie {
 public:
  explicit Movie(std::string name);

  // Library symbols. A name given twice is the library's std::invalid_argument naming the movie and the
  // symbol.
  Movie& picture(std::string name, display::Rect bounds = kPortrait);
  Movie& sound(std::string name, int lengthFrames);
  // The symbols of the standard set-up: the portraits bsface1 to bsface4 and the cry snd_hurt1 (20 frames).
  Movie& standardSymbols();

  // A form frame of the root (2 for the first form, then 3, 4, 5) with its set-up and its body.
  Movie& form(int frame, FormSetup setup, Body body);
  // A root of its own shape around one body, in place of the template root's forms.
  Movie& ownRoot(RootShape shape, Body body);

  // How the root's form frames reach defineAction (the template root's bound copy unless given).
  Movie& route(DefineRoute r);
  // A field of the movie's own on every new root clip, with the value it holds before any frame writes it.
  Movie& rootField(std::string name, display::Value initial);

  // A name that the movie's scripts name and that it does not hold (Body::missingNames, for a body's own
  // scripts and those of the clips of rows that it places), with the reason that this is harmless. Building
  // the movie checks every body: a missing name not listed here, or a name listed here that every body that
  // names it holds, is an std::invalid_argument naming the movie.
  Movie& missingName(std::string name, std::string reason);
  // Hit areas that the body of the form on root frame `form` carries and that name no move the form
  // defines, with the reason that this is harmless (the engine finds no move for such an area, so it never
  // hits). The test of every movie compares them with the areas that the form's body carries.
  Movie& areasWithoutMove(int form, std::vector<std::string> areas, std::string reason);

  // A row of either list, one name each.
  struct Listed {
    int form;  // 0 for a missing name
    std::string name, reason;
  };
  const std::vector<Listed>& missingNameRows() const { return missing_; }
  const std::vector<Listed>& areaWithoutMoveRows() const { return areasWithoutMove_; }

  const std::string& name() const { return name_; }
  const media::Library& library() const { return library_; }

  // Checks every form's symbols, builds every body and the root timeline; std::invalid_argument naming the
  // movie on the first fault.
  std::shared_ptr<const display::Timeline> rootTimeline() const;
  // A new root clip of the movie on that timeline.
  std::shared_ptr<display::Clip> newRoot(std::shared_ptr<const display::Timeline> timeline) const;

 private:
  struct FormRow {
    int frame;
    FormSetup setup;
    Body body;
  };
  std::string name_;
  media::Library library_;
  std::vector<FormRow> forms_;
  DefineRoute route_ = DefineRoute::boundCopy;
  std::vector<std::pair<std::string, display::Value>> rootFields_;
  std::optional<RootShape> shape_;
  std::optional<Body> shapeBody_;
  std::vector<Listed> missing_, areasWithoutMove_;
  // Throws for a missing name that is not listed and for a listed one that no body misses.
  struct BuiltBody {
    const Body* body;
    std::shared_ptr<const display::Timeline> timeline;
    std::vector<PlacedReel> reels;
  };
  void checkNames(const std::vector<BuiltBody>& bodies, const display::Timeline& root) const;
};

}  // namespace routines

// Exports a fighter module's entry for a function that returns its routines::Movie. The movie is described
// when the module is first asked for its entry, and its timelines are built once, on the first root clip.
// The movie itself is exported too (fc_kit_movie), for the tests that read its rows.
#define FC_FIGHTER(movie_)                                                                                            \
  namespace {                                                                                                         \
  const ::routines::Movie& fcKitMovie() {                                                                             \
    static const ::routines::Movie movie = movie_();                                                                  \
    return movie;                                                                                                     \
  }                                                                                                                   \
  std::shared_ptr<::display::Clip> fcKitCreateRoot() {                                                                \
    static const std::shared_ptr<const ::display::Timeline> timeline = fcKitMovie().rootTimeline();                   \
    return fcKitMovie().newRoot(timeline);                                                                            \
  }                                                                                                                   \
  }                                                                                                                   \
  extern "C" __attribute__((visibility("default"))) const ::routines::Movie* fc_kit_movie() { return &fcKitMovie(); } \
  FC_MOVIE(::api::MovieKind::Fighter, fcKitMovie().name().c_str(), fcKitCreateRoot)

// The rest of the kit: the shared rows as parts, the clips made of them, and the assist movie.
#include "routines/kit/clip_kit.hpp"  // IWYU pragma: export
