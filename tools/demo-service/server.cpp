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
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "tools/demo-service/dax_service.h"
#include "tools/demo-service/ite_service.h"
#include "tools/demo-service/session.h"
#include "tools/demo-service/videotex.h"
#include "tools/demo-service/websocket.h"

namespace corvil::demo {
namespace {

constexpr int kSendTimeoutSeconds = 30;
constexpr int kHandshakeSeconds = 10;
constexpr size_t kMaxHandshake = 8192;

using Clock = Session::Clock;

// The visits being served, each with its socket and the time of the last
// bytes it sent. A visit's socket is closed only once it has left the table,
// under the lock, so the listener may shut down any socket in the table.
struct Visits {
  struct Visit {
    int fd;
    Clock::time_point last_input;
  };
  std::mutex mutex;
  std::map<unsigned, Visit> table;
};
Visits g_visits;
std::atomic<unsigned> g_next_id{1};

void Heard(unsigned id) {
  std::lock_guard<std::mutex> lock(g_visits.mutex);
  if (auto it = g_visits.table.find(id); it != g_visits.table.end())
    it->second.last_input = Clock::now();
}

// False when the listener took the visit's place for another.
bool Leave(unsigned id) {
  std::lock_guard<std::mutex> lock(g_visits.mutex);
  return g_visits.table.erase(id) == 1;
}

// A place for a new visit: a free one, or that of the visit silent the
// longest if it has been for `quiet` at least (its connection is shut down
// and its thread ends). 0 when every place is taken by a visit in use.
unsigned TakePlace(int fd, const ServerOptions& options) {
  std::lock_guard<std::mutex> lock(g_visits.mutex);
  auto& table = g_visits.table;
  if (static_cast<int>(table.size()) >= options.max_sessions) {
    auto oldest = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
      return a.second.last_input < b.second.last_input;
    });
    if (oldest == table.end() || Clock::now() - oldest->second.last_input < options.quiet_limit)
      return 0;
    std::fprintf(stderr, "corvil-demo-service: visit %u gives its place to a new one\n",
                 oldest->first);
    shutdown(oldest->second.fd, SHUT_RDWR);
    table.erase(oldest);
  }
  const unsigned id = g_next_id++;
  table.emplace(id, Visits::Visit{fd, Clock::now()});
  return id;
}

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

// Reads a WebSocket client's opening request and answers it; false when the
// client sends none in time or asks for something else.
bool AcceptWebSocket(int fd) {
  std::string request;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHandshakeSeconds);
  while (request.find("\r\n\r\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || request.size() > kMaxHandshake ||
        poll(&p, 1, static_cast<int>(left.count())) <= 0)
      return false;
    char buf[1024];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    request.append(buf, static_cast<size_t>(n));
  }
  const std::string reply = ws::HandshakeReply(request);
  return SendAll(fd, reply) && reply.rfind("HTTP/1.1 101", 0) == 0;
}

void Serve(unsigned id, int fd, const std::string& peer, const ServerOptions& options) {
  std::fprintf(stderr, "corvil-demo-service: visit %u from %s\n", id, peer.c_str());
  timeval tv{kSendTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  std::optional<ws::FrameReader> frames;
  if (options.websocket) {
    if (!AcceptWebSocket(fd)) {
      Leave(id);
      close(fd);
      std::fprintf(stderr, "corvil-demo-service: visit %u closed (no WebSocket handshake)\n", id);
      return;
    }
    frames.emplace();
  }
  // The pages as they go on the connection: bytes, or frames of them.
  auto send = [&](const std::string& bytes) {
    if (!frames || bytes.empty()) return SendAll(fd, bytes);
    return SendAll(fd,
                   options.websocket_text ? ws::TextFrame(bytes) : ws::Frame(ws::Binary, bytes));
  };
  // What the terminal sent, out of its frames; answers to pings and a close
  // go back at once.
  auto receive = [&](std::string_view raw, bool& ended) {
    if (!frames) return std::string(raw);
    ws::FrameReader::Output out;
    frames->Feed(raw, out);
    if (!out.reply.empty()) SendAll(fd, out.reply);
    ended = out.closed;
    return out.data;
  };

  Session session({.idle_limit = options.idle_limit, .first_input_limit = options.quiet_limit},
                  Clock::now());
  bool open = send(session.Start(Clock::now()));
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
      Heard(id);
      bool ended = false;
      const std::string data = receive(std::string_view(buf, static_cast<size_t>(n)), ended);
      open = send(session.Receive(data, Clock::now()));
      if (ended) break;
      if (const Transfer t = session.TakeTransfer(); open && t != Transfer::None) {
        // The transfers run on the bare connection, not inside WebSocket frames.
        const std::string outcome = frames                      ? "Transfert impossible par le web"
                                    : t == Transfer::IteSession ? RunIteSession(fd)
                                                                : RunDaxTransfer(fd, t);
        open = send(session.TransferEnded(outcome, Clock::now()));
      }
    }
    if (open) open = send(session.Tick(Clock::now()));
    if (!open) why = "sending failed";
  }
  if (session.Finished()) why = "visit ended";
  if (!Leave(id)) why = "its place went to a new visit";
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
      Serve(TakePlace(fd, options), fd, peer, options);
      return 0;
    }
    const unsigned id = TakePlace(fd, options);
    if (id == 0) {
      Vdt busy;
      busy.ClearPage().Pos(12, 3).Fg(Colour::Yellow).Text("Service complet, rappelez plus tard.");
      SendAll(fd, busy.Bytes());
      close(fd);
      std::fprintf(stderr, "corvil-demo-service: refused %s: %d visits already\n", peer.c_str(),
                   options.max_sessions);
      continue;
    }
    try {
      std::thread([id, fd, peer, options] { Serve(id, fd, peer, options); }).detach();
    } catch (const std::system_error& e) {
      Leave(id);
      close(fd);
      std::fprintf(stderr, "corvil-demo-service: cannot serve %s: %s\n", peer.c_str(), e.what());
    }
  }
}

}  // namespace corvil::demo
