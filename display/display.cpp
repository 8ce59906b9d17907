#include "display/display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <numbers>
#include <stdexcept>

#include "display/scratch.hpp"

namespace display {

namespace {

std::uint64_t g_handlerSeq = 0;
// The script and handler runs in progress, innermost last, each with the stage it belongs to (stageOfRun);
// room for the deepest nesting that a frame reaches from the start, so that a deeper run than any before
// takes no heap in a steady frame.
struct Running {
  DisplayObject* who;
  Stage* stage;
};
std::vector<Running> g_runners = [] {
  std::vector<Running> v;
  v.reserve(256);
  return v;
}();
// Every handler added and not yet seen gone, in the order added (by its seq), with its owner: a frame finds
// the due ones in this order, without a walk of the tree or a sort. An entry whose handler has gone drops
// out the next time a frame looks; an owner's entries go with the owner.
struct Registration {
  DisplayObject* owner;
  std::uint64_t seq;
};
std::vector<Registration>& registrations() {
  static auto* r = new std::vector<Registration>();  // never destroyed, as the lists above
  return *r;
}

// The displayed frame an object lives in: its stage's, or for an object off any stage, the frame of the stage
// whose run is in progress (a clip that a script makes and starts before it adds it), else none (0).
std::uint64_t frameOf(const DisplayObject& o) {
  Stage* s = stageOfRun(&o);
  return s ? s->frame() : 0;
}

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point invert(Point p) const {
    double det = a * d - b * c;
    if (det == 0) return {0, 0};
    double x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
  }
};

Matrix localMatrix(const DisplayObject& o) {
  double r = o.rotation * std::numbers::pi / 180.0;
  // Unrotated (nearly every object): cos 0 is 1 and sin r is r itself, its sign of zero included.
  double cs = 1, sn = r;
  if (o.rotation != 0) {
    cs = std::cos(r);
    sn = std::sin(r);
  }
  Matrix m;
  m.a = cs * o.scaleX;
  m.b = sn * o.scaleX;
  m.c = -sn * o.scaleY;
  m.d = cs * o.scaleY;
  m.tx = o.x;
  m.ty = o.y;
  return m;
}

template <class F>
Rect mapRect(const Rect& r, F&& f) {
  Point ps[4] = {f(Point{r.left(), r.top()}), f(Point{r.right(), r.top()}), f(Point{r.left(), r.bottom()}),
                 f(Point{r.right(), r.bottom()})};
  double x0 = ps[0].x, x1 = ps[0].x, y0 = ps[0].y, y1 = ps[0].y;
  for (const Point& p : ps) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool inSubtree(const DisplayObject* o, const DisplayObject* root) {
  for (; o != nullptr; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

Rect Rect::united(const Rect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  double l = std::min(left(), o.left()), t = std::min(top(), o.top());
  double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

// ---- diagnostics and the runner ------------------------------------------------------------------

Diagnostics& Diagnostics::offStage() {
  static Diagnostics d;
  return d;
}

Diagnostics& Diagnostics::of(const DisplayObject* who) {
  Stage* s = stageOfRun(who);
  return s ? s->diagnostics() : offStage();
}

void Diagnostics::report(std::string message) {
  if (sink_) sink_(message);
  // Kept for those who read them; a script that fails every frame must not fill the memory.
  constexpr size_t kKept = 1000;
  if (messages_.size() >= kKept) messages_.erase(messages_.begin(), messages_.begin() + kKept / 2);
  messages_.push_back(std::move(message));
}

std::vector<std::string> Diagnostics::take() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

void runGuarded(DisplayObject* who, FunctionRef<std::string()> where, FunctionRef<void()> body) {
  runGuarded(who, nullptr, where, body);
}

void runGuarded(DisplayObject* who, Stage* home, FunctionRef<std::string()> where, FunctionRef<void()> body) {
  // The run belongs to the stage it starts on, also if the body takes its object off that stage.
  Stage* stage = stageOfRun(who);
  if (stage == nullptr) stage = home;
  g_runners.push_back({who, stage});
  try {
    body();
  } catch (const MissingObject&) {
    // The script reached for something that is not there: the rest of this run is skipped.
  } catch (const std::exception& e) {
    (stage ? stage->diagnostics() : Diagnostics::offStage()).report(where() + ": stopped by an error: " + e.what());
  } catch (...) {
    (stage ? stage->diagnostics() : Diagnostics::offStage()).report(where() + ": stopped by an unknown error");
  }
  g_runners.pop_back();
}

DisplayObject* currentRunner() { return g_runners.empty() ? nullptr : g_runners.back().who; }

Stage* stageOfRun(const DisplayObject* who) {
  if (who != nullptr && who->stage() != nullptr) return who->stage();
  return g_runners.empty() ? nullptr : g_runners.back().stage;
}

namespace {
// One step of the fixed-seed source (a linear congruential generator): a uniform number in [0, 1).
double fixedSeedDraw(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(state >> 11) * 0x1.0p-53;
}
}  // namespace

double random(const DisplayObject& who) {
  if (Stage* s = stageOfRun(&who)) return s->draw();
  static std::uint64_t offStage = 0x853C49E6748FEA9Bull;  // objects of no stage: a fixed seed, runs repeat
  return fixedSeedDraw(offStage);
}

// ---- DisplayObject -------------------------------------------------------------------------------

namespace {
std::uint64_t g_made = 0, g_gone = 0;
}  // namespace

std::uint64_t DisplayObject::made() { return g_made; }
std::uint64_t DisplayObject::gone() { return g_gone; }

DisplayObject::DisplayObject(std::string className) : className_(std::move(className)) { ++g_made; }

DisplayObject::~DisplayObject() {
  ++g_gone;
  for (auto& c : children_)
    if (c && c->parent_ == this) {
      c->parent_ = nullptr;
      c->setStageTree(nullptr);
    }
  if (registered_) std::erase_if(registrations(), [this](const Registration& r) { return r.owner == this; });
}

void DisplayObject::setStageTree(Stage* s) {
  if (stage_ == s) return;  // the subtree shares its root's stage: it has it already
  stage_ = s;
  for (auto& c : children_) c->setStageTree(s);
}

DisplayObject* DisplayObject::childAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

DisplayObject* DisplayObject::childByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

DisplayObject& DisplayObject::child(const std::string& name) const {
  DisplayObject* c = childByName(name);
  if (c == nullptr) missing("child \"" + name + "\" of \"" + name_ + "\"");
  return *c;
}

Clip& DisplayObject::clipChild(const std::string& name) const {
  Clip* c = child(name).asClip();
  if (c == nullptr) missing("clip \"" + name + "\" of \"" + name_ + "\"");
  return *c;
}

int DisplayObject::childIndex(const DisplayObject& c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &c) return static_cast<int>(i);
  return -1;
}

void DisplayObject::setChildIndex(DisplayObject& c, int index) {
  int at = childIndex(c);
  if (at < 0) missing("child \"" + c.name() + "\" to reorder");
  auto keep = children_[static_cast<size_t>(at)];
  children_.erase(children_.begin() + at);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  if (Stage* st = stage()) st->note({StageNote::Kind::ChildIndex, c, name(), index});
}

void DisplayObject::attach(std::shared_ptr<DisplayObject> c, int index) {
  if (!c || c.get() == this) return;
  if (inSubtree(this, c.get())) return;  // an object cannot hold its own ancestor
  if (c->parent_ != nullptr) {
    // A move: the child keeps its handlers.
    auto& sib = c->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), c), sib.end());
  }
  c->parent_ = this;
  c->setStageTree(stage_);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, std::move(c));
  if (stage_ != nullptr) ++stage_->attaches_;
  for (DisplayObject* up = this; up != nullptr; up = up->parent_) up->mayHoldUnstarted_ = true;
}

