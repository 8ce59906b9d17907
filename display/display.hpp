// The display tree that movies run on: display objects, timeline clips and the stage.
//
// One displayed frame (Stage::tick) runs in a fixed order:
//   1. per-frame handlers, in registration order; a handler registered during a frame first runs on the
//      next one;
//   2. playheads advance and the scripts of the frames that clips enter run, parents before children; a
//      clip added during the frame runs its frame-1 script in that same frame;
//   3. the host's step (the fight engine), after which newly added clips are brought to frame 1 as well.
// A goto that a clip's own script makes takes effect after that script, and the statements after it still
// run; a goto to the frame shown runs no script (and only sets the clip playing or stopped). A goto from
// anywhere else takes effect at once and stands for the clip's advance of that frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "display/recycle.hpp"
#include "display/value.hpp"

namespace display {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width == 0 && height == 0; }
  double left() const { return width < 0 ? x + width : x; }
  double right() const { return width < 0 ? x : x + width; }
  double top() const { return height < 0 ? y + height : y; }
  double bottom() const { return height < 0 ? y : y + height; }
  bool intersects(const Rect& o) const {
    return left() < o.right() && o.left() < right() && top() < o.bottom() && o.top() < bottom();
  }
  Rect united(const Rect& o) const;
};

class Clip;
class DisplayObject;
class Stage;

// The class names an object reports when its maker gives none of its own.
inline constexpr const char* kDisplayObjectClass = "display::DisplayObject";
inline constexpr const char* kClipClass = "display::Clip";
inline constexpr const char* kStageClass = "display::Stage";

// Where the script runner reports what it had to stop (a goto loop, an unexpected error in a script).
// Missing objects are not reported: they are the normal way a script gives up. Each stage has its own
// (Stage::diagnostics), so that what stops in one match is reported to that match alone.
class Diagnostics {
 public:
  // Where a run of `who` reports: the diagnostics of its stage (stageOfRun), or offStage() without one.
  static Diagnostics& of(const DisplayObject* who);
  // The reports of runs that belong to no stage (a clip played on its own, off any stage).
  static Diagnostics& offStage();
  void report(std::string message);
  std::vector<std::string> take();
  const std::vector<std::string>& messages() const { return messages_; }
  // An extra sink (the engine's trace), called for every report; returns the sink it replaces.
  std::function<void(const std::string&)> setSink(std::function<void(const std::string&)> sink) {
    std::swap(sink, sink_);
    return sink;
  }

 private:
  std::vector<std::string> messages_;
  std::function<void(const std::string&)> sink_;
};

class DisplayObject;

// The name of a dynamic member as an object keeps it: a name too long to be kept in the string itself takes
// recycled room.
using MemberName = std::basic_string<char, std::char_traits<char>, Recycling<char>>;

// A uniform random number in [0, 1) for a script or handler of `who`, drawn from the source of its stage
// (stageOfRun; the match's seeded source, Stage::drawFrom); an object that belongs to no stage draws from a
// fixed-seed source of the display layer.
double random(const DisplayObject& who);

// A reference to something callable, for the length of a call: no copy, no allocation.
template <class F>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
 public:
  template <class F>
  requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::remove_cvref_t<F>, FunctionRef>)
      FunctionRef(F&& f)  // NOLINT: converts from any callable, as std::function does
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))), call_([](void* o, A... a) -> R {
          return std::invoke(*static_cast<std::remove_reference_t<F>*>(o), std::forward<A>(a)...);
        }) {}
  R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

 private:
  void* object_;
  R (*call_)(void*, A...);
};

