#include "platform/bridge/desktop_udp.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/bridge/native_args.hpp"

namespace fc::bridge {

namespace {

constexpr std::string_view kReceiveCode = "UDP_RECEIVE_MESSAGE";

std::optional<std::uint32_t> parseIpv4(const std::string& text) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
  return a.s_addr;
}

std::string ipText(std::uint32_t networkOrder) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = networkOrder;
  inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

std::string errnoText(int e) { return std::strerror(e); }

}  // namespace

DesktopUdpNative::DesktopUdpNative(Options options) : options_(std::move(options)) {
  auto bind = parseIpv4(options_.bindAddress);
  if (!bind) throw std::invalid_argument(fmt::format("bind address \"{}\" is no IPv4 address", options_.bindAddress));
  auto broadcast = parseIpv4(options_.broadcastAddress);
  if (!broadcast)
    throw std::invalid_argument(fmt::format("broadcast address \"{}\" is no IPv4 address", options_.broadcastAddress));
  bindAddress_ = *bind;
  broadcastAddress_ = *broadcast;
  if (options_.maxDatagramsPerPoll == 0) options_.maxDatagramsPerPoll = 1;
  scratch_.resize(kMaxDatagram + 1);
  report("INIT_OK", "");
}

DesktopUdpNative::~DesktopUdpNative() { closeSocket(); }

void DesktopUdpNative::error(std::string text) { report("JAVA_ERROR", std::move(text)); }
void DesktopUdpNative::log(std::string text) { report("JAVA_LOG", std::move(text)); }

namespace {
std::optional<sockaddr_in> boundTo(int fd) {
  if (fd < 0) return std::nullopt;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return std::nullopt;
  return a;
}
}  // namespace

std::optional<std::string> DesktopUdpNative::localAddress() const {
  auto a = boundTo(fd_);
  if (!a) return std::nullopt;
  return ipText(a->sin_addr.s_addr);
}

std::optional<std::uint16_t> DesktopUdpNative::localPort() const {
  auto a = boundTo(fd_);
  if (!a) return std::nullopt;
  return ntohs(a->sin_port);
}

// Every socket is bound to the bind address, the send-only one (port 0) included: a side kept to one
// interface never opens a port on the others.
bool DesktopUdpNative::openSocket(std::string_view function, std::uint16_t bindPort) {
  closeSocket();
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error(fmt::format("{}: cannot open a UDP socket: {}", function, errnoText(errno)));
    return false;
  }
  int on = 1;
  if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    error(fmt::format("{}: cannot allow broadcasts: {}", function, errnoText(errno)));
    ::close(fd);
    return false;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = bindAddress_;
  a.sin_port = htons(bindPort);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    error(fmt::format("{}: cannot bind {}:{}: {}", function, options_.bindAddress, bindPort, errnoText(errno)));
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void DesktopUdpNative::closeSocket() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  listening_ = false;
  requestedPort_ = -1;
}

Value DesktopUdpNative::call(std::string_view function, std::span<const Value> args) {
  if (function == "udpListen") {
    listen(args);
  } else if (function == "udpUnListen") {
    unListen(args);
  } else if (function == "setUdpReceiveBufferLength") {
    ArgReader a(function, args);
    auto v = a.count(1) ? a.integer(0, "length") : std::nullopt;
    if (v && (*v < 1 || *v > kMaxDatagram))
      error(fmt::format("{}: length {} is out of range 1-{}", function, *v, kMaxDatagram));
    else if (!v)
      error(a.error());
    else {
      bufferLength_ = *v;
      log(fmt::format("{}: {} bytes", function, *v));
    }
  } else if (function == "setUdpReceiveTimeout") {
    ArgReader a(function, args);
    auto v = a.count(1) ? a.integer(0, "timeout") : std::nullopt;
    if (v && *v < 0)
      error(fmt::format("{}: timeout {} is negative", function, *v));
    else if (!v)
      error(a.error());
    else {
      timeoutMs_ = *v;
      log(fmt::format("{}: {} ms (received datagrams are polled, never waited for)", function, *v));
    }
  } else if (function == "udpSend") {
    ArgReader a(function, args);
    const std::string* address = a.count(3) ? a.text(0, "address") : nullptr;
    auto port = address ? a.integer(1, "port") : std::nullopt;
    const Bytes* bytes = port ? a.bytes(2, "bytes") : nullptr;
    if (!bytes) {
      error(a.error());
    } else if (auto ip = parseIpv4(*address); !ip) {
      error(fmt::format("{}: address \"{}\" is no dotted IPv4 address", function, *address));
    } else {
      sendTo(function, *ip, *port, *bytes);
    }
  } else if (function == "udpSendBoardcast") {
    ArgReader a(function, args);
    auto port = a.count(2) ? a.integer(0, "port") : std::nullopt;
    const Bytes* bytes = port ? a.bytes(1, "bytes") : nullptr;
    if (!bytes)
      error(a.error());
    else
      sendTo(function, broadcastAddress_, *port, *bytes);
  } else if (function == "udpDispose") {
    ArgReader a(function, args);
    if (!a.count(0)) {
      error(a.error());
    } else {
      closeSocket();
      log(fmt::format("{}: socket closed", function));
    }
  } else if (function == "getUdpCacheData") {
    return takeCachedData(args);
  } else {
    throw std::runtime_error("no such native function");
  }
  return {};
}

