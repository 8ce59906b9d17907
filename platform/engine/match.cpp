#include "platform/engine/match.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace engine {

// ---- Match ---------------------------------------------------------------------------------------

namespace {

// A dynamic member's value as the trace writes it, when it is plain data (undefined and null as null, a
// Boolean, a number, a text); none for an object or a function.
std::optional<api::TraceValue> memberValue(const display::Value& v) {
  switch (v.kind()) {
    case display::Value::Kind::Undefined:
    case display::Value::Kind::Null:
      return api::TraceValue();
    case display::Value::Kind::Boolean:
      return api::TraceValue(v.isTrue());
    case display::Value::Kind::Number:
      return api::TraceValue(v.number());
    case display::Value::Kind::Text:
      return api::TraceValue(v.text());
    case display::Value::Kind::Ref:
    case display::Value::Kind::Function:
      return std::nullopt;
  }
  return std::nullopt;
}

// The game view: the container four levels above a body, with the camera that movies ask to follow clips.
class GameView : public display::DisplayObject {
 public:
  explicit GameView(Match& m) : DisplayObject("engine::GameView") {
    setName("gameView");
    camera_ = std::make_shared<display::DisplayObject>("engine::Camera");
    camera_->setName("camera");
    camera_->set("focus", display::Callable([&m](display::Args args) {
                   if (m.tracingEvents()) {
                     Json names = Json::array();
                     for (const auto& a : args)
                       if (auto o = a.as<display::DisplayObject>()) names.push_back(o->name());
                     m.traceEvent("camera_focus", std::nullopt, {{"clips", names}});
                   }
                   return display::Value();
                 }));
    set("camera", display::Value::keep(camera_));
  }

 private:
  std::shared_ptr<display::DisplayObject> camera_;
};

}  // namespace

Match::Match(MatchOptions options)
    : options_(options), random_(options.seed), stage_(std::make_shared<display::Stage>()) {
  // The sounds played are kept for queries only when asked (Harness, tests), as the trace's records are.
  sound_.keepEvents(false);
  gameView_ = std::make_shared<GameView>(*this);
  world_ = std::make_shared<display::DisplayObject>("engine::World");
  world_->setName("world");
  fightLayer_ = std::make_shared<display::DisplayObject>("engine::FightLayer");
  fightLayer_->setName("fightLayer");
  backdrop_ = std::make_shared<display::DisplayObject>("net.zelkor.game.wyq.views.effects::BlackBackView");
  backdrop_->setName("blackBack");
  stage_->addChild(gameView_);
  gameView_->addChild(world_);
  world_->addChild(fightLayer_);
  // The stage's scripts and handlers draw from the match's source (forced draws first), what the script runner
  // has to stop on it shows in the match's trace, and its sounds' completion handlers run on it.
  stage_->drawFrom([this] { return scriptDraw(); });
  stage_->diagnostics().setSink([this](const std::string& m) {
    traceEvent("script_stopped", std::nullopt, {{"message", m}});
  });
  sound_.runsOn(stage_.get());
  // Stage listeners attached and detached, and clips moved to another depth, show in the trace.
  stage_->watch([this](const display::StageNote& n) {
    if (!tracingEvents()) return;
    using Kind = display::StageNote::Kind;
    const std::string key(n.key);
    if (n.kind == Kind::ChildIndex) {
      traceEvent("child_index", sideOf(n.who), {{"clip", n.who.name()}, {"in", key}, {"index", n.index}});
      return;
    }
    traceEvent("stage_listener", sideOf(n.who),
               {{"clip", n.who.name()}, {"listener", key}, {"on", n.kind == Kind::ListenerAdded}});
  });
}

Match::~Match() {
  stage_->watch({});
  stage_->drawFrom(nullptr);
  stage_->diagnostics().setSink(nullptr);
  sound_.runsOn(nullptr);
  sound_.onEvent(nullptr);
  // Clips first: their scripts and handlers may refer to the sides' controllers.
  for (auto& s : sides_)
    if (s) {
      s->root->watchWrites({});
      s->attackers.clear();
      s->attackers.releaseAssister();
    }
  fightLayer_.reset();
  world_.reset();
  gameView_.reset();
  stage_.reset();
  for (auto& s : sides_)
    if (s) {
      s->root.reset();
      s->attackers.releaseAssistRoot();
    }
}