DisplayObject& DisplayObject::addChild(std::shared_ptr<DisplayObject> c) {
  DisplayObject& ref = *c;
  attach(std::move(c), numChildren());
  return ref;
}

DisplayObject& DisplayObject::addChildAt(std::shared_ptr<DisplayObject> c, int index) {
  DisplayObject& ref = *c;
  attach(std::move(c), index);
  return ref;
}

std::shared_ptr<DisplayObject> DisplayObject::removeChild(DisplayObject& c) {
  int at = childIndex(c);
  if (at < 0) return nullptr;
  auto keep = children_[static_cast<size_t>(at)];
  Stage* st = stage();
  children_.erase(children_.begin() + at);
  keep->parent_ = nullptr;
  keep->setStageTree(nullptr);
  keep->endHandlersTree();
  // Handlers that other objects on the stage hold on behalf of the removed clips end too. Only an object
  // that has added a handler can hold one: the owners of the registrations are looked at, not every object
  // of the tree. They are listed first, since ending a handler may end objects that leave the registrations.
  if (st != nullptr) {
    Scratch<DisplayObject*> holders;
    for (const Registration& r : registrations()) {
      // An owner of several handlers (the stage, with every stage listener) is listed once.
      if (r.owner->stage_ != st || r.owner->handlers_.empty()) continue;
      if (std::find(holders->begin(), holders->end(), r.owner) == holders->end()) holders->push_back(r.owner);
    }
    for (DisplayObject* o : *holders) {
      auto& hs = o->handlers_;
      hs.erase(std::remove_if(hs.begin(), hs.end(),
                              [&](const Handler& h) {
                                if (!h.guarded) return false;
                                auto g = h.guard.lock();
                                return !g || inSubtree(static_cast<DisplayObject*>(g.get()), keep.get());
                              }),
               hs.end());
    }
  }
  return keep;
}

