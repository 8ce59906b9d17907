/*
 * Checks the datagram socket in two settings: against a scripted native side that records calls
 * and replays reports, and against a desktop native side with real sockets on loopback. Both start
 * the messaging extension first and record what the listeners hear in shared lists, so a test can
 * compare the contents and the order of events. Reports reach the listeners when the bridge is
 * pumped, so a test pushes or sends, pumps, and only then looks at the lists.
 */
#include "native/communicate/AndroidUDP.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "native/communicate/AndroidCommunicateEvent.hpp"
#include "native/communicate/AndroidUDPEvent.hpp"
#include "native/communicate/AneDeubgLevel.hpp"
#include "testing/loopback_peer.hpp"
#include "testing/native_test_rig.hpp"

namespace net::zelkor::ane::android::communicate::udp {
namespace {

using events::AndroidCommunicateEvent;
using events::AndroidUDPEvent;
using fc::bridge::Bytes;
using fc::bridge::Value;
using fc::bridge::loopback::bytesOf;
using fc::bridge::loopback::Peer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kId = "net.zelkor.ane.android.communicate.Extension";

// A copy of what one datagram event carried, kept so that it can be compared after the dispatch
// has ended.
struct Datagram {
  std::optional<std::string> ip;
  std::int32_t port;
  Value data;
  bool operator==(const Datagram&) const = default;
};

// Used in failure messages. The payload is shown by its kind only, so two datagrams that differ
// just in their bytes print alike.
std::ostream& operator<<(std::ostream& os, const Datagram& d) {
  return os << "{" << d.ip.value_or("<absent>") << ", " << d.port << ", " << fc::bridge::kindName(d.data) << "}";
}

// The messaging extension started in the host's order, with the socket's and the extension's datagram
// events recorded in one sequence.
struct Socket : NativeRig {
  // Stays null until the extension opens its context, which some tests use to prove that no native
  // side was made.
  fc::bridge::ScriptedNative* native = nullptr;
  std::vector<Datagram> datagrams;
  std::vector<std::string> sequence;

