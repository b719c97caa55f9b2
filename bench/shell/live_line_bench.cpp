// The whole program on a live line: 20 MB of coloured ANSI text (or
// Videotex pages) written on the far end of a socat pseudo-terminal pair,
// corvil on the near end, headless, with drawing. Timed from the first byte
// written to the automation log line that follows a wait-text for a marker
// at the end of the stream. Beside it, the same bytes through the same kind
// of pair into a libvterm program that reads 64 KiB at a time and feeds its
// screen layer (damage merged by scroll, flushed after every read), and,
// when xvfb-run and xterm are installed, xterm under Xvfb showing the file
// with cat; in the Videotex modes, corvil-render --png on the same bytes.
// Prints the median of the runs of each and their ratio.
//
//   live_line_bench [--mode 140|141|142|143] [--mb N] [--runs N] [--no-xterm]
//                   [--run-dir DIR]   (another build's corvil, to compare)
//                   [--xvfb]          (corvil under Xvfb instead of headless)
//                   [--keys]          (keys typed while the stream arrives:
//                                      p50, p99 and worst from the key to the line)
//                   [--probes]        (cursor position requests inside the stream,
//                                      modes 142 and 143: p50, p99 and worst from
//                                      the request written on the far end to the
//                                      terminal's answer there)
//                   [--extended]      (modes 142 and 143 in the extended
//                                      emulation, as --probes runs them)
//                   [--replay]        (the stream replayed from a capture file
//                                      instead, beside corvil-render --png; modes
//                                      142 and 143)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/terminal/streams.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string gRunDir = CORVIL_RUN_DIR;
bool gXvfb = false;  // corvil drawn on an X server of its own instead of headless

constexpr const char* kMarker = "CORVIL-BENCH-END";

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& dir, bool quiet) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
  for (const std::string& e : env) putenv(strdup(e.c_str()));
  if (quiet) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
  }
  std::vector<char*> v;
  for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  execvp(v[0], v.data());
  _exit(127);
}

// corvil with the script of `dir`, headless or under Xvfb.
pid_t SpawnCorvil(const fs::path& dir) {
  std::vector<std::string> argv = {gRunDir + "/corvil"};
  std::vector<std::string> env = {"CORVIL_HOME=" + (dir / "home").string(),
                                  "CORVIL_AUTOMATE=" + (dir / "script").string()};
  if (gXvfb) {
    argv.insert(argv.begin(), {"xvfb-run", "-a"});
    env.push_back("QT_QPA_PLATFORM=xcb");
  } else {
    env.push_back("QT_QPA_PLATFORM=offscreen");
  }
  return Spawn(argv, env, dir, true);
}

bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// socat joining two pseudo-terminals: `near` for the program measured, the
// bench writes on `far`.
struct PtyPair {
  pid_t socat = -1;
  fs::path near, far;
  int fd = -1;

