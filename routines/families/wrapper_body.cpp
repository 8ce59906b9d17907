// The wrapper-root body: its services, its stage listeners and its frame-1 set-up; the arena clips.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/families/wrapper_root.hpp"
#include "routines/kit/movie_kit.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/owner.hpp"

namespace routines {

using display::Args;
using display::Value;

namespace {

// The class tag of wrapper bodies: asked for by the root and the companion clips on every frame.
constexpr char kBodyTag = 0;

const char* listenerName(BodyListener l) {
  switch (l) {
    case BodyListener::walkOrRun:
      return "walkOrRun";
    case BodyListener::idlea:
      return "idlea";
    case BodyListener::DistanceFelDrosk:
      return "DistanceFelDrosk";
    case BodyListener::stander:
      return "stander";
    case BodyListener::judgeMapLine:
      return "judgeMapLine";
  }
  return "";
}

void show(display::DisplayObject* child, bool on) {
  if (child != nullptr) child->visible = on;
}

// The owner root of an attacker clip.
WrapperRoot& ownerRoot(api::AttackerCtrler& a) {
  api::FighterCtrler& fc = display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
  return WrapperRoot::of(fc.self().get());
}

api::EffectCtrler& ownerEffect(api::AttackerCtrler& a) {
  return display::require(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").getEffectCtrl(),
                          "getEffectCtrl");
}

// A child made from a factory, added to the body under a name, run as an attacker clip and taken off the
// body again: the attacker clip lives on in the engine's layer.
void spawn(WrapperBody& body, const display::Factory& make, const std::string& name,
           const std::function<void(display::DisplayObject&)>& dress = {}) {
  std::shared_ptr<display::DisplayObject> child = make();
  child->setName(name);
  if (dress) dress(*child);
  body.addChild(child);
  body.root().mcCtrl().addAttacker(name, kNoGravity);
  body.removeChild(*child);
}

}  // namespace

// ---- the body -------------------------------------------------------------------------------------------

WrapperBody::WrapperBody(std::shared_ptr<const display::Timeline> timeline, std::string className,
                         std::shared_ptr<const WrapperBodyRow> row)
    : display::Clip(std::move(timeline), std::move(className)), row_(std::move(row)) {
  setClassTag(&kBodyTag);
  set(row_->identityFlag, true);
}

WrapperBody::~WrapperBody() = default;

WrapperBody* WrapperBody::find(const display::DisplayObject* clip) {
  if (clip == nullptr || clip->classTag() != &kBodyTag) return nullptr;
  return static_cast<WrapperBody*>(const_cast<display::DisplayObject*>(clip));
}

WrapperBody& WrapperBody::of(const display::DisplayObject* clip) {
  return display::require(find(clip), "wrapper body");
}

WrapperRoot& WrapperBody::root() const { return WrapperRoot::of(parent()); }

namespace {

// The body's callable members in name order, made once for every body: their names and what each runs.
using BodyOp = Value (*)(WrapperBody&, Args);
constexpr std::size_t kBodyCalls = 6;

std::string textArg(Args a, std::size_t i) { return i < a.size() ? a[i].text() : std::string(); }
double numberArg(Args a, std::size_t i, double fallback) {
  return i < a.size() && !a[i].isUndefined() ? a[i].number() : fallback;
}

struct BodyCallTable {
  std::vector<std::string> names;
  std::array<BodyOp, kBodyCalls> ops;
};

const BodyCallTable& bodyCallTable() {
  static const BodyCallTable table = [] {
    // In name order, as setInNameOrder takes them.
    BodyCallTable t;
    t.names = {"Distance", "TouWall", "doAction", "doRun", "hitE", "hitFly"};
    t.ops = {
        [](WrapperBody&, Args a) { return Value(WrapperBody::Distance(numberArg(a, 0, 0), numberArg(a, 1, 0))); },
        [](WrapperBody& b, Args a) {
          b.TouWall(textArg(a, 0));
          return Value();
        },
        [](WrapperBody& b, Args a) {
          b.doAction(static_cast<int>(numberArg(a, 0, 0)), textArg(a, 1));
          return Value();
        },
        [](WrapperBody& b, Args a) {
          b.doRun(!a.empty() && a[0].truthy());
          return Value();
        },
        [](WrapperBody& b, Args a) {
          b.hitE(textArg(a, 0), static_cast<int>(numberArg(a, 1, 4)), static_cast<int>(numberArg(a, 2, 4)));
          return Value();
        },
        [](WrapperBody& b, Args a) {
          b.hitFly(textArg(a, 0), a.size() > 1 && a[1].truthy(), numberArg(a, 2, 0), numberArg(a, 3, 0));
          return Value();
        },
    };
    if (!std::is_sorted(t.names.begin(), t.names.end()))
      throw std::logic_error("wrapper body: the callable members are not in name order");
    return t;
  }();
  return table;
}

// The callable members of one body, bound to it, in one block (as the root's are): each holds a pointer to
// the block and its operation, and the members share the block's life. A call on a body that is gone stops
// the run.
struct BodyCalls {
  std::weak_ptr<display::Object> self;
  std::array<display::Callable, kBodyCalls> calls;
};

}  // namespace

void WrapperBody::installMembers() {
  const BodyCallTable& table = bodyCallTable();
  auto bound = std::make_shared<BodyCalls>();
  bound->self = weak_from_this();
  for (std::size_t i = 0; i < kBodyCalls; ++i)
    bound->calls[i] = [b = bound.get(), op = table.ops[i]](Args a) -> Value {
      auto self = std::dynamic_pointer_cast<WrapperBody>(b->self.lock());
      if (!self) display::missing("the wrapper body");
      return op(*self, a);
    };
  setInNameOrder(table.names, [&](std::size_t i) {
    return Value::function(std::shared_ptr<const display::Callable>(bound, &bound->calls[i]));
  });
}

void WrapperBody::setUp() {
  WrapperRoot& r = root();
  for (BodyListener l : row_->listeners) attach(l);
  if (row_->onStanding) row_->onStanding(*this);
  attachLogicIfOn();
  api::FighterCtrler& fc = r.fighter();
  // The tables follow from the profile and the two figures alone, and nothing else writes them: a body that
  // a standing lock sends back to this frame every other frame finds them written already.
  const double speed = fc.speed(), jumpPower = fc.jumpPower();
  // Once filled, only the two lines that follow from the figures change with them (the tables stay as the
  // profile made them): a change of speed writes no table again.
  if (!filledFor_) {
    logic_.fill(row_->ai, speed, jumpPower);
    filledFor_ = {speed, jumpPower};
  } else if (filledFor_->first != speed || filledFor_->second != jumpPower) {
    logic_.refigure(speed, jumpPower);
    filledFor_ = {speed, jumpPower};
  }
  rect_ = wrapper::kDirectHitRect;
}

void WrapperBody::attach(BodyListener l) {
  WrapperBody* self = this;  // the listener ends when the body leaves the stage
  std::function<void()> run;
  switch (l) {
    case BodyListener::walkOrRun:
      run = [self] { self->walkOrRun(); };
      break;
    case BodyListener::idlea:
      run = [self] { self->idlea(); };
      break;
    case BodyListener::DistanceFelDrosk:
      run = [self] { self->DistanceFelDrosk(); };
      break;
    case BodyListener::stander:
      run = [self] { self->stander(); };
      break;
    case BodyListener::judgeMapLine:
      run = [self] { self->judgeMapLine(); };
      break;
  }
  addStageListener(listenerName(l), std::move(run));
}

// ---- services -------------------------------------------------------------------------------------------

void WrapperBody::hitE(const std::string& move, int sx, int sy) {
  WrapperRoot& r = root();
  if (!r.JustHit(move, false)) return;
  // Any angle of the whole circle: 45 degrees times a draw from [0, 8).
  const double turn = 45 * (display::random(*this) * 8);
  spawn(*this, hitSparkClip(), "hit", [turn](display::DisplayObject& spark) {
    spark.alpha = 0.7;
    spark.rotation = turn;
  });
  r.set(wrapper::shakeX, sx);
  r.set(wrapper::shakeY, sy);
}

void WrapperBody::hitFly(const std::string& move, bool flag, double distance, double dy) {
  api::FighterCtrler& fc = root().fighter();
  if (!fc.justHit(move, flag)) return;
  display::Clip& target = display::require(fc.target(), "target");
  api::FighterCtrler& opponent =
      target.get(api::member::fighter_ctrler).need<api::FighterCtrler>(api::member::fighter_ctrler);
  opponent.setDirectToTarget();
  opponent.moveOnce(-distance, dy);
}

void WrapperBody::TouWall(const std::string& move) {
  WrapperRoot& r = root();
  if (r.mcCtrl().getAttacker("TW")) return;
  if (!r.fighter().justHit(move, false)) return;
  if (!display::require(r.fighter().getTargetSP(), "getTargetSP").getIsTouchSide()) return;
  spawn(*this, wallTouchClip(), "TW");
}

double WrapperBody::Distance(double a, double b) { return std::fabs(a - b); }

// ---- stage listeners ------------------------------------------------------------------------------------

void WrapperBody::idlea() {
  const bool sp = root().isOn(wrapper::SP);
  show(childByName("idle1"), !sp);
  show(childByName("idle2"), sp);
}

void WrapperBody::walkOrRun() {
  const bool walking = root().isOn(wrapper::walk);
  show(childByName("walk"), walking);
  show(childByName("run"), !walking);
}

void WrapperBody::stander() { show(childByName("vary"), root().isOn(wrapper::SP)); }

void WrapperBody::DistanceFelDrosk() {
  display::DisplayObject* vary = childByName("vary");
  if (vary == nullptr) return;
  WrapperRoot& r = root();
  const double w = vary->width() / 2;
  bool recall = false;
  if (r.isOn(wrapper::SP)) {
    // A companion position that is not a number (none yet, or ended) is no distance at all.
    recall = Distance(r.getAttribute(true, "x").number(), r.number(wrapper::SPX)) > w ||
             Distance(r.getAttribute(true, "y").number(), r.number(wrapper::SPY)) > w;
  }
  if (!recall) {
    const std::string& label = r.label(true);
    recall = label == api::label::hurt || label == api::label::hurtFly;
  }
  r.set(wrapper::removeSP, recall);
}

void WrapperBody::judgeMapLine() {
  WrapperRoot& r = root();
  api::FighterMcCtrler& mc = r.mcCtrl();
  if (!r.isOn(wrapper::leftLine) && !r.isOn(wrapper::rightLine)) {
    // A probe is made and added only when none of its name runs: one left in the body on every frame until an
    // edge is known would pile up there.
    if (!mc.getAttacker("LL"))
      spawn(*this, edgeProbeClip(true), "LL", [](display::DisplayObject& p) { p.x = -1000000; });
    if (!mc.getAttacker("LR"))
      spawn(*this, edgeProbeClip(false), "LR", [](display::DisplayObject& p) { p.x = 1000000; });
    return;
  }
  if (auto ll = mc.getAttacker("LL")) ll->removeSelf();
  if (auto lr = mc.getAttacker("LR")) lr->removeSelf();
  removeStageListener("judgeMapLine");
}

display::Script wrapperBodySetUp() {
  return [](display::Clip& c) { WrapperBody::of(&c).setUp(); };
}

Body wrapperBody(int frames) {
  const display::Place hidden{.visible = false};
  return Body(kWrapperBodyClass, frames)
      .onAllFrames("vary", box({-kCompanionRange, -2 * kCompanionRange, 2 * kCompanionRange, 2 * kCompanionRange}),
                   hidden)
      .span(1, 22, api::label::standing, "standing: the body's set-up on frame 1",
            {
                at(1, wrapperBodySetUp()),
                at(22, mc::idle()),
                clip("idle1", 1, 22, plain(22)),
                clip("idle2", 1, 22, plain(22), hidden),
            })
      .span(23, 37, api::label::walk, "walking, or running while no companion rushes",
            {
                at(23, onBody([](WrapperBody& b) { b.attach(BodyListener::walkOrRun); })),
                at(27, fx::walk()),
                at(35, fx::walk()),
                at(37, mc::loop(api::label::walk)),
                clip("walk", 23, 37, plain(15), hidden),
                clip("run", 23, 37, plain(15)),
            });
}

// ---- arena clips ----------------------------------------------------------------------------------------

// The arena clips are the family's own: their rows are checked as a movie's are, under the family's name.
namespace {
constexpr const char* kFamily = "wrapper body";

display::Factory arenaClip(const Reel& reel, const std::string& className) {
  return attackerClipOf(reel.timeline(kFamily, className), className);
}
}  // namespace

display::Factory hitSparkClip() {
  static const display::Factory make =
      arenaClip(Reel(12).span(1, 12, "", "the spark at the opponent, with the hit's shake",
                              {at(1, onAttacker([](api::AttackerCtrler& a) {
                                    a.setCrossMap(true);
                                    a.moveToTarget(0, -34);
                                    WrapperRoot& r = ownerRoot(a);
                                    ownerEffect(a).shake(r.number(wrapper::shakeX), r.number(wrapper::shakeY));
                                  }))}),
                "hitEE");
  return make;
}

display::Factory wallTouchClip() {
  static const display::Factory make =
      arenaClip(Reel(15).span(1, 15, "", "the touch of a wall", {at(1, onAttacker([](api::AttackerCtrler& a) {
                                                                      ownerEffect(a).shake(5, 3);
                                                                      a.moveToTarget(0, 0);
                                                                    }))}),
                "TouchWall");
  return make;
}

display::Factory edgeProbeClip(bool left) {
  auto build = [](bool leftProbe) {
    return arenaClip(Reel(3).span(1, 3, "", "the measure of the map's limit on that side",
                                  {
                                      at(2,
                                         [leftProbe](display::Clip& c) {
                                           api::AttackerCtrler& a = attackerCtrler(c);
                                           WrapperRoot& r = ownerRoot(a);
                                           api::FighterCtrler& fc =
                                               display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
                                           api::Fighter& own = display::require(
                                               display::require(fc.getTargetSP(), "getTargetSP").getCurrentTarget(),
                                               "getCurrentTarget");
                                           // Facing right the left probe stands at the left limit; facing left the body
                                           // is mirrored and it stands at the right one.
                                           const bool measuresLeft = (own.direct() == 1) == leftProbe;
                                           const char* flag = measuresLeft ? wrapper::leftLine : wrapper::rightLine;
                                           const char* line = measuresLeft ? wrapper::left_line : wrapper::right_line;
                                           if (r.isOn(flag)) return;
                                           r.set(line, c.x);
                                           r.set(flag, true);
                                         }),
                                      at(3, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                                  }),
                     leftProbe ? "lineLeft" : "lineRight");
  };
  static const display::Factory leftMake = build(true);
  static const display::Factory rightMake = build(false);
  return left ? leftMake : rightMake;
}

}  // namespace routines