  void startScripted(std::int32_t level = 0) {
    script(kId, &native);
    startExtension(level);
  }
  void startExtension(std::int32_t level) {
    // The level has to be set before init, because the status receiver keeps the level it is
    // constructed with.
    AndroidCommunicateANE::DEBUG_LEVEL = level;
    auto& ane = AndroidCommunicateANE::getInstance();
    // Each entry notes how many trace lines were written so far, which places the event before or
    // after its own trace line.
    ane.on<AndroidCommunicateEvent>("UDP_RECEIVE_MESSAGE", [this](const AndroidCommunicateEvent& e) {
      sequence.push_back("message " + e.param.value_or("null") + " after " + std::to_string(log->lines().size()) +
                         " lines");
    });
    ane.init();
    // Drops the lines written during the start, so that the line counts of a test begin at 0.
    lines();
  }
  void listenOnSocket() {
    AndroidUDP::getInstace().on<AndroidUDPEvent>(
        std::string(AndroidUDPEvent::RECEIVE), [this](const AndroidUDPEvent& e) {
          datagrams.push_back({e.ip, e.port, e.data});
          sequence.push_back("datagram after " + std::to_string(log->lines().size()) + " lines");
        });
  }
  // The native side hands out payloads numbered by pull.
  void numberPulls() {
    // The current call is already counted when the answer is made, so the first pull gives the
    // byte 1, the second 2, provided that no other native function was called before.
    native->answer("getUdpCacheData", [this](std::span<const Value>) -> Value {
      return Bytes{static_cast<std::uint8_t>(native->calls().size())};
    });
  }
};

TEST_F(Socket, OnlyGetInstaceMakesTheSocket) {
  EXPECT_EQ(&AndroidUDP::getInstace(), &AndroidUDP::getInstace());
  // Caught by hand rather than with EXPECT_THROW, so that the message can be compared too.
  try {
    AndroidUDP rogue(nullptr);
    FAIL() << "made without getInstace";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "必须以单例方式运行");
  }
}

TEST_F(Socket, OperationsCallTheirNativeFunctionsWithTheArgumentsInOrder) {
  startScripted();
  auto& s = AndroidUDP::getInstace();
  // The operation returns void, so this result has to be dropped without disturbing the call.
  native->returns("udpListen", Value(std::string("a result nobody sees")));
  s.listen(4000);
  s.unListen();
  s.setReceiveBufferLength(512);
  s.setReceiveBufferTimeout(250);
  s.send("127.0.0.1", 4001, Bytes{1, 2});
  s.sendBoardcast(4002, Bytes{3});
  s.dispose();
  EXPECT_THAT(native->functionsCalled(),
              ElementsAre("udpListen", "udpUnListen", "setUdpReceiveBufferLength", "setUdpReceiveTimeout", "udpSend",
                          "udpSendBoardcast", "udpDispose"));
  auto args = [&](std::size_t i) { return native->calls()[i].args; };
  EXPECT_THAT(args(0), ElementsAre(Value(4000)));
  EXPECT_THAT(args(1), IsEmpty());
  EXPECT_THAT(args(2), ElementsAre(Value(512)));
  EXPECT_THAT(args(3), ElementsAre(Value(250)));
  EXPECT_THAT(args(4), ElementsAre(Value(std::string("127.0.0.1")), Value(4001), Value(Bytes{1, 2})));
  EXPECT_THAT(args(5), ElementsAre(Value(4002), Value(Bytes{3})));
  EXPECT_THAT(args(6), IsEmpty());
}

// The same socket object is used before and after init. It starts working once the extension has a
// context, and the earlier calls are lost rather than queued: only the last listen shows up.
TEST_F(Socket, OperationsBeforeTheExtensionIsInitialisedDoNothing) {
  script(kId, &native);
  auto& s = AndroidUDP::getInstace();
  s.listen(4000);
  s.send("127.0.0.1", 4001, Bytes{1});
  s.sendBoardcast(4002, Bytes{1});
  s.dispose();
  EXPECT_EQ(native, nullptr);
  AndroidCommunicateANE::getInstance().init();
  s.listen(4000);
  EXPECT_THAT(native->functionsCalled(), ElementsAre("udpListen"));
}

// The socket does not catch bridge errors, so a host that sends must be ready for them.
TEST_F(Socket, AnErrorOfTheBridgeReachesTheCallerOfAnOperation) {
  startScripted();
  native->fail("udpSend", "socket closed");
  EXPECT_THROW(AndroidUDP::getInstace().send("127.0.0.1", 1, Bytes{}), fc::bridge::NativeCallError);
}

// One report level with the sender expected from it; an absent ip differs from an empty one.
struct SenderCase {
  std::string level;
  std::optional<std::string> ip;
  std::int32_t port;
};

TEST_F(Socket, TheSenderIsReadFromTheReportLevel) {
  startScripted();
  listenOnSocket();
  numberPulls();
  const std::vector<SenderCase> cases = {
      {"127.0.0.1,8080", "127.0.0.1", 8080},
      {"127.0.0.1", "127.0.0.1", 0},      // no comma
      {"127.0.0.1,", "127.0.0.1", 0},     // an empty port
      {",8080", "", 8080},                // an empty address stays an (empty) text
      {"127.0.0.1,abc", "127.0.0.1", 0},  // not a number
      {"127.0.0.1,80x", "127.0.0.1", 0},
      {"127.0.0.1,8080,extra", "127.0.0.1", 8080},  // further parts are ignored
      {"127.0.0.1, 8080 ", "127.0.0.1", 8080},      // blanks around the number
      {"127.0.0.1,12.9", "127.0.0.1", 12},          // the fraction is cut
      {"127.0.0.1,-12.9", "127.0.0.1", -12},
      {"127.0.0.1,1e3", "127.0.0.1", 1000},
      {"127.0.0.1,4294967377", "127.0.0.1", 81},  // wraps into 32 bits
      {"127.0.0.1,2147483648", "127.0.0.1", -2147483647 - 1},
      {"127.0.0.1,Infinity", "127.0.0.1", 0},
      {"127.0.0.1,inf", "127.0.0.1", 0},
      {"127.0.0.1,nan", "127.0.0.1", 0},
      {"127.0.0.1,+-1", "127.0.0.1", 0},
      {"", std::nullopt, 0},  // an empty level has no parts
  };
  // All reports are queued first and delivered by a single pump, so this also checks that they
  // keep their order.
  for (auto& c : cases) native->push("UDP_RECEIVE_MESSAGE", c.level);
  bridge.pump();
  ASSERT_EQ(datagrams.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Report i must carry payload i + 1, which shows that each report pulled its own payload and
    // that none was skipped or pulled twice.
    EXPECT_EQ(datagrams[i], (Datagram{cases[i].ip, cases[i].port, Value(Bytes{static_cast<std::uint8_t>(i + 1)})}))
        << "level \"" << cases[i].level << "\"";
    std::string param = cases[i].level.empty() ? "null" : cases[i].level;
    // Every report adds two entries, the datagram at 2 * i and the messaging event at 2 * i + 1.
    // For report 3 these are entries 6 and 7.
    EXPECT_THAT(sequence[2 * i + 1], ::testing::StartsWith("message " + param + " after")) << i;
  }
  // One pull per report, the empty level's included.
  EXPECT_EQ(native->calls().size(), cases.size());
}

TEST_F(Socket, TheDatagramEventComesBeforeTheEventLineAndTheMessagingEvent) {
  startScripted(events::AneDeubgLevel::EVENTS);
  listenOnSocket();
  native->push("UDP_RECEIVE_MESSAGE", "127.0.0.1,1");
  native->push("UDP_RECEIVE_MESSAGE", "127.0.0.1,2");
  bridge.pump();
  // The first datagram is heard with no line written and its messaging event with one, so the
  // trace line falls between them. The second report starts only after the first is finished,
  // hence its datagram is heard after 1 line.
  EXPECT_THAT(sequence, ElementsAre("datagram after 0 lines", "message 127.0.0.1,1 after 1 lines",
                                    "datagram after 1 lines", "message 127.0.0.1,2 after 2 lines"));
  EXPECT_THAT(lines(), ElementsAre("java.Event ::  UDP_RECEIVE_MESSAGE 127.0.0.1,1",
                                   "java.Event ::  UDP_RECEIVE_MESSAGE 127.0.0.1,2"));
  EXPECT_THAT(native->functionsCalled(), ElementsAre("getUdpCacheData", "getUdpCacheData"));
}

TEST_F(Socket, AReceiveBeforeTheHostAskedForTheSocketMakesItAndTheMessagingEventStillFollows) {
  startScripted();
  native->push("UDP_RECEIVE_MESSAGE", "127.0.0.1,9");
  bridge.pump();
  EXPECT_THAT(sequence, ElementsAre("message 127.0.0.1,9 after 0 lines"));
  EXPECT_THAT(native->functionsCalled(), ElementsAre("getUdpCacheData"));
  // The socket now exists but has no listener, so the datagram itself went unheard although its
  // payload was pulled.
  EXPECT_FALSE(AndroidUDP::getInstace().hasEventListener(AndroidUDPEvent::RECEIVE));
}

// The desktop native side behind the script side, on real sockets over loopback.
struct Loopback : Socket {
  // Points into the object handed to the bridge; it is not owned here.
  fc::bridge::DesktopUdpNative* udp = nullptr;

