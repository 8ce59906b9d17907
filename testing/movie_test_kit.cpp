/*
 * Writes trace entries as short text and compares them with a movie's expected tables: its set-up,
 * the calls of each body frame, its attackers. The functions text and row fix the spelling for the
 * readers and the expectations alike, so a change to either touches the tables of the tests that
 * use them. BodyTour plays a body span by span, gathers the calls by frame, and its expect methods
 * then judge what was gathered. Several readers take a start index, so a test can note the trace's
 * length and read only what follows. The remaining helpers place fighters, press inputs and land
 * hits.
 */
#include "testing/movie_test_kit.hpp"

#include <algorithm>

namespace testkit {

std::string text(const engine::TraceEntry& e) {
  std::string recv = e.recv == "FighterMcCtrler"  ? "M"
                     : e.recv == "EffectCtrler"   ? "E"
                     : e.recv == "FighterCtrler"  ? "F"
                     : e.recv == "AttackerCtrler" ? "A"
                                                  : e.recv;
  // A written value is put in brackets so that the same substr strips both forms: arguments
  // [2,"a"] become 2,"a" and the value 6 goes through [6] back to 6. A call without arguments
  // dumps as [] and ends as ().
  std::string args = e.isCall() ? e.args.dump() : "[" + e.value.dump() + "]";
  return recv + "." + (e.isCall() ? e.call : e.set + "=") + "(" + args.substr(1, args.size() - 2) + ")";
}

std::string row(const engine::TraceEntry& e) {
  // Needs a defineAction entry: the name first, then an object of fields. Only the values are
  // written, in the object's own order, so a column is known by its place and not by its key.
  std::string out = e.args[0].get<std::string>();
  for (const auto& [key, value] : e.args[1].items()) out += " " + value.dump();
  return out;
}

std::string row(const routines::Move& m) {
  // The entry that defineAction would trace for the row.
  engine::TraceEntry e;
  // The fields take the way through JSON that a traced call takes, so that a table's row and a
  // traced row can be compared as plain strings.
  e.args = engine::Json::array({m.name, engine::toJson(api::TraceValue(m.def.fields()))});
  return row(e);
}

std::vector<std::string> rows(const routines::MoveRows& table) {
  std::vector<std::string> out;
  for (const auto& m : table) out.push_back(row(m));
  return out;
}

std::vector<std::string> rowsOverCore(const std::vector<std::string>& names,
                                      const std::map<std::string, std::string>& own) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    // A row of the form's own wins over the core row of the same name. A name found in neither
    // fails the test but does not end it, and it adds no row, so the result is then shorter than
    // the list of names.
    if (auto it = own.find(name); it != own.end()) {
      out.push_back(it->second);
    } else if (const routines::Move* core = routines::coreMove(name)) {
      out.push_back(row(*core));
    } else {
      ADD_FAILURE() << name << " is neither a row of the form's own nor a core name";
    }
  }
  return out;
}

Frames callsByFrame(const engine::Trace& trace, const std::string& clip, int side, size_t from) {
  Frames out;
  const auto& all = trace.entries();
  for (size_t i = from; i < all.size(); ++i) {
    const auto& e = all[i];
    // Property writes are left out here, unlike in callsOf, and so are entries without a clip
    // frame. A frame shown more than once gathers the calls of each showing in one string, parted
    // by spaces.
    if (!e.isCall() || e.side != side || e.clip != clip || !e.clipFrame) continue;
    std::string& calls = out[*e.clipFrame];
    calls += (calls.empty() ? "" : " ") + text(e);
  }
  return out;
}

namespace {
// The entries of the clip of that name from `from` on that are calls or writes of `method` (any when empty).
template <class F>
void eachOf(Harness& h, const std::string& clip, const std::string& method, size_t from, F f) {
  const auto& all = h.trace().entries();
  for (size_t i = from; i < all.size(); ++i) {
    const auto& e = all[i];
    if (e.clip != clip || !(e.isCall() || e.isSet())) continue;
    // A write is matched by the bare property name: "hp", not the "hp=" that text puts out.
    if (method.empty() || e.call == method || e.set == method) f(e);
  }
}
}  // namespace

std::vector<std::string> callsOf(Harness& h, const std::string& clip, size_t from) {
  std::vector<std::string> out;
  eachOf(h, clip, "", from, [&](const engine::TraceEntry& e) { out.push_back(text(e)); });
  return out;
}