// Runs one script or handler body on behalf of `who`: a MissingObject ends the run silently; any other
// error ends it too and is reported naming the run, whose name `where` makes only then. Nothing escapes to
// the caller.
void runGuarded(DisplayObject* who, FunctionRef<std::string()> where, FunctionRef<void()> body);
// The same for a run that belongs to `home` when `who` stands on no stage and no run is in progress (a
// sound's completion handler, whose owner may have left its stage or be none).
void runGuarded(DisplayObject* who, Stage* home, FunctionRef<std::string()> where, FunctionRef<void()> body);
// The same with the run's name given as it is: no string is made unless there is something to report.
inline void runGuarded(DisplayObject* who, std::string_view where, FunctionRef<void()> body) {
  runGuarded(
      who, [&] { return std::string(where); }, body);
}

// The object whose frame script or per-frame handler runs now (the innermost one), or null between runs.
// The engine's trace names the caller with it.
DisplayObject* currentRunner();
// The stage that a run of `who` belongs to: the stage it stands on, else the stage on which the innermost run
// in progress started (a body that a form switch took off the stage while its script runs on), else null.
Stage* stageOfRun(const DisplayObject* who);

class DisplayObject : public Object {
 public:
  explicit DisplayObject(std::string className = kDisplayObjectClass);
  // With a class name that every object of a kind shares, made once with its maker: an object made again
  // and again (a projectile, a hit area) copies no string.
  explicit DisplayObject(std::shared_ptr<const std::string> className);
  ~DisplayObject() override;
  // Display objects made and gone so far in the process: a stretch that changes neither made no object and
  // lost none, not even one that came and went within it.
  static std::uint64_t made();
  static std::uint64_t gone();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  std::string className() const final { return classNameRef(); }
  // The class name where it is kept: no copy, for the tests that compare it every frame.
  const std::string& classNameRef() const { return sharedClassName_ ? *sharedClassName_ : className_; }
  void setClassName(std::string c) {
    className_ = std::move(c);
    sharedClassName_.reset();
  }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // The tree. A parent owns its children; `parent()` is null for a detached object.
  DisplayObject* parent() const { return parent_; }
  DisplayObject& parentOrStop() const { return require(parent_, "parent"); }
  Stage* stage() const { return stage_; }
  bool isStage() const { return isStage_; }
  std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject* childAt(int index) const;
  DisplayObject* childByName(std::string_view name) const;
  // The named child, or stops the current run when there is none.
  DisplayObject& child(const std::string& name) const;
  Clip& clipChild(const std::string& name) const;
  int childIndex(const DisplayObject& c) const;  // -1 when not a child
  void setChildIndex(DisplayObject& c, int index);
  // Recycled room: clips that come and go all match long (projectiles and their hit areas) take the room
  // of the lists of those gone before.
  using Children = std::vector<std::shared_ptr<DisplayObject>, Recycling<std::shared_ptr<DisplayObject>>>;
  const Children& children() const { return children_; }

  // Adds c on top (or at index). A child of another parent moves here and keeps its handlers.
  DisplayObject& addChild(std::shared_ptr<DisplayObject> c);
  DisplayObject& addChildAt(std::shared_ptr<DisplayObject> c, int index);
  // Removes c and ends the per-frame handlers of c and everything under it.
  std::shared_ptr<DisplayObject> removeChild(DisplayObject& c);
  void removeFromParent();

  // Position and look, in the parent's coordinates; y grows downward, rotation in degrees.
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  // Shown or hidden: a Boolean whose writes the object's write watch (below) hears.
  class Visibility {
   public:
    explicit Visibility(DisplayObject& owner) : owner_(owner) {}
    Visibility(const Visibility&) = delete;  // read it as a bool: a copy would write to its owner
    Visibility& operator=(bool on);
    Visibility& operator=(const Visibility& other) { return *this = static_cast<bool>(other); }
    operator bool() const { return on_; }

   private:
    DisplayObject& owner_;
    bool on_ = true;
  };
  Visibility visible{*this};