  Loopback() {
    fc::bridge::UdpOptions o;
    o.bindAddress = "127.0.0.1";
    // Broadcasts are sent to loopback as well, so a peer on the same machine can receive them.
    o.broadcastAddress = "127.0.0.1";
    bridge.provide(std::string(kId), [this, o] {
      auto n = std::make_unique<fc::bridge::DesktopUdpNative>(o);
      udp = n.get();
      return n;
    });
    startExtension(events::AneDeubgLevel::VERBOSE);
    listenOnSocket();
    // Port 0 lets the system choose a free port, which the tests then read from localPort; a fixed
    // number could already be in use.
    AndroidUDP::getInstace().listen(0);
    bridge.pump();
    lines();
  }

  // Real datagrams take time to arrive, so this pumps about every millisecond for up to two
  // seconds. It gives no sign when the time runs out, so the caller must check the recorded
  // datagrams itself.
  void pumpUntil(std::size_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (datagrams.size() < count && std::chrono::steady_clock::now() < until) {
      bridge.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(Loopback, ADatagramSentToTheSocketArrivesWithSenderAndPayloadIntact) {
  ASSERT_TRUE(udp->listening());
  std::uint16_t port = udp->localPort().value();
  Peer a, b;
  a.sendTo(port, "hello");
  // The length 9 is given because the text starts with a zero byte, at which a plain C string
  // would end. The bytes are the zero, 0xff, a blank and the six letters of "binary".
  b.sendTo(port, std::string("\0\xff binary", 9));
  pumpUntil(2);
  EXPECT_THAT(datagrams, ElementsAre(Datagram{"127.0.0.1", a.port(), Value(bytesOf("hello"))},
                                     Datagram{"127.0.0.1", b.port(), Value(bytesOf(std::string("\0\xff binary", 9)))}));
  EXPECT_THAT(sequence[1], ::testing::StartsWith("message 127.0.0.1," + std::to_string(a.port())));
}

TEST_F(Loopback, ADatagramSentThroughTheScriptSideArrivesAtASecondSocket) {
  std::uint16_t port = udp->localPort().value();
  Peer peer;
  AndroidUDP::getInstace().send("127.0.0.1", peer.port(), bytesOf("direct"));
  AndroidUDP::getInstace().sendBoardcast(peer.port(), bytesOf("everyone"));
  auto first = peer.receive();
  auto second = peer.receive();
  ASSERT_TRUE(first && second);
  // The peer sees the socket's listening port as the sender, so datagrams go out from the same
  // port that receives.
  EXPECT_EQ(*first, std::pair(std::string("direct"), port));
  EXPECT_EQ(*second, std::pair(std::string("everyone"), port));
}

TEST_F(Loopback, TheNativeSidesErrorsAndLogsBecomeTraceLinesOnly) {
  // A bad address comes back as an error report, not as an exception, and so reaches the host only
  // as a trace line.
  AndroidUDP::getInstace().send("not-an-address", 9, bytesOf("x"));
  AndroidUDP::getInstace().setReceiveBufferLength(100);
  bridge.pump();
  EXPECT_THAT(lines(), ElementsAre("java.error :: udpSend: address \"not-an-address\" is no dotted IPv4 address",
                                   "java.log :: setUdpReceiveBufferLength: 100 bytes"));
  EXPECT_THAT(datagrams, IsEmpty());
}

TEST_F(Loopback, AfterUnListenNothingMoreArrives) {
  std::uint16_t port = udp->localPort().value();
  AndroidUDP::getInstace().unListen();
  Peer p;
  p.sendTo(port, "late");
  // Several pumps give a wrongly delivered datagram more than one chance to show up.
  for (int i = 0; i < 5; ++i) bridge.pump();
  EXPECT_THAT(datagrams, IsEmpty());
}

}  // namespace
}  // namespace net::zelkor::ane::android::communicate::udp
