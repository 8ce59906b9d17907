/*
 * Checks the event source's dispatch rules and then the bridge's calls, report queue, posted tasks
 * and trace. The bridge tests share a fixture that installs its own bridge with a recording trace
 * sink and makes contexts backed by a scripted native side. A test pushes reports or sets answers
 * on that side, pumps the bridge, and compares what the listeners heard or what the trace
 * recorded.
 */
#include "platform/bridge/bridge.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bridge/scripted_native.hpp"

namespace fc::bridge {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Named : public Event {
 public:
  Named(std::string type, std::string name) : Event(std::move(type)), name(std::move(name)) {}
  std::string name;
};

TEST(EventSource, CallsTheListenersOfTheTypeInRegistrationOrderBeforeDispatchReturns) {
  EventSource source;
  std::vector<std::string> heard;
  source.addEventListener("a", [&](const Event&) { heard.push_back("a1"); });
  source.addEventListener("b", [&](const Event&) { heard.push_back("b"); });
  // The typed listener receives the event as Named and can read its extra field; it shares the
  // registration order with the plain listeners of the same type.
  source.on<Named>("a", [&](const Named& e) { heard.push_back("a2:" + e.name); });
  source.dispatchEvent(Named("a", "x"));
  EXPECT_THAT(heard, ElementsAre("a1", "a2:x"));
  EXPECT_TRUE(source.hasEventListener("b"));
  EXPECT_FALSE(source.hasEventListener("c"));
}

TEST(EventSource, ListenersChangedDuringADispatch) {
  EventSource source;
  std::vector<std::string> heard;
  // Declared ahead of the first listener, which captures it by reference and reads the id only at
  // dispatch, when it has been filled in.
  ListenerId second = 0;
  source.addEventListener("t", [&](const Event&) {
    heard.push_back("first");
    source.removeEventListener(second);  // its turn has not come: it is not called
    // Added in the middle of the dispatch, so it must not hear this event; the expected list holds
    // "first" alone.
    source.addEventListener("t", [&](const Event&) { heard.push_back("late"); });
  });
  second = source.addEventListener("t", [&](const Event&) { heard.push_back("second"); });
  source.dispatchEvent(Event("t"));
  EXPECT_THAT(heard, ElementsAre("first"));
  // The listener already removed it during the dispatch, so a second removal finds nothing.
  EXPECT_FALSE(source.removeEventListener(second));
}

TEST(EventSource, ASourceDestroyedByItsOwnListenerStopsTheDispatch) {
  auto source = std::make_unique<EventSource>();
  int after = 0;
  // Destroys the source while its own dispatch is still on the stack, so the dispatch must not go
  // on to the second listener.
  source->addEventListener("t", [&](const Event&) { source.reset(); });
  source->addEventListener("t", [&](const Event&) { ++after; });
  source->dispatchEvent(Event("t"));
  EXPECT_EQ(after, 0);
}

struct BridgeTest : ::testing::Test {
  Bridge bridge;
  std::shared_ptr<TraceLog> log = std::make_shared<TraceLog>();
  // Declared after the bridge it installs, so it is destroyed first and the previous bridge is
  // back before this one goes away.
  ScopedBridge use{bridge};
  // Points to the side made last and owns nothing; it is valid only as long as the context that
  // owns that side.
  ScriptedNative* native = nullptr;

  BridgeTest() { bridge.setTraceSink(log); }