void DisplayObject::removeFromParent() {
  if (parent_ != nullptr) parent_->removeChild(*this);
}

void DisplayObject::endHandlersTree() {
  handlers_.clear();
  for (auto& c : children_) c->endHandlersTree();
}

Rect DisplayObject::bounds() const {
  Rect r = content_;
  for (auto& c : children_) {
    Rect cb = c->bounds();
    if (cb.empty()) continue;
    Matrix m = localMatrix(*c);
    r = r.united(mapRect(cb, [&](Point p) { return m.apply(p); }));
  }
  return r;
}

Point DisplayObject::localToGlobal(Point p) const {
  for (const DisplayObject* o = this; o != nullptr && !o->isStage_; o = o->parent_) p = localMatrix(*o).apply(p);
  return p;
}

Point DisplayObject::globalToLocal(Point p) const {
  // From the top of the tree down: the parent's space first, then this object's (no list of the chain).
  if (isStage_) return p;
  if (parent_ != nullptr) p = parent_->globalToLocal(p);
  return localMatrix(*this).invert(p);
}

namespace {
// Carries points from the stage's coordinates into `o`'s: the parent's space first, then o's own.
void stageToLocal(const DisplayObject* o, std::span<Point> points) {
  if (o == nullptr || o->isStage()) return;
  stageToLocal(o->parent(), points);
  Matrix m = localMatrix(*o);
  for (Point& p : points) p = m.invert(p);
}
}  // namespace

void DisplayObject::localToSpace(std::span<Point> points, const DisplayObject* space) const {
  for (const DisplayObject* o = this; o != nullptr && !o->isStage_; o = o->parent_) {
    Matrix m = localMatrix(*o);
    for (Point& p : points) p = m.apply(p);
  }
  stageToLocal(space, points);
}

namespace {
bool untransformed(const DisplayObject& o) {
  return o.x == 0 && o.y == 0 && o.rotation == 0 && o.scaleX == 1 && o.scaleY == 1;
}
}  // namespace

void DisplayObject::localToSpaceCompared(std::span<Point> points, const DisplayObject& space) const {
  for (const DisplayObject* o = &space; o != nullptr && !o->isStage_; o = o->parent_)
    if (!untransformed(*o)) return localToSpace(points, &space);
  const DisplayObject* o = this;
  for (; o != nullptr && o != &space && !o->isStage_; o = o->parent_) {
    Matrix m = localMatrix(*o);
    for (Point& p : points) p = m.apply(p);
  }
  if (o != &space) stageToLocal(&space, points);  // not under `space`: down from the stage as it stands
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
  Rect b = bounds();
  if (b.empty()) return b;
  return mapRect(b, [&](Point p) {
    Point g = localToGlobal(p);
    return space ? space->globalToLocal(g) : g;
  });
}

double DisplayObject::width() const {
  Matrix m = localMatrix(*this);
  return mapRect(bounds(), [&](Point p) { return m.apply(p); }).width;
}

double DisplayObject::height() const {
  Matrix m = localMatrix(*this);
  return mapRect(bounds(), [&](Point p) { return m.apply(p); }).height;
}

void DisplayObject::setWidth(double w) {
  double b = bounds().width;
  if (b != 0) scaleX = w / b;
}

void DisplayObject::setHeight(double h) {
  double b = bounds().height;
  if (b != 0) scaleY = h / b;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  Rect a = boundsIn(nullptr), b = other.boundsIn(nullptr);
  if (a.empty() || b.empty()) return false;
  return a.intersects(b);
}

Value DisplayObject::get(std::string_view member) const {
  auto it = findMember(member);
  return it == members_.end() ? Value() : it->second;
}