// Counts in match frames, while clipFramesOf gives the clip's own frames. That one drops entries
// without a clip frame, so the two lists for one method need not have the same length.
std::vector<std::uint64_t> framesOf(Harness& h, const std::string& clip, const std::string& method, size_t from) {
  std::vector<std::uint64_t> out;
  eachOf(h, clip, method, from, [&](const engine::TraceEntry& e) { out.push_back(e.frame); });
  return out;
}

std::vector<int> clipFramesOf(Harness& h, const std::string& clip, const std::string& method, size_t from) {
  std::vector<int> out;
  eachOf(h, clip, method, from, [&](const engine::TraceEntry& e) {
    if (e.clipFrame) out.push_back(*e.clipFrame);
  });
  return out;
}

std::vector<std::string> eventField(Harness& h, const std::string& event, const std::string& field,
                                    std::optional<int> side) {
  std::vector<std::string> out;
  // Without a side, the events of both sides count. A matching event that lacks the field throws,
  // as at() does, instead of being passed over.
  for (const auto* e : h.events(event))
    if (!side || e->side == side) out.push_back(e->fields.at(field).get<std::string>());
  return out;
}

// ---- a form's set-up ------------------------------------------------------------------------------------

namespace {

template <class Pred>
SetUp setUpWhere(const engine::Trace& trace, size_t from, Pred made) {
  SetUp s;
  const auto& all = trace.entries();
  for (size_t i = from; i < all.size(); ++i) {
    const auto& e = all[i];
    if (!(e.isCall() || e.isSet()) || !made(e)) continue;
    // An entry without a receiving side is noted as side 0, so it shows up as a wrong receiver in
    // expectSetUp.
    s.receivers.insert(e.recvSide.value_or(0));
    if (e.call == "defineAction") {
      // Turns false at the first move defined after something else, and stays so. Two moves and
      // then a speed write keep it; a move, a speed write and another move clear it.
      s.movesFirst = s.movesFirst && s.rest.empty();
      s.rows.push_back(row(e));
    } else {
      s.rest.push_back(text(e));
    }
  }
  return s;
}

}  // namespace

SetUp setUpOf(const engine::Trace& trace, const std::string& clip, size_t from) {
  return setUpWhere(trace, from, [&](const engine::TraceEntry& e) { return e.clip == clip; });
}

// Reads the whole trace, so it has to be asked before the side's movie does anything beyond its
// set-up: later calls and writes would land in rest.
SetUp setUpOf(const engine::Trace& trace, int side) {
  return setUpWhere(trace, 0, [&](const engine::TraceEntry& e) { return e.side == side; });
}

void expectSetUp(const SetUp& got, const std::vector<std::string>& rows, const std::vector<std::string>& rest,
                 int receiver) {
  EXPECT_EQ(got.rows, rows) << "the set-up's moves";
  EXPECT_EQ(got.rest, rest) << "what the set-up made after its moves";
  EXPECT_TRUE(got.movesFirst) << "a move was defined after another entry";
  // The set must hold this one side and no other. A set-up that made no entry at all fails here
  // too, since its set is empty.
  EXPECT_EQ(got.receivers, std::set<int>{receiver}) << "the sides whose controllers received the set-up";
}

