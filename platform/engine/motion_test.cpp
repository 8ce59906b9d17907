// The engine's motion rules through the movies as built: leaving the floor, landing labels and crossing.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/fields.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "testing/harness.hpp"
#include "testing/play_rules.hpp"

using engine::Side;
using testkit::Harness;
using testkit::kProbe;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";  // the template fighter, "tirn"
constexpr const char* kPelvast = "assets/fighter/pelvast.so";            // "Pelvast4"
constexpr const char* kCalvoren = "assets/fighter/calvoren_quenth.so";   // "new_QUENTH_3"
constexpr const char* kRequiem = "assets/fighter/fz/palvik_requiem.so";
constexpr const char* kCarvesh = "assets/fighter/_2q.so";               // "carvesh"
constexpr const char* kHeaven = "assets/fighter/heavenquenth.so";       // "heavenQUENTH"
constexpr const char* kMorvallo = "assets/fighter/Morvallo_Keddis.so";  // "Morvallo"
constexpr const char* kFiddrun = "assets/fighter/fiddrun.so";           // "fiddrun"
constexpr const char* kTruvell = "assets/fighter/truvell.so";           // "vantrel"
constexpr const char* kTebbrik = "assets/fighter/tebbrik_nurrow.so";    // "tebb"
constexpr const char* kYevrane = "assets/fighter/hadrunyevrane.so";     // "yevr"
constexpr const char* kGravink = "assets/fighter/gravink.so";           // "gravink"

// The calls of a method that side's movie made on that frame, made on side `recvSide`'s objects.
size_t callsOn(Harness& h, const std::string& method, std::uint64_t frame, int side, int recvSide) {
  size_t n = 0;
  for (const auto* e : h.calls(method, side)) n += e->frame == frame && e->recvSide == recvSide;
  return n;
}

// Steps until the side stands on its standing frame again, at most `limit` frames; false if it never does.
bool stepToStanding(Harness& h, Side& s, int limit) {
  for (int i = 0; i < limit; ++i) {
    h.step();
    if (s.actionState() == api::action_state::standing && h.bodyFrame(s.index) == 1 && !s.hits.flying()) return true;
  }
  return false;
}

}  // namespace

// ---- leaving the floor ----------------------------------------------------------------------------------

// The opponent logic's first jump (Fighter.jump) is followed on the same frame by its air steering, a
// moveOnce along x: the fighter still goes up.
TEST(LeavingTheFloor, AJumpSurvivesAMoveAlongXOnItsFrame) {
  Harness h;
  Side& p = h.load(1, kPelvast);
  h.load(2, kTemplate);
  engine::Scenario s;
  s.root(engine::parseMemberWrite("1.CWAI=true"));
  s.hold(engine::parseFieldWrite("2.y=-200"));  // an opponent above it: the logic jumps to it
  h.step();
  p.playMove(api::FrameRef(std::string(api::label::standing)), [&] { s.apply(h.match()); });
  std::uint64_t jumped = 0;
  for (int i = 0; i < 40 && jumped == 0; ++i) {
    h.step();
    for (const auto* e : h.calls("jump", 1))
      if (e->recv == "Fighter") jumped = e->frame;
  }
  ASSERT_NE(jumped, 0u) << "the opponent logic never jumped";
  ASSERT_EQ(callsOn(h, "moveOnce", jumped, 1, 1), 1u) << "steered along x on the frame of the jump";
  EXPECT_TRUE(p.motion.inAir());
  EXPECT_LT(p.motion.y(), 0) << "the jump was undone by the steering";
  const double first = p.motion.y();
  h.step();
  EXPECT_LT(p.motion.y(), first) << "rising";
}