void DisplayObject::set(std::string_view member, Value v) {
  auto it = findMember(member);
  if (it != members_.end())
    it->second = std::move(v);
  else
    it = members_.emplace(MemberName(member.data(), member.size()), std::move(v)).first;
  if (watch_) watch_(it->first, it->second);
}

void DisplayObject::setInNameOrder(std::span<const std::string> names, FunctionRef<Value(std::size_t)> valueOf,
                                   bool overwrite) {
  auto at = members_.begin();  // the first member not before the name to write
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    while (at != members_.end() && std::string_view(at->first) < name) ++at;
    Members::iterator it;
    if (at != members_.end() && std::string_view(at->first) == name) {
      if (!overwrite) continue;
      it = at;
      it->second = valueOf(i);
    } else {
      it = members_.emplace_hint(at, MemberName(name.data(), name.size()), valueOf(i));
    }
    if (watch_) watch_(it->first, it->second);
  }
}

DisplayObject::Visibility& DisplayObject::Visibility::operator=(bool on) {
  on_ = on;
  if (owner_.watch_) owner_.watch_("visible", Value(on));
  return *this;
}

void DisplayObject::addRun(std::shared_ptr<const Handler::Run> run, DisplayObject* guard) {
  Handler h;
  h.run = std::move(run);
  h.guardObject = guard != nullptr ? guard : this;
  if (guard != nullptr && guard != this) {
    h.guard = guard->weak_from_this();
    h.guarded = true;
  }
  h.seq = ++g_handlerSeq;
  h.addedAt = frameOf(*this);
  registrations().push_back({this, h.seq});
  registered_ = true;
  handlers_.push_back(std::move(h));
}

// An object's handlers stand in the order added, which is the order of their numbers (each takes the next
// number, and a removal keeps the order of the others): the handler of a number is found by halves.
template <class List>
auto DisplayObject::findHandler(List& handlers, std::uint64_t seq) -> decltype(handlers.begin()) {
  auto it = std::lower_bound(handlers.begin(), handlers.end(), seq,
                             [](const Handler& h, std::uint64_t n) { return h.seq < n; });
  return it != handlers.end() && it->seq == seq ? it : handlers.end();
}

void DisplayObject::removeFrameHandler(std::string_view key) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [&](const Handler& h) { return std::string_view(h.run->key) == key; }),
                  handlers_.end());
}

namespace {
// An object's identity in the keys of its stage listeners: its address in hexadecimal after "0x", as
// printf's %p writes it, made without a formatted print.
class ListenerId {
 public:
  explicit ListenerId(const DisplayObject* who) {
    auto v = reinterpret_cast<std::uintptr_t>(who);
    char digits[2 * sizeof(void*)];
    std::size_t n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v != 0);
    text_[size_++] = '0';
    text_[size_++] = 'x';
    while (n > 0) text_[size_++] = digits[--n];
  }
  std::string_view view() const { return {text_, size_}; }

 private:
  char text_[2 + 2 * sizeof(void*)];
  std::size_t size_ = 0;
};

constexpr char kListenerSeparator = '\x1f';

// The key of an object's stage listener on the stage: the listener's key, a separator and the object's
// identity. Made in room of its own for keys of the usual length (no string on the heap), else in `longer`.
class ListenerKey {
 public:
  ListenerKey(std::string_view key, const ListenerId& id) {
    const std::string_view i = id.view();
    const std::size_t n = key.size() + 1 + i.size();
    char* out = text_;
    if (n > sizeof text_) {
      longer_.resize(n);
      out = longer_.data();
    }
    key.copy(out, key.size());
    out[key.size()] = kListenerSeparator;
    i.copy(out + key.size() + 1, i.size());
    view_ = {out, n};
  }
  ListenerKey(const ListenerKey&) = delete;
  ListenerKey& operator=(const ListenerKey&) = delete;
  std::string_view view() const { return view_; }

 private:
  char text_[64];
  std::string longer_;
  std::string_view view_;
};

// Is `full` the stage key of that listener? Compared piece by piece: asking whether a listener is there, or
// taking it away, makes no key (a string that long would be a heap allocation on every frame that asks).
bool isListenerKey(std::string_view full, std::string_view key, const ListenerId& id) {
  const std::string_view f = full, i = id.view();
  return f.size() == key.size() + 1 + i.size() && f.starts_with(key) && f[key.size()] == kListenerSeparator &&
         f.ends_with(i);
}
}  // namespace

