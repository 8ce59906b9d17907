/*
 * Passes every socket operation on to the messaging extension as a call by function name, and
 * turns each datagram report into an event. On the way in, the report's text is split at commas,
 * the port text becomes a number, and the payload is pulled from the native side before the
 * listeners run. Operations and reports meet in one socket object, made on first use, so a
 * listener hears datagrams only if it is registered on that object.
 */
#include "native/communicate/AndroidUDP.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "native/communicate/AndroidCommunicateANE.hpp"
#include "native/communicate/AndroidUDPEvent.hpp"

namespace net::zelkor::ane::android::communicate::udp {

class SingleClass {};

namespace {

// An empty text still gives one empty part, and a trailing comma adds an empty last one: "a,"
// gives "a" and "". The parts point into the given text, which must outlive them.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// A port text read as a number (blanks around it allowed) and cut to a 32-bit signed integer the way the
// script side converts numbers: the fraction is cut, values wrap modulo 2^32, and a text that is not a
// decimal number (or not finite) gives 0.
std::int32_t portNumber(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits or a point may start the number: no second sign, no "inf" or "nan".
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) return 0;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be used up, so "80x" gives 0, as does a number too large for a double.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  // The remainder is taken first because the cast below is only defined for values that fit 32
  // bits: 4294967377 becomes 81.
  double cut = std::fmod(std::trunc(value), 4294967296.0);
  if (cut < 0) cut += 4294967296.0;
  auto bits = static_cast<std::uint32_t>(cut);
  // Unsigned negation wraps: 12 becomes 4294967284, which the signed cast reads as -12.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::unique_ptr<AndroidUDP> AndroidUDP::_instance;

AndroidUDP& AndroidUDP::getInstace() {
  static const SingleClass single;
  if (!_instance) _instance = std::make_unique<AndroidUDP>(&single);
  return *_instance;
}

AndroidUDP::AndroidUDP(const SingleClass* single) {
  if (!single) throw std::logic_error("必须以单例方式运行");
}

void AndroidUDP::listen(std::int32_t port) { AndroidCommunicateANE::callFunc("udpListen", port); }
void AndroidUDP::unListen() { AndroidCommunicateANE::callFunc("udpUnListen"); }
void AndroidUDP::setReceiveBufferLength(std::int32_t v) {
  AndroidCommunicateANE::callFunc("setUdpReceiveBufferLength", v);
}
void AndroidUDP::setReceiveBufferTimeout(std::int32_t v) { AndroidCommunicateANE::callFunc("setUdpReceiveTimeout", v); }
void AndroidUDP::send(std::string_view address, std::int32_t port, const fc::bridge::Bytes& bytes) {
  AndroidCommunicateANE::callFunc("udpSend", address, port, bytes);
}
void AndroidUDP::sendBoardcast(std::int32_t port, const fc::bridge::Bytes& bytes) {
  AndroidCommunicateANE::callFunc("udpSendBoardcast", port, bytes);
}
void AndroidUDP::dispose() { AndroidCommunicateANE::callFunc("udpDispose"); }

// An absent param leaves ip absent, whereas ",8080" gives an empty ip. Parts after the second are
// ignored.
void AndroidUDP::receiveMessage(const std::optional<std::string>& param) {
  std::vector<std::string_view> parts;
  if (param) parts = splitAtCommas(*param);
  events::AndroidUDPEvent event{std::string(events::AndroidUDPEvent::RECEIVE)};
  if (!parts.empty()) event.ip = std::string(parts[0]);
  event.port = parts.size() > 1 ? portNumber(parts[1]) : 0;
  event.data = AndroidCommunicateANE::callFunc("getUdpCacheData");
  getInstace().dispatchEvent(event);
}

// References obtained from getInstace must not be used after this; the next call makes a new
// object.
void AndroidUDP::resetClassWideState() { _instance.reset(); }

}  // namespace net::zelkor::ane::android::communicate::udp