// Pelvast's far counter super knocks the opponent flying with cbs5 and pushes it away (hitFly: moveOnce along x)
// on the next frame, before any step has lifted it: it flies all the same, lands on its landing label and gets
// up, instead of lying in its flying pose on the floor for good.
TEST(LeavingTheFloor, AKnockFlyingSurvivesAPushAlongXOnTheNextFrame) {
  Harness h;
  h.load(1, kPelvast);
  Side& d = h.load(2, kTemplate);
  h.match().touch(1, "cbs5", 1363, 1363);  // the hit on the last frame before the push
  h.step();
  h.play(1, "cbs");
  std::uint64_t hit = 0;
  for (int i = 0; i < 700 && hit == 0; ++i) {
    h.step();
    for (const auto* e : h.events("hit"))
      if (e->fields["move"] == "cbs5") hit = e->frame;
  }
  ASSERT_NE(hit, 0u) << "cbs5 never hit";
  ASSERT_EQ(h.events("hurt").back()->fields["reaction"], "fly");
  h.step();
  ASSERT_EQ(callsOn(h, "moveOnce", hit + 1, 1, 2), 1u) << "pushed on the frame after the hit";
  EXPECT_TRUE(d.motion.inAir());
  EXPECT_LT(d.motion.y(), 0);
  bool fell = false;
  for (int i = 0; i < 200 && !fell; ++i, h.step()) fell = h.bodyLabel(2) == api::label::hurtFlyFall;
  EXPECT_TRUE(fell) << "never landed from the knock flying";
  EXPECT_TRUE(stepToStanding(h, d, 300)) << "never got up";
}

// ---- landing labels -------------------------------------------------------------------------------------

// An air move that arms its landing label once the fighter is on the floor (started close to it, or played
// from it) lands at once on that label and stands again, where it used to loop or stall on its frame.
TEST(LandingLabels, AnAirMoveThatArmsItsLandingOnTheFloorLandsAtOnce) {
  struct Case {
    const char* movie;
    int form;
    const char* move;
    double y;
    const char* landing;
  };
  const Case cases[] = {
      {"assets/fighter/oddren_guvrand.so", 4, "跳招", -10, "跳招2"},  // held on its frame 102 until it lands
      {"assets/fighter/oddren_guvrand.so", 3, "跳招", 0, "跳招2"},    // loops its fall until it lands
      {"assets/fighter/drembel.so", 3, "跳招", 0, "落地"},
      {"assets/fighter/heavenquenth.so", 2, "空中必杀", 0, "跳招3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.movie << " form " << c.form << " " << c.move << " from y " << c.y);
    Harness h;
    Side& p = h.load(1, c.movie, c.form);
    Side& d = h.load(2, kTemplate);
    d.fighter->setX(400);
    h.step();
    p.playMove(api::FrameRef(std::string(c.move)), [&] { p.fighter->setY(c.y); });
    ASSERT_TRUE(stepToStanding(h, p, 300)) << "never stood again";
    const auto landings = h.events("touch_floor");
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0]->fields["label"], c.landing);
    EXPECT_EQ(landings[0]->fields["on_floor"], true);
    h.match().press(1, api::Slot::attack);
    h.step();
    EXPECT_EQ(h.events("input").size(), 1u) << "takes input again";
  }
}