bool DisplayObject::stageHasListener(const Stage& st, std::string_view key) const {
  // Only this object's listeners carry its identity in their keys, and each is guarded by it: the keys of the
  // others are not looked at.
  std::optional<ListenerId> id;
  for (const Handler& h : st.handlers_) {
    if (h.guardObject != this) continue;
    if (!id) id.emplace(this);
    if (isListenerKey(h.run->key, key, *id)) return true;
  }
  return false;
}

bool DisplayObject::addStageListener(std::string_view key, std::function<void()> fn) {
  Stage* st = stage();
  if (st == nullptr) return false;
  if (stageHasListener(*st, key)) return true;
  st->addFrameHandler(ListenerKey(key, ListenerId(this)).view(), std::move(fn), this);
  st->note({StageNote::Kind::ListenerAdded, *this, key});
  return true;
}

void DisplayObject::removeStageListener(std::string_view key) {
  Stage* st = stage();
  if (st == nullptr) return;
  const ListenerId id(this);
  auto& hs = st->handlers_;
  auto gone =
      std::remove_if(hs.begin(), hs.end(), [&](const Handler& h) { return isListenerKey(h.run->key, key, id); });
  if (gone == hs.end()) return;  // no such listener: nothing to note
  hs.erase(gone, hs.end());
  st->note({StageNote::Kind::ListenerRemoved, *this, key});
}

bool DisplayObject::hasStageListener(std::string_view key) const {
  const Stage* st = stage();
  return st != nullptr && stageHasListener(*st, key);
}

bool DisplayObject::hasFrameHandler(std::string_view key) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& h) { return std::string_view(h.run->key) == key; });
}

// ---- Timeline ------------------------------------------------------------------------------------

Timeline::Timeline(int totalFrames) : total_(std::max(1, totalFrames)) {}

Timeline& Timeline::label(int frame, std::string name) {
  auto it = std::upper_bound(labels_.begin(), labels_.end(), frame,
                             [](int f, const std::pair<int, std::string>& l) { return f < l.first; });
  labels_.insert(it, {frame, std::move(name)});
  return *this;
}

Timeline& Timeline::at(int frame, Script s) {
  scripts_[frame].push_back(std::move(s));
  return *this;
}

Timeline& Timeline::each(int from, int to, const Script& s) {
  for (int f = from; f <= to; ++f) at(f, s);
  return *this;
}

int Timeline::idOf(const std::string& name) {
  auto [it, added] = ids_.try_emplace(name, static_cast<int>(byId_.size()));
  if (added) byId_.emplace_back();
  return it->second;
}

Timeline& Timeline::place(std::string instance, int from, int to, Factory make, Place where) {
  int id = idOf(instance);
  byId_[static_cast<size_t>(id)].push_back(static_cast<int>(placements_.size()));
  placements_.push_back({std::move(instance), from, to, std::move(make), where, ++runs_, id});
  activeFrom_.clear();
  ++version_;
  return *this;
}

Timeline& Timeline::keep(const std::string& instance, int from, int to, Place where) {
  const Placement* before = placementAt(instance, from - 1);
  if (before == nullptr)
    throw std::invalid_argument("timeline: \"" + instance + "\" is not placed on frame " + std::to_string(from - 1) +
                                ", so it cannot stay on from frame " + std::to_string(from));
  Placement p = *before;
  p.from = from;
  p.to = to;
  p.where = where;
  byId_[static_cast<size_t>(p.id)].push_back(static_cast<int>(placements_.size()));
  placements_.push_back(std::move(p));
  activeFrom_.clear();
  ++version_;
  return *this;
}

int Timeline::frameOf(const std::string& label) const {
  for (auto& [f, l] : labels_)
    if (l == label) return f;
  return 0;
}

std::string Timeline::labelAt(int frame) const {
  // The labels are in frame order, several on one frame in the order given: the last one at or before the
  // frame is the one before the first that comes after it.
  auto after = std::upper_bound(labels_.begin(), labels_.end(), frame,
                                [](int f, const std::pair<int, std::string>& l) { return f < l.first; });
  return after == labels_.begin() ? std::string() : std::prev(after)->second;
}

const std::vector<Script>* Timeline::scriptsAt(int frame) const {
  auto it = scripts_.find(frame);
  return it == scripts_.end() ? nullptr : &it->second;
}

const Timeline::Placement* Timeline::placementAt(std::string_view name, int frame) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? nullptr : placementOf(it->second, frame);
}

const Timeline::Placement* Timeline::placementOf(int id, int frame) const {
  if (id < 0 || static_cast<size_t>(id) >= byId_.size()) return nullptr;
  for (int i : byId_[static_cast<size_t>(id)]) {
    const Placement& p = placements_[static_cast<size_t>(i)];
    if (p.from <= frame && frame <= p.to) return &p;
  }
  return nullptr;
}

