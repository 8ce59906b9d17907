/*
 * Checks the messaging extension against a scripted native side: the shared instance, failed and
 * missing init, argument passing, and the path of a status report to trace lines and events. Most
 * tests go through the fixture, which scripts the native side, registers listeners and runs init.
 * Reports are then pushed on the native side and delivered by pumping the bridge. The debug level
 * table instead drives a receiver directly, with no context at all.
 */
#include "native/communicate/AndroidCommunicateANE.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "native/communicate/AndroidCommunicateEvent.hpp"
#include "native/communicate/AneDeubgLevel.hpp"
#include "native/communicate/AneEventReceiver.hpp"
#include "testing/native_test_rig.hpp"

namespace net::zelkor::ane::android::communicate {
namespace {

using events::AndroidCommunicateEvent;
using events::AneDeubgLevel;
using events::AneEventReceiver;
using fc::bridge::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spelled out again because the class keeps its own constant private. A changed id must be changed
// here too.
constexpr std::string_view kId = "net.zelkor.ane.android.communicate.Extension";
constexpr const char* kVersionLine = "zelkor.communicate ANE[android] v1.02";

// What a listener heard: the type and the parameter (null when absent).
std::string heard(const AndroidCommunicateEvent& e) { return e.type() + "/" + e.param.value_or("null"); }

// Fixture with a scripted native side. The pointer stays null until init makes a context, which
// some tests use to prove that none was made.
struct Messaging : NativeRig {
  fc::bridge::ScriptedNative* native = nullptr;
  std::vector<std::string> events;