  // The object's own content box in its coordinates (a shape, a picture). A container's bounds also
  // take in its children.
  void setContentBounds(Rect r) { content_ = r; }
  const Rect& contentBounds() const { return content_; }
  Rect bounds() const;                              // own coordinates
  Rect boundsIn(const DisplayObject* space) const;  // null: stage coordinates
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // Carries points from this object's coordinates into `space`'s (null: the stage's), each exactly as
  // space->globalToLocal(localToGlobal(p)) would, with each object's matrix made once for all of them.
  void localToSpace(std::span<Point> points, const DisplayObject* space) const;
  // The same for points that are only compared (overlap tests): where `space` and every object above it are
  // untransformed (no offset, scale or rotation), the way from `space` up to the stage and back down changes
  // no number, so the points of an object under `space` stop there. A zero may come out with the other sign.
  void localToSpaceCompared(std::span<Point> points, const DisplayObject& space) const;
  // Bounding boxes of the two objects overlap in stage coordinates.
  bool hitTestObject(const DisplayObject& other) const;

  // Dynamic members: a member never written reads as undefined.
  // Names are looked up as they are given (a literal makes no string).
  Value get(std::string_view member) const;
  // The member's value where it is kept, or null when it was never written: no copy. It lasts until the
  // member is unset or the object goes.
  const Value* lookup(std::string_view member) const {
    auto it = findMember(member);
    return it == members_.end() ? nullptr : &it->second;
  }
  void set(std::string_view member, Value v);
  // Writes the members `names` (in name order: a table that every object of a kind shares, sorted once) as
  // set() writes each, names[i] taking valueOf(i), or, without `overwrite`, leaving a member there as it is.
  // Each is put beside the one before, without a search down the map.
  void setInNameOrder(std::span<const std::string> names, FunctionRef<Value(std::size_t)> valueOf,
                      bool overwrite = true);
  // Writes every member of `model` with its value, as set() writes each. An object that has no member yet
  // and no write watch (one just made) takes them in one copy of the whole set, without a search for each:
  // objects of a kind whose members a model holds made once (the wrapper root's dozens of fields and
  // callables) start from it.
  void setMembersLike(const DisplayObject& model);
  // The same, then the members `names` (in name order) as setInNameOrder writes them: where the model has
  // each of them already, the copy is walked once to them, with no search and nothing added.
  void setMembersLike(const DisplayObject& model, std::span<const std::string> names,
                      FunctionRef<Value(std::size_t)> valueOf);
  // Hears every write to a dynamic member of this object and to its `visible` ("visible"), after it is
  // made, with the value written. One watch per object; an empty one ends it.
  using WriteWatch = std::function<void(const MemberName& member, const Value& value)>;
  void watchWrites(WriteWatch watch) { watch_ = std::move(watch); }
  bool has(std::string_view member) const { return findMember(member) != members_.end(); }
  void unset(std::string_view member) {
    if (auto it = findMember(member); it != members_.end()) {
      forgetRecent();
      members_.erase(it);
    }
  }
  // Calls a callable member; stops the current run when there is none.
  template <class... A>
  Value callMember(std::string_view member, A&&... a) {
    // Called where it is kept, not on a copy: the call holds its function while it may overwrite the member.
    const Value* v = lookup(member);
    return v != nullptr ? (*v)(std::forward<A>(a)...) : Value()(std::forward<A>(a)...);
  }

  // Per-frame handlers on this object. The key is the handler's identity: adding a key twice changes
  // nothing, removing an absent key does nothing. `guard`, when given, is the object whose life bounds the
  // handler (a clip registering on the stage); by default it is this object. A handler runs only while
  // both this object and its guard are on the stage, and ends when either is removed.
  // The handler is kept in a recycled block, with its key: adding one allocates nothing once handlers of
  // its size have come and gone.
  // Keys are taken as they are given (a literal makes no string).
  template <class F>
  void addFrameHandler(std::string_view key, F&& fn, DisplayObject* guard = nullptr) {
    if (hasFrameHandler(key)) return;
    using Kept = RunOf<std::decay_t<F>>;
    addRun(std::allocate_shared<Kept>(Recycling<Kept>{}, Handler::Key(key.data(), key.size()), std::forward<F>(fn)),
           guard);
  }
  void removeFrameHandler(std::string_view key);
  bool hasFrameHandler(std::string_view key) const;
  bool hasFrameHandlers() const { return !handlers_.empty(); }
  void clearFrameHandlers() { handlers_.clear(); }

