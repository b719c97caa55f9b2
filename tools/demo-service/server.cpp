#include "tools/demo-service/server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

#include "tools/demo-service/dax_service.h"
#include "tools/demo-service/ite_service.h"
#include "tools/demo-service/session.h"
#include "tools/demo-service/videotex.h"

namespace corvil::demo {
namespace {

constexpr int kSendTimeoutSeconds = 30;

std::atomic<int> g_sessions{0};
std::atomic<unsigned> g_next_id{1};

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // gone, or not reading for kSendTimeoutSeconds
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string PeerName(const sockaddr_storage& addr) {
  char host[NI_MAXHOST], port[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), sizeof addr, host, sizeof host, port,
                  sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return "?";
  return std::string(host) + ":" + port;
}

void Serve(int fd, const std::string& peer, const ServerOptions& options) {
  const unsigned id = g_next_id++;
  std::fprintf(stderr, "corvil-demo-service: visit %u from %s\n", id, peer.c_str());
  timeval tv{kSendTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  using Clock = Session::Clock;
  Session session({.idle_limit = options.idle_limit}, Clock::now());
  bool open = SendAll(fd, session.Start(Clock::now()));
  const char* why = "the terminal left";
  while (open && !session.Finished()) {
    int timeout = -1;
    if (const auto next = session.NextDeadline()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
      timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, 60'000));
    }
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, timeout);
    if (r < 0 && errno != EINTR) {
      why = "poll failed";
      break;
    }
    if (r > 0) {
      char buf[4096];
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      open = SendAll(fd, session.Receive(std::string_view(buf, static_cast<size_t>(n)), Clock::now()));
      if (const Transfer t = session.TakeTransfer(); open && t != Transfer::None) {
        const std::string outcome =
            t == Transfer::IteSession ? RunIteSession(fd) : RunDaxTransfer(fd, t);
        open = SendAll(fd, session.TransferEnded(outcome, Clock::now()));
      }
    }
    if (open) open = SendAll(fd, session.Tick(Clock::now()));
    if (!open) why = "sending failed";
  }
  if (session.Finished()) why = "visit ended";
  shutdown(fd, SHUT_WR);
  close(fd);
  std::fprintf(stderr, "corvil-demo-service: visit %u closed (%s)\n", id, why);
}

int Listen(const ServerOptions& options, std::string& shown) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* res = nullptr;
  const std::string port = std::to_string(options.port);
  if (const int e = getaddrinfo(options.bind.c_str(), port.c_str(), &hints, &res); e != 0) {
    std::fprintf(stderr, "corvil-demo-service: cannot listen on %s: %s\n", options.bind.c_str(),
                 gai_strerror(e));
    return -1;
  }
  int fd = socket(res->ai_family, res->ai_socktype | SOCK_CLOEXEC, res->ai_protocol);
  const int one = 1;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (fd < 0 || bind(fd, res->ai_addr, res->ai_addrlen) != 0 || listen(fd, 16) != 0) {
    std::fprintf(stderr, "corvil-demo-service: cannot listen on %s port %d: %s\n",
                 options.bind.c_str(), options.port, std::strerror(errno));
    if (fd >= 0) close(fd);
    freeaddrinfo(res);
    return -1;
  }
  freeaddrinfo(res);
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  shown = PeerName(addr);
  return fd;
}

}  // namespace

int RunServer(const ServerOptions& options) {
  // A peer that goes away is an error return of send, not a signal (nor is
  // a closed standard output, when the program runs in the background).
  std::signal(SIGPIPE, SIG_IGN);
  std::string where;
  const int listener = Listen(options, where);
  if (listener < 0) return 1;
  std::printf("corvil-demo-service: listening on %s\n", where.c_str());
  std::fflush(stdout);

  for (;;) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) {
        if (errno == EMFILE || errno == ENFILE) poll(nullptr, 0, 100);
        continue;
      }
      std::fprintf(stderr, "corvil-demo-service: accept failed: %s\n", std::strerror(errno));
      close(listener);
      return 1;
    }
    const std::string peer = PeerName(addr);
    if (options.once) {
      close(listener);
      Serve(fd, peer, options);
      return 0;
    }
    if (g_sessions >= options.max_sessions) {
      Vdt busy;
      busy.ClearPage().Pos(12, 3).Fg(Colour::Yellow).Text("Service complet, rappelez plus tard.");
      SendAll(fd, busy.Bytes());
      close(fd);
      std::fprintf(stderr, "corvil-demo-service: refused %s: %d visits already\n", peer.c_str(),
                   options.max_sessions);
      continue;
    }
    ++g_sessions;
    try {
      std::thread([fd, peer, options] {
        Serve(fd, peer, options);
        --g_sessions;
      }).detach();
    } catch (const std::system_error& e) {
      --g_sessions;
      close(fd);
      std::fprintf(stderr, "corvil-demo-service: cannot serve %s: %s\n", peer.c_str(), e.what());
    }
  }
}

}  // namespace corvil::demo