// The rule's edges, with the probe: its own body arms the landing (a per-frame handler of the body is the
// movie's own script), or the opponent's body arms it on the probe, as a freeze's release does.
TEST(LandingLabels, OnlyTheFightersOwnMovieLandsItAtOnceAndALiftOnTheSameFrameWaitsForTheLanding) {
  struct Case {
    const char* what;
    bool byOpponent, lift;
    bool atOnce;
  };
  const Case cases[] = {
      {"armed on the floor by its own body: lands at once", false, false, true},
      {"armed and lifted on one frame: lands on it when it touches the floor", false, true, false},
      {"armed by the opponent: plays on, and lands on it at its next landing", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    Side& a = h.load(1, kProbe);
    Side& d = h.load(2, kProbe);
    h.step();
    h.play(2, "砍1");
    display::Clip* by = c.byOpponent ? a.bodyClip() : d.bodyClip();
    auto& mc = static_cast<api::FighterMcCtrler&>(*d.mc);
    auto& fc = static_cast<api::FighterCtrler&>(*d.fc);
    by->addFrameHandler("arm", [&, by, lift = c.lift] {
      mc.setTouchFloor("招1", true);
      if (lift) fc.moveOnce(0, -10);
      by->removeFrameHandler("arm");
    });
    h.step();
    EXPECT_EQ(h.bodyLabel(2) == "招1", c.atOnce);
    ASSERT_EQ(h.events("touch_floor").size(), c.atOnce ? 1u : 0u);
    if (c.atOnce) {
      EXPECT_EQ(h.events("touch_floor")[0]->fields["on_floor"], true);
      continue;
    }
    EXPECT_EQ(h.bodyLabel(2), "砍1");
    if (c.byOpponent) d.fighter->setY(-10);  // off the floor for a moment
    for (int i = 0; i < 60 && h.events("touch_floor").empty(); ++i) h.step();
    ASSERT_EQ(h.events("touch_floor").size(), 1u) << "never landed on it";
    EXPECT_FALSE(h.events("touch_floor")[0]->fields.contains("on_floor"));
    EXPECT_EQ(h.bodyLabel(2), "招1");
  }
}

// ---- crossing -------------------------------------------------------------------------------------------

// Supers that switch crossing on and never off: it ends when the fighter stands again, and is traced.
TEST(Crossing, ThatNoScriptEndsEndsWhenTheFighterStandsAgain) {
  struct Case {
    const char* movie;
    const char* move;
  };
  const Case cases[] = {{kPelvast, "cbs"},  // the far branch of the counter super
                        {kCalvoren, "超必杀"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    Harness h;
    Side& p = h.load(1, c.movie);
    h.load(2, kTemplate);
    h.step();
    h.play(1, c.move);
    bool crossed = false;
    const int before = p.standings();
    for (int i = 0; i < 1000 && p.standings() == before; ++i, h.step()) crossed = crossed || p.fighter->isCross();
    ASSERT_TRUE(crossed) << "the move never crossed";
    ASSERT_GT(p.standings(), before) << "never stood again";
    EXPECT_FALSE(p.fighter->isCross());
    EXPECT_EQ(h.events("cross_ended").size(), 1u);
    h.step(30);
    EXPECT_FALSE(p.fighter->isCross());
  }
}

// The requiem assist gives its owner crossing for its sequence (on on frame 78, off on 126): the owner's
// standing again while the call runs leaves it on; a call taken away before it ends it leaves it to the
// owner's next standing.
TEST(Crossing, ThatTheOwnersAssistCallSwitchedOnLastsWhileTheCallRuns) {
  for (bool takenAway : {false, true}) {
    SCOPED_TRACE(takenAway ? "call taken away" : "call runs to its end");
    Harness h;
    Side& owner = h.load(1, kTemplate);
    h.load(2, kTemplate);
    h.match().addAssist(1, testkit::movie(kRequiem));
    h.step();
    h.match().callAssist(1);
    for (int i = 0; i < 200 && !owner.fighter->isCross(); ++i) h.step();
    ASSERT_TRUE(owner.fighter->isCross()) << "the requiem's sequence never began";
    if (takenAway) h.match().removeAssist(1);
    const int before = owner.standings();
    h.match().press(1, api::Slot::attack);
    for (int i = 0; i < 100 && owner.standings() == before; ++i) h.step();
    ASSERT_GT(owner.standings(), before) << "the owner's attack never ended";
    EXPECT_EQ(owner.fighter->isCross(), !takenAway);
    if (takenAway) continue;
    ASSERT_TRUE(owner.attackers.assistCalling()) << "the owner stood again after the call";
    for (int i = 0; i < 200 && owner.attackers.assistCalling(); ++i) h.step();
    EXPECT_FALSE(owner.fighter->isCross()) << "the call's own end of the crossing";
    EXPECT_TRUE(h.events("cross_ended").empty());
  }
}

// ---- a fighter down -------------------------------------------------------------------------------------

// Two seeded matches as `launch match` plays them, in each of which side 1 was down in mid-air and took input
// there: carvesh, which heavenQUENTH's time stop holds in the air with its gravity off and whose release sends
// it to "击飞" (seed 1: a skillAIR on "击飞_起", frame 1683), and Morvallo, knocked flying by fiddrun, whose
// own passage idles in mid-air (seed 2: an attackAIR on frame 375). Watched by the rules of play, side 1 takes
// no input while down; where its passage ends in the air it waits there for its landing, and where the stop
// that switched its gravity off has left the fight it falls as one knocked flying (carvesh, frame 1628); either
// way it lands on its hurt landing, from which it gets up and plays on, unless a hit takes it first.
TEST(AFighterDown, TakesNoInputUntilItStandsAndInTheAirLandsFirst) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t seed;
    int frames;
  };
  for (const Case c : {Case{kCarvesh, kHeaven, 1, 1800}, Case{kMorvallo, kFiddrun, 2, 450}}) {
    SCOPED_TRACE(std::string(c.p1) + " vs " + c.p2 + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    engine::Match& m = h.match();
    Side& s = h.load(1, c.p1);
    h.load(2, c.p2);
    m.setInput(1, engine::randomInput());
    m.setInput(2, engine::randomInput());
    m.openFight();
    testkit::PlayRules rules(m);
    std::uint64_t waited = 0, landed = 0, stood = 0, hitAgain = 0, acted = 0;
    for (int i = 0; i < c.frames && !m.over(); ++i) {
      const int standings = s.standings();
      h.step();
      rules.check();
      if (waited == 0) {
        for (const auto* e : h.events("awaits_landing"))
          if (e->side == 1) waited = e->frame;
        for (const auto* e : h.events("gravity_back"))
          if (e->side == 1 && e->fields.value("knocked_flying", false)) waited = e->frame;
      } else if (landed == 0) {
        EXPECT_TRUE(s.motion.inAir() || h.bodyLabel(1) == api::label::hurtFlyFall) << "frame " << m.frame();
        if (!s.motion.inAir()) landed = m.frame();
      } else if (stood == 0 && hitAgain == 0) {
        if (s.standings() > standings) stood = m.frame();
        for (const auto* e : h.events("hurt"))
          if (e->side == 1 && e->frame > landed) hitAgain = e->frame;
      } else if (stood != 0 && acted == 0 && s.lastInputFrame() == m.frame()) {
        acted = m.frame();
      }
    }
    for (const auto& b : rules.breaks())
      EXPECT_NE(b.rule, testkit::rule::downActs) << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
    if (waited == 0) {
      ADD_FAILURE() << "side 1 never waited in the air for its landing nor fell knocked flying";
      continue;
    }
    EXPECT_NE(landed, 0u) << "never landed after frame " << waited;
    EXPECT_TRUE(stood != 0 || hitAgain != 0) << "neither got up nor was hit after landing on frame " << landed;
    if (stood != 0) {
      EXPECT_NE(acted, 0u) << "took no input after getting up on frame " << stood;
    }
  }
}

// Gravity that the other side switched off comes back once the clip that switched it off has left the fight.
// In `launch match new_urskel_2 heavenQUENTH --seed 3` with both sides' hit points held, heavenQUENTH's time
// stop held side 1 at y -138 with its gravity off on every frame and its release sent it to "击飞"; Urskel_1's
// passage ran on from there into its guard pose and its walking loop without an idle, and side 1 walked in
// mid-air to the end of the match. (Since a move that the other side's goto cuts ends there, that match plays
// otherwise, and since a hurt reaction that ends a move of the fighter's own gives back its gravity,
// heavenQUENTH's hit air moves fall and the match plays otherwise again; with seed 25 the stop holds side 1 at
// y -130.5 and releases it on frame 1702.) Now the stop's clip leaves the fight on the frame after its
// release, side 1's gravity comes back there, shown on a hurt label it falls as one knocked flying and lands on
// its hurt landing, and watched by the rules of play it never stands or walks in the air; heavenQUENTH's own
// air moves keep the gravity that they switch off.
TEST(AFighterDown, GravityThatAnOpponentsTimeStopSwitchedOffComesBackWhenTheStopEnds) {
  Harness h(25);
  engine::Match& m = h.match();
  Side& s = h.load(1, "assets/fighter/new_urskel_2.so");
  h.load(2, kHeaven);
  h.openRandomFight();
  testkit::PlayRules rules(m);
  std::uint64_t released = 0, landed = 0;
  for (int i = 0; i < 4400 && !m.over(); ++i) {
    h.step();
    rules.check();
    if (released == 0) {
      for (const auto* e : h.calls("gotoAndPlay", 2))
        if (e->frame == m.frame() && e->clip == "时停" && e->recvSide == 1 && e->args[0] == api::label::hurtFly)
          released = m.frame();
    } else if (landed == 0 && !s.motion.inAir()) {
      landed = m.frame();
      EXPECT_EQ(h.bodyLabel(1), api::label::hurtFlyFall) << "frame " << m.frame();
    }
  }
  ASSERT_EQ(released, 1702u) << "the stop's release to \"击飞\" moved: the scene is lost";
  for (const auto& b : rules.breaks())
    EXPECT_NE(b.rule, testkit::rule::standsInTheAir) << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
  std::vector<const engine::TraceEntry*> back;
  for (const auto* e : h.events("gravity_back"))
    if (e->side == 1 && e->frame >= released && e->frame <= released + 1) back.push_back(e);
  ASSERT_EQ(back.size(), 1u) << "gravity never came back after the stop";
  EXPECT_EQ(back[0]->frame, released + 1) << "the frame the stop's clip left the fight";
  EXPECT_EQ(back[0]->fields.value("label", std::string()), api::label::hurtFly);
  EXPECT_TRUE(back[0]->fields.value("knocked_flying", false));
  EXPECT_NE(landed, 0u) << "still in the air at y " << s.motion.y();
  EXPECT_LE(landed, released + 30) << "a fall from y -130.5";
  for (const auto* e : h.events("gravity_back")) EXPECT_EQ(e->side, 1) << "side 2's own moves keep theirs off";
}

// A move of the fighter's own that the other side's scripts take its body out of ends there. In `launch match
// yelbin oddren_guvrand --seed 5` with both sides' hit points held, side 2's armoured float move "砍技1" (its
// gravity off and its steel body on, which its own later frames switch back) is cut on frame 674 by Selbrin's
// clip "下u标记", which sends side 2's body to "被打", then "击飞"; on 770 its clip "穿心" sends it to "站立". The
// steel body took every hit without a reaction, so the engine kept the fighter in "砍技1": it walked at y -0.0098
// with its gravity off from 771 on and took no input for hundreds of frames. Now the move ends on 674 as its own
// end would: the fighter stands in no move, its gravity and armour are back to normal, it falls, lands and acts
// again, and the rules of play see no move outliving its passage and no fighter standing in the air.
TEST(AnOwnMove, ThatTheOtherSideSendsItsBodyOutOfEndsThereWithWhatItSwitchedOn) {
  Harness h(5);
  engine::Match& m = h.match();
  h.load(1, "assets/fighter/selbrin.so");
  Side& s = h.load(2, "assets/fighter/oddren_guvrand.so");
  h.openRandomFight();
  testkit::PlayRules rules(m);
  std::uint64_t left = 0, acted = 0;
  for (int i = 0; i < 1200; ++i) {
    h.step();
    rules.check();
    if (left == 0) {
      for (const auto* e : h.events("move_left"))
        if (e->side == 2 && e->frame == m.frame()) {
          left = m.frame();
          EXPECT_EQ(e->fields.value("from", std::string()), "砍技1");
          EXPECT_EQ(e->fields.value("to", std::string()), api::label::hurt);
          EXPECT_FALSE(s.inOwnMove());
          EXPECT_EQ(s.actionState(), api::action_state::standing) << "the move's action ended with it";
          EXPECT_TRUE(s.motion.applyG()) << "the move's gravity off ended with it";
          EXPECT_FALSE(s.hits.steel()) << "the move's steel body ended with it";
          // Down in the air at y -0.0004, it falls in this step as one knocked flying, onto its hurt landing.
          EXPECT_FALSE(s.motion.inAir()) << "at y " << s.motion.y();
          EXPECT_EQ(h.bodyLabel(2), api::label::hurtFlyFall);
        }
    } else if (acted == 0 && s.lastInputFrame() > left) {
      acted = s.lastInputFrame();
    }
  }
  ASSERT_EQ(left, 674u) << "side 2's \"砍技1\" was not sent out of its passage on frame 674: the scene is lost";
  // The next hit, without the move's steel body, knocks it flying.
  std::string next;
  for (const auto* e : h.events("hurt"))
    if (e->side == 2 && e->frame == left + 1) next = e->fields.value("reaction", std::string());
  EXPECT_EQ(next, "fly");
  EXPECT_NE(acted, 0u) << "took no input again";
  EXPECT_LE(acted, 900u) << "took input again only on frame " << acted;
  for (const auto& b : rules.breaks()) {
    EXPECT_NE(b.rule, testkit::rule::moveOutlivesPassage)
        << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
    EXPECT_NE(b.rule, testkit::rule::standsInTheAir) << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
  }
}

// A hit whose hurt reaction ends a move of the fighter's own ends what that move switched on, its gravity off
// included. In `launch match new_urskel_2 new_QUENTH_3 --seed 7` with both sides' hit points held, side 1's
// air move "跳招" switched its gravity off at y -126.75 and a plain hit (no knock flying) sent it to "被打" on
// frame 3344; its gravity stayed off, and its long hurt passage ran on into "防御" and the "走" loop, which it
// walked in mid-air for the rest of the match. Now every such hit switches the gravity back on (no clip of
// side 2 held it off): the fighter falls in its hurt pose, lands soon, and the rules of play see no fighter
// standing in the air.
TEST(AnOwnMove, ThatAHurtReactionEndsGivesBackTheGravityItSwitchedOff) {
  Harness h(7);
  engine::Match& m = h.match();
  Side& s = h.load(1, "assets/fighter/new_urskel_2.so");
  h.load(2, "assets/fighter/calvoren_quenth.so");
  h.openRandomFight();
  testkit::PlayRules rules(m);
  int scenes = 0;
  std::uint64_t hitOn = 0;
  for (int i = 0; i < 5400 && !m.over(); ++i) {
    const bool aloftInMove = s.inOwnMove() && s.motion.inAir() && !s.motion.applyG() && !s.gravityHeldByOther();
    h.step();
    rules.check();
    bool hit = false;
    for (const auto* e : h.events("hurt"))
      hit = hit || (e->side == 1 && e->frame == m.frame() && e->fields.value("reaction", std::string()) == "hit");
    if (aloftInMove && hit) {
      ++scenes;
      if (hitOn == 0) hitOn = m.frame();
      EXPECT_FALSE(s.inOwnMove()) << "frame " << m.frame();
      EXPECT_TRUE(s.motion.applyG() || s.gravityHeldByOther()) << "frame " << m.frame() << ": gravity still off";
    }
    if (hitOn != 0 && !s.motion.inAir()) {
      hitOn = 0;
    } else if (hitOn != 0 && m.frame() == hitOn + 60) {
      ADD_FAILURE() << "still in the air at y " << s.motion.y() << " 60 frames after the hit on " << hitOn;
    }
  }
  EXPECT_NE(scenes, 0) << "side 1 was never hit in the air in a move of its own with its gravity off";
  for (const auto& b : rules.breaks())
    EXPECT_NE(b.rule, testkit::rule::standsInTheAir) << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
}

// A standing lock that cuts a move holds its target all the same. new_urskel_2's time erase and heavenQUENTH's
// time stop send the fighter they hold to "站立" on every frame, and the first of those gotos ends the move it
// was in: in `launch match yelbin new_urskel_2 --seed 1` side 1's "砍1" on frame 248, the erase holding it to
// 410; in `launch match heavenQUENTH yelbin --seed 1` side 2's air move "跳砍" on frame 3325 at y -141, the
// stop holding it there with its gravity off to 3595 (both sides' hit points held). Standing again, the
// fighter is held on every frame of the lock: it takes no input and, where the lock keeps it aloft, stays
// where it was. Once the lock has let go it acts again.
TEST(AnOwnMove, ThatAStandingLockCutsLeavesItsTargetHeldWhileTheLockRuns) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t seed;
    int side;
    const char* move;
    std::uint64_t left, lockEnds, actsBy;
  };
  const Case cases[] = {
      {"assets/fighter/selbrin.so", "assets/fighter/new_urskel_2.so", 1, 1, "砍1", 248, 410, 600},
      {kHeaven, "assets/fighter/selbrin.so", 1, 2, "跳砍", 3325, 3595, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + " vs " + c.p2 + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    engine::Match& m = h.match();
    h.load(1, c.p1);
    h.load(2, c.p2);
    Side& s = m.side(c.side);
    h.openRandomFight();
    while (m.frame() < c.left) h.step();
    bool cut = false;
    for (const auto* e : h.events("move_left"))
      cut = cut || (e->side == c.side && e->frame == c.left && e->fields.value("from", std::string()) == c.move);
    ASSERT_TRUE(cut) << "no move_left from " << c.move << " on frame " << c.left << ": the scene is lost";
    const std::uint64_t inputBefore = s.lastInputFrame();
    const double y = s.motion.y();
    for (; m.frame() <= c.lockEnds; h.step()) {
      EXPECT_TRUE(s.held()) << "frame " << m.frame();
      EXPECT_EQ(s.lastInputFrame(), inputBefore) << "took input on frame " << m.frame() << " under the lock";
      if (y < 0) {
        EXPECT_EQ(s.motion.y(), y) << "frame " << m.frame();
      }
    }
    while (m.frame() < c.actsBy && s.lastInputFrame() <= c.lockEnds) h.step();
    EXPECT_GT(s.lastInputFrame(), c.lockEnds) << "took no input again by frame " << c.actsBy;
  }
}