Side& Match::side(int n) { return *sides_[n - 1]; }
const Side& Match::side(int n) const { return *sides_[n - 1]; }
Side& Match::addFighter(int n, const Movie& movie, int form) {
  if (n != 1 && n != 2) throw std::invalid_argument("side must be 1 or 2, not " + std::to_string(n));
  if (sides_[n - 1]) throw std::invalid_argument("side " + std::to_string(n) + " already has a fighter");
  if (movie.info == nullptr || movie.info->kind != api::MovieKind::Fighter)
    throw MovieLoadError("movie " + movie.file.string() + ": not a fighter movie");
  auto root = movie.createRoot();
  if (form < 2 || form > root->totalFrames())
    throw std::invalid_argument("movie " + movie.label + ": no form frame " + std::to_string(form) +
                                " (its root clip has form frames 2 to " + std::to_string(root->totalFrames()) + ")");
  sides_[n - 1] = std::make_unique<Side>(*this, n);
  Side& s = *sides_[n - 1];
  s.movie = movie;
  s.root = std::move(root);
  if (s.root->name().empty()) s.root->setName(movie.info->name);
  fightLayer_->addChild(s.root);
  s.placeRoot();
  s.root->start();  // frame 1: the root stops itself
  for (auto [method, ctrl] :
       {std::pair<const char*, display::Value>{api::handover::setFighterCtrler, display::Value(s.fc)},
        {api::handover::setFighterMcCtrler, display::Value(s.mc)},
        {api::handover::setEffectCtrler, display::Value(s.fx)}}) {
    if (!s.root->get(method).isCallable())
      throw MovieLoadError("movie " + movie.file.string() + ": its root clip has no " + method);
    display::runGuarded(
        s.root.get(), [&, m = method] { return std::string(movie.info->name) + " " + m; },
        [&, m = method, c = ctrl] { s.root->callMember(m, c); });
  }
  // From here on every write of a flag or field to a member of the root clip, and to its visible, is traced.
  // The objects kept on it (the body, the controllers) are the template's wiring, traced as initMc.
  s.root->watchWrites([this, n](const display::MemberName& member, const display::Value& v) {
    if (!tracingCalls()) return;
    if (std::optional<api::TraceValue> value = memberValue(v)) traceSet("root", n, member.c_str(), *value);
  });
  traceEvent("fighter_loaded", n, {{"movie", movie.info->name}, {"from", movie.label}, {"form", form}});
  // The form's set-up binds the body, whose standing frame may draw at random: from the match's source, so
  // that a seed gives the same match from the first frame on.
  display::Stage::Drawing draws(*stage_, [this] { return random_.uniform(); });
  s.enterForm(form, false);
  if (s.bodyClip() == nullptr) traceEvent("no_body", n, {{"form", form}});
  return s;
}

void Match::setInput(int n, InputSource source) { inputs_[n - 1] = std::move(source); }
void Match::press(int n, api::Slot slot) { pressed_[n - 1].push_back(slot); }
void Match::touch(int n, std::string area, int from, int to) { touches_.push_back({n, std::move(area), from, to}); }

bool Match::forcedTouch(int n, const std::string& area, int clipFrame) const {
  for (const auto& t : touches_)
    if (t.side == n && t.area == area && t.from <= clipFrame && clipFrame <= t.to) return true;
  return false;
}

void Match::showBackdrop(bool on) {
  bool shown = backdrop_->parent() == gameView_.get();
  if (on && !shown) gameView_->addChildAt(backdrop_, 0);
  if (!on && shown) gameView_->removeChild(*backdrop_);
}

void Match::step() {
  // Scripts of this match play on its sound service (they draw from its random source, and what the script
  // runner has to stop shows in its trace, through its stage).
  media::SoundService::Use use(sound_);
  // A fighter that stood again gets its locked slots back now, before the frame's handlers: a ban that
  // still runs closes them again before any input is taken.
  for (auto& s : sides_)
    if (s) s->windows.reopenLocksIfDue(s->actionState() == api::action_state::standing);
  // The frame's start: held writes, then the sounds that complete, whose handlers may end an assist's call.
  // It belongs to the frame that it starts, in the trace too: a call that a sound ends is over on that frame.
  {
    struct Starting {
      bool& on;
      explicit Starting(bool& flag) : on(flag) { on = true; }
      ~Starting() { on = false; }
    } starting{startingFrame_};
    for (auto& f : frameStart_) f(*this);
    sound_.tick();
  }
  stage_->tick([this] { engineStep(); });
  if (states_) traceStateRecords();
}