  // Registers a factory for the id and makes one context from it, which replaces the pointer to
  // the previous side. A test with two contexts has to save the first pointer before the second
  // call.
  std::shared_ptr<NativeContext> scripted(std::string id) {
    bridge.provide(id, [this] {
      auto n = std::make_unique<ScriptedNative>();
      native = n.get();
      return n;
    });
    return bridge.createExtensionContext(id, "");
  }
};

TEST_F(BridgeTest, AnIdWithoutANativeSideGivesNoContext) {
  // Tried before the id is provided and again after it is withdrawn; both must give null, with a
  // working context in between.
  EXPECT_EQ(bridge.createExtensionContext("x.Extension", ""), nullptr);
  ASSERT_NE(scripted("x.Extension"), nullptr);
  bridge.withdraw("x.Extension");
  EXPECT_EQ(bridge.createExtensionContext("x.Extension", ""), nullptr);
}

TEST_F(BridgeTest, ANativeSideThatCannotStartGivesNoContextAndSaysWhy) {
  // The factory itself throws, so creation must turn the exception into null plus one trace line
  // with its text.
  bridge.provide("x.Extension", []() -> std::unique_ptr<NativeSide> { throw std::runtime_error("no device"); });
  EXPECT_EQ(bridge.createExtensionContext("x.Extension", "t"), nullptr);
  EXPECT_THAT(log->lines(), ElementsAre("native side of x.Extension failed to start: no device"));
}

TEST_F(BridgeTest, CallPassesNameAndArgumentsInOrderAndGivesTheResultUnchanged) {
  auto ctx = scripted("x.Extension");
  native->returns("f", Value(Bytes{1, 2}));
  EXPECT_EQ(ctx->callWith("f", "a", 7, Bytes{9}, true, 1.5), Value(Bytes{1, 2}));
  ASSERT_EQ(native->calls().size(), 1u);
  EXPECT_EQ(native->calls()[0].function, "f");
  // Each C++ argument must arrive as its own kind of value, so 7 stays an integer, 1.5 a number
  // and true a Boolean.
  EXPECT_THAT(native->calls()[0].args,
              ElementsAre(Value(std::string("a")), Value(7), Value(Bytes{9}), Value(true), Value(1.5)));
  // Without strict mode, a function that has no answer set gives none instead of failing.
  EXPECT_TRUE(isNone(ctx->call("unanswered")));
}

TEST_F(BridgeTest, AFailedCallRaisesNativeCallErrorNamingExtensionAndFunction) {
  auto ctx = scripted("x.Extension");
  native->fail("f", "bad thing");
  // Strict mode makes the unknown function at the end of the test fail too; "f" fails by its own
  // setting.
  native->setStrict(true);
  try {
    ctx->call("f");
    FAIL() << "no error";
  } catch (const NativeCallError& e) {
    EXPECT_EQ(e.extensionId(), "x.Extension");
    EXPECT_EQ(e.function(), "f");
    EXPECT_EQ(std::string(e.what()), "native call \"f\" of x.Extension: bad thing");
  }
  EXPECT_THROW(ctx->call("missing"), NativeCallError);
}

TEST_F(BridgeTest, ReportsWaitForThePumpAndArriveInTheOrderTheyWereMade) {
  auto a = scripted("a.Extension");
  ScriptedNative* na = native;
  auto b = scripted("b.Extension");
  ScriptedNative* nb = native;
  std::vector<std::string> heard;
  a->addStatusListener([&](const StatusReport& r) { heard.push_back("a " + r.code + "/" + r.level); });
  b->addStatusListener([&](const StatusReport& r) { heard.push_back("b " + r.code + "/" + r.level); });
  // The pushes alternate between the sides to show that one queue serves both contexts: the order
  // of the pushes counts, not the context.
  na->push("ONE", "1");
  nb->push("TWO", "");
  na->push("THREE", "3");
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_EQ(bridge.pump(), 3u);
  EXPECT_THAT(heard, ElementsAre("a ONE/1", "b TWO/", "a THREE/3"));
  EXPECT_EQ(bridge.pump(), 0u);
}

TEST_F(BridgeTest, EachReportIsHandledToItsEndBeforeTheNext) {
  auto ctx = scripted("x.Extension");
  std::vector<std::string> heard;
  ctx->addStatusListener([&](const StatusReport& r) {
    heard.push_back("begin " + r.code);
    if (r.code == "FIRST") {
      native->push("MADE_WHILE_HANDLING", "");
      // The nested pump returns at once because one is already running, so it delivers neither the
      // new report nor SECOND.
      EXPECT_EQ(bridge.pump(), 0u);  // no report inside another one's handling
    }
    heard.push_back("end " + r.code);
  });
  native->push("FIRST", "");
  native->push("SECOND", "");
  // Two reports are waiting when delivery starts, so this pump handles exactly those and leaves
  // the third for the next one.
  bridge.pump();
  EXPECT_THAT(heard, ElementsAre("begin FIRST", "end FIRST", "begin SECOND", "end SECOND"));
  heard.clear();
  bridge.pump();
  EXPECT_THAT(heard, ElementsAre("begin MADE_WHILE_HANDLING", "end MADE_WHILE_HANDLING"));
}

TEST_F(BridgeTest, AHandlerThatThrowsLosesOnlyTheRestOfItsOwnReport) {
  auto ctx = scripted("x.Extension");
  std::vector<std::string> heard;
  ctx->addStatusListener([&](const StatusReport& r) {
    if (r.code == "BAD") throw std::runtime_error("boom");
    heard.push_back(r.code);
  });
  native->push("BAD", "");
  native->push("GOOD", "");
  // Both count as delivered, although the first one's handler threw.
  EXPECT_EQ(bridge.pump(), 2u);
  EXPECT_THAT(heard, ElementsAre("GOOD"));
  EXPECT_THAT(log->lines(), ElementsAre("status report \"BAD\" of x.Extension was not handled to its end: boom"));
}

TEST_F(BridgeTest, ReportsOfAContextThatIsGoneAreDropped) {
  auto ctx = scripted("x.Extension");
  int heard = 0;
  ctx->addStatusListener([&](const StatusReport&) { ++heard; });
  native->push("LOST", "");
  // Drops the last owner, which destroys the context and its native side; the queued report finds
  // its weak pointer expired and isn't counted.
  ctx.reset();
  EXPECT_EQ(bridge.pump(), 0u);
  EXPECT_EQ(heard, 0);
}

TEST_F(BridgeTest, TheReportBeingDeliveredIsVisibleToTheNativeSideOnlyWhileItIsHandled) {
  auto ctx = scripted("x.Extension");
  native->answer("take", [this](std::span<const Value>) -> Value {
    StatusReport* r = native->deliveringReport();
    // Moves the attachment out and leaves none in its place, so the second "take" for the same
    // report comes back empty.
    return r ? std::exchange(r->attachment, Value{}) : Value{};
  });
  std::vector<Value> taken;
  ctx->addStatusListener([&](const StatusReport&) {
    taken.push_back(ctx->call("take"));
    taken.push_back(ctx->call("take"));
  });
  native->push("R", "", Value(Bytes{1}));
  native->push("R", "", Value(Bytes{2}));
  bridge.pump();
  // Each report gives its own bytes once and then none; the second report's data never shows up
  // during the first.
  EXPECT_THAT(taken, ElementsAre(Value(Bytes{1}), Value(), Value(Bytes{2}), Value()));
  EXPECT_EQ(native->deliveringReport(), nullptr);
}

TEST_F(BridgeTest, PostedTasksRunAtTheNextPump) {
  int ran = 0;
  bridge.post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  bridge.pump();
  // The task list was emptied by the first pump, so the second has nothing to run and the count
  // stays at one.
  bridge.pump();
  EXPECT_EQ(ran, 1);
}

TEST_F(BridgeTest, TraceGoesToTheCurrentBridge) {
  trace("hello");
  Bridge other;
  {
    // Covers the fixture's bridge until the block ends, after which lines reach the log again.
    ScopedBridge inner(other);
    trace("elsewhere");  // no sink there: dropped
  }
  trace("again");
  EXPECT_THAT(log->lines(), ElementsAre("hello", "again"));
}

}  // namespace
}  // namespace fc::bridge