  // The host's calling order: level, instance, listeners, init.
  AndroidCommunicateANE& start(std::int32_t level, std::vector<std::string> types) {
    script(kId, &native);
    AndroidCommunicateANE::DEBUG_LEVEL = level;
    auto& ane = AndroidCommunicateANE::getInstance();
    // Registered before init, so that an event dispatched inside it would be heard as well.
    for (auto& t : types)
      ane.on<AndroidCommunicateEvent>(t, [this](const AndroidCommunicateEvent& e) { events.push_back(heard(e)); });
    ane.init();
    // Reading the lines also empties them, so the version line is dropped here and tests see only
    // what follows.
    lines();
    return ane;
  }
};

TEST_F(Messaging, TheSharedInstanceIsMadeOnceAndEveryConstructionWritesTheVersionLine) {
  auto& a = AndroidCommunicateANE::getInstance();
  auto& b = AndroidCommunicateANE::getInstance();
  EXPECT_EQ(&a, &b);
  EXPECT_THAT(lines(), ElementsAre(kVersionLine));
  AndroidCommunicateANE another;
  // One line again, not two: the first read took the line of the shared instance, and this one
  // comes from the second construction.
  EXPECT_THAT(lines(), ElementsAre(kVersionLine));
}

TEST_F(Messaging, AFailedInitTellsTheListenersRegisteredBeforeItAndLeavesNoContext) {
  auto& ane = AndroidCommunicateANE::getInstance();  // no native side for the id: a phone without it
  ane.on<AndroidCommunicateEvent>("INIT_FAIL",
                                  [this](const AndroidCommunicateEvent& e) { events.push_back(heard(e)); });
  ane.init();
  EXPECT_THAT(events, ElementsAre("INIT_FAIL/null"));
  EXPECT_THAT(lines(), ElementsAre(kVersionLine, "init communicate ane failed!"));
  EXPECT_EQ(AndroidCommunicateANE::context(), nullptr);
  // With a null context the call gives no value instead of throwing.
  EXPECT_TRUE(fc::bridge::isNone(AndroidCommunicateANE::callFunc("udpListen", 5000)));
  // Giving the id a native side afterwards changes nothing until init runs again.
  script(kId, &native);
  EXPECT_TRUE(fc::bridge::isNone(AndroidCommunicateANE::callFunc("anything")));
  EXPECT_EQ(native, nullptr);
}

TEST_F(Messaging, CallsBeforeInitCallNothing) {
  script(kId, &native);
  AndroidCommunicateANE::getInstance();
  EXPECT_TRUE(fc::bridge::isNone(AndroidCommunicateANE::callFunc("udpSend", "127.0.0.1", 9, fc::bridge::Bytes{1})));
  EXPECT_EQ(native, nullptr);  // not even a context was made
  EXPECT_EQ(AndroidCommunicateANE::context(), nullptr);
}

TEST_F(Messaging, InitOpensTheExtensionWithAnEmptyContextType) {
  start(0, {});
  ASSERT_NE(AndroidCommunicateANE::context(), nullptr);
  EXPECT_EQ(AndroidCommunicateANE::context()->extensionId(), kId);
  EXPECT_EQ(AndroidCommunicateANE::context()->contextType(), "");
}

TEST_F(Messaging, CallFuncPassesArgumentsInOrderAndGivesResultAndErrorsUnchanged) {
  start(0, {});
  // Answers with its first argument, so the result shows that a value comes back as the native
  // side gave it.
  native->answer("echo", [](std::span<const Value> args) { return args.empty() ? Value() : args.front(); });
  native->fail("broken", "native side refused");
  EXPECT_EQ(AndroidCommunicateANE::callFunc("echo", "a", 2, 2.5, true), Value(std::string("a")));
  ASSERT_EQ(native->calls().size(), 1u);
  // Each C++ argument keeps its own kind on the way: text, 32-bit integer, double and boolean.
  EXPECT_THAT(native->calls()[0].args,
              ElementsAre(Value(std::string("a")), Value(std::int32_t{2}), Value(2.5), Value(true)));
  EXPECT_THROW(AndroidCommunicateANE::callFunc("broken"), fc::bridge::NativeCallError);
}

// One status report, the debug levels to try it at, and what must come out. The level field is the
// report's text, not a debug level.
struct ReportCase {
  std::string code;
  std::string level;
  std::vector<std::int32_t> debugLevels;
  std::vector<std::string> lines;   // at each of those levels
  std::vector<std::string> events;  // at every level
};

// The trace lines of every kind of report at every debug level; levels outside 0..3 act as the nearest.
TEST_F(Messaging, StatusReportsAtEveryDebugLevel) {
  // Java logs are traced from level 3, Java errors from 2 and other codes from 1. The debug level
  // affects only the trace: events go out even at -1. An empty text becomes a null parameter in an
  // event, but stays empty in a log line. A report with an empty code yields neither line nor
  // event.
  const std::vector<ReportCase> cases = {
      {"JAVA_LOG", "hello", {-1, 0, 1, 2}, {}, {}},
      {"JAVA_LOG", "hello", {3, 7}, {"java.log :: hello"}, {}},
      {"JAVA_LOG", "", {3}, {"java.log :: "}, {}},
      {"JAVA_ERROR", "bad", {-1, 0, 1}, {}, {}},
      {"JAVA_ERROR", "bad", {2, 3, 7}, {"java.error :: bad"}, {}},
      {"INIT_OK", "", {-1, 0}, {}, {"INIT_OK/null"}},
      {"INIT_OK", "", {1, 2, 3, 7}, {"java.Event ::  INIT_OK null"}, {"INIT_OK/null"}},
      {"SOMETHING_NEW", "x, y", {-1, 0}, {}, {"SOMETHING_NEW/x, y"}},
      {"SOMETHING_NEW", "x, y", {1, 2, 3, 7}, {"java.Event ::  SOMETHING_NEW x, y"}, {"SOMETHING_NEW/x, y"}},
      // The datagram step runs too (without a native context it pulls nothing); the event keeps the level.
      {"UDP_RECEIVE_MESSAGE", "127.0.0.1,5", {-1, 0}, {}, {"UDP_RECEIVE_MESSAGE/127.0.0.1,5"}},
      {"UDP_RECEIVE_MESSAGE",
       "127.0.0.1,5",
       {1, 2, 3, 7},
       {"java.Event ::  UDP_RECEIVE_MESSAGE 127.0.0.1,5"},
       {"UDP_RECEIVE_MESSAGE/127.0.0.1,5"}},
      {"", "ignored", {-1, 0, 1, 2, 3, 7}, {}, {}},
      {"", "", {3}, {}, {}},
  };
  for (auto& c : cases) {
    for (std::int32_t level : c.debugLevels) {
      SCOPED_TRACE("code \"" + c.code + "\" level \"" + c.level + "\" debug level " + std::to_string(level));
      // A fresh owner and receiver for each level, so that no listener of an earlier round adds to
      // the result.
      fc::bridge::EventSource owner;
      std::vector<std::string> got;
      // Listens for the case's own code, including the empty one and the Java log codes, so an
      // event sent by mistake would show up.
      owner.addEventListener(c.code, [&](const fc::bridge::Event& e) {
        got.push_back(heard(dynamic_cast<const AndroidCommunicateEvent&>(e)));
      });
      AneEventReceiver receiver(owner, level);
      receiver.contextStatusHandler({c.code, c.level, {}});
      EXPECT_THAT(lines(), ::testing::ContainerEq(c.lines));
      EXPECT_THAT(got, ::testing::ContainerEq(c.events));
    }
  }
}

TEST_F(Messaging, ReportsArriveAsEventsOnTheInstanceAtThePump) {
  start(AneDeubgLevel::VERBOSE, {"INIT_OK", "LINK_UP"});
  native->push("INIT_OK", "");
  native->push("JAVA_LOG", "starting");
  native->push("LINK_UP", "wifi");
  native->push("JAVA_ERROR", "radio off");
  // Pushing only queues the reports; nothing is dispatched before the pump.
  EXPECT_THAT(events, IsEmpty());
  bridge.pump();
  EXPECT_THAT(events, ElementsAre("INIT_OK/null", "LINK_UP/wifi"));
  // Log, error and event lines come out in the order of the pushes, although only two of the four
  // reports become events.
  EXPECT_THAT(lines(), ElementsAre("java.Event ::  INIT_OK null", "java.log :: starting", "java.Event ::  LINK_UP wifi",
                                   "java.error :: radio off"));
}

TEST_F(Messaging, TheReceiverKeepsTheLevelItHadWhenInitRan) {
  start(AneDeubgLevel::NONE, {"INIT_OK"});
  // Raised too late to matter: the receiver took its level during init. Were the static read for
  // each report, both pushes would leave a trace line.
  AndroidCommunicateANE::DEBUG_LEVEL = AneDeubgLevel::VERBOSE;
  native->push("INIT_OK", "");
  native->push("JAVA_LOG", "x");
  bridge.pump();
  EXPECT_THAT(lines(), IsEmpty());
  EXPECT_THAT(events, ElementsAre("INIT_OK/null"));
}

TEST_F(Messaging, EventsReachTheInstanceThatInitRanOn) {
  script(kId, &native);
  auto& shared = AndroidCommunicateANE::getInstance();
  // Listens for the same type on the shared instance, which must stay silent because init runs on
  // another one.
  shared.on<AndroidCommunicateEvent>("PING", [this](auto&) { events.push_back("shared"); });
  {
    AndroidCommunicateANE own;
    own.on<AndroidCommunicateEvent>("PING", [this](auto&) { events.push_back("own"); });
    own.init();
    native->push("PING", "");
    bridge.pump();
    EXPECT_THAT(events, ElementsAre("own"));
  }
  // That instance is gone: its receiver no longer hears the context, and nothing breaks.
  native->push("PING", "");
  // The pump still counts the report as handled, although no receiver is left to hear it.
  EXPECT_EQ(bridge.pump(), 1u);
  EXPECT_THAT(events, ElementsAre("own"));
  // The context belongs to the class, so it survives the instance that opened it.
  EXPECT_NE(AndroidCommunicateANE::context(), nullptr);
}

}  // namespace
}  // namespace net::zelkor::ane::android::communicate