void Match::traceStates(bool on) {
  states_ = on;
  if (on)
    sound_.onEvent([this](const media::SoundEvent& e) { traceSound(e); });
  else
    sound_.onEvent(nullptr);
}

void Match::traceStateRecords() {
  if (!trace_.recordsEvents()) return;
  for (int n = 1; n <= 2; ++n) {
    if (!hasSide(n)) continue;
    Side& s = side(n);
    const display::Clip* b = s.bodyClip();
    api::TraceValue label;  // null without a body, or on a frame before its first label
    if (b != nullptr && !b->currentLabel().empty()) label = api::TraceValue(b->currentLabel());
    std::optional<int> bodyFrame;
    if (b != nullptr) bodyFrame = b->currentFrame();
    // Whole numbers print without a fraction, as a movie's arguments do.
    const api::TraceValue x(s.motion.x()), y(s.motion.y()), hp(s.gauges.hp()), qi(s.gauges.qi()),
        energy(s.gauges.energy());
    traceEvent("state", n,
               {{"label", label},
                {"body_frame", bodyFrame},
                {"x", x},
                {"y", y},
                {"hp", hp},
                {"qi", qi},
                {"energy", energy},
                {"held", s.held()}});
  }
}

void Match::traceSound(const media::SoundEvent& e) {
  if (!trace_.recordsEvents()) return;
  using Kind = media::SoundEvent::Kind;
  // The sound service's frame: a sound that completes does so as its frame begins, before the stage's.
  TraceRecord r;
  r.frame = e.frame;
  r.side = caller().side;
  r.name = "sound";
  const api::TraceValue volume(e.volume);
  const char* what = media::kindName(e.kind);
  std::optional<int> channel;
  if (e.channel != 0) channel = e.channel;
  if (e.kind == Kind::Volume) {
    const TraceField fields[] = {{"what", what}, {"volume", volume}};
    r.fields = fields;
    trace_.add(r);
    return;
  }
  const TraceField fields[] = {{"what", what}, {"sound", e.sound}, {"channel", channel}, {"volume", volume}};
  r.fields = fields;
  trace_.add(r);
}

void Match::forceDraws(const std::vector<double>& values) {
  for (double v : values)
    if (!(v >= 0 && v < 1)) {
      std::ostringstream what;
      what << "forced draw " << v << ": a draw lies in [0, 1)";
      throw std::invalid_argument(what.str());
    }
  forcedDraws_.insert(forcedDraws_.end(), values.begin(), values.end());
}

double Match::scriptDraw() {
  if (forcedDraws_.empty()) return random_.uniform();
  const double v = forcedDraws_.front();
  forcedDraws_.pop_front();
  return v;
}

void Match::run(int frames) {
  for (int i = 0; i < frames; ++i) step();
}

void Match::engineStep() {
  inStep_ = true;
  std::uint64_t now = frame();
  // The fight's start: the openings begin in place of the first frame's input, and until they have all
  // ended no side takes input.
  if (std::exchange(openingsDue_, false))
    for (int n = 1; n <= 2; ++n)
      if (hasSide(n)) side(n).playOpening();
  const bool opening = (hasSide(1) && side(1).inOpening()) || (hasSide(2) && side(2).inOpening());
  for (int n = 1; n <= 2; ++n) {
    if (!hasSide(n)) continue;
    Side& s = side(n);
    s.beginStep(now);
    if (opening) pressed_[n - 1].clear();
    // Input is taken after the frame's handlers and scripts: a window a script opened this frame and a
    // ban a handler wrote meet here.
    if (!over_ && !opening) {
      Input in = inputs_[n - 1] ? inputs_[n - 1](*this, n) : Input{};
      // A fighter that a freeze holds, or one down, calls no assist either.
      if (in.assist && s.takesInput()) callAssist(n);
      auto queued = std::move(pressed_[n - 1]);
      pressed_[n - 1].clear();
      bool acted = false;
      for (api::Slot p : queued)
        if (!acted) acted = s.tryInput(p);
      if (!acted) s.handleInput(in);
    }
  }
  for (int n = 1; n <= 2; ++n)
    if (hasSide(n)) {
      side(n).stepMotion();
      side(n).stepAttackers();
    }
  if (hasSide(1) && hasSide(2)) {
    // A fighter knocked out before the pass (by this frame's scripts or an earlier frame) hits nothing; the
    // hits of the pass itself count as simultaneous, so two fighters may still knock each other out.
    const bool hitting[2] = {side(1).alive(), side(2).alive()};
    if (hitting[0]) side(1).resolveHits(side(2));
    if (hitting[1]) side(2).resolveHits(side(1));
  }
  for (int n = 1; n <= 2; ++n)
    if (hasSide(n)) side(n).endStep();
  // Once both sides have dropped what played out, a hold whose holders have all left the fight ends, and so
  // does the other side's switch-off of a fighter's gravity.
  for (int n = 1; n <= 2; ++n)
    if (hasSide(n)) {
      side(n).endHoldIfOver();
      side(n).endGravityHoldIfOver();
    }
  // A knocked-out body about to play on past its knock-out passage holds instead.
  for (int n = 1; n <= 2; ++n)
    if (hasSide(n)) side(n).settleKnockedOut();
  // The outcome is decided at the end of the frame of the first knock-out: everything of that frame (both
  // sides' hits, scripts, projectiles) counts as simultaneous, so two fighters down on it make a draw.
  if (!over_) {
    bool down[2] = {hasSide(1) && !side(1).alive(), hasSide(2) && !side(2).alive()};
    if (down[0] && down[1])
      endMatch(std::nullopt, "double knockout");
    else if (down[0] || down[1])
      endMatch(hasSide(down[0] ? 2 : 1) ? std::optional<int>(down[0] ? 2 : 1) : std::nullopt, "knockout");
    // A knocked-out fighter's assist leaves with it: a running call ends and frame 1 undoes what the call
    // left running (a time stop that holds the winner), as removeAssist does, and it is called no more. The
    // winner's call plays on through the knock-out frames (a kill that finishes a target at 0 hit points).
    for (int n = 1; n <= 2; ++n)
      if (down[n - 1]) takeAssistAway(n);
  }
  inStep_ = false;
}