  // Stage listeners: per-frame handlers that this object attaches to the stage it stands on, run with every
  // other handler in attach order, before the frame scripts. Their identity is this object and the key, so
  // two objects attach listeners of one name side by side; attaching one twice changes nothing, detaching
  // an absent one does nothing; they end when this object leaves the stage. Off a stage nothing is attached
  // (false); detaching reaches the stage the object stands on now.
  bool addStageListener(std::string_view key, std::function<void()> fn);
  void removeStageListener(std::string_view key);
  bool hasStageListener(std::string_view key) const;

  virtual Clip* asClip() { return nullptr; }

  // A tag of the object's class, for classes of the layers above that are asked for by type every frame
  // (the wrapper root and body): comparing it costs nothing, where a cast across modules compares type
  // names. Null unless the class sets one; a class sets its own, and its instances are of it or derived.
  const void* classTag() const { return classTag_; }

 protected:
  void setClassTag(const void* tag) { classTag_ = tag; }
  friend class Stage;
  friend class Clip;
  struct Handler {
    // The key and the body, shared so that a run outlives the handler's removal during it.
    // Handlers come and go all match long: their runs and the room for their keys take recycled blocks.
    using Key = std::basic_string<char, std::char_traits<char>, Recycling<char>>;
    struct Run {
      explicit Run(Key k) : key(std::move(k)) {}
      virtual ~Run() = default;
      virtual void call() const = 0;
      Key key;
    };
    std::shared_ptr<const Run> run;
    std::weak_ptr<Object> guard;
    // The object whose life bounds it (its guard, else its owner), compared by address only: for a stage
    // listener, the object that attached it.
    const DisplayObject* guardObject = nullptr;
    bool guarded = false;
    std::uint64_t seq = 0;
    std::uint64_t addedAt = 0;  // stage frame during which it was added
  };
  // A handler's run with its callable kept by value.
  template <class F>
  struct RunOf final : Handler::Run {
    RunOf(Handler::Key k, F f) : Run(std::move(k)), fn(std::move(f)) {}
    void call() const override { fn(); }
    mutable F fn;
  };
  void addRun(std::shared_ptr<const Handler::Run> run, DisplayObject* guard);
  // The handler of that number in an object's list of handlers, or the list's end.
  template <class List>
  static auto findHandler(List& handlers, std::uint64_t seq, std::uint32_t& hint) -> decltype(handlers.begin());
  void endHandlersTree();
  // Has this object a stage listener of that key on `st`?
  bool stageHasListener(const Stage& st, std::string_view key) const;
  void attach(std::shared_ptr<DisplayObject> c, int index);
  std::vector<Handler, Recycling<Handler>> handlers_;  // recycled room: a clip that adds its first takes no heap
  Children children_;
  bool isStage_ = false;     // the top of a tree that counts frames (a plain test, not a cast, on every walk up)
  bool registered_ = false;  // has added a handler: the stage's list of handlers may name it
  // The stage at the top of this object's tree, or null: kept by every attach and removal for the whole
  // subtree they move (a subtree's objects share it), so that asking costs no walk up the tree.
  Stage* stage_ = nullptr;
  void setStageTree(Stage* s);
  const void* classTag_ = nullptr;
  // May this object or an object under it be a clip that has not started? Set for a new object and along
  // the way up from every attach; cleared when the walk that starts new clips looks under the object.
  bool mayHoldUnstarted_ = true;

