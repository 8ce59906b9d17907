#include "platform/engine/fields.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

using engine::FieldType;
using engine::Scenario;
using engine::ScenarioError;
using engine::Side;
using testkit::Harness;
using testkit::kProbe;

namespace {

struct Probe : ::testing::Test {
  Harness h;
  Side* p1 = nullptr;
  Side* p2 = nullptr;
  void SetUp() override {
    p1 = &h.load(1, kProbe);
    p2 = &h.load(2, kProbe);
    h.step();
  }
  // How many times the trace shows a write of that fighter field on that side.
  size_t writes(const std::string& field, int side) {
    size_t n = 0;
    for (const auto& e : h.trace().entries())
      if (e.recv == "Fighter" && e.set == field && e.recvSide == side) ++n;
    return n;
  }
};

// The message of the error that parsing the write gives, or "" when it parses.
std::string errorOf(const std::function<void()>& parse) {
  try {
    parse();
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_F(Probe, EveryNumberAndBooleanFieldOfTheFighterIsWrittenAndReadBack) {
  // The number and Boolean fields that movies read on a Fighter, and the maximum of its hit points; isInAir and
  // isAlive follow from y and hp.
  const std::vector<std::string> expected = {"x",
                                             "y",
                                             "direct",
                                             "hp",
                                             "hpMax",
                                             "qi",
                                             "fzqi",
                                             "energy",
                                             "energyOverLoad",
                                             "actionState",
                                             "isCross",
                                             "isAllowBeHit",
                                             "isAllowLoseHP",
                                             "isSteelBody",
                                             "attackRate"};
  for (const auto& name : expected) {
    SCOPED_TRACE(name);
    const engine::FighterField* f = engine::fighterField(name);
    ASSERT_NE(f, nullptr);
    // A value that differs from the field's own, inside what the engine keeps (qi and energy at most their
    // maximum, facing 1 or -1), so that reading it back shows the write reached this very field.
    double was = f->read(*p2);
    double v = f->type == FieldType::Boolean ? 1 - was : name == "direct" ? -was : was - 7;
    f->write(*p2, v);
    EXPECT_EQ(f->read(*p2), v);
  }
  EXPECT_EQ(engine::fighterFields().size(), expected.size());
  // The other side was not touched.
  EXPECT_EQ(p1->gauges.hp(), 1000);
  EXPECT_EQ(p1->gauges.qi(), 0);
}

TEST(FieldWrites, BadWritesNameWhatIsWrong) {
  struct Case {
    const char* spec;
    const char* message;  // "" when it is a good write
  };
  const Case cases[] = {
      {"1.qi=300", ""},
      {"2.x=-12.5", ""},
      {"1.actionState=20", ""},
      {"2.direct=-1", ""},
      {"1.isAllowBeHit=false", ""},
      {"qi=300", "\"qi=300\": expected SIDE.FIELD=VALUE, e.g. 1.qi=300"},
      {"1.qi", "\"1.qi\": expected SIDE.FIELD=VALUE"},
      {"3.qi=1", "\"3.qi=1\": unknown side \"3\", expected 1 or 2"},
      {"1.=1", "\"1.=1\": no FIELD name before \"=\""},
      {"1.Qi=1", "\"1.Qi=1\": unknown fighter field \"Qi\", expected one of x, y, direct, hp"},
      {"1.isAlive=true", "\"1.isAlive=true\": isAlive is not written; write hp"},
      {"1.isInAir=true", "\"1.isInAir=true\": isInAir is not written; write y"},
      {"1.qi=lots", "\"1.qi=lots\": qi takes a number, not \"lots\""},
      {"1.qi=", "\"1.qi=\": qi takes a number, not \"\""},
      {"1.qi=nan", "qi takes a number, not \"nan\""},
      {"1.qi=inf", "qi takes a number, not \"inf\""},
      {"1.qi=3x", "qi takes a number, not \"3x\""},
      {"1.actionState=2.5", "\"1.actionState=2.5\": actionState takes a whole number, not \"2.5\""},
      {"1.actionState=1e20", "actionState takes a whole number, not \"1e20\""},
      {"1.direct=2", "\"1.direct=2\": direct takes 1 (facing right) or -1 (facing left), not \"2\""},
      {"1.hpMax=0", "hpMax takes a number above 0, not \"0\""},
      // Hit points below 0 are no fighter's; 0 knocks it out.
      {"1.hp=0", ""},
      {"1.hp=-5", "\"1.hp=-5\": hp takes a number of 0 or more (0 knocks the fighter out), not \"-5\""},
      // An attack rate whose damage would overflow, and one below 0.
      {"1.attackRate=0.6", ""},
      {"1.attackRate=1000", ""},
      {"1.attackRate=1e308", "\"1.attackRate=1e308\": attackRate takes a number from 0 to 1000, not \"1e308\""},
      {"2.attackRate=-1", "attackRate takes a number from 0 to 1000, not \"-1\""},
      {"1.isCross=1", "\"1.isCross=1\": isCross takes true or false, not \"1\""},
  };
  for (const Case& c : cases) {
    std::string got = errorOf([&] { engine::parseFieldWrite(c.spec); });
    if (*c.message == 0)
      EXPECT_EQ(got, "") << c.spec;
    else
      EXPECT_NE(got.find(c.message), std::string::npos) << c.spec << ": " << got;
  }
  // A root member's write keeps the type the text shows; a text in double quotes stays a text.
  EXPECT_TRUE(engine::parseMemberWrite("1.zhanli=true").value.isBool());
  EXPECT_EQ(engine::parseMemberWrite("2.n=3.5").value.number(), 3.5);
  EXPECT_EQ(engine::parseMemberWrite("1.s=\"true\"").value.text(), "true");
  EXPECT_EQ(engine::parseMemberWrite("1.s=red").value.text(), "red");
  EXPECT_NE(errorOf([] { engine::parseMemberWrite("1.=red"); }).find("no NAME name"), std::string::npos);
}

TEST_F(Probe, AHeldFieldIsWrittenAgainOnlyOnFramesThatFindItChanged) {
  Scenario s;
  s.hold(engine::parseFieldWrite("2.qi=250"));
  s.apply(h.match());
  EXPECT_EQ(p2->gauges.qi(), 250);
  h.step(5);
  EXPECT_EQ(writes("qi", 2), 1u);  // unchanged frames write nothing
  p2->fighter->setQi(10);          // a change between two frames
  h.step();
  EXPECT_EQ(p2->gauges.qi(), 250);
  EXPECT_EQ(writes("qi", 2), 3u);  // the change and the hold's write back
  h.step(3);
  EXPECT_EQ(writes("qi", 2), 3u);
}

TEST_F(Probe, RootMembersAreWrittenOnlyWhenEveryOneFitsTheTypeItHolds) {
  p1->root->set("flag", display::Value(false));
  p1->root->set("name", display::Value(std::string("a")));
  {
    // A number for a Boolean member: nothing of the scenario is written, not even the members before it.
    Scenario s;
    s.root(engine::parseMemberWrite("1.name=b"));
    s.set(engine::parseFieldWrite("1.qi=100"));
    s.root(engine::parseMemberWrite("1.flag=3"));
    std::string e = errorOf([&] { s.apply(h.match()); });
    EXPECT_NE(e.find("\"1.flag=3\": the member \"flag\" holds a Boolean, expected true or false"), std::string::npos)
        << e;
    EXPECT_EQ(p1->root->get("name").text(), "a");
    EXPECT_EQ(p1->gauges.qi(), 0);
  }
  ASSERT_NE(p1->bodyClip(), nullptr);
  Scenario s;
  s.root(engine::parseMemberWrite("1.flag=true"));
  s.root(engine::parseMemberWrite("1.name=7"));  // a text member takes the text as given
  s.root(engine::parseMemberWrite("2.fresh=1.5"));
  s.apply(h.match());
  EXPECT_TRUE(p1->root->get("flag").isTrue());
  EXPECT_EQ(p1->root->get("name").text(), "7");
  EXPECT_EQ(p2->root->get("fresh").number(), 1.5);
}

TEST(RootWrites, LeaveTheBodyAndTheControllersThatAMovieKeepsInRootMembers) {
  // A template root holds its body clip and its controllers in members; a scenario does not replace them.
  Harness h;
  Side& p1 = h.load(1, "assets/fighter/tobrask_template.so");
  h.step();
  for (const char* spec : {"1.mc=1", "1.$fighter_ctrler=1", "1.defineAction=true"}) {
    Scenario s;
    s.root(engine::parseMemberWrite(spec));
    std::string e = errorOf([&] { s.apply(h.match()); });
    EXPECT_NE(e.find("which is not written from a scenario"), std::string::npos) << spec << ": " << e;
  }
  EXPECT_EQ(p1.root->get("mc").as<display::Clip>().get(), p1.bodyClip());
}
