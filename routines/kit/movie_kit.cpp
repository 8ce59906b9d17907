/*
 * Builds the timelines and clips of a movie from rows of spans and parts, and refuses a faulty
 * description with a std::invalid_argument that tells where the fault lies. A Part holds a frame
 * range and a deferred function, which runs only after Body::timeline or Reel::putOn has checked
 * the spans it belongs to. A Maker can put off a clip's class name until the movie and the
 * instance name are known. Movie::rootTimeline builds the bodies, puts them on a root, and then
 * checks that the names its scripts use can be found. Movie::newRoot makes a root clip on that
 * finished timeline.
 */
#include "routines/kit/movie_kit.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine_api/names.hpp"

namespace routines {

namespace {

// Fault texts use this wording: (5, 5) gives "frame 5" and (5, 9) gives "frames 5-9".
std::string frames(int from, int to) {
  return from == to ? "frame " + std::to_string(from) : "frames " + std::to_string(from) + "-" + std::to_string(to);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---- the movie's own clips ------------------------------------------------------------------------------

std::string symbolName(const std::string& movie, const std::string& name) { return movie + "::" + name; }

// A ready factory is handed out as it is and takes no class name, so make() refuses it when as()
// or asClass() has set one.
Maker::Maker(display::Factory ready) : ready_(std::move(ready)) {}

// Adapts a function that needs only the class name to the two-argument form, so that make() has a
// single kind of named function to call.
Maker Maker::named(Named make) {
  return inMovie(
      [make = std::move(make)](const std::string&, const std::string& className) { return make(className); });
}

Maker Maker::inMovie(InMovie make) {
  Maker m;
  m.named_ = std::move(make);
  return m;
}

// Works on a copy, so one Maker can be placed under several symbols; the copy keeps the rest,
// including the reel that clip() reads.
Maker Maker::as(std::string symbol) const {
  Maker m = *this;
  m.symbol_ = std::move(symbol);
  return m;
}

Maker Maker::asClass(std::string className) const {
  Maker m = *this;
  m.whole_ = std::move(className);
  return m;
}

// A whole class name wins over a symbol, and a symbol over the instance name. In movie "dwenlo",
// the instance "zemblik" gives "dwenlo::zemblik", and with as("Zemblik") it gives
// "dwenlo::Zemblik".
std::string Maker::className(const std::string& movie, const std::string& instance) const {
  if (!whole_.empty()) return whole_;
  return symbolName(movie, symbol_.empty() ? instance : symbol_);
}

display::Factory Maker::make(const std::string& movie, const std::string& instance) const {
  // An empty named_ marks a Maker built from a ready factory. A name given to it would have no
  // effect, so it is refused here instead of being dropped silently.
  if (!named_ && !symbol_.empty())
    throw std::invalid_argument("the symbol " + quoted(symbol_) + " given to a ready factory");
  if (!named_ && !whole_.empty())
    throw std::invalid_argument("the class name " + quoted(whole_) + " given to a ready factory");
  return named_ ? named_(movie, className(movie, instance)) : ready_;
}

// This overload takes the full class name and recovers the movie from the text before "::", so
// "dwenlo::Zemblik" gives "dwenlo". Without "::", find returns npos and the whole text serves as
// the movie name. Names set by as() or asClass() are not consulted.
display::Factory Maker::make(const std::string& className) const {
  return named_ ? named_(className.substr(0, className.find("::")), className) : ready_;
}

void placeAreas(display::Timeline& t, const std::vector<Area>& areas, display::Rect box) {
  for (const Area& a : areas) t.place(a.name, a.from, a.to, routines::box(box));
}

Maker plain(int frames) {
  return Maker::named([frames](const std::string& className) { return plainClip(frames, className); });
}

// The timeline is made when the class name is bound, once for each factory, and is then handed
// over to clipOf.
Maker carrier(int frames, std::vector<Area> areas, display::Rect box) {
  return Maker::named([frames, areas = std::move(areas), box](const std::string& className) {
    auto t = std::make_shared<display::Timeline>(frames);
    placeAreas(*t, areas, box);
    return clipOf(std::move(t), className);
  });
}

// Every factory made from this Maker uses the same timeline, whatever class name it is given; it
// is const because it is shared.
Maker ownClip(std::shared_ptr<const display::Timeline> timeline) {
  return Maker::named(
      [timeline = std::move(timeline)](const std::string& className) { return clipOf(timeline, className); });
}

Maker boxed(display::Rect bounds) {
  return Maker::named([bounds](const std::string& className) { return box(bounds, className); });
}

// ---- records and scripts --------------------------------------------------------------------------------

namespace {
api::AddAttackerOpts placed(bool xAtOpponent, double dx, bool yAtOpponent, double dy, bool gravity) {
  return {.x = api::Axis{.moveToTarget = xAtOpponent, .offset = dx},
          .y = api::Axis{.moveToTarget = yAtOpponent, .offset = dy},
          .applyG = gravity};
}
}  // namespace

api::AddAttackerOpts atOpponent(double dx, double dy, bool gravity) { return placed(true, dx, true, dy, gravity); }
api::AddAttackerOpts atOpponentX(double dx, double dy, bool gravity) { return placed(true, dx, false, dy, gravity); }
api::AddAttackerOpts fromBody(double dx, double dy, bool gravity) { return placed(false, dx, false, dy, gravity); }

// The controller is looked up from the clip each time the script runs, so one script can serve
// many clips.
display::Script onAttacker(std::function<void(api::AttackerCtrler&)> f) {
  return [f = std::move(f)](display::Clip& c) { f(attackerCtrler(c)); };
}

// ---- parts ----------------------------------------------------------------------------------------------

Part::Part(std::string what, int from, int to, Put put)
    : what_(std::move(what)), from_(from), to_(to), put_(std::move(put)) {}

// The scripts are added in the order of the list, all on the one frame.
Part at(int frame, std::vector<display::Script> scripts) {
  return Part("the script on " + frames(frame, frame), frame, frame,
              [frame, scripts = std::move(scripts)](display::Timeline& t, const PartContext&) {
                for (const display::Script& s : scripts) t.at(frame, s);
              });
}

Part each(int from, int to, display::Script script) {
  return Part(
      "the script on each of " + frames(from, to), from, to,
      [from, to, script = std::move(script)](display::Timeline& t, const PartContext&) { t.each(from, to, script); });
}

// Makes one part for each frame hit, so each is checked against the span on its own: every(5, 12,
// 3) gives frames 5, 8 and 11. When from is after to, the group is empty and puts nothing.
Part every(int from, int to, int step, display::Script script) {
  std::vector<Part> parts;
  // A step of 0 or less counts as 1; otherwise f would never pass to and the loop would not end.
  for (int f = from; f <= to; f += std::max(1, step)) parts.push_back(at(f, script));
  return group(std::move(parts));
}

Part areas(std::string name, std::vector<int> frames, display::Rect box) {
  std::vector<Part> parts;
  for (int f : frames) parts.push_back(area(name, f, f, box));
  return group(std::move(parts));
}

Part label(int frame, std::string name) {
  // The text is finished before the call below, because name is moved into the lambda there and
  // the order in which arguments are evaluated is not fixed. The other makers that build a text
  // named what do the same.
  std::string what = "the label " + quoted(name) + " on " + frames(frame, frame);
  return Part(std::move(what), frame, frame,
              [frame, name = std::move(name)](display::Timeline& t, const PartContext&) { t.label(frame, name); });
}

Part area(std::string name, int from, int to, display::Rect box, display::Place where) {
  std::string what = "the hit area " + quoted(name) + " on " + frames(from, to);
  return Part(std::move(what), from, to,
              [name = std::move(name), from, to, box, where](display::Timeline& t, const PartContext&) {
                t.place(name, from, to, routines::box(box), where);
              });
}

// The class name is settled only when the part is put, since the movie's name comes with the
// context.
Part clip(std::string name, int from, int to, Maker make, display::Place where) {
  std::string what = "the clip " + quoted(name) + " on " + frames(from, to);
  return Part(
      std::move(what), from, to,
      [name = std::move(name), from, to, make = std::move(make), where](display::Timeline& t, const PartContext& c) {
        t.place(name, from, to, make.make(c.movie, name), where);
        // A list is passed only when a body is being built for the name check. The reel's timeline
        // is then built a second time from the same rows, so that its scripts can be read; the
        // placed clip keeps the factory made above.
        if (c.reels != nullptr && make.reel() != nullptr) {
          std::string className = make.className(c.movie, name);
          auto built = make.reel()->timeline(c.movie, className);
          c.reels->push_back({std::move(className), std::move(built)});
        }
      });
}

Part keep(std::string name, int from, int to, display::Place where) {
  std::string what = "the clip " + quoted(name) + " kept on " + frames(from, to);
  return Part(std::move(what), from, to,
              [name = std::move(name), from, to, where](display::Timeline& t, const PartContext&) {
                t.keep(name, from, to, where);
              });
}

// The range covers count blows of every frames each: first 10, count 3, every 4 gives 10 + 12 - 1
// = 21, so frames 10-21.
Part blows(std::string name, int first, int count, int every, display::Rect box) {
  std::string what = "the blows " + quoted(name) + " from frame " + std::to_string(first);
  const int last = first + std::max(count, 0) * std::max(every, 0) - 1;
  // With no blows the formula gives first - 1, so the range is held to at least the first frame;
  // the span check then does not report a part that ends before it begins.
  return Part(std::move(what), first, std::max(first, last),
              [name = std::move(name), first, count, every, box](display::Timeline& t, const PartContext&) {
                placeBlows(t, name, first, count, every, box);
              });
}

namespace {
// A passage's own label gives way to the span's label on the same frame: the frame carries it once.
template <class P>
P underSpanLabel(P p, const PartContext& c) {
  // Both the frame and the text must match: putSpans has by then set the span's label. A passage
  // label with another text, or on another frame, stays. p is a copy, so the passage stored in the
  // part keeps its label for the next timeline.
  if (p.label && p.first == c.first && *p.label == c.label) p.label.reset();
  return p;
}
}  // namespace

Part transformation(TransformationPassage p) {
  // The frames are copied out first, because p is moved into the lambda in the same call that
  // takes them.
  const int from = p.first, to = p.switchAt;
  return Part("the transformation passage on " + frames(from, to), from, to,
              [p = std::move(p)](display::Timeline& t, const PartContext& c) {
                addTransformationPassage(t, underSpanLabel(p, c));
              });
}

Part entrance(EntrancePassage p) {
  const int from = p.first, to = p.idleAt;
  return Part(
      "the entrance passage on " + frames(from, to), from, to,
      [p = std::move(p)](display::Timeline& t, const PartContext& c) { addEntrancePassage(t, underSpanLabel(p, c)); });
}

// A group is only a holder: its 0-0 range and empty function are never used by a span, because
// makeSpan puts the members in its place.
Part group(std::vector<Part> parts) {
  Part g("a group of parts", 0, 0, [](display::Timeline&, const PartContext&) {});
  g.isGroup_ = true;
  g.members_ = std::move(parts);
  return g;
}

// The clip stands on a single frame of the parent, while its area lasts for frames 1 to frames of
// the clip's own timeline.
Part shot(std::string name, int frame, int frames, display::Rect box, display::Place where) {
  std::vector<Area> areas{{name, 1, frames}};
  return clip(std::move(name), frame, frame, carrier(frames, std::move(areas), box), where);
}

Part firedShot(std::string name, int frame, api::FireOpts opts, std::vector<display::Script> after) {
  // The fire script goes first, so the scripts in after follow it on the same frame.
  std::vector<display::Script> scripts{mc::fire(name, opts)};
  scripts.insert(scripts.end(), after.begin(), after.end());
  // The clip is placed on the frame that fires it: for a script of the body's own, missingNames
  // accepts an attacker only if the body holds it on that very frame or the root holds it.
  return group({at(frame, std::move(scripts)), shot(std::move(name), frame)});
}

// The row is checked as soon as the part is written, so a fault in it is thrown before any movie
// is built and without the movie's name.
Part guard(PassageGuard row) {
  checkGuard(row);
  if (row.until)
    throw std::invalid_argument("passage guard " + row.handler +
                                ": a watch has no frames for the kit to arm it on; a script arms it");
  const int from = row.from, to = row.undoAt;
  return Part("the passage guard " + quoted(row.handler) + " on " + frames(from, to), from, to,
              [row = std::move(row)](display::Timeline& t, const PartContext&) {
                // The arming and the disarming script share one row, which lives as long as either
                // script holds it. A fresh one is made for each timeline the part is put on.
                auto shared = std::make_shared<const PassageGuard>(row);
                t.at(row.from, [shared](display::Clip& c) { armGuard(c, shared); });
                t.at(row.undoAt, [shared](display::Clip& c) { disarmGuard(c, *shared); });
              });
}

// ---- spans ----------------------------------------------------------------------------------------------

namespace {

using Fail = std::function<void(const std::string&)>;

Span makeSpan(int first, int last, std::string label, std::string purpose, const std::vector<Part>& parts) {
  Span s{first, last, std::move(label), std::move(purpose), {}};
  // Groups are spliced in where they stand, so that every part is checked and put on its own.
  std::function<void(const Part&)> add = [&](const Part& p) {
    if (!p.isGroup()) {
      s.parts.push_back(p);
      return;
    }
    for (const Part& m : p.members()) add(m);
  };
  for (const Part& p : parts) add(p);
  return s;
}

std::string spanText(const Span& s) {
  return "the span " + std::to_string(s.first) + "-" + std::to_string(s.last) +
         (s.label.empty() ? "" : " " + quoted(s.label));
}

// A clip's frame count, its spans inside frames firstFrame..frames, none of two sharing a frame, and every part
// inside its span.
void checkSpans(const std::vector<Span>& spans, int frames, int firstFrame, const std::string& clip, const Fail& fail) {
  // Both callers pass a fail that throws, so the first fault ends the check and the later tests
  // may rely on the earlier ones.
  if (frames < 1) fail(std::to_string(frames) + " frames (a " + clip + " has 1 or more)");
  for (const Span& s : spans) {
    if (s.last < s.first) fail(spanText(s) + " ends before it begins");
    if (s.first < firstFrame || s.last > frames)
      fail(spanText(s) + " lies outside the " + clip + "'s frames " + std::to_string(firstFrame) + "-" +
           std::to_string(frames));
    for (const Part& p : s.parts) {
      // Both ends are inclusive: in a span 1-8 a part on 5-8 passes and one on 5-9 does not.
      if (p.to() < p.from()) fail(p.what() + " ends before it begins");
      if (p.from() < s.first || p.to() > s.last) fail(p.what() + " lies outside " + spanText(s));
    }
  }
  // Pointers are sorted instead of the spans, which must keep their written order for putSpans.
  std::vector<const Span*> byFrame;
  for (const Span& s : spans) byFrame.push_back(&s);
  std::stable_sort(byFrame.begin(), byFrame.end(), [](const Span* a, const Span* b) { return a->first < b->first; });
  // With each span known to end no earlier than it begins, comparing neighbours in order of first
  // frame is enough to find an overlap. Spans 1-5 and 5-9 clash on frame 5; 1-5 and 6-9 do not,
  // and a gap between spans is allowed.
  for (size_t i = 1; i < byFrame.size(); ++i)
    if (byFrame[i]->first <= byFrame[i - 1]->last)
      fail(spanText(*byFrame[i]) + " overlaps " + spanText(*byFrame[i - 1]) + " on frame " +
           std::to_string(byFrame[i]->first));
}

// The labels of all spans, then each span's parts in order.
void putSpans(display::Timeline& t, const std::vector<Span>& spans, const std::string& movie, const Fail& fail,
              std::vector<PlacedReel>* reels = nullptr) {
  // Labels go on in a pass of their own, so they are all there when the first part is put, even a
  // part of an earlier span.
  for (const Span& s : spans)
    if (!s.label.empty()) t.label(s.first, s.label);
  for (const Span& s : spans) {
    const PartContext context{movie, s.first, s.label, reels};
    for (const Part& p : s.parts) {
      try {
        p.put(t, context);
      } catch (const std::invalid_argument& e) {
        // The part's name is put before its own message. A reel placed in a body has already named
        // its clip in that message, so the text leads from the body through the part to the inner
        // fault.
        fail(p.what() + ": " + e.what());
      }
    }
  }
}

}  // namespace

Reel::Reel(int frames) : frames_(frames) {}

Reel& Reel::span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts) {
  spans_.push_back(makeSpan(first, last, std::move(label), std::move(purpose), parts));
  return *this;
}

void Reel::putOn(display::Timeline& t, const std::string& movie, const std::string& className, int firstFrame) const {
  const std::string where = "movie " + quoted(movie) + ", clip " + quoted(className) + ": ";
  const Fail fail = [&](const std::string& why) { throw std::invalid_argument(where + why); };
  // The rows are checked before anything is put, so a faulty span leaves t untouched. A fault
  // thrown by a part itself can come after earlier parts have been put.
  checkSpans(spans_, frames_, firstFrame, "clip", fail);
  // A caller may bring its own timeline, and its length must equal the reel's frame count, since
  // the spans were checked against that count.
  if (t.totalFrames() != frames_)
    fail("its rows of " + std::to_string(frames_) + " frames put on a timeline of " + std::to_string(t.totalFrames()));
  putSpans(t, spans_, movie, fail);
}

std::shared_ptr<display::Timeline> Reel::timeline(const std::string& movie, const std::string& className) const {
  // The length is raised to 1 so that a reel of 0 frames still reaches checkSpans, which reports
  // the count with the movie and the clip.
  auto t = std::make_shared<display::Timeline>(std::max(frames_, 1));
  putOn(*t, movie, className);
  return t;
}

// The rows are shared and const: the function builds a timeline from them each time a factory is
// made, and reel_ lets clip() read the same rows. Faults in the reel therefore show when the movie
// is built, not here.
Maker attacker(Reel reel) {
  auto rows = std::make_shared<const Reel>(std::move(reel));
  Maker m = Maker::inMovie([rows](const std::string& movie, const std::string& className) {
    return attackerClipOf(rows->timeline(movie, className), className);
  });
  m.reel_ = std::move(rows);
  return m;
}

// Differs from attacker() only in the factory: clipOf makes a plain clip in place of an attacker
// clip.
Maker own(Reel reel) {
  auto rows = std::make_shared<const Reel>(std::move(reel));
  Maker m = Maker::inMovie([rows](const std::string& movie, const std::string& className) {
    return clipOf(rows->timeline(movie, className), className);
  });
  m.reel_ = std::move(rows);
  return m;
}

// ---- the body -------------------------------------------------------------------------------------------

Body::Body(std::string className, int frames) : className_(std::move(className)), frames_(frames) {}

Body& Body::span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts) {
  spans_.push_back(makeSpan(first, last, std::move(label), std::move(purpose), parts));
  return *this;
}

Body& Body::withoutHurtBox() {
  hurtBox_ = false;
  return *this;
}

// Drops the hurt box and also sets the member on each instance of the body, which withoutHurtBox()
// alone does not.
Body& Body::unhittable() {
  hurtBox_ = false;
  return member(api::member::unhittable, display::Value(true));
}

Body& Body::member(std::string name, display::Value value) {
  members_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// Members belong to the instances, not to the timeline, so they are set on each new body after it
// is made, in written order. The list is copied into the factory, which does not depend on this
// Body afterwards.
display::Factory Body::instances(std::shared_ptr<const display::Timeline> timeline) const {
  display::Factory make = clipOf(std::move(timeline), className_);
  if (members_.empty()) return make;
  return [make = std::move(make), members = members_]() {
    std::shared_ptr<display::DisplayObject> body = make();
    for (const auto& [name, value] : members) body->set(name, value);
    return body;
  };
}

Body& Body::onAllFrames(std::string name, Maker make, display::Place where) {
  everywhere_.push_back({std::move(name), std::move(make), where});
  return *this;
}

std::shared_ptr<const display::Timeline> Body::timeline(const std::string& movie,
                                                        std::vector<PlacedReel>* reels) const {
  const std::string where = "movie " + quoted(movie) + ", body " + quoted(className_) + ": ";
  const Fail fail = [&](const std::string& why) { throw std::invalid_argument(where + why); };
  // Runs before the timeline is made, so a frame count below 1 is reported with the movie and the
  // body.
  checkSpans(spans_, frames_, 1, "body", fail);

  auto t = std::make_shared<display::Timeline>(frames_);
  if (hurtBox_) t->place(api::member::bdmn, 1, frames_, box(kHurtBox));
  // Placed on every frame with an empty box, whether or not the body has a hurt box.
  t->place(kAiMain, 1, frames_, box({}));
  for (const Everywhere& e : everywhere_) t->place(e.name, 1, frames_, e.make.make(movie, e.name), e.where);
  putSpans(*t, spans_, movie, fail, reels);
  // The body is whole: its frame index is made here, with the movie, and not by the first play of it.
  t->prepare();
  return t;
}

namespace {
bool placed(const display::Timeline& t, const std::string& name) {
  const auto& ps = t.placements();
  return std::any_of(ps.begin(), ps.end(), [&](const auto& p) { return p.name == name; });
}
}  // namespace

// Reads the scripts of the reel if one is given, else those of the body, but looks labels and
// children up in the body in both cases. The frame reported is one of the timeline whose scripts
// were read.
std::vector<Body::MissingName> Body::missingNames(const display::Timeline& body, const display::Timeline* root,
                                                  const display::Timeline* reel) {
  const display::Timeline& scripted = reel != nullptr ? *reel : body;
  std::vector<MissingName> out;
  for (int f = 1; f <= scripted.totalFrames(); ++f) {
    const std::vector<display::Script>* scripts = scripted.scriptsAt(f);
    if (scripts == nullptr) continue;
    for (const display::Script& s : *scripts)
      for (ScriptName& n : namesOf(s)) {
        // A name counts as missing until one of the cases finds it.
        bool held = false;
        switch (n.kind) {
          case ScriptName::Kind::label:
            held = body.frameOf(n.name) != 0;
            break;
          case ScriptName::Kind::child:
            held = placed(body, n.name);
            break;
          case ScriptName::Kind::attacker:
            // Where the engine looks for the clip to start: the body (on the script's frame when the script is
            // the body's own, on any frame when it is a reel's), then the root.
            held = (reel != nullptr ? placed(body, n.name) : body.placementAt(n.name, f) != nullptr) ||
                   (root != nullptr && placed(*root, n.name));
            break;
        }
        if (!held) out.push_back({f, std::move(n)});
      }
  }
  return out;
}

// ---- the movie ------------------------------------------------------------------------------------------

Movie::Movie(std::string name) : name_(std::move(name)), library_(name_) {}

Movie& Movie::picture(std::string name, display::Rect bounds) {
  library_.picture(std::move(name), bounds);
  return *this;
}

Movie& Movie::sound(std::string name, int lengthFrames) {
  library_.sound(std::move(name), lengthFrames);
  return *this;
}

Movie& Movie::standardSymbols() {
  for (const Face& f : standardFaces()) picture(f.picture);
  return sound(kFormSetSound, 20);
}

// Forms are kept in the order they are added; nothing is checked until rootTimeline.
Movie& Movie::form(int frame, FormSetup setup, Body body) {
  forms_.push_back({frame, std::move(setup), std::move(body)});
  return *this;
}

Movie& Movie::route(DefineRoute r) {
  route_ = r;
  return *this;
}

Movie& Movie::rootField(std::string name, display::Value initial) {
  rootFields_.emplace_back(std::move(name), std::move(initial));
  return *this;
}

// The listing matches on the name alone, in whichever body or clip it is missing. One that matches
// nothing makes checkNames throw, so it must go when the movie gains the name.
Movie& Movie::missingName(std::string name, std::string reason) {
  missing_.push_back({0, std::move(name), std::move(reason)});
  return *this;
}

Movie& Movie::areasWithoutMove(int form, std::vector<std::string> areas, std::string reason) {
  // The reason is copied into each row, while each area name is moved out of the list.
  for (std::string& a : areas) areasWithoutMove_.push_back({form, std::move(a), reason});
  return *this;
}

namespace {
const char* kindText(ScriptName::Kind k) {
  switch (k) {
    case ScriptName::Kind::label:
      return "the label";
    case ScriptName::Kind::child:
      return "the child";
    case ScriptName::Kind::attacker:
      return "the clip to start";
  }
  return "the name";
}
}  // namespace

void Movie::checkNames(const std::vector<BuiltBody>& bodies, const display::Timeline& root) const {
  // Begins with every listed name and loses those that a script really misses; what is left at the
  // end is out of date.
  std::vector<std::string> unused;
  for (const Listed& l : missing_) unused.push_back(l.name);
  auto check = [&](const std::vector<Body::MissingName>& missing, const std::string& where) {
    for (const Body::MissingName& m : missing) {
      auto listed =
          std::find_if(missing_.begin(), missing_.end(), [&](const Listed& l) { return l.name == m.name.name; });
      if (listed == missing_.end())
        throw std::invalid_argument("movie " + quoted(name_) + ", " + where + ": the script on " +
                                    frames(m.frame, m.frame) + " names " + kindText(m.name.kind) + " " +
                                    quoted(m.name.name) + ", which the movie does not hold");
      // Removes all equal entries, so a name listed twice is cleared by one use.
      std::erase(unused, m.name.name);
    }
  };
  for (const BuiltBody& b : bodies) {
    const std::string where = "body " + quoted(b.body->className());
    check(Body::missingNames(*b.timeline, &root), where);
    // A reel's names are looked up in the body that places it, so each reel is checked together
    // with its own body.
    for (const PlacedReel& r : b.reels)
      check(Body::missingNames(*b.timeline, &root, r.timeline.get()), where + ", clip " + quoted(r.className));
  }
  // Can be judged only after the last body, since a listed name may be missing from just one of
  // them.
  if (!unused.empty())
    throw std::invalid_argument("movie " + quoted(name_) + ": " + quoted(unused.front()) +
                                " is listed as a missing name, but no script names it where the movie lacks it");
}

Movie& Movie::ownRoot(RootShape shape, Body body) {
  shape_ = std::move(shape);
  shapeBody_ = std::move(body);
  return *this;
}

std::shared_ptr<const display::Timeline> Movie::rootTimeline() const {
  if (shape_) {
    // The two ways to describe a root exclude each other; forms added beside ownRoot() are
    // refused, not ignored.
    if (!forms_.empty())
      throw std::invalid_argument("movie " + quoted(name_) + ": a root of its own shape takes no template forms");
    std::vector<PlacedReel> reels;
    std::shared_ptr<const display::Timeline> body = shapeBody_->timeline(name_, &reels);
    // The shape may supply its own body factory; without one the body becomes a plain clip of its
    // class.
    display::Factory make =
        shape_->body ? shape_->body(body, shapeBody_->className()) : clipOf(body, shapeBody_->className());
    std::shared_ptr<const display::Timeline> root;
    try {
      // Only this call is wrapped, to add the movie's name; the body was built before it because
      // its faults name the movie already.
      root = shape_->timeline(std::move(make));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("movie " + quoted(name_) + ": " + e.what());
    }
    // The check needs the finished root, because a clip to start may be placed there instead of on
    // the body.
    checkNames({{&*shapeBody_, body, std::move(reels)}}, *root);
    return root;
  }
  std::vector<Form> forms;
  std::vector<BuiltBody> bodies;
  for (const FormRow& f : forms_) {
    // Comes before the body is built, so a setup that needs a symbol the library lacks stops the
    // movie first. Symbols must be registered before rootTimeline is called.
    requireSymbols(f.setup, library_);
    std::vector<PlacedReel> reels;
    auto timeline = f.body.timeline(name_, &reels);
    // Points into forms_, which this const method leaves unchanged, so the pointer holds until
    // checkNames below. The timeline is shared with the form, so what is checked is what plays.
    bodies.push_back({&f.body, timeline, std::move(reels)});
    forms.push_back({.frame = f.frame, .setup = f.setup, .body = f.body.instances(timeline)});
  }
  std::shared_ptr<const display::Timeline> root;
  try {
    root = templateRootTimeline(std::move(forms), route_);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("movie " + quoted(name_) + ": " + e.what());
  }
  checkNames(bodies, *root);
  return root;
}

std::shared_ptr<display::Clip> Movie::newRoot(std::shared_ptr<const display::Timeline> timeline) const {
  // A shape makes its root by itself, and the template route and the root fields below play no
  // part in it.
  if (shape_) return shape_->root(std::move(timeline), name_);
  // Takes the same route_ that rootTimeline gave the template, so the route should not be changed
  // between the two calls.
  auto root = newTemplateRoot(std::move(timeline), name_, route_);
  // Set on each new root, in written order, so every root starts from the same initial values.
  for (const auto& [field, initial] : rootFields_) root->set(field, initial);
  return root;
}

}  // namespace routines