void DesktopUdpNative::listen(std::span<const Value> args) {
  ArgReader a("udpListen", args);
  auto port = a.count(1) ? a.integer(0, "port") : std::nullopt;
  if (!port) return error(a.error());
  if (*port < 0 || *port > 65535) return error(fmt::format("udpListen: port {} is out of range 0-65535", *port));
  if (listening_ && *port != 0 && *port == requestedPort_)
    return log(fmt::format("udpListen: already listening on port {}", *port));
  if (!openSocket("udpListen", static_cast<std::uint16_t>(*port))) return;
  listening_ = true;
  requestedPort_ = *port;
  log(fmt::format("udpListen: listening on {}:{}", options_.bindAddress, localPort().value_or(0)));
}

void DesktopUdpNative::unListen(std::span<const Value> args) {
  ArgReader a("udpUnListen", args);
  if (!a.count(0)) return error(a.error());
  if (!listening_) return log("udpUnListen: not listening");
  closeSocket();
  log("udpUnListen: stopped listening");
}

void DesktopUdpNative::sendTo(std::string_view function, std::uint32_t address, std::int32_t port, const Bytes& bytes) {
  if (port < 1 || port > 65535) return error(fmt::format("{}: port {} is out of range 1-65535", function, port));
  if (bytes.size() > static_cast<std::size_t>(kMaxDatagram))
    return error(
        fmt::format("{}: {} bytes do not fit in one datagram (at most {})", function, bytes.size(), kMaxDatagram));
  if (fd_ < 0 && !openSocket(function, 0)) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  ssize_t sent;
  do {
    sent = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0)
    return error(fmt::format("{}: cannot send {} bytes to {}:{}: {}", function, bytes.size(), ipText(address), port,
                             errnoText(errno)));
  log(fmt::format("{}: {} bytes to {}:{}", function, bytes.size(), ipText(address), port));
}

Value DesktopUdpNative::takeCachedData(std::span<const Value> args) {
  ArgReader a("getUdpCacheData", args);
  if (!a.count(0)) {
    error(a.error());
    return {};
  }
  StatusReport* r = deliveringReport();
  if (r && r->code == kReceiveCode && asBytes(r->attachment)) return std::exchange(r->attachment, Value{});
  error(
      "getUdpCacheData: no received datagram waits for this call (each payload is given once, while its "
      "UDP_RECEIVE_MESSAGE report is handled)");
  return {};
}

void DesktopUdpNative::poll() {
  for (std::size_t i = 0; listening_ && i < options_.maxDatagramsPerPoll; ++i) {
    sockaddr_in from{};
    socklen_t len = sizeof from;
    ssize_t n = ::recvfrom(fd_, scratch_.data(), scratch_.size(), MSG_DONTWAIT | MSG_TRUNC,
                           reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) error(fmt::format("udp receive failed: {}", errnoText(errno)));
      return;
    }
    std::string sender = fmt::format("{},{}", ipText(from.sin_addr.s_addr), ntohs(from.sin_port));
    if (n > bufferLength_) {
      error(fmt::format("udp datagram of {} bytes from {} dropped: longer than the receive buffer ({} bytes)", n,
                        sender, bufferLength_));
      continue;
    }
    report(std::string(kReceiveCode), std::move(sender), Bytes(scratch_.begin(), scratch_.begin() + n));
  }
}

}  // namespace fc::bridge
