// The display object: its children, its geometry, its members and its handlers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "display/detail.hpp"
#include "display/display.hpp"
#include "display/scratch.hpp"

namespace display {

namespace detail {

std::vector<Registration>& registrations() {
  static auto* r = new std::vector<Registration>();  // never destroyed, as the lists above
  return *r;
}

}  // namespace detail

using detail::frameOf;
using detail::kListenerSeparator;
using detail::Registration;
using detail::registrations;

namespace {

std::uint64_t g_handlerSeq = 0;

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

// Inlined where it is used: a matrix is made for every object of every chain that a point is carried along.
[[gnu::always_inline]] inline Matrix localMatrix(const DisplayObject& o) {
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

namespace {
std::uint64_t g_made = 0, g_gone = 0;
}  // namespace

std::uint64_t DisplayObject::made() { return g_made; }
std::uint64_t DisplayObject::gone() { return g_gone; }

DisplayObject::DisplayObject(std::string className) : className_(std::move(className)) { ++g_made; }
DisplayObject::DisplayObject(std::shared_ptr<const std::string> className) : sharedClassName_(std::move(className)) {
  if (!sharedClassName_) sharedClassName_ = std::make_shared<const std::string>(kDisplayObjectClass);
  ++g_made;
}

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
  auto keep = std::move(children_[static_cast<size_t>(at)]);  // its place goes next: taken, not copied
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

void DisplayObject::setMembersLike(const DisplayObject& model) {
  if (&model == this) return;
  if (members_.empty() && !watch_) {
    members_ = model.members_;
    forgetRecent();
    return;
  }
  for (const auto& [name, value] : model.members_) set(name, value);
}

void DisplayObject::setMembersLike(const DisplayObject& model, std::span<const std::string> names,
                                   FunctionRef<Value(std::size_t)> valueOf) {
  const bool copied = members_.empty() && !watch_ && &model != this;
  setMembersLike(model);
  std::size_t done = 0;
  if (copied)
    for (auto it = members_.begin(); it != members_.end() && done < names.size(); ++it)
      if (std::string_view(it->first) == names[done]) it->second = valueOf(done++);
  if (done < names.size()) setInNameOrder(names.subspan(done), [&](std::size_t i) { return valueOf(done + i); });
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
  registrations().push_back({this, h.seq, static_cast<std::uint32_t>(handlers_.size())});
  registered_ = true;
  handlers_.push_back(std::move(h));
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

}  // namespace display