 private:
  std::string className_;
  std::shared_ptr<const std::string> sharedClassName_;  // the class name when it is shared, else className_
  std::string name_;
  DisplayObject* parent_ = nullptr;
  Rect content_;
  // Its nodes and the room of long names are recycled: a member first written in a steady frame takes the
  // memory of one gone before.
  using Members = std::map<MemberName, Value, std::less<>, Recycling<std::pair<const MemberName, Value>>>;
  // The member of that name, or end. Members found before are tried first, in a small table by a cheap
  // mark of the name (its length and three of its bytes): names asked for again and again (a clip's
  // controllers and flags, read in turn by its handlers every frame) are found with one comparison instead
  // of a walk down the map of all members, also on a root that reads a dozen of them every frame.
  Members::iterator findMember(std::string_view member) const {
    const std::size_t slot = slotOf(member);
    if ((known_ >> slot) & 1u) {
      if (recent_.at[slot]->first == member) return recent_.at[slot];
    }
    auto it = const_cast<Members&>(members_).find(member);
    if (it != members_.end()) {
      recent_.at[slot] = it;
      known_ |= std::uint64_t{1} << slot;
    }
    return it;
  }
  static std::size_t slotOf(std::string_view n) {
    if (n.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(n[i])); };
    return (n.size() * 7 + byte(0) + byte(n.size() / 2) * 3 + byte(n.size() - 1) * 5) % kRecent;
  }
  void forgetRecent() { known_ = 0; }
  // Room for the dozens of names a wrapper root and its body read every frame, with few of them sharing a slot.
  static constexpr std::size_t kRecent = 64;
  Members members_;
  // The members found before, by slotOf, kept while no member is taken away (map nodes stay where they are
  // until then); known_ marks the slots that hold one. A slot is read only once written: the table is left
  // as it comes, so that an object made (a projectile, its hit areas) does not write all of it.
  union Recent {
    Recent() {}  // NOLINT: leaves the slots unwritten
    Members::iterator at[kRecent];
  };
  mutable Recent recent_;
  mutable std::uint64_t known_ = 0;
  WriteWatch watch_;
};

// A frame script: runs when its clip enters the frame.
using Script = std::function<void(Clip&)>;
using Factory = std::function<std::shared_ptr<DisplayObject>()>;

// Where a placed child stands.
struct Place {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
  bool visible = true;
};

// The frames of a clip: numbered from 1, labels, scripts and child instances placed on frame spans.
// Built once per symbol and shared by every instance of it.
class Timeline {
 public:
  explicit Timeline(int totalFrames = 1);
  int totalFrames() const { return total_; }

  Timeline& label(int frame, std::string name);
  // Adds a script to a frame; the scripts of one frame make one run, in the order added.
  Timeline& at(int frame, Script s);
  template <class S1, class S2, class... S>
  Timeline& at(int frame, S1&& s1, S2&& s2, S&&... rest) {
    at(frame, Script(std::forward<S1>(s1)));
    return at(frame, std::forward<S2>(s2), std::forward<S>(rest)...);
  }
  // The same script on every frame from `from` to `to`.
  Timeline& each(int from, int to, const Script& s);
  // A new child instance on frames from..to (inclusive): it is made when the playhead enters the span and
  // goes when it leaves. Placements of one name on touching spans are different instances.
  Timeline& place(std::string instance, int from, int to, Factory make, Place where = {});
  // The instance placed on the frames just before `from` stays on from..to, moved to `where` (a later
  // keyframe of the same instance).
  Timeline& keep(const std::string& instance, int from, int to, Place where);

  int frameOf(std::string_view label) const;  // 0 when there is no such label
  // The last label at or before the frame, "" if none; it stands as long as the timeline.
  const std::string& labelAt(int frame) const;
  const std::vector<std::pair<int, std::string>>& labels() const { return labels_; }
  const std::vector<Script>* scriptsAt(int frame) const;