std::span<const int> Timeline::activeAt(int frame) const {
  if (frame < 1 || frame > total_) return {};
  if (activeFrom_.empty()) index();
  auto at = static_cast<size_t>(activeFrom_[static_cast<size_t>(frame)]);
  auto end = static_cast<size_t>(activeFrom_[static_cast<size_t>(frame) + 1]);
  return std::span<const int>(active_.data() + at, end - at);
}

bool Timeline::placesAsBefore(int frame) const {
  if (frame < 2 || frame > total_) return false;
  if (activeFrom_.empty()) index();
  return asBefore_[static_cast<size_t>(frame)] != 0;
}

void Timeline::index() const {
  // Counted per frame, then filled in the timeline's order.
  std::vector<int> count(static_cast<size_t>(total_) + 2, 0);
  for (const Placement& p : placements_)
    for (int f = std::max(1, p.from); f <= std::min(total_, p.to); ++f) ++count[static_cast<size_t>(f)];
  activeFrom_.assign(static_cast<size_t>(total_) + 2, 0);
  for (int f = 1; f <= total_ + 1; ++f)
    activeFrom_[static_cast<size_t>(f)] = activeFrom_[static_cast<size_t>(f) - 1] + count[static_cast<size_t>(f) - 1];
  active_.assign(static_cast<size_t>(activeFrom_.back()), 0);
  std::vector<int> next(activeFrom_.begin(), activeFrom_.end());
  for (size_t i = 0; i < placements_.size(); ++i) {
    const Placement& p = placements_[i];
    for (int f = std::max(1, p.from); f <= std::min(total_, p.to); ++f)
      active_[static_cast<size_t>(next[static_cast<size_t>(f)]++)] = static_cast<int>(i);
  }
  const auto span = [&](int f) {
    auto b = active_.begin() + activeFrom_[static_cast<size_t>(f)];
    return std::span<const int>(b, active_.begin() + activeFrom_[static_cast<size_t>(f) + 1]);
  };
  asBefore_.assign(static_cast<size_t>(total_) + 2, 0);
  for (int f = 2; f <= total_; ++f) {
    std::span<const int> a = span(f - 1), b = span(f);
    asBefore_[static_cast<size_t>(f)] = std::equal(a.begin(), a.end(), b.begin(), b.end()) ? 1 : 0;
  }
}

// ---- Clip ----------------------------------------------------------------------------------------

namespace {
const std::shared_ptr<const Timeline>& emptyTimeline() {
  static const auto t = std::make_shared<const Timeline>(1);
  return t;
}
}  // namespace

Clip::Clip(std::shared_ptr<const Timeline> timeline, std::string className)
    : DisplayObject(std::move(className)), timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
  current_ = 0;  // nothing shown until the clip starts
}

int Clip::resolve(const std::string& label) const {
  int f = timeline_->frameOf(label);
  if (f == 0) missing("label \"" + label + "\" in \"" + name() + "\"");
  return f;
}

void Clip::gotoAndPlay(int frame) { requestGoto(frame, true); }
void Clip::gotoAndPlay(const std::string& label) { requestGoto(resolve(label), true); }
void Clip::gotoAndStop(int frame) { requestGoto(frame, false); }
void Clip::gotoAndStop(const std::string& label) { requestGoto(resolve(label), false); }

void Clip::nextFrame() {
  if (currentFrame() < totalFrames())
    requestGoto(currentFrame() + 1, false);
  else
    playing_ = false;
}

void Clip::prevFrame() {
  if (currentFrame() > 1)
    requestGoto(currentFrame() - 1, false);
  else
    playing_ = false;
}

void Clip::requestGoto(int frame, bool play) {
  frame = std::clamp(frame, 1, totalFrames());
  if (scriptDepth_ > 0) {
    // Inside the clip's own script: the jump takes effect once that script is done; the last one wins.
    pending_ = {frame, play};
    return;
  }
  auto keep = weak_from_this().lock();
  started_ = true;
  playing_ = play;
  // The frame shown: no script runs, and a playing clip still advances this frame as it would have.
  if (frame == current_) return;
  movedAt_ = frameOf(*this);
  runFrom(frame);
}

void Clip::start() {
  if (started_) return;
  auto keep = weak_from_this().lock();
  started_ = true;
  movedAt_ = frameOf(*this);
  runFrom(1);
}