const std::vector<std::pair<std::string, std::string>>& standardFaces() {
  static const std::vector<std::pair<std::string, std::string>> faces = {
      {"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}, {"Tobrask3", "bsface3"}, {"Tobrask4", "bsface4"}};
  return faces;
}

// The order of the lines counts, as expectSetUp compares rest as an ordered list: faces, cries,
// settings, then initMc at the very end.
std::vector<std::string> afterMoves(const FormSettings& form) {
  std::vector<std::string> out;
  // Quoted by the JSON writer, as text quotes arguments, so that escapes come out the same on both
  // sides of a comparison.
  auto quoted = [](const std::string& s) { return engine::Json(s).dump(); };
  for (const auto& [face, picture] : form.faces)
    out.push_back("F.defineBishaFace(" + quoted(face) + "," + quoted(picture) + ")");
  // One cry serves all three sounds. A form without one expects none of these calls.
  if (form.cry) {
    for (const char* call : {"defineHurtSound", "defineHurtFlySound", "defineDieSound"})
      out.push_back(std::string("F.") + call + "(" + quoted(*form.cry) + ")");
  }
  auto set = [&](const char* property, int value) {
    out.push_back(std::string("F.") + property + "=(" + std::to_string(value) + ")");
  };
  set("speed", form.speed);
  set("jumpPower", form.jumpPower);
  set("heavy", form.heavy);
  set("defenseType", form.defenseType);
  // A form that leaves these unset expects the movie not to write them; they are not compared with
  // a default.
  if (form.hp) set("hp", *form.hp);
  if (form.energy) set("energy", *form.energy);
  out.push_back(R"(F.initMc("mc"))");
  return out;
}

std::vector<std::string> equalToCore(const engine::Side& side) {
  std::vector<std::string> out;
  // Names that the core does not know are passed over, and the result keeps the order of the
  // profile's moves.
  for (const auto& name : side.profile.moves().order())
    if (const routines::Move* core = routines::coreMove(name); core && core->def == side.profile.moves().at(name)->def)
      out.push_back(name);
  return out;
}

std::map<std::string, bool> checkDirects(const engine::Side& side) {
  std::map<std::string, bool> out;
  // A move that leaves checkDirect unset is absent from the map, which is different from being
  // there with false.
  for (const auto& [name, move] : side.profile.moves())
    if (move->def.checkDirect) out[name] = *move->def.checkDirect;
  return out;
}

// ---- the tour of a body ---------------------------------------------------------------------------------

namespace {

std::string spanName(const TourSpan& span) {
  return span.from.isFrame() ? "the span from frame " + std::to_string(span.from.frame()) : span.from.label();
}

}  // namespace

void BodyTour::play(const std::vector<TourSpan>& spans) {
  // An ASSERT below leaves only this method, not its caller. The flag stays false then, and
  // expectFrameTable stops on it.
  played_ = false;
  engine::Side& s = h_.side(side_);
  ASSERT_NE(s.bodyClip(), nullptr) << "no body to tour";
  const display::Timeline& body = s.bodyClip()->timeline();
  // 0 means that no span has been toured yet. A further play on the same tour goes on from
  // covered_ + 1 and adds to the calls gathered before.
  if (first_ == 0) {
    totalFrames_ = body.totalFrames();
    scripted_ = scriptedFrames(body);
  }
  for (const TourSpan& span : spans) {
    const int start = span.from.isFrame() ? span.from.frame() : body.frameOf(span.from.label());
    ASSERT_GT(start, 0) << spanName(span) << " is not on the body";
    // Spans must join without gap or overlap: after 1-20 the next has to start on 21, and 20 or 22
    // both fail.
    if (first_ == 0)
      first_ = start;
    else
      ASSERT_EQ(start, covered_ + 1) << spanName(span) << " must begin right after the span before it";
    covered_ = span.end;
    // A span that is not played still counts as covered, so that the next one can join on; its
    // frames are noted for expectCalls to leave out.
    if (!span.played) {
      notPlayed_.emplace_back(start, span.end);
      continue;
    }
    // Marked before the hook and the start of the move, so that calls made by either are read as
    // well.
    const size_t mark = h_.trace().entries().size();
    if (beforeEach) beforeEach(span);
    h_.play(side_, span.from);
    // Frames 10-15 take 5 steps. The body must then be on span.after, so a span that ends
    // elsewhere fails here before its calls are gathered.
    h_.step(span.end - start);
    // An after of 1 stands for standing in general and accepts any of standingFrames; another
    // value has to match exactly.
    if (span.after == 1) {
      ASSERT_TRUE(standingFrames.count(h_.bodyFrame(side_)))
          << spanName(span) << " (frames " << start << "-" << span.end << ") leaves the body on frame "
          << h_.bodyFrame(side_) << ", not standing";
    } else {
      ASSERT_EQ(h_.bodyFrame(side_), span.after) << spanName(span) << " (frames " << start << "-" << span.end << ")";
    }
    const auto& entries = h_.trace().entries();
    for (size_t i = mark; i < entries.size(); ++i) {
      const auto& e = entries[i];
      if (!e.isCall() || e.side != side_ || e.clip != "mc" || !e.clipFrame) continue;
      const int frame = *e.clipFrame;
      // Drops calls made on frames outside the span, such as those of a frame that the body jumped
      // to.
      if (ownFramesOnly && (frame < start || frame > span.end)) continue;
      std::string call = text(e);
      // Compared with the whole text, receiver and arguments included, so ignoring a call with one
      // argument does not ignore it with another.
      if (ignored.count(call)) continue;
      std::string& all = calls_[frame];
      all += (all.empty() ? "" : " ") + call;
    }
  }
  played_ = true;
}

void BodyTour::expectCalls(const Frames& want) const {
  for (const auto& [frame, calls] : want) {
    auto skipped = [&](const std::pair<int, int>& r) { return frame >= r.first && frame <= r.second; };
    // Frames of spans that were not played, both ends included, cannot have made their calls, so
    // they are not compared.
    if (std::any_of(notPlayed_.begin(), notPlayed_.end(), skipped)) continue;
    auto it = calls_.find(frame);
    EXPECT_EQ(it == calls_.end() ? std::string() : it->second, calls) << "the calls of body frame " << frame;
  }
  // The other direction: a frame that called something without being in the table fails, which the
  // loop above would not notice.
  for (const auto& [frame, calls] : calls_)
    EXPECT_TRUE(want.count(frame)) << "body frame " << frame << " calls what no frame should: " << calls;
}

void BodyTour::expectFrameTable(const std::vector<TourSpan>& spans, const Frames& want,
                                const std::set<int>& alsoScripted, int first) {
  // Has to come first, since the three checks below only read what the tour gathered.
  play(spans);
  if (!played_) return;  // play has said where the tour went wrong
  expectCoversTheBody(first);
  expectCalls(want);
  expectScriptedFrames(want, alsoScripted);
}

// The two ends are enough, because play has already made sure that the spans in between join up.
void BodyTour::expectCoversTheBody(int first) const {
  EXPECT_EQ(first_, first) << "the tour's first frame";
  EXPECT_EQ(covered_, totalFrames_) << "the tour's last frame against the body's";
}

// The scripts are read from the timeline and not from the playing, so wanted frames in unplayed
// spans are checked here after all. Frames whose script makes no call in the table, for instance
// only ignored ones, belong in alsoScripted.
void BodyTour::expectScriptedFrames(const Frames& want, const std::set<int>& alsoScripted) const {
  std::set<int> expected = alsoScripted;
  for (const auto& [frame, calls] : want) expected.insert(frame);
  EXPECT_EQ(scripted_, expected) << "the body frames that carry a script";
}

std::set<int> scriptedFrames(const display::Timeline& t) {
  std::set<int> out;
  // Frames count from 1, and the last one is included.
  for (int f = 1; f <= t.totalFrames(); ++f)
    if (t.scriptsAt(f) != nullptr) out.insert(f);
  return out;
}

// ---- a movie against the probe --------------------------------------------------------------------------

Duel::Duel(const std::string& movie, int form, const std::string& opponent, engine::MatchOptions options)
    : h(options.seed, options), p1(&h.load(1, movie, form)), p2(&h.load(2, opponent)) {}

void apart(Harness& h, double gap) {
  engine::Side& a = h.side(1);
  engine::Side& b = h.side(2);
  // A gap of 200 puts side 1 at -100 and side 2 at 100, turned towards each other. Position and
  // direction are both set before placeRoot is called.
  a.motion.setX(-gap / 2);
  b.motion.setX(gap / 2);
  a.motion.setDirect(1);
  b.motion.setDirect(-1);
  a.placeRoot();
  b.placeRoot();
}

void backToStanding(Harness& h, int side) {
  engine::Side& s = h.side(side);
  // A fighter knocked flying is first given up to 200 frames to get up by itself. Only a body that
  // is still not on frame 1 is then forced to stand.
  if (s.hits.flying()) {
    EXPECT_TRUE(h.stepToBodyFrame(side, 1, 200)) << "a fighter knocked flying stands up again";
  }
  if (h.bodyFrame(side) != 1) s.toStanding();
}

void aloftFor(Harness& h, const TourSpan& span, const std::set<std::string>& airLabels, int side) {
  engine::Side& s = h.side(side);
  // Only a span that starts from a label can be an air span; one given by frame number is treated
  // as a ground span. The second branch brings down a fighter left in the air by an earlier span.
  if (!span.from.isFrame() && airLabels.count(span.from.label()))
    s.motion.setY(-3000);
  else if (s.motion.inAir())
    s.motion.rest();
  s.placeRoot();
}

bool pressOn(Harness& h, const api::FrameRef& from, int frame, api::Slot slot) {
  h.play(1, from);
  // Stops one frame early so that the step after the press is the one that leads to the wanted
  // frame: for 12 the press is made on 11. If 11 never comes, nothing is pressed and the answer is
  // false.
  if (!h.stepToBodyFrame(1, frame - 1)) return false;
  h.match().press(1, slot);
  h.step();
  return true;
}

void pressTransform(Harness& h, int side) {
  // The flag is held by pointer because the input function may be copied and its captures are
  // const; every copy then shares the one press. The first read gives true, and all later ones
  // false.
  auto once = std::make_shared<bool>(true);
  h.match().setInput(side, [once](engine::Match&, int) {
    engine::Input in;
    in.transform = std::exchange(*once, false);
    return in;
  });
}

// Gives the press on every read, where pressTransform gives it once. Both replace the input that
// the side had.
void holdTransform(Harness& h, int side) {
  h.match().setInput(side, [](engine::Match&, int) {
    engine::Input in;
    in.transform = true;
    return in;
  });
}

void probeHits(Harness& h) {
  const size_t hits = h.events("hit").size();
  h.match().touch(2, "k1atm", 13, 15);
  h.play(2, "砍1");
  h.step(3);
  // Exactly one new hit may come in the three steps. The count takes in both sides, so a hit dealt
  // by side 1 meanwhile fails the check as well.
  ASSERT_EQ(h.events("hit").size(), hits + 1) << "the probe's hit did not land";
}

void probeHitsOn(Harness& h, int frame) {
  // The steps of probeHits are allowed for in advance: for frame 20 it starts on 17, and the body
  // reaches 20 with the third step if it plays straight on.
  ASSERT_TRUE(h.stepToBodyFrame(1, frame - 3)) << "the body never shows frame " << frame - 3;
  ASSERT_NO_FATAL_FAILURE(probeHits(h)) << "a hit on frame " << frame;
}

std::string slotText(const engine::Side& s, api::Slot slot) {
  auto v = s.action->slot(slot);
  return v ? *v : "-";
}

std::shared_ptr<engine::AttackerImpl> liveAttacker(const engine::Side& s, const std::string& name) {
  // Searched from the back, so that of several living attackers with one name the last in the list
  // is returned.
  for (auto it = s.attackers.rbegin(); it != s.attackers.rend(); ++it)
    if ((*it)->alive && (*it)->name == name) return *it;
  return nullptr;
}

std::uint64_t addedAt(Harness& h, const std::string& name) {
  std::uint64_t at = 0;
  // Later events overwrite earlier ones: the answer is the last time the attacker was added, or 0
  // if it never was.
  for (const auto* e : h.events("attacker_added"))
    if (e->fields["name"] == name) at = e->frame;
  return at;
}

int timesAdded(Harness& h, const std::string& name) {
  int n = 0;
  for (const auto* e : h.events("attacker_added")) n += e->fields["name"] == name;
  return n;
}

std::pair<std::string, std::uint64_t> droppedOf(Harness& h, const std::string& name) {
  std::pair<std::string, std::uint64_t> out{"", 0};
  // Keeps the last drop of that name; an empty reason with frame 0 means that there was none.
  for (const auto* e : h.events("attacker_dropped"))
    if (e->fields["name"] == name) out = {e->fields["why"].get<std::string>(), e->frame};
  return out;
}

std::shared_ptr<display::Clip> freshRoot(Harness& h, const std::string& movie, const std::string& name) {
  auto root = testkit::movie(movie).createRoot();
  // Named before it is added and started, so that whatever its first frame does is traced under
  // the name by which setUpOf looks for it.
  root->setName(name);
  h.match().fightLayer().addChild(root);
  root->start();
  return root;
}

void expectFormFrameWaitsForTheFighterCtrler(Harness& h, const engine::Side& side, const std::string& movie,
                                             const std::vector<std::string>& rows,
                                             const std::vector<std::string>& rest) {
  auto root = freshRoot(h, movie);
  root->callMember(api::handover::setFighterMcCtrler, display::Value(side.mc));
  root->callMember(api::handover::setEffectCtrler, display::Value(side.fx));
  // The form frame is shown with two of the three controllers handed over, and it must make no
  // entry yet.
  root->gotoAndStop(2);
  SetUp none = setUpOf(h.trace(), "fresh");
  EXPECT_TRUE(none.rows.empty() && none.rest.empty()) << "the form frame made its set-up without a fighter controller";
  root->callMember(api::handover::setFighterCtrler, display::Value(side.fc));
  // Leaves the form frame so that the next line enters it anew, this time with the fighter
  // controller there.
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  // The first showing was found to make nothing, so the entries read here under this name come
  // from after the last controller was handed over.
  expectSetUp(setUpOf(h.trace(), "fresh"), rows, rest);
}

}  // namespace testkit
