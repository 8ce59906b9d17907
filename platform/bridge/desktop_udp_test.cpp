#include "platform/bridge/desktop_udp.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/bridge/desktop_natives.hpp"
#include "testing/loopback_peer.hpp"

namespace fc::bridge {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using loopback::bytesOf;
using loopback::Peer;

// A bridge with the desktop UDP side on 127.0.0.1; it records every report and pulls the payload of
// every received datagram while its report is handled, as the script side does.
struct UdpRig {
  Bridge bridge;
  std::shared_ptr<TraceLog> log = std::make_shared<TraceLog>();
  DesktopUdpNative* udp = nullptr;
  std::shared_ptr<NativeContext> ctx;
  std::vector<StatusReport> reports;
  std::vector<Value> payloads;  // what getUdpCacheData gave while each receive report was handled

  explicit UdpRig(std::size_t perPoll = 64) {
    bridge.setTraceSink(log);
    DesktopUdpNative::Options o;
    o.bindAddress = "127.0.0.1";
    o.broadcastAddress = "127.0.0.1";
    o.maxDatagramsPerPoll = perPoll;
    bridge.provide(std::string(kMessagingExtensionId), [this, o] {
      auto n = std::make_unique<DesktopUdpNative>(o);
      udp = n.get();
      return n;
    });
    ctx = bridge.createExtensionContext(kMessagingExtensionId, "");
    ctx->addStatusListener([this](const StatusReport& r) {
      reports.push_back({r.code, r.level, {}});
      if (r.code == "UDP_RECEIVE_MESSAGE") payloads.push_back(ctx->call("getUdpCacheData"));
    });
    bridge.pump();
    reports.clear();
  }

  std::vector<StatusReport> withCode(std::string_view code) const {
    std::vector<StatusReport> out;
    for (auto& r : reports)
      if (r.code == code) out.push_back(r);
    return out;
  }
  std::vector<std::string> levels(std::string_view code) const {
    std::vector<std::string> out;
    for (auto& r : withCode(code)) out.push_back(r.level);
    return out;
  }