void Match::endMatch(std::optional<int> winner, const char* why) {
  over_ = true;
  winner_ = winner;
  endAt_ = frame() + static_cast<std::uint64_t>(options_.rules.koFrames);
  traceEvent("match_over", std::nullopt, {{"winner", winner}, {"why", why}});
}

Match::Caller Match::caller() const {
  Caller c;
  display::DisplayObject* r = display::currentRunner();
  if (r == nullptr) return c;
  c.clip = &r->name();
  if (display::Clip* clip = r->asClip()) c.clipFrame = clip->currentFrame();
  c.side = sideOf(*r);
  return c;
}

std::optional<int> Match::sideOf(const display::DisplayObject& clip) const {
  for (const display::DisplayObject* o = &clip; o != nullptr; o = o->parent()) {
    for (int n = 1; n <= 2; ++n) {
      if (!hasSide(n)) continue;
      const Side& s = side(n);
      if (o == s.root.get() || o == s.attackers.assistRoot().get()) return n;
    }
    display::Value owner = o->get("$owner");
    if (auto ownerRoot = owner.as<display::Clip>()) {
      for (int n = 1; n <= 2; ++n)
        if (hasSide(n) && side(n).root == ownerRoot) return n;
    }
  }
  return std::nullopt;
}

void Match::traceFrom(TraceRecord& r, const char* recv, int recvSide) {
  r.frame = traceFrame();
  Caller c = caller();
  r.side = c.side;
  r.clip = c.clip;
  r.clipFrame = c.clipFrame;
  r.recv = recv;
  r.recvSide = recvSide;
  trace_.add(r);
}

void Match::recordCall(const char* recv, int recvSide, const char* method, const TraceArgs& args) {
  api::TraceList list = args.list();
  TraceRecord r;
  r.kind = TraceRecord::Kind::Call;
  r.name = method;
  r.args = &list;
  traceFrom(r, recv, recvSide);
}

void Match::recordSet(const char* recv, int recvSide, const char* property, const api::TraceValue& value) {
  TraceRecord r;
  r.kind = TraceRecord::Kind::Set;
  r.name = property;
  r.value = &value;
  traceFrom(r, recv, recvSide);
}

void Match::recordEvent(const char* event, std::optional<int> side, TraceFields fields) {
  TraceRecord r;
  r.frame = traceFrame();
  r.side = side;
  r.name = event;
  r.fields = std::span<const TraceField>(fields.begin(), fields.size());
  trace_.add(r);
}

std::string outcome(const Match& m) {
  if (m.winner())
    return "winner: side " + std::to_string(*m.winner()) + " (" + m.side(*m.winner()).movie.info->name + ")";
  if (m.over()) return "winner: none, a draw (double knock-out)";
  return "winner: none (frame limit)";
}

}  // namespace engine