  struct Placement {
    std::string name;
    int from, to;
    Factory make;
    Place where;
    int run = 0;  // the instance: placements of one run share it
    int id = 0;   // the instance name's number in this timeline
  };
  const std::vector<Placement>& placements() const { return placements_; }
  // The placement of `name` active on `frame`, or null.
  const Placement* placementAt(std::string_view name, int frame) const;
  // The same by the name's number (Placement::id).
  const Placement* placementOf(int id, int frame) const;
  // The numbers in placements() of the placements active on `frame`, in the timeline's order.
  std::span<const int> activeAt(int frame) const;
  // Are exactly the placements of frame - 1 active on `frame` (false for frame 1)?
  bool placesAsBefore(int frame) const;
  // Builds the index of the placements active on each frame, where activeAt and placesAsBefore would build
  // it on first use: a timeline made whole with its movie has it before any clip plays it (a form switch
  // that enters a body for the first time builds nothing), and shares it read-only from then on. A
  // placement added later makes the index again on first use. (The label and instance name indexes are kept
  // as labels and placements are added.)
  void prepare() const;
  // Counts the placements added: a clip that placed its instances under one count knows they still hold.
  std::uint64_t placementsVersion() const { return version_; }

 private:
  int idOf(const std::string& name);
  int total_;
  int runs_ = 0;
  std::vector<std::pair<int, std::string>> labels_;  // sorted by frame
  std::map<int, std::vector<Script>> scripts_;
  std::vector<Placement> placements_;
  std::map<std::string, int, std::less<>> ids_;  // instance name -> its number
  std::vector<std::vector<int>> byId_;           // per name number: its placements, in order
  // Per frame, the placements active on it (frame f's are active_[activeFrom_[f] .. activeFrom_[f + 1])),
  // made on first use after the last placement was added.
  mutable std::vector<int> activeFrom_;
  mutable std::vector<int> active_;
  mutable std::vector<char> asBefore_;  // per frame: placesAsBefore, made with active_
  // The labels by name, each name once (its first place in labels_, the frame frameOf answers): places in
  // labels_, by the length of the name and then by its bytes, kept as labels are added (a goto by label and
  // a label asked for compare a few names, not every label of a body; no lookup in a frame builds it).
  std::vector<int> byLabel_;
  // The instance names' numbers ordered as the labels are (by length, then bytes), kept as names are added:
  // a name is looked up for every hit of a body's area and every clip spawned.
  std::vector<int> idsByName_;
  std::uint64_t version_ = 0;
  void index() const;
  // The name of an instance number: the name of its first placement (every number has one).
  std::string_view idName(int id) const {
    return placements_[static_cast<size_t>(byId_[static_cast<size_t>(id)].front())].name;
  }
  std::string_view labelName(int i) const { return labels_[static_cast<size_t>(i)].second; }
};

class Clip : public DisplayObject {
 public:
  // At most this many script runs for one clip in one displayed frame; past it the clip stops for the
  // frame and the loop is reported.
  static constexpr int kMaxRunsPerFrame = 64;

  explicit Clip(std::shared_ptr<const Timeline> timeline = nullptr, std::string className = kClipClass);
  Clip(std::shared_ptr<const Timeline> timeline, std::shared_ptr<const std::string> className);
  Clip* asClip() override { return this; }

