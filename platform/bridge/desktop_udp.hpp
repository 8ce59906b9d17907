// The desktop native side of the messaging extension: one IPv4 UDP socket, driven by the datagram
// functions, polled without blocking at every Bridge::pump().
//
//   "udpListen"(port)                    binds the socket to the bind address and port (0: any free port)
//                                        and reports every datagram received from then on
//   "udpUnListen"()                      stops the reports and frees the port
//   "setUdpReceiveBufferLength"(bytes)   the longest datagram accepted, 1 to 65507 (default 65507); a
//                                        longer one is dropped with a "JAVA_ERROR" report, never cut
//   "setUdpReceiveTimeout"(ms)           kept, 0 or more; the desktop side never waits for a datagram,
//                                        so the time-out never expires
//   "udpSend"(address, port, bytes)      sends to a dotted IPv4 address; before "udpListen" from a socket
//                                        on the bind address and a free port, whose incoming datagrams
//                                        are not reported
//   "udpSendBoardcast"(port, bytes)      sends to the broadcast address (255.255.255.255 by default)
//   "udpDispose"()                       closes the socket
//   "getUdpCacheData"()                  the payload (ByteArray) of the "UDP_RECEIVE_MESSAGE" report being
//                                        handled right now, once; otherwise none and a "JAVA_ERROR" report
//
// Each datagram is reported as "UDP_RECEIVE_MESSAGE" with the level "address,port"; its payload travels
// with that very report, so a sender is never paired with another datagram's payload, however many
// arrive between two frames. Failures and wrong arguments become "JAVA_ERROR" reports naming the function
// and what was wrong; the calls themselves give none. The side reports "INIT_OK" once it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/bridge.hpp"

namespace fc::bridge {

struct UdpOptions {
  std::string bindAddress = "0.0.0.0";
  std::string broadcastAddress = "255.255.255.255";
  std::size_t maxDatagramsPerPoll = 64;  // the rest wait in the system's buffer for the next frame
};

class DesktopUdpNative : public NativeSide {
 public:
  static constexpr std::int32_t kMaxDatagram = 65507;  // the largest UDP payload over IPv4
  using Options = UdpOptions;

  // Throws std::invalid_argument when an address of the options is no dotted IPv4 address.
  explicit DesktopUdpNative(Options options = {});
  ~DesktopUdpNative() override;

  Value call(std::string_view function, std::span<const Value> args) override;
  void poll() override;

  bool listening() const { return listening_; }
  // The local address and port of the open socket, if one is open.
  std::optional<std::string> localAddress() const;
  std::optional<std::uint16_t> localPort() const;
  std::int32_t receiveBufferLength() const { return bufferLength_; }
  std::int32_t receiveTimeout() const { return timeoutMs_; }

 private:
  void listen(std::span<const Value> args);
  void unListen(std::span<const Value> args);
  void sendTo(std::string_view function, std::uint32_t address, std::int32_t port, const Bytes& bytes);
  Value takeCachedData(std::span<const Value> args);
  bool openSocket(std::string_view function, std::uint16_t bindPort);
  void closeSocket();
  void error(std::string text);
  void log(std::string text);

  Options options_;
  std::uint32_t bindAddress_ = 0;       // network order
  std::uint32_t broadcastAddress_ = 0;  // network order
  int fd_ = -1;
  bool listening_ = false;
  std::int32_t requestedPort_ = -1;
  std::int32_t bufferLength_ = kMaxDatagram;
  std::int32_t timeoutMs_ = 0;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace fc::bridge