void Clip::advance() {
  if (!started_) {
    start();
    return;
  }
  std::uint64_t now = frameOf(*this);
  if (movedAt_ == now) return;  // already moved during this frame
  movedAt_ = now;
  if (!playing_ || totalFrames() <= 1) return;
  auto keep = weak_from_this().lock();
  runFrom(current_ >= totalFrames() ? 1 : current_ + 1);
}

bool Clip::budget() {
  std::uint64_t now = frameOf(*this);
  // Off any stage there is no displayed frame: each outside call starts a fresh budget.
  bool fresh = stage() == nullptr ? g_runners.empty() && scriptDepth_ == 0 : runsFrame_ != now;
  if (fresh) {
    runsFrame_ = now;
    runs_ = 0;
    exhausted_ = false;
  }
  if (exhausted_) return false;
  if (++runs_ > kMaxRunsPerFrame) {
    exhausted_ = true;
    Diagnostics::of(this).report("clip \"" + name() + "\" (" + className() + ") ran more than " +
                                 std::to_string(kMaxRunsPerFrame) + " frame scripts in one frame, at frame " +
                                 std::to_string(current_) + ": stopped for this frame");
    return false;
  }
  return true;
}

void Clip::runFrom(int frame) {
  int target = frame;
  for (;;) {
    if (!budget()) {
      pending_.reset();
      return;
    }
    enter(target);
    if (!pending_) return;
    auto [f, play] = *pending_;
    pending_.reset();
    playing_ = play;
    if (f == current_) return;
    target = f;
  }
}

void Clip::enter(int frame) {
  int from = current_;
  current_ = frame;
  updatePlacements(from, frame);
  const std::vector<Script>* scripts = timeline_->scriptsAt(frame);
  if (scripts == nullptr) return;
  ++scriptDepth_;
  runGuarded(
      this, [&] { return name() + " frame " + std::to_string(frame); },
      [&] {
        for (const Script& s : *scripts) s(*this);
      });
  --scriptDepth_;
}

void Clip::updatePlacements(int from, int to) {
  const auto& all = timeline_->placements();
  if (all.empty()) return;
  // One frame on, onto a frame that places what the frame left did: every instance stays as it stands,
  // if each got made and the timeline has had no placement added since.
  const std::uint64_t version = timeline_->placementsVersion();
  if (to == from + 1 && placedAll_ && placedVersion_ == version && timeline_->placesAsBefore(to)) return;
  placedVersion_ = version;
  placedAll_ = true;
  // Instances whose run the playhead left go; those still in their run stay (and move if the
  // placement changed).
  for (auto it = placed_.begin(); it != placed_.end();) {
    const Timeline::Placement* p = timeline_->placementOf(it->id, to);
    auto inst = it->instance.lock();
    if (p != nullptr && p->run == it->run) {
      int index = static_cast<int>(p - all.data());
      if (index != it->placement && inst && inst->parent() == this) {
        inst->x = p->where.x;
        inst->y = p->where.y;
        inst->scaleX = p->where.scaleX;
        inst->scaleY = p->where.scaleY;
        inst->rotation = p->where.rotation;
        inst->visible = p->where.visible;
      }
      it->placement = index;
      ++it;
      continue;
    }
    if (inst && inst->parent() == this) removeChild(*inst);
    it = placed_.erase(it);
  }
  for (int index : timeline_->activeAt(to)) {
    const Timeline::Placement& p = all[static_cast<size_t>(index)];
    if (std::any_of(placed_.begin(), placed_.end(), [&](const Placed& pl) { return pl.id == p.id; })) continue;
    std::shared_ptr<DisplayObject> inst = p.make ? p.make() : std::make_shared<Clip>();
    if (!inst) {
      placedAll_ = false;  // asked again on the next frame
      continue;
    }
    inst->setName(p.name);
    inst->x = p.where.x;
    inst->y = p.where.y;
    inst->scaleX = p.where.scaleX;
    inst->scaleY = p.where.scaleY;
    inst->rotation = p.where.rotation;
    inst->visible = p.where.visible;
    // Depth: above the placed instances that come earlier in the timeline's order.
    int at = 0;
    for (int i = 0; i < numChildren(); ++i) {
      const DisplayObject* c = childAt(i);
      for (const Placed& pl : placed_) {
        if (pl.instance.lock().get() == c && pl.placement < index) at = i + 1;
      }
    }
    placed_.push_back({p.id, inst, p.run, index});
    attach(inst, at);
  }
}