  const Timeline& timeline() const { return *timeline_; }
  int currentFrame() const { return current_ > 0 ? current_ : 1; }
  const std::string& currentLabel() const { return timeline_->labelAt(currentFrame()); }
  int totalFrames() const { return timeline_->totalFrames(); }
  bool isPlaying() const { return playing_; }
  bool hasLabel(std::string_view label) const { return timeline_->frameOf(label) != 0; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void nextFrame();
  void prevFrame();

  // Has the clip shown its first frame yet.
  bool started() const { return started_; }
  // Brings a clip that has not started to frame 1 and runs that frame's scripts.
  void start();
  // Step 2 of a displayed frame for this clip: start it, or advance a playing clip one frame.
  void advance();

 private:
  int resolve(const std::string& label) const;
  void requestGoto(int frame, bool play);
  void enter(int frame);
  void runFrom(int frame);
  void updatePlacements(int from, int to);
  bool budget();

  std::shared_ptr<const Timeline> timeline_;
  int current_ = 1;
  bool playing_ = true;
  bool started_ = false;
  int scriptDepth_ = 0;
  std::optional<std::pair<int, bool>> pending_;  // goto requested by the clip's own script
  std::uint64_t movedAt_ = 0;                    // stage frame in which the playhead last moved
  std::uint64_t runsFrame_ = 0;
  int runs_ = 0;
  bool exhausted_ = false;
  struct Placed {
    int id;  // the instance name's number in the timeline
    std::weak_ptr<DisplayObject> instance;
    // The instance's address, compared before the weak pointer is asked whether it still lives: a search
    // for a depth compares every child with every placed instance.
    const DisplayObject* address;
    int run;
    int placement;  // its number in the timeline's placements (a number stays valid as placements are added)
  };
  std::vector<Placed, Recycling<Placed>> placed_;  // at most one per name; recycled room, as clips come and go
  // The timeline's placements version under which placed_ was last brought up to date, and whether every
  // placement active then got its instance.
  std::uint64_t placedVersion_ = ~std::uint64_t{0};
  bool placedAll_ = false;
};

// What changes on a stage that its host may want to hear of (the engine's trace): a stage listener
// attached or detached (`who` the object, `key` its key), a child moved to another depth (`who` the child,
// `key` its parent's name, `index` its new index). The key lasts for the call that hears the note.
struct StageNote {
  enum class Kind { ListenerAdded, ListenerRemoved, ChildIndex };
  Kind kind;
  const DisplayObject& who;
  std::string_view key;
  int index = 0;
};

// The top of the tree. It counts displayed frames and runs them.
class Stage : public DisplayObject {
 public:
  enum class Phase { Idle, Handlers, Scripts, Host };
  Stage();
  // Hears the stage's notes; an empty watch ends it.
  void watch(std::function<void(const StageNote&)> w) { watch_ = std::move(w); }
  void note(const StageNote& n) const {
    if (watch_) watch_(n);
  }
  std::uint64_t frame() const { return frame_; }
  Phase phase() const { return phase_; }
  // Runs one displayed frame; `host` is the engine's step (phase 3).
  void tick(const std::function<void()>& host = {});
  // Starts every clip on the stage that has not shown its first frame yet.
  void startNew();

  // What the script runner had to stop in the runs on this stage.
  Diagnostics& diagnostics() { return diagnostics_; }
  // The source that display::random draws from for the runs on this stage (the host's seeded source); without one,
  // a fixed-seed source of the stage's own.
  void drawFrom(std::function<double()> draw) { draw_ = std::move(draw); }
  double draw();
  // While it lives, display::random on the stage draws from another source, then from the one before again.
  class Drawing {
   public:
    Drawing(Stage& stage, std::function<double()> draw);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

   private:
    Stage& stage_;
    std::function<double()> previous_;
  };
  // A key that no other call on this stage gives: `prefix` and a number (per-frame handlers that clips keep
  // on the stage, one for each clip's life).
  std::string uniqueKey(std::string_view prefix);

 private:
  friend class DisplayObject;
  void runHandlers();
  void advanceTree(DisplayObject& node);
  void startTree(DisplayObject& node, bool& any);
  std::uint64_t frame_ = 0;
  Phase phase_ = Phase::Idle;
  // Objects attached to a parent on this stage so far. Only such an attach brings a clip that has not
  // started onto the stage, so a stage whose last walk found none to start needs no walk until it moves.
  std::uint64_t attaches_ = 0;
  std::uint64_t startedAll_ = ~std::uint64_t{0};  // the attach count when a walk last found no clip to start
  std::function<void(const StageNote&)> watch_;
  Diagnostics diagnostics_;
  std::function<double()> draw_;
  std::uint64_t ownDraws_ = 0x853C49E6748FEA9Bull;  // the fixed-seed source without the host's: runs repeat
  std::uint64_t keys_ = 0;
};

}  // namespace display
