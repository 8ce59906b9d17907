/*
 * Builds the workloads for the benchmarks and the snapshots that tell whether a frame changed the
 * display tree. Every match takes its fighters from one shared content object, which is created on
 * first use. The attacker scene also draws on clip factories that are read once from the heaviest
 * fighter and then reused in rotation. A snapshot is taken before a frame and another after it,
 * and the first is then compared with the second.
 */
#include "bench/scenes.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

namespace bench {

const engine::Content& content() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

// Directory iteration has no specified order, so the sort is what makes the list the same on every
// run.
std::vector<std::string> builtFighters() {
  std::vector<std::string> out;
  const std::filesystem::path dir = content().appRoot() / "assets" / "fighter";
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".so")
      out.push_back((std::filesystem::path("assets") / "fighter" / e.path().filename()).string());
  std::sort(out.begin(), out.end());
  if (out.empty()) throw std::runtime_error("bench: no fighter movie in " + dir.string());
  return out;
}

std::string shortName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Each side must have its fighter before the rates and the input are applied. A rate of 1 skips
// the rate call altogether.
std::unique_ptr<engine::Match> seededMatch(const std::string& p1, const std::string& p2, std::uint64_t seed,
                                           int hpRate) {
  auto m = std::make_unique<engine::Match>(engine::MatchOptions{.seed = seed});
  m->addFighter(1, content().fighter(p1));
  m->addFighter(2, content().fighter(p2));
  if (hpRate != 1)
    for (int n = 1; n <= 2; ++n) engine::applyStageRates(m->side(n), std::nullopt, hpRate);
  m->setInput(1, engine::randomInput());
  m->setInput(2, engine::randomInput());
  return m;
}

namespace {

// The symbols of the heaviest fighter that the scene runs: the child of its body that starts each, and the
// body frame that places it.
struct Symbol {
  const char* child;
  int frame;
};
// A trap (a ban handler, a hit-target watch on its check child), a dodge stance (a handler) and a plain
// effect clip; the scene cycles through them.
constexpr Symbol kSymbols[] = {{"地上拉链", 252}, {"必杀躲避", 775}, {"危险", 775}};

// The factories of those symbols, taken from the body that the heaviest fighter's root places on its
// form frame.
const std::vector<display::Factory>& factories() {
  // Runs on the first call only; if it throws, the next call tries again. The root and body built
  // here are temporary: what stays is a copy of each factory, in the order of kSymbols.
  static const std::vector<display::Factory> made = [] {
    std::shared_ptr<display::Clip> root = content().fighter(kHeaviest).createRoot();
    const auto* mc = root->timeline().placementAt("mc", 2);
    if (mc == nullptr || !mc->make) throw std::runtime_error("bench: the heaviest fighter's root places no body");
    std::shared_ptr<display::DisplayObject> body = mc->make();
    display::Clip* clip = body ? body->asClip() : nullptr;
    if (clip == nullptr) throw std::runtime_error("bench: the heaviest fighter's body is not a clip");
    std::vector<display::Factory> out;
    for (const Symbol& s : kSymbols) {
      const auto* p = clip->timeline().placementAt(s.child, s.frame);
      if (p == nullptr || !p->make)
        throw std::runtime_error(std::string("bench: the heaviest fighter's body places no ") + s.child);
      out.push_back(p->make);
    }
    return out;
  }();
  return made;
}

}  // namespace

AttackerScene::AttackerScene(int count) {
  match = std::make_unique<engine::Match>(engine::MatchOptions{.seed = 1});
  match->addFighter(1, content().fighter(kTemplate));
  match->addFighter(2, content().fighter(kTemplate));
  match->step();  // the set-up frame
  engine::Side& side = match->side(1);
  display::Clip* body = side.bodyClip();
  if (body == nullptr) throw std::runtime_error("bench: the template fighter has no body");
  for (int i = 0; i < count; ++i) {
    // The index wraps round the table: with three symbols, clip 4 takes entry 1, the dodge stance.
    const auto& make = factories()[static_cast<size_t>(i) % std::size(kSymbols)];
    std::shared_ptr<display::DisplayObject> clip = make();
    std::string name = "bench_attacker_" + std::to_string(i);
    // The name must be set and unique, since addAttacker below is given only the name, not the
    // clip.
    clip->setName(name);
    // Behind side 1 at the left edge of the map, far from the opponent: nothing touches.
    clip->x = -280 - 4 * i;
    clip->y = -40;
    body->addChild(clip);
    side.mc->addAttacker(name, api::AddAttackerOpts{.applyG = false});
  }
  // A benchmark must not measure fewer clips than it reports, so a clip that failed to register or
  // has already ended stops the scene here.
  if (live() != count)
    throw std::runtime_error("bench: the scene started " + std::to_string(live()) + " of " + std::to_string(count) +
                             " attacker clips");
}

int AttackerScene::live() const {
  const auto& all = match->side(1).attackers;
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& a) { return a->alive; }));
}

TreeSnapshot TreeSnapshot::of(engine::Match& match) {
  TreeSnapshot s;
  s.made = display::DisplayObject::made();
  s.gone = display::DisplayObject::gone();
  for (int n = 1; n <= 2; ++n)
    if (match.hasSide(n))
      for (const auto& a : match.side(n).attackers) s.attackers.emplace_back(a.get(), a->alive);
  // Walks the tree with an explicit stack instead of recursion, starting at the stage itself.
  std::vector<display::DisplayObject*> todo{&match.stage()};
  while (!todo.empty()) {
    display::DisplayObject* o = todo.back();
    todo.pop_back();
    // The weak pointer keeps nothing alive, so taking a snapshot does not delay an object's end.
    s.objects.push_back(o->weak_from_this());
    s.raw.push_back(o);
    if (display::Clip* c = o->asClip(); c != nullptr && !c->started()) ++s.unstarted;
    for (const auto& c : o->children()) todo.push_back(c.get());
  }
  // Sorted by address, so a mere change of depth order does not count as a difference.
  std::sort(s.raw.begin(), s.raw.end());
  return s;
}

// The counters catch what the trees cannot: a clip made and dropped within the frame leaves raw
// equal, but made goes from, say, 50 to 51.
bool TreeSnapshot::steadyUntil(const TreeSnapshot& after) const {
  if (unstarted != 0 || after.unstarted != 0 || raw != after.raw) return false;
  if (made != after.made || gone != after.gone || attackers != after.attackers) return false;
  // An equal address may belong to a new object in a reused block; the expired weak pointer gives
  // that away.
  return std::none_of(objects.begin(), objects.end(), [](const auto& w) { return w.expired(); });
}

}  // namespace bench