// Seeded matches as `launch match` plays them (the last three with both sides' hit points held), in which an
// opponent's clip replays the frame that side 1 shows, every frame: heavenQUENTH's time stop and
// HadrunYevrane's web. Where side 1 waited in the air for its landing, each replay carried its body on past its
// passage: vantrel into "跳" (frame 1597), tebb into "砍1" (frame 2573), gravink into "防御" (frame 6244), Morvallo
// through "击飞_落" and "击飞_弹" in the air. Waiting, the body keeps its frame until it lands, is hit again or is
// sent to a label; watched by the rules of play, it shows no other label in the air.
TEST(AFighterDown, WaitingForItsLandingKeepsItsFrameWhenAnOpponentReplaysIt) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t seed;
    bool heldHp;
    int frames;
  };
  const Case cases[] = {
      {kTruvell, kHeaven, 1, false, 1855},
      {kTebbrik, kYevrane, 3, true, 10000},
      {kGravink, kHeaven, 27, true, 10000},
      {kMorvallo, kHeaven, 2, true, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + " vs " + c.p2 + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    engine::Match& m = h.match();
    Side& s = h.load(1, c.p1);
    h.load(2, c.p2);
    h.openRandomFight(c.heldHp);
    testkit::PlayRules rules(m);
    int kept = 0;  // frames on which side 2 replayed side 1's waiting frame and the body kept it
    std::size_t seen = m.trace().entries().size();
    int waitFrame = 0;  // the body frame side 1 waits on (0: it does not wait)
    for (int i = 0; i < c.frames && !m.over(); ++i) {
      h.step();
      rules.check();
      const auto& entries = m.trace().entries();
      bool replayed = false;
      for (; seen < entries.size(); ++seen) {
        const engine::TraceEntry& e = entries[seen];
        if (e.isEvent() && e.side == 1 && e.event == "awaits_landing") waitFrame = e.fields["body_frame"].get<int>();
        if (e.isEvent() && e.side == 1 && e.event == "hurt") waitFrame = 0;
        if (e.isCall() && e.side == 2 && e.recvSide == 1 && e.call == "gotoAndPlay" && !e.args.empty() &&
            e.args[0].is_number() && waitFrame != 0 && e.args[0].get<int>() == waitFrame)
          replayed = true;
      }
      if (!s.motion.inAir()) waitFrame = 0;
      if (replayed && waitFrame != 0 && s.bodyClip()->currentFrame() == waitFrame) ++kept;
    }
    EXPECT_GT(kept, 0) << "no replay of side 1's waiting frame";
    for (const auto& b : rules.breaks())
      EXPECT_NE(b.rule, testkit::rule::waitingBody) << "frame " << b.frame << ", side " << b.side << ": " << b.detail;
  }
}
