#include "shell/platform/serial_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <linux/sockios.h>

#include "shell/platform/clock.h"

namespace corvil::platform {
namespace {

constexpr int kConnectTimeoutMs = 5000;

bool SplitAddress(const std::string& address, std::string& host, std::string& port) {
  size_t colon;
  if (!address.empty() && address[0] == '[') {
    const size_t close = address.find(']');
    if (close == std::string::npos || close + 1 >= address.size() || address[close + 1] != ':')
      return false;
    host = address.substr(1, close - 1);
    colon = close + 1;
  } else {
    colon = address.rfind(':');
    if (colon == std::string::npos) return false;
    host = address.substr(0, colon);
  }
  port = address.substr(colon + 1);
  if (host.empty() || port.empty()) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return port.size() <= 5 && std::stoul(port) > 0 && std::stoul(port) <= 65535;
}

int Connect(const addrinfo* ai, uint64_t deadline) {
  const int fd =
      socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) return -1;
  if (connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      close(fd);
      return -1;
    }
    for (;;) {
      const uint64_t now = MonotonicMs();
      pollfd p{fd, POLLOUT, 0};
      const int n = now >= deadline ? 0 : poll(&p, 1, static_cast<int>(deadline - now));
      if (n < 0 && errno == EINTR) continue;
      int err = 0;
      socklen_t len = sizeof err;
      if (n <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        close(fd);
        return -1;
      }
      break;
    }
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keys leave at once
  return fd;
}

}  // namespace

SocketPort::SocketPort(int fd, bool telnet) : SerialPort(fd), telnet_(telnet) {
  mask7_ = settings_.dataBits == 7;
  if (telnet_) QueueRaw(codec_.Greeting());
}

bool SocketPort::Configure(const LineSettings& s) {
  if ((s.dataBits != 7 && s.dataBits != 8) || (s.stopBits != 1 && s.stopBits != 2) || s.baud == 0)
    return false;
  settings_ = s;
  mask7_ = s.dataBits == 7;
  return !lost();
}

bool SocketPort::CarrierPresent() {
  Pump();
  return !lost();
}

void SocketPort::Received(const uint8_t* raw, size_t n, std::vector<uint8_t>& data) {
  if (!telnet_) {
    data.insert(data.end(), raw, raw + n);
    return;
  }
  std::vector<uint8_t> reply;
  codec_.Decode(raw, n, data, reply, OutputCongested());
  if (!reply.empty()) QueueRaw(reply);
}

void SocketPort::Outgoing(const uint8_t* bytes, size_t n, std::vector<uint8_t>& raw) {
  if (telnet_)
    codec_.Encode(bytes, n, raw);
  else
    raw.insert(raw.end(), bytes, bytes + n);
}

// A connection reset must not raise SIGPIPE: it is reported as a lost line.
ssize_t SocketPort::WriteRaw(const uint8_t* bytes, size_t n) {
  return send(fd_, bytes, n, MSG_NOSIGNAL);
}

uint32_t SocketPort::KernelOutQueue() {
  int n = 0;
  return ioctl(fd_, SIOCOUTQ, &n) == 0 && n > 0 ? static_cast<uint32_t>(n) : 0;
}

PortOpen OpenSocketPort(const std::string& address, bool telnet) {
  PortOpen r;
  std::string host, port;
  if (!SplitAddress(address, host, port)) {
    r.error = PortError::BadAddress;
    return r;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0 || list == nullptr) {
    r.error = PortError::BadAddress;
    return r;
  }
  const uint64_t deadline = MonotonicMs() + kConnectTimeoutMs;
  int fd = -1;
  for (const addrinfo* ai = list; ai != nullptr && fd < 0; ai = ai->ai_next)
    fd = Connect(ai, deadline);
  freeaddrinfo(list);
  if (fd < 0) {
    r.error = PortError::ConnectFailed;
    return r;
  }
  std::unique_ptr<SocketPort> p(new SocketPort(fd, telnet));
  p->Pump();  // sends the telnet offers
  r.port = std::move(p);
  return r;
}

}  // namespace corvil::platform