  explicit PtyPair(const fs::path& dir) : near(dir / "near"), far(dir / "far") {
    socat = Spawn({"socat", "-d", "pty,raw,echo=0,link=" + near.string(),
                   "pty,raw,echo=0,link=" + far.string()},
                  {}, {}, true);
    if (!WaitFor([&] { return fs::exists(near) && fs::exists(far); }, 10)) return;
    fd = open(far.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
      termios t{};
      tcgetattr(fd, &t);
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  ~PtyPair() {
    if (fd >= 0) close(fd);
    if (socat > 0) {
      kill(socat, SIGTERM);
      waitpid(socat, nullptr, 0);
    }
  }
  bool Send(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          write(fd, bytes.data() + done, std::min<size_t>(65536, bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
};

// The stream of the mode, cleared page and marker at its end so that the
// marker is on the row of MarkerRow whatever scrolled before it.
std::vector<uint8_t> Stream(int mode, size_t bytes) {
  std::vector<uint8_t> s =
      mode <= 141 ? corvil::bench::VideotexStream(bytes) : corvil::bench::AnsiStream(bytes);
  const std::string end = mode <= 141 ? std::string("\x0c\x1f\x41\x41") + kMarker
                                      : std::string("\x1b[2J\x1b[2;1H") + kMarker;
  s.insert(s.end(), end.begin(), end.end());
  return s;
}

// Row text counts the Videotex status row as row 0 and the first text row
// of the 80-column terminals as row 1.
int MarkerRow(int mode) { return mode <= 141 ? 1 : 2; }

// Writes the stream on the far end of the pair.
using Sender = std::function<void(const PtyPair&, const std::vector<uint8_t>&)>;

// One run of corvil; seconds from the first byte to the log line after the
// wait-text, nullopt when it did not finish. `send` writes the stream.
const Sender SendAll = [](const PtyPair& pair, const std::vector<uint8_t>& s) { pair.Send(s); };

std::optional<double> RunCorvil(const fs::path& dir, int mode, const std::vector<uint8_t>& stream,
                                const Sender& send = SendAll, const std::string& settings = "") {
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  PtyPair pair(dir);
  if (pair.fd < 0) return std::nullopt;
  std::ofstream(dir / "home" / "CORVIL.INI")
      << "[Ports]\nCOM1=" << pair.near.string() << "\n\n[Défaut]\nModemType=501\n"
      << "Port=COM1:9600,N,8,1\nModeScreen=" << mode << "\n"
      << settings;
  std::ofstream(dir / "script") << "log run.log\n"
                                << "dialog 2 press 2\n"
                                << "wait 0.2\n"
                                << "wait-text " << MarkerRow(mode) << " 0 \"" << kMarker
                                << "\" 600\n"
                                << "quit\n";
  const pid_t corvil = SpawnCorvil(dir);
  const fs::path log = dir / "run.log";
  std::optional<double> result;
  if (WaitFor([&] { return ReadAll(log).find("wait-text") != std::string::npos; }, 30)) {
    const auto start = Clock::now();
    std::thread writer([&] { send(pair, stream); });
    if (WaitFor([&] { return ReadAll(log).find("quit") != std::string::npos; }, 600))
      result = Seconds(start, Clock::now());
    writer.join();
  }
  kill(corvil, result ? SIGCONT : SIGKILL);
  waitpid(corvil, nullptr, 0);
  return result;
}

// One replay by corvil of the stream as a capture file (one page: the text
// modes' streams hold no clear-screen byte); seconds from the file chosen to
// the log line after the wait-text.
std::optional<double> RunReplay(const fs::path& dir, int mode, const std::vector<uint8_t>& stream) {
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  PtyPair pair(dir);
  if (pair.fd < 0) return std::nullopt;
  const fs::path capture = dir / "capture.log";
  std::ofstream(capture, std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  std::ofstream(dir / "home" / "CORVIL.INI")
      << "[Ports]\nCOM1=" << pair.near.string() << "\n\n[Défaut]\nModemType=501\n"
      << "Port=COM1:9600,N,8,1\nModeScreen=" << mode << "\n";
  std::ofstream(dir / "script") << "log run.log\n"
                                << "dialog 2 press 2\n"
                                << "wait 0.2\n"
                                << "command 113\n"
                                << "file-dialog \"" << capture.string() << "\"\n"
                                << "wait-text " << MarkerRow(mode) << " 0 \"" << kMarker
                                << "\" 600\n"
                                << "quit\n";
  const pid_t corvil = SpawnCorvil(dir);
  const fs::path log = dir / "run.log";
  std::optional<double> result;
  if (WaitFor([&] { return ReadAll(log).find("file-dialog") != std::string::npos; }, 30)) {
    const auto start = Clock::now();
    if (WaitFor([&] { return ReadAll(log).find("quit") != std::string::npos; }, 600))
      result = Seconds(start, Clock::now());
  }
  if (!result) kill(corvil, SIGKILL);
  waitpid(corvil, nullptr, 0);
  return result;
}

// Keys typed while the stream arrives: for each, the time from its step's
// line in the log to its byte on the far end, in milliseconds. The line is
// noticed by reading the log every 0.2 ms or so, later than it is written:
// a key that arrives before its line is noticed counts as 0, so small
// figures are only a bound; the worst cases are what this is for.
std::vector<double> KeyLatencies(const fs::path& dir, int mode,
                                 const std::vector<uint8_t>& stream) {
  constexpr int kKeys = 40;
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  PtyPair pair(dir);
  if (pair.fd < 0) return {};
  std::ofstream(dir / "home" / "CORVIL.INI")
      << "[Ports]\nCOM1=" << pair.near.string() << "\n\n[Défaut]\nModemType=501\n"
      << "Port=COM1:9600,N,8,1\nModeScreen=" << mode << "\n";
  {
    std::ofstream script(dir / "script");
    script << "log run.log\ndialog 2 press 2\nwait 0.5\n";
    for (int k = 0; k < kKeys; ++k) script << "type \"k\"\nwait 0.05\n";
    script << "wait-text " << MarkerRow(mode) << " 0 \"" << kMarker << "\" 600\nquit\n";
  }
  const pid_t corvil = SpawnCorvil(dir);
  const fs::path log = dir / "run.log";
  std::vector<double> latencies;
  if (WaitFor([&] { return ReadAll(log).find("wait 0.5") != std::string::npos; }, 30)) {
    std::thread writer([&] { pair.Send(stream); });
    std::vector<Clock::time_point> typed, arrived;
    std::thread reader([&] {
      char c;
      while (arrived.size() < kKeys && read(pair.fd, &c, 1) == 1)
        if (c == 'k') arrived.push_back(Clock::now());
    });
    // Each step's line, seen by looking at the log's size every 0.2 ms.
    const auto end = Clock::now() + std::chrono::seconds(120);
    size_t seen = 0;
    while (typed.size() < kKeys && Clock::now() < end) {
      const std::string text = ReadAll(log);
      for (size_t at = text.find("type ", seen); at != std::string::npos;
           at = text.find("type ", at + 1)) {
        typed.push_back(Clock::now());
        seen = at + 1;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    writer.join();
    WaitFor([&] { return ReadAll(log).find("quit") != std::string::npos; }, 600);
    if (arrived.size() < kKeys) kill(corvil, SIGKILL);
    reader.join();
    for (size_t k = 0; k < std::min(typed.size(), arrived.size()); ++k)
      latencies.push_back(std::max(0.0, Seconds(typed[k], arrived[k]) * 1000));
  }
  waitpid(corvil, nullptr, 0);
  return latencies;
}

// The far end's view of the terminal while a long stream arrives: a cursor
// position request (CSI 6 n) every `kProbeEvery` bytes, at the start of a
// line, written by itself; for each, the milliseconds from the return of
// that write to the answer read back. The request waits behind what the
// pseudo-terminals and socat hold, as any byte of a far end does.
constexpr size_t kProbeEvery = 256 * 1024;
// The text modes answer the request in their extended emulation.
constexpr const char* kAnswering = "ExtendedTerminal=1\n";

// When each request was written and when its answer came back.
struct ProbeTimes {
  std::vector<size_t> cuts;  // where the requests go into the stream
  std::vector<Clock::time_point> written, answered;
};

// The far end: the stream with a request at each cut, the answers read back
// meanwhile.
Sender ProbingSender(ProbeTimes& t) {
  static const std::string kProbe = "\x1b[6n";
  return [&t](const PtyPair& pair, const std::vector<uint8_t>& s) {
    std::thread reader([&] {
      // Answers are ESC [ row ; column R, one per request, in order.
      const auto end = Clock::now() + std::chrono::seconds(60);
      while (t.answered.size() < t.cuts.size() && Clock::now() < end) {
        pollfd p{pair.fd, POLLIN, 0};
        char c;
        if (poll(&p, 1, 100) == 1 && read(pair.fd, &c, 1) == 1 && c == 'R')
          t.answered.push_back(Clock::now());
      }
    });
    size_t at = 0;
    for (size_t cut : t.cuts) {
      pair.Send(std::vector<uint8_t>(s.begin() + static_cast<std::ptrdiff_t>(at),
                                     s.begin() + static_cast<std::ptrdiff_t>(cut)));
      pair.Send(std::vector<uint8_t>(kProbe.begin(), kProbe.end()));
      t.written.push_back(Clock::now());
      at = cut;
    }
    pair.Send(std::vector<uint8_t>(s.begin() + static_cast<std::ptrdiff_t>(at), s.end()));
    reader.join();
  };
}

std::optional<double> RunVterm(const fs::path& dir, const std::vector<uint8_t>& stream,
                               const Sender& send = {});

// The probes through corvil or, for comparison on the same rig, through the
// libvterm program, which answers the request from its state layer.
std::vector<double> ProbeLatencies(const fs::path& dir, int mode,
                                   const std::vector<uint8_t>& stream, bool vterm) {
  ProbeTimes t;
  // At the start of a line, so that no sequence of the stream is cut.
  for (size_t at = kProbeEvery; at < stream.size(); at += kProbeEvery) {
    while (at < stream.size() && stream[at - 1] != '\n') ++at;
    if (at < stream.size()) t.cuts.push_back(at);
  }
  const Sender send = ProbingSender(t);
  std::vector<double> latencies;
  if (vterm ? !RunVterm(dir, stream, send) : !RunCorvil(dir, mode, stream, send, kAnswering))
    return latencies;
  for (size_t k = 0; k < std::min(t.written.size(), t.answered.size()); ++k)
    latencies.push_back(std::max(0.0, Seconds(t.written[k], t.answered[k]) * 1000));
  return latencies;
}

int Damage(VTermRect, void*) { return 1; }
int MoveRect(VTermRect, VTermRect, void*) { return 1; }
int MoveCursor(VTermPos, VTermPos, int, void*) { return 1; }
int SetTermProp(VTermProp, VTermValue*, void*) { return 1; }
int Bell(void*) { return 1; }
int PushLine(int, const VTermScreenCell*, void*) { return 1; }
const VTermScreenCallbacks kCallbacks = {
    Damage, MoveRect, MoveCursor, SetTermProp, Bell, nullptr, PushLine, nullptr,
};

// The libvterm program, in a child: reads the near end until the marker.
[[noreturn]] void VtermReader(const fs::path& near) {
  const int fd = open(near.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_set_callbacks(screen, &kCallbacks, nullptr);
  vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
  vterm_screen_reset(screen, 1);
  std::vector<char> buffer(65536);
  std::string tail;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) _exit(1);
    vterm_input_write(vt, buffer.data(), static_cast<size_t>(n));
    vterm_screen_flush_damage(screen);
    // What the terminal answers (a cursor position report) goes back at once.
    char answer[256];
    for (size_t k; (k = vterm_output_read(vt, answer, sizeof answer)) > 0;)
      if (write(fd, answer, k) < 0) _exit(1);
    tail.append(buffer.data(), static_cast<size_t>(n));
    if (tail.find(kMarker) != std::string::npos) _exit(0);
    tail.erase(0, tail.size() > 64 ? tail.size() - 64 : 0);
  }
}

std::optional<double> RunVterm(const fs::path& dir, const std::vector<uint8_t>& stream,
                               const Sender& send) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  PtyPair pair(dir);
  if (pair.fd < 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) VtermReader(pair.near);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = Clock::now();
  std::thread writer([&] {
    if (send)
      send(pair, stream);
    else
      pair.Send(stream);
  });
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = Clock::now();
  writer.join();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Seconds(start, end);
}

// xterm under Xvfb showing the file with cat, timed inside xterm.
std::optional<double> RunXterm(const fs::path& dir, const std::vector<uint8_t>& stream) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "stream", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  const std::string inner = "a=$(date +%s.%N); cat stream; b=$(date +%s.%N); echo $a $b > times";
  const pid_t pid = Spawn(
      {"xvfb-run", "-a", "xterm", "-geometry", "80x25", "-e", "sh", "-c", inner}, {}, dir, true);
  int status = 0;
  waitpid(pid, &status, 0);
  double a = 0, b = 0;
  std::ifstream times(dir / "times");
  if (!(times >> a >> b)) return std::nullopt;
  return b - a;
}

// corvil-render drawing the same bytes from a file: the Videotex modes'
// reference.
std::optional<double> RunRender(const fs::path& dir, int mode, const std::vector<uint8_t>& stream) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "stream", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  const auto start = Clock::now();
  const pid_t pid = Spawn({std::string(CORVIL_RUN_DIR) + "/corvil-render", "--mode",
                           std::to_string(mode), "--modem", "501", "--png", "out.png", "stream"},
                          {"QT_QPA_PLATFORM=offscreen", "CORVIL_HOME=" + dir.string()}, dir, true);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Seconds(start, Clock::now());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int mode = 142, runs = 5;
  double mb = 20;
  bool xterm = true, replay = false, keys = false, probes = false, extended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mode" && i + 1 < argc)
      mode = std::atoi(argv[++i]);
    else if (a == "--mb" && i + 1 < argc)
      mb = std::atof(argv[++i]);
    else if (a == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (a == "--no-xterm")
      xterm = false;
    else if (a == "--replay")
      replay = true;
    else if (a == "--keys")
      keys = true;
    else if (a == "--probes")
      probes = true;
    else if (a == "--extended")
      extended = true;
    else if (a == "--xvfb")
      gXvfb = true;
    else if (a == "--run-dir" && i + 1 < argc)
      gRunDir = argv[++i];
  }
  xterm = xterm && mode >= 142 && Installed("xvfb-run") && Installed("xterm");
  const std::vector<uint8_t> stream = Stream(mode, static_cast<size_t>(mb * 1e6));
  const double megabytes = static_cast<double>(stream.size()) / 1e6;
  char tmpl[] = "/tmp/corvil-live-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  std::vector<double> ours, vterm, xt, render;
  if (keys || probes) {
    std::vector<double> all, peer;
    for (int r = 0; r < runs; ++r) {
      const std::vector<double> l = keys ? KeyLatencies(dir / "corvil", mode, stream)
                                         : ProbeLatencies(dir / "corvil", mode, stream, false);
      all.insert(all.end(), l.begin(), l.end());
      if (probes && mode >= 142) {
        const std::vector<double> v = ProbeLatencies(dir / "vterm", mode, stream, true);
        peer.insert(peer.end(), v.begin(), v.end());
      }
    }
    fs::remove_all(dir);
    if (all.empty()) return 1;
    auto print = [&](const char* who, std::vector<double>& l) {
      std::sort(l.begin(), l.end());
      auto at = [&](double q) {
        return l[std::min(l.size() - 1, static_cast<size_t>(q * l.size()))];
      };
      std::printf(
          "%s during a %.1f MB stream, mode %d, %zu in %d runs: %s %s p50 %.2f ms, p99 %.2f ms, "
          "worst %.2f ms (target: under 20 ms)\n",
          keys ? "keys typed" : "cursor position requests", megabytes, mode, l.size(), runs, who,
          keys ? "key to line" : "far-end request to its answer", at(0.5), at(0.99), l.back());
    };
    print("corvil", all);
    if (!peer.empty()) print("libvterm program", peer);
    return 0;
  }
  for (int r = 0; r < runs && replay; ++r) {
    if (const auto s = RunReplay(dir / "corvil", mode, stream)) ours.push_back(megabytes / *s);
    if (const auto s = RunRender(dir / "render", mode, stream)) render.push_back(megabytes / *s);
    std::printf("run %d: corvil replay %.2f MB/s, corvil-render %.2f MB/s\n", r + 1,
                ours.empty() ? 0.0 : ours.back(), render.empty() ? 0.0 : render.back());
    std::fflush(stdout);
  }
  for (int r = 0; r < runs && !replay; ++r) {
    if (const auto s = RunCorvil(dir / "corvil", mode, stream, SendAll, extended ? kAnswering : ""))
      ours.push_back(megabytes / *s);
    if (mode >= 142)
      if (const auto s = RunVterm(dir / "vterm", stream)) vterm.push_back(megabytes / *s);
    if (xterm)
      if (const auto s = RunXterm(dir / "xterm", stream)) xt.push_back(megabytes / *s);
    if (mode <= 141)
      if (const auto s = RunRender(dir / "render", mode, stream)) render.push_back(megabytes / *s);
    std::printf("run %d: corvil %.2f MB/s", r + 1, ours.empty() ? 0.0 : ours.back());
    if (!vterm.empty()) std::printf(", libvterm %.2f MB/s", vterm.back());
    if (!xt.empty()) std::printf(", xterm %.2f MB/s", xt.back());
    if (!render.empty()) std::printf(", corvil-render %.2f MB/s", render.back());
    std::printf("\n");
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  std::printf("\n%smode %d, %.1f MB, median of %d runs (MB/s, 10^6 bytes)\n",
              replay ? "replay, " : "", mode, megabytes, runs);
  std::printf("  corvil   %8.2f  (%zu of %d runs finished)\n", Median(ours), ours.size(), runs);
  if (!vterm.empty())
    std::printf("  libvterm %8.2f  corvil/libvterm %.2f (target 0.5)\n", Median(vterm),
                Median(ours) / Median(vterm));
  if (!xt.empty())
    std::printf("  xterm    %8.2f  corvil/xterm %.2f\n", Median(xt), Median(ours) / Median(xt));
  if (!render.empty())
    std::printf("  corvil-render --png %8.2f  corvil/corvil-render %.2f (target 0.5)\n",
                Median(render), Median(ours) / Median(render));
  return ours.size() == static_cast<size_t>(runs) ? 0 : 1;
}
