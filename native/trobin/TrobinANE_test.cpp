#include "native/trobin/TrobinANE.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "native/trobin/TrobinDeubgLevel.hpp"
#include "native/trobin/TrobinEvent.hpp"
#include "testing/native_test_rig.hpp"

namespace net::zelkor::ane::trobin {
namespace {

using fc::bridge::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kId = "net.zelkor.ane.trobin.Extension";
constexpr const char* kVersionLine = "zelkor.trobin ANE[android] v4.2.2";

struct Advertising : NativeRig {
  // Set when an instance opens its context, so it refers to the native side of the instance made
  // last.
  fc::bridge::ScriptedNative* native = nullptr;
  std::vector<std::string> events;

  // Records each event as type and param joined by a slash, with "null" for an absent param, as in
  // "INIT_OK/null".
  void hear(TrobinANE& ane, std::initializer_list<std::string_view> types) {
    for (auto t : types)
      ane.on<TrobinEvent>(std::string(t), [this](const TrobinEvent& e) {
        events.push_back(e.type() + "/" + e.param.value_or("null"));
      });
  }
};

TEST_F(Advertising, EveryInstanceWritesTheVersionLineAndOpensAContextOfItsOwn) {
  // A provider of its own is used here because the test needs to keep both native sides, not just
  // the latest.
  std::vector<fc::bridge::ScriptedNative*> made;
  bridge.provide(std::string(kId), [&made] {
    auto n = std::make_unique<fc::bridge::ScriptedNative>();
    made.push_back(n.get());
    return n;
  });
  TrobinANE a;
  TrobinANE b;
  EXPECT_THAT(lines(), ElementsAre(kVersionLine, kVersionLine));
  ASSERT_EQ(made.size(), 2u);
  // Only the first native side may see this call, which shows that the two contexts are not
  // shared.
  a.showOpen();
  EXPECT_THAT(made[0]->functionsCalled(), ElementsAre("showOpen"));
  EXPECT_THAT(made[1]->functionsCalled(), IsEmpty());
}

TEST_F(Advertising, AFailedCreationIsHeardByListenersRegisteredAfterConstructionAndLeavesEveryOperationIdle) {
  TrobinANE ane;  // no native side for the id
  EXPECT_THAT(lines(), ElementsAre(kVersionLine, "init adhub failed!"));
  hear(ane, {TrobinEvent::INIT_FAIL});
  // Nothing is heard yet: the failure waits for the pump, which gives the host time to register
  // its listener.
  EXPECT_THAT(events, IsEmpty());
  bridge.pump();
  EXPECT_THAT(events, ElementsAre("INIT_FAIL/null"));
  // A second pump must not repeat the failure, so the list stays at one entry.
  bridge.pump();
  EXPECT_THAT(events, ElementsAre("INIT_FAIL/null"));

  // The context is asked for only in the constructor. Providing the native side now changes
  // nothing for this instance, and native stays null to the end of the test.
  script(kId, &native);  // too late for this instance
  ane.init("c", "a");
  ane.checkAndRequestPremission();
  ane.showOpen();
  ane.showInter();
  ane.showVideo();
  ane.setAutoShowOpen(true);
  ane.setAutoShowInter(true);
  ane.setAutoShowVideo(true);
  ane.pause();
  ane.resume();
  EXPECT_EQ(ane.getSdkVersion(), std::nullopt);
  EXPECT_EQ(native, nullptr);
  EXPECT_THAT(lines(), IsEmpty());
}

// The failure event is already posted when the instance is destroyed, so the pump runs a callback
// whose instance is gone.
TEST_F(Advertising, AnInstanceGoneBeforeThePumpDispatchesNothing) {
  { TrobinANE ane; }
  EXPECT_NO_FATAL_FAILURE(bridge.pump());
}

TEST_F(Advertising, OperationsCallTheirNativeFunctionsWithTheArgumentsInOrder) {
  script(kId, &native);
  TrobinANE ane;
  ane.init("channel-7", "app-42");
  ane.getSdkVersion();
  ane.checkAndRequestPremission();
  ane.showOpen();
  ane.showInter();
  ane.showVideo();
  ane.setAutoShowOpen(true);
  ane.setAutoShowInter(false);
  ane.setAutoShowVideo(true);
  ane.pause();
  ane.resume();
  EXPECT_THAT(native->functionsCalled(),
              ElementsAre("init", "getSdkVersion", "checkAndRequestPremission", "showOpen", "showInter", "showVideo",
                          "setAutoShowOpen", "setAutoShowInter", "setAutoShowVideo", "pause", "resume"));
  auto args = [&](std::size_t i) { return native->calls()[i].args; };
  EXPECT_THAT(args(0), ElementsAre(Value(std::string("channel-7")), Value(std::string("app-42"))));
  EXPECT_THAT(args(6), ElementsAre(Value(true)));
  EXPECT_THAT(args(7), ElementsAre(Value(false)));
  EXPECT_THAT(args(8), ElementsAre(Value(true)));
  // The remaining calls take no arguments; index 0 is init and 6 to 8 are the three switches
  // checked above.
  for (std::size_t i : {1, 2, 3, 4, 5, 9, 10}) EXPECT_THAT(args(i), IsEmpty()) << i;
}

// An empty text still counts as a text and comes back as "", while a number, no value and raw
// bytes all give an absent version. The bytes hold the character 3 to show that they are not read
// as text.
TEST_F(Advertising, TheSdkVersionIsTheNativeResultOnlyWhenItIsAText) {
  script(kId, &native);
  TrobinANE ane;
  for (auto& [result, expected] :
       std::vector<std::pair<Value, std::optional<std::string>>>{{Value(std::string("3.1")), "3.1"},
                                                                 {Value(std::string()), ""},
                                                                 {Value(31), std::nullopt},
                                                                 {Value(), std::nullopt},
                                                                 {Value(fc::bridge::Bytes{'3'}), std::nullopt}}) {
    native->returns("getSdkVersion", result);
    EXPECT_EQ(ane.getSdkVersion(), expected) << fc::bridge::kindName(result);
  }
}

TEST_F(Advertising, AnErrorOfTheBridgeReachesTheCaller) {
  script(kId, &native);
  TrobinANE ane;
  native->fail("showVideo", "no player");
  EXPECT_THROW(ane.showVideo(), fc::bridge::NativeCallError);
}

// One report with the debug levels at which it gives the same lines. A report whose lines depend
// on the level appears in several cases, such as JAVA_LOG at -1 to 2 and again at 3 and 9.
struct ReportCase {
  std::string code;
  std::string level;
  std::vector<std::int32_t> debugLevels;
  std::vector<std::string> lines;   // at each of those levels
  std::vector<std::string> events;  // at every level
};

// The receive line at every level, then the event, error and log lines as the level allows; levels
// outside 0..3 act as the nearest.
TEST_F(Advertising, StatusReportsAtEveryDebugLevel) {
  const std::vector<ReportCase> cases = {
      {"JAVA_LOG", "hi", {-1, 0, 1, 2}, {"receive status JAVA_LOG"}, {}},
      {"JAVA_LOG", "hi", {3, 9}, {"receive status JAVA_LOG", "java.log :: hi"}, {}},
      {"JAVA_ERROR", "oops", {-1, 0, 1}, {"receive status JAVA_ERROR"}, {}},
      {"JAVA_ERROR", "oops", {2, 3, 9}, {"receive status JAVA_ERROR", "java.error :: oops"}, {}},
      {"TrobinEvent_AD_SHOW",
       "ADTYPE_VIDEO",
       {-3, 0},
       {"receive status TrobinEvent_AD_SHOW"},
       {"TrobinEvent_AD_SHOW/ADTYPE_VIDEO"}},
      {"TrobinEvent_AD_SHOW",
       "ADTYPE_VIDEO",
       {1, 2, 3, 9},
       {"receive status TrobinEvent_AD_SHOW", "java.Event ::  TrobinEvent_AD_SHOW ADTYPE_VIDEO"},
       {"TrobinEvent_AD_SHOW/ADTYPE_VIDEO"}},
      {"TrobinEvent_AD_CLOSE",
       "",
       {1, 3},
       {"receive status TrobinEvent_AD_CLOSE", "java.Event ::  TrobinEvent_AD_CLOSE null"},
       {"TrobinEvent_AD_CLOSE/null"}},
      {"INIT_OK", "", {0}, {"receive status INIT_OK"}, {"INIT_OK/null"}},
      {"INIT_OK", "", {1, 3}, {"receive status INIT_OK", "java.Event ::  INIT_OK null"}, {"INIT_OK/null"}},
      {"TrobinEvent_AD_INIT_OK",
       "ready",
       {-1, 0},
       {"receive status TrobinEvent_AD_INIT_OK"},
       {"TrobinEvent_AD_INIT_OK/ready"}},
      {"TrobinEvent_AD_INIT_OK",
       "ready",
       {1, 2},
       {"receive status TrobinEvent_AD_INIT_OK", "java.Event ::  TrobinEvent_AD_INIT_OK ready"},
       {"TrobinEvent_AD_INIT_OK/ready"}},
      {"TrobinEvent_AD_INIT_OK",
       "ready",
       {3, 9},
       {"receive status TrobinEvent_AD_INIT_OK", "java.Event ::  TrobinEvent_AD_INIT_OK ready",
        "SDK INIT OK, version:5.0.1"},
       {"TrobinEvent_AD_INIT_OK/ready"}},
      {"", "ignored", {-1, 0, 1, 2, 3, 9}, {"receive status "}, {}},
  };
  for (auto& c : cases) {
    for (std::int32_t level : c.debugLevels) {
      SCOPED_TRACE("code \"" + c.code + "\" debug level " + std::to_string(level));
      // Every round gets a new native side and a new instance, so no calls or reports carry over.
      script(kId, &native);
      // Has to precede the construction, the only moment at which the level is read.
      TrobinANE::DEBUG_LEVEL = level;
      TrobinANE ane;
      native->returns("getSdkVersion", Value(std::string("5.0.1")));
      // The list belongs to the fixture and would otherwise still hold the events of the round
      // before.
      events.clear();
      // A listener is registered even for JAVA_LOG, JAVA_ERROR and the empty code; an empty list
      // then proves that nothing was dispatched, not merely that nobody listened.
      hear(ane, {c.code});
      // Throws away the version line of the construction, which the expected lines leave out.
      lines();
      native->push(c.code, c.level);
      bridge.pump();
      EXPECT_THAT(lines(), ::testing::ContainerEq(c.lines));
      EXPECT_THAT(events, ::testing::ContainerEq(c.events));
      // The version is asked for at every level, and only for the SDK's success.
      EXPECT_EQ(native->calls().size(), c.code == "TrobinEvent_AD_INIT_OK" ? 1u : 0u);
    }
  }
}

// The native side answers with the number 5, which is no text, so the version is absent and the
// line ends in "null".
TEST_F(Advertising, AVersionThatIsNoTextIsWrittenNull) {
  script(kId, &native);
  TrobinANE::DEBUG_LEVEL = TrobinDeubgLevel::VERBOSE;
  TrobinANE ane;
  native->returns("getSdkVersion", Value(5));
  native->push("TrobinEvent_AD_INIT_OK", "");
  lines();
  bridge.pump();
  EXPECT_THAT(lines(), ElementsAre("receive status TrobinEvent_AD_INIT_OK",
                                   "java.Event ::  TrobinEvent_AD_INIT_OK null", "SDK INIT OK, version:null"));
}

TEST_F(Advertising, EachInstanceKeepsTheDebugLevelOfItsConstruction) {
  script(kId, &native);
  TrobinANE quiet;
  // Saved now, because making the second instance overwrites the fixture's pointer.
  auto* quietNative = native;
  TrobinANE::DEBUG_LEVEL = TrobinDeubgLevel::VERBOSE;
  TrobinANE verbose;
  lines();
  quietNative->push("JAVA_LOG", "q");
  native->push("JAVA_LOG", "v");
  bridge.pump();
  // Both instances write the receive line, but only the one made at the verbose level adds the log
  // text. Raising the level later did not reach the first.
  EXPECT_THAT(lines(), ElementsAre("receive status JAVA_LOG", "receive status JAVA_LOG", "java.log :: v"));
}

TEST_F(Advertising, TheDesktopStandInCarriesTheWholeFlow) {
  fc::bridge::installDesktopNatives(bridge);
  TrobinANE::DEBUG_LEVEL = TrobinDeubgLevel::EVENTS;
  TrobinANE ane;
  hear(ane, {TrobinEvent::INIT_OK, TrobinEvent::SDK_INIT_OK, TrobinEvent::AD_SHOW, TrobinEvent::AD_CLOSE,
             TrobinEvent::AD_ERROR});
  ane.showInter();  // before the SDK runs
  ane.init("channel", "app");
  ane.showOpen();
  bridge.pump();
  // INIT_OK comes first although the listeners were registered after the construction, because
  // reports wait for the pump. The rest follow in the order of the calls: the early showInter,
  // then init, then showOpen with its show and close.
  EXPECT_THAT(events,
              ElementsAre("INIT_OK/null", "TrobinEvent_AD_ERROR/showInter: the advertising SDK is not initialised",
                          "TrobinEvent_AD_INIT_OK/null", "TrobinEvent_AD_SHOW/ADTYPE_OPEN",
                          "TrobinEvent_AD_CLOSE/ADTYPE_OPEN"));
  EXPECT_EQ(ane.getSdkVersion(), "desktop-stand-in 1.0");
}

}  // namespace
}  // namespace net::zelkor::ane::trobin
