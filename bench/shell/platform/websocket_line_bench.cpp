// A 5 MB Videotex stream through the whole corvil program, over a WebSocket
// line against the same over a raw TCP line, in one run. A server of ours
// writes the stream as fast as the connection takes it (in 64 KiB binary
// frames over WebSocket), ending with a marker page; corvil's script waits
// for the marker and types a key. The time is from the server's first byte
// to that key's arrival. Prints the median of each and their ratio.
//   websocket_line_bench [RUNS]
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/terminal/streams.h"
#include "tools/demo-service/websocket.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool SendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// One visit: the stream, then the time until the terminal's key comes back.
double Serve(int listener, const std::string& stream, bool websocket) {
  pollfd p{listener, POLLIN, 0};
  if (poll(&p, 1, 30000) <= 0) return -1;
  const int fd = accept(listener, nullptr, nullptr);
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  char buf[65536];
  if (websocket) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return -1;
      request.append(buf, static_cast<size_t>(n));
    }
    const std::string reply = corvil::demo::ws::HandshakeReply(request);
    SendAll(fd, reply.data(), reply.size());
  }
  const auto start = Clock::now();
  for (size_t at = 0; at < stream.size(); at += 65536) {
    const std::string piece = stream.substr(at, 65536);
    const std::string out =
        websocket ? corvil::demo::ws::Frame(corvil::demo::ws::Binary, piece) : piece;
    if (!SendAll(fd, out.data(), out.size())) return -1;
  }
  // The key typed after the marker; a WebSocket client's frame holds it.
  for (;;) {
    pollfd q{fd, POLLIN, 0};
    if (poll(&q, 1, 120000) <= 0) return -1;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return -1;
    if (!websocket &&
        std::string_view(buf, static_cast<size_t>(n)).find('!') != std::string_view::npos)
      break;
    if (websocket) break;  // the terminal sends nothing else unasked here
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(fd);
  return seconds;
}

double RunOnce(const fs::path& dir, const std::string& stream, bool websocket) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  const std::string target = websocket ? "ws://127.0.0.1:" + std::to_string(port) + "/"
                                       : "tcp:127.0.0.1:" + std::to_string(port);
  std::ofstream(dir / "home" / "CORVIL.INI")
      << "[Ports]\nCOM1=" << target << "\n\n[Défaut]\nModemType=501\nPort=COM1:9600,N,8,1\n";
  std::ofstream(dir / "script.txt")
      << "dialog 2 press 2\nwait-text 1 0 \"FIN DU FLOT\" 120\ntype \"!\"\n"
         "wait 1\nquit\n";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("CORVIL_HOME", (dir / "home").c_str(), 1);
    setenv("CORVIL_AUTOMATE", "script.txt", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string exe = std::string(CORVIL_RUN_DIR) + "/corvil";
    execl(exe.c_str(), "corvil", static_cast<char*>(nullptr));
    _exit(127);
  }
  const double seconds = Serve(listener, stream, websocket);
  int status = 0;
  waitpid(pid, &status, 0);
  close(listener);
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<uint8_t> pages = corvil::bench::VideotexStream(5u << 20);
  std::string stream(pages.begin(), pages.end());
  stream +=
      "\x0c"
      "FIN DU FLOT";
  const fs::path dir = fs::temp_directory_path() / ("corvil-ws-bench-" + std::to_string(getpid()));
  std::vector<double> tcp, ws;
  for (int i = 0; i < runs; ++i) {
    tcp.push_back(RunOnce(dir, stream, false));
    ws.push_back(RunOnce(dir, stream, true));
    std::printf("run %d: tcp %.3f s, ws %.3f s\n", i + 1, tcp.back(), ws.back());
  }
  fs::remove_all(dir);
  const double mb = static_cast<double>(stream.size()) / 1e6;
  const double t = Median(tcp), w = Median(ws);
  std::printf(
      "%.1f MB Videotex through corvil, median of %d: tcp %.3f s (%.1f MB/s), ws %.3f s (%.1f "
      "MB/s), "
      "ws/tcp throughput %.2f\n",
      mb, runs, t, mb / t, w, mb / w, t / w);
  return t > 0 && w > 0 ? 0 : 1;
}