// ---- Stage ---------------------------------------------------------------------------------------

Stage::Stage() : DisplayObject(kStageClass) {
  setName("stage");
  isStage_ = true;
  stage_ = this;
}

double Stage::draw() { return draw_ ? draw_() : fixedSeedDraw(ownDraws_); }

Stage::Drawing::Drawing(Stage& stage, std::function<double()> draw) : stage_(stage), previous_(std::move(draw)) {
  std::swap(previous_, stage_.draw_);
}
Stage::Drawing::~Drawing() { std::swap(previous_, stage_.draw_); }

std::string Stage::uniqueKey(std::string_view prefix) { return std::string(prefix) + std::to_string(++keys_); }

void Stage::tick(const std::function<void()>& host) {
  ++frame_;
  phase_ = Phase::Handlers;
  runHandlers();
  phase_ = Phase::Scripts;
  advanceTree(*this);
  startNew();
  phase_ = Phase::Host;
  if (host) host();
  startNew();
  phase_ = Phase::Idle;
}

void Stage::runHandlers() {
  struct Due {
    std::weak_ptr<Object> owner;
    std::uint64_t seq;
  };
  // The handlers due on this frame: those of objects on this stage added before this frame, in the order
  // added. Entries of handlers that have gone drop out on the way.
  Scratch<Due> due;
  auto& all = registrations();
  size_t kept = 0;
  for (const Registration& r : all) {
    const auto& hs = r.owner->handlers_;
    auto it = findHandler(hs, r.seq);
    if (it == hs.end()) continue;
    all[kept++] = r;
    if (it->addedAt < frame_ && r.owner->stage() == this) due->push_back({r.owner->weak_from_this(), r.seq});
  }
  all.resize(kept);
  for (const Due& d : *due) {
    auto owner = std::static_pointer_cast<DisplayObject>(d.owner.lock());
    if (!owner || owner->stage() != this) continue;
    auto it = findHandler(owner->handlers_, d.seq);
    if (it == owner->handlers_.end()) continue;  // removed earlier in this frame
    std::shared_ptr<DisplayObject> guard;
    if (it->guarded) {
      guard = std::static_pointer_cast<DisplayObject>(it->guard.lock());
      if (!guard || guard->stage() != this) {
        owner->handlers_.erase(it);
        continue;
      }
    }
    std::shared_ptr<const Handler::Run> run = it->run;  // the handler may remove itself while it runs
    DisplayObject* who = guard ? guard.get() : owner.get();
    // A stage listener's key carries its object's identity after a separator: the report names the key alone.
    runGuarded(
        who,
        [&] {
          const std::string_view key = run->key;
          return who->name() + " handler " + std::string(key.substr(0, key.find(kListenerSeparator)));
        },
        [&] { run->call(); });
  }
}

void Stage::advanceTree(DisplayObject& node) {
  if (node.children_.empty()) return;
  // The children as the walk found them, held alive while it visits them (scripts may remove them).
  Scratch<std::shared_ptr<DisplayObject>> snapshot;
  snapshot->assign(node.children_.begin(), node.children_.end());
  for (auto& c : *snapshot) {
    if (c->parent() != &node) continue;
    if (Clip* clip = c->asClip()) clip->advance();
    if (c->parent() != &node) continue;
    advanceTree(*c);
  }
}

void Stage::startTree(DisplayObject& node, bool& any) {
  // Cleared as the walk looks under the node: an attach under it during the walk sets it again.
  node.mayHoldUnstarted_ = false;
  if (node.children_.empty()) return;
  // The children as the walk found them, held alive while it visits them (scripts may remove them).
  Scratch<std::shared_ptr<DisplayObject>> snapshot;
  snapshot->assign(node.children_.begin(), node.children_.end());
  for (auto& c : *snapshot) {
    if (c->parent() != &node) continue;
    if (!c->mayHoldUnstarted_) continue;  // every clip in it has started: nothing to start there
    if (Clip* clip = c->asClip(); clip != nullptr && !clip->started()) {
      clip->start();
      any = true;
    }
    if (c->parent() != &node) continue;
    startTree(*c, any);
  }
}

void Stage::startNew() {
  if (startedAll_ == attaches_) return;  // nothing came since a walk found every clip started
  for (int pass = 0; pass < 16; ++pass) {
    bool any = false;
    startTree(*this, any);
    if (!any) {
      // A walk that started nothing ran no script, so it saw the whole tree as it stands.
      startedAll_ = attaches_;
      return;
    }
  }
}

}  // namespace display
