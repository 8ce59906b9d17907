// The datagram socket: one UDP socket on the phone, for direct and broadcast datagrams on the local
// network. It holds no socket of its own: every operation is a native function of the messaging
// extension, and every received datagram comes back through the extension's status receiver, which
// hands it to receiveMessage and so to the listeners of "AndroiUDPEvent.RECEIVE" on the socket.
//
// The host initialises the messaging extension first, gets the socket with getInstace (), registers its
// listener, sets buffer length and time-out if wanted, then listens on a port; sends at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/event.hpp"
#include "platform/bridge/value.hpp"

namespace net::zelkor::ane::android::communicate::udp {

// Proof that the socket is being made by getInstace (); only the socket's own source can make one.
class SingleClass;

class AndroidUDP : public fc::bridge::EventSource {
 public:
  // The only socket; the first call makes it.
  static AndroidUDP& getInstace();

  // Refuses to run without the proof, with the error "必须以单例方式运行" (std::logic_error).
  explicit AndroidUDP(const SingleClass* single);

  // Each passes its arguments on at once through the messaging extension, drops the native result and
  // gives none. Without the extension's native context they do nothing.
  void listen(std::int32_t port);                // "udpListen"
  void unListen();                               // "udpUnListen"
  void setReceiveBufferLength(std::int32_t v);   // "setUdpReceiveBufferLength"
  void setReceiveBufferTimeout(std::int32_t v);  // "setUdpReceiveTimeout"
  void send(std::string_view address, std::int32_t port, const fc::bridge::Bytes& bytes);  // "udpSend"
  void sendBoardcast(std::int32_t port, const fc::bridge::Bytes& bytes);                   // "udpSendBoardcast"
  void dispose();                                                                          // "udpDispose"

  // The datagram receive step, run by the messaging extension's status receiver for each
  // "UDP_RECEIVE_MESSAGE" report, with the report's level (absent when empty): reads the sender from
  // "address,port", pulls the payload with "getUdpCacheData" once, and dispatches the datagram event on
  // the socket (made now if the host never asked for it).
  static void receiveMessage(const std::optional<std::string>& param);

  // Drops the socket, as in a freshly started program. For test harnesses; never during a dispatch.
  static void resetClassWideState();

 private:
  static std::unique_ptr<AndroidUDP> _instance;
};

}  // namespace net::zelkor::ane::android::communicate::udp