  // Pumps until `count` datagrams have been reported, for at most two seconds.
  void pumpUntilReceived(std::size_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (withCode("UDP_RECEIVE_MESSAGE").size() < count && std::chrono::steady_clock::now() < until) {
      bridge.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::uint16_t listen() {
    ctx->callWith("udpListen", 0);
    bridge.pump();
    EXPECT_TRUE(udp->listening());
    return udp->localPort().value_or(0);
  }
};

struct DesktopUdp : ::testing::Test, UdpRig {};

TEST(DesktopUdpSide, ReportsInitOkOnceMade) {
  Bridge b;
  b.provide("m", [] { return std::make_unique<DesktopUdpNative>(); });
  auto c = b.createExtensionContext("m", "");
  std::vector<std::string> codes;
  c->addStatusListener([&](const StatusReport& r) { codes.push_back(r.code + "/" + r.level); });
  b.pump();
  EXPECT_THAT(codes, ElementsAre("INIT_OK/"));
}

TEST_F(DesktopUdp, EachDatagramIsReportedWithItsSenderAndItsOwnPayloadOnce) {
  std::uint16_t port = listen();
  ASSERT_NE(port, 0);
  Peer a, b;
  a.sendTo(port, "from a 1");
  b.sendTo(port, "from b");
  a.sendTo(port, "");
  pumpUntilReceived(3);
  auto sender = [](const Peer& p) { return "127.0.0.1," + std::to_string(p.port()); };
  EXPECT_THAT(levels("UDP_RECEIVE_MESSAGE"), ElementsAre(sender(a), sender(b), sender(a)));
  EXPECT_THAT(payloads, ElementsAre(Value(bytesOf("from a 1")), Value(bytesOf("from b")), Value(Bytes{})));
}

TEST_F(DesktopUdp, PayloadsStayWithTheirSendersAcrossBurstsLongerThanOnePoll) {
  UdpRig small(3);  // reads at most three datagrams per frame
  std::uint16_t port = small.listen();
  Peer peers[3];
  for (int round = 0; round < 4; ++round)
    for (auto& p : peers) p.sendTo(port, std::to_string(p.port()) + "#" + std::to_string(round));
  small.pumpUntilReceived(12);
  auto levels = small.levels("UDP_RECEIVE_MESSAGE");
  ASSERT_EQ(levels.size(), 12u);
  ASSERT_EQ(small.payloads.size(), 12u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    auto* bytes = asBytes(small.payloads[i]);
    ASSERT_NE(bytes, nullptr);
    std::string payload(bytes->begin(), bytes->end());
    EXPECT_EQ("127.0.0.1," + payload.substr(0, payload.find('#')), levels[i]) << "datagram " << i;
  }
}

TEST_F(DesktopUdp, AnExtraPullNeverTakesAnotherDatagramsPayload) {
  std::uint16_t port = listen();
  EXPECT_TRUE(isNone(ctx->call("getUdpCacheData")));  // nothing is being received
  std::vector<Value> extra;                           // a second listener that pulls again, after the first one
  ctx->addStatusListener([&](const StatusReport& r) {
    if (r.code == "UDP_RECEIVE_MESSAGE") extra.push_back(ctx->call("getUdpCacheData"));
  });
  Peer p;
  p.sendTo(port, "one");
  p.sendTo(port, "two");
  pumpUntilReceived(2);
  bridge.pump();
  EXPECT_THAT(payloads, ElementsAre(Value(bytesOf("one")), Value(bytesOf("two"))));
  EXPECT_THAT(extra, ElementsAre(Value(), Value()));
  EXPECT_EQ(levels("JAVA_ERROR").size(), 3u);
  EXPECT_THAT(levels("JAVA_ERROR"), Each(HasSubstr("getUdpCacheData: no received datagram waits for this call")));
}

TEST_F(DesktopUdp, ADatagramLongerThanTheBufferIsDroppedWithAnErrorAndTheNextStillArrives) {
  ctx->callWith("setUdpReceiveBufferLength", 4);
  std::uint16_t port = listen();
  EXPECT_EQ(udp->receiveBufferLength(), 4);
  Peer p;
  p.sendTo(port, "12345");
  p.sendTo(port, "1234");
  pumpUntilReceived(1);
  EXPECT_THAT(payloads, ElementsAre(Value(bytesOf("1234"))));
  EXPECT_THAT(levels("JAVA_ERROR"), ElementsAre("udp datagram of 5 bytes from 127.0.0.1," + std::to_string(p.port()) +
                                                " dropped: longer than the receive buffer (4 bytes)"));
}

TEST_F(DesktopUdp, SendAndBroadcastReachAPeerFromTheListeningPort) {
  std::uint16_t port = listen();
  Peer p;
  ctx->callWith("udpSend", "127.0.0.1", p.port(), bytesOf("direct"));
  ctx->callWith("udpSendBoardcast", p.port(), bytesOf("to all"));
  auto first = p.receive();
  auto second = p.receive();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, std::pair(std::string("direct"), port));
  EXPECT_EQ(*second, std::pair(std::string("to all"), port));
}

TEST_F(DesktopUdp, SendBeforeListenUsesASocketOnTheBindAddressWhoseIncomingDatagramsAreNotReported) {
  Peer p;
  ctx->callWith("udpSend", "127.0.0.1", p.port(), bytesOf("early"));
  auto got = p.receive();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->first, "early");
  EXPECT_FALSE(udp->listening());
  EXPECT_EQ(udp->localAddress(), "127.0.0.1");  // not every interface
  EXPECT_EQ(udp->localPort(), got->second);
  p.sendTo(got->second, "reply");
  for (int i = 0; i < 5; ++i) bridge.pump();
  EXPECT_THAT(withCode("UDP_RECEIVE_MESSAGE"), IsEmpty());
}

TEST_F(DesktopUdp, UnListenAndDisposeStopTheReportsAndFreeThePort) {
  for (std::string stop : {"udpUnListen", "udpDispose"}) {
    std::uint16_t port = listen();
    ctx->call(stop);
    EXPECT_FALSE(udp->listening()) << stop;
    EXPECT_EQ(udp->localPort(), std::nullopt) << stop;
    Peer p;
    p.sendTo(port, "late");
    for (int i = 0; i < 5; ++i) bridge.pump();
    EXPECT_THAT(withCode("UDP_RECEIVE_MESSAGE"), IsEmpty()) << stop;
    // The port is free again.
    ctx->callWith("udpListen", static_cast<int>(port));
    EXPECT_EQ(udp->localPort(), port) << stop;
    ctx->call("udpUnListen");
  }
}

TEST_F(DesktopUdp, ListeningOnABusyPortFailsWithAnError) {
  Peer busy;
  ctx->callWith("udpListen", static_cast<int>(busy.port()));
  bridge.pump();
  EXPECT_FALSE(udp->listening());
  EXPECT_THAT(levels("JAVA_ERROR"),
              ElementsAre(AllOf(HasSubstr("udpListen: cannot bind 127.0.0.1:" + std::to_string(busy.port())),
                                HasSubstr("in use"))));
}

TEST_F(DesktopUdp, ListeningAgainOnTheSamePortKeepsTheSocket) {
  std::uint16_t first = listen();
  ctx->callWith("udpListen", static_cast<int>(first));
  ctx->callWith("udpListen", static_cast<int>(first));
  EXPECT_EQ(udp->localPort(), first);
  Peer p;
  p.sendTo(first, "still here");
  pumpUntilReceived(1);
  EXPECT_THAT(payloads, ElementsAre(Value(bytesOf("still here"))));
  EXPECT_THAT(withCode("JAVA_ERROR"), IsEmpty());
}

struct BadCall {
  std::string function;
  std::vector<Value> args;
  std::string error;
};

TEST_F(DesktopUdp, WrongArgumentsGiveAnErrorReportNamingFunctionAndArgument) {
  const std::vector<BadCall> cases = {
      {"udpListen", {std::string("80")}, "udpListen: argument 1 (port) must be an int, got String"},
      {"udpListen", {}, "udpListen: takes 1 argument, got 0"},
      {"udpListen", {70000}, "udpListen: port 70000 is out of range 0-65535"},
      {"udpListen", {2.5}, "udpListen: argument 1 (port) must be an int, got the Number 2.5"},
      {"udpUnListen", {1}, "udpUnListen: takes 0 arguments, got 1"},
      {"setUdpReceiveBufferLength", {0}, "setUdpReceiveBufferLength: length 0 is out of range 1-65507"},
      {"setUdpReceiveBufferLength", {65508}, "setUdpReceiveBufferLength: length 65508 is out of range 1-65507"},
      {"setUdpReceiveTimeout", {-1}, "setUdpReceiveTimeout: timeout -1 is negative"},
      {"setUdpReceiveTimeout", {true}, "setUdpReceiveTimeout: argument 1 (timeout) must be an int, got Boolean"},
      {"udpSend", {std::string("localhost"), 9, Bytes{1}}, "udpSend: address \"localhost\" is no dotted IPv4 address"},
      {"udpSend", {std::string("127.0.0.1"), 0, Bytes{1}}, "udpSend: port 0 is out of range 1-65535"},
      {"udpSend",
       {std::string("127.0.0.1"), 9, std::string("text")},
       "udpSend: argument 3 (bytes) must be a ByteArray, got String"},
      {"udpSend", {Value(), 9, Bytes{1}}, "udpSend: argument 1 (address) must be a String, got none"},
      {"udpSendBoardcast", {9}, "udpSendBoardcast: takes 2 arguments, got 1"},
      {"udpSendBoardcast",
       {9, Bytes(DesktopUdpNative::kMaxDatagram + 1)},
       "udpSendBoardcast: 65508 bytes do not fit in one datagram (at most 65507)"},
      {"getUdpCacheData", {1}, "getUdpCacheData: takes 0 arguments, got 1"},
  };
  for (auto& c : cases) {
    reports.clear();
    EXPECT_TRUE(isNone(ctx->call(c.function, c.args))) << c.function;
    bridge.pump();
    EXPECT_THAT(levels("JAVA_ERROR"), ElementsAre(c.error)) << c.function;
  }
  EXPECT_EQ(udp->receiveBufferLength(), DesktopUdpNative::kMaxDatagram);
  EXPECT_EQ(udp->receiveTimeout(), 0);
  EXPECT_FALSE(udp->listening());
}

TEST_F(DesktopUdp, AnUnknownFunctionRaisesTheBridgeError) { EXPECT_THROW(ctx->call("udpFly"), NativeCallError); }

TEST(DesktopUdpOptions, AnAddressThatIsNoIpv4AddressKeepsTheSideFromStarting) {
  Bridge b;
  auto log = std::make_shared<TraceLog>();
  b.setTraceSink(log);
  DesktopUdpNative::Options o;
  o.broadcastAddress = "everyone";
  installDesktopNatives(b, o);
  EXPECT_EQ(b.createExtensionContext(kMessagingExtensionId, ""), nullptr);
  EXPECT_THAT(log->lines(), ElementsAre("native side of net.zelkor.ane.android.communicate.Extension failed to "
                                        "start: broadcast address \"everyone\" is no IPv4 address"));
}

}  // namespace
}  // namespace fc::bridge
