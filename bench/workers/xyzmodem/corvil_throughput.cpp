// ZModem through the corvil program itself, beside lrzsz against itself on
// the same line (two pseudo-terminals joined by socat, each peer behind a
// socat of its own): a download started by the far end's sz and taken by the
// worker corvil starts, and an upload chosen from the menu to the far end's rz.
//   xyzmodem_corvil_throughput [runs (5)] [bytes (20 MiB)] [run dir (another build's
//                              corvil and workers, to compare)]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/workers/xyzmodem/peer.h"

namespace fs = std::filesystem;
namespace e2e = corvil::e2e;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string TestBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

using corvil::testing::Peer;

// The corvil measured: the build's own when empty.
fs::path gCorvil;

// The socat address of a pseudo-terminal.
std::string Line(const fs::path& pty) { return "GOPEN:" + pty.string() + ",raw,echo=0"; }

// The time from `start` until `path` holds `size` bytes; -1 after a minute.
// `first`, when given, gets the time until it held any.
double UntilComplete(const fs::path& path, size_t size, double start, double* first = nullptr) {
  if (first != nullptr) *first = -1;
  for (double end = start + 60; Now() < end;
       std::this_thread::sleep_for(std::chrono::microseconds(200))) {
    std::error_code ec;
    const auto now = fs::file_size(path, ec);
    if (ec) continue;
    if (first != nullptr && *first < 0 && now > 0) *first = Now() - start;
    if (now == size) return Now() - start;
  }
  return -1;
}

double LrzszToLrzsz(const std::string& data, double* first) {
  const fs::path dir = e2e::FreshDir("zbench-ref");
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  e2e::WriteAll(dir / "a" / "data.bin", data);
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  const double start = Now();
  Peer receiver((dir / "b").string(), "rz -q -y", Line(line.near_path()));
  Peer sender((dir / "a").string(), "sz -q data.bin", Line(dir / "far"));
  const double s = UntilComplete(dir / "b" / "data.bin", data.size(), start, first);
  const bool ok = sender.waitExit(60000) && receiver.waitExit(60000);
  return ok && e2e::ReadAll(dir / "b" / "data.bin") == data ? s : -1;
}

bool LogHas(const fs::path& log, const std::string& text) {
  return e2e::ReadAll(log).find(text) != std::string::npos;
}

// From the start of sz on the far end to the whole file on disk (corvil then
// has to say that the transfer ended, and the file has to be right).
double SzToCorvil(const std::string& data, double* first) {
  const fs::path dir = e2e::FreshDir("zbench-corvil");
  e2e::WriteAll(dir / "data.bin", data);
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  e2e::WriteAll(dir / "home" / "CORVIL.INI", e2e::IniWithWorkDir(line.near_path(), dir / "down"));
  e2e::Corvil corvil(
      dir, std::string(e2e::kStartOnDefaultEntry) + "wait 0.5\nwait 3\nwait-idle 40\nquit\n", {},
      gCorvil);
  const fs::path log = dir / "run.log";
  for (double end = Now() + 20; !LogHas(log, "step 3");
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (Now() >= end) return -1;
  const double start = Now();
  Peer sender(dir.string(), "sz -q data.bin", Line(dir / "far"));
  const fs::path got = dir / "down" / "DATA.BIN";
  const double s = UntilComplete(got, data.size(), start, first);
  for (double end = Now() + 60; !LogHas(log, "transfer ended");
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (Now() >= end) return -1;
  return s >= 0 && e2e::ReadAll(got) == data ? s : -1;
}

// From the file chosen in the send chooser to the whole file on disk at the
// far end's rz.
double CorvilToRz(const std::string& data, double* first) {
  const fs::path dir = e2e::FreshDir("zbench-corvil-up");
  e2e::WriteAll(dir / "data.bin", data);
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  fs::create_directories(dir / "far-end");
  e2e::WriteAll(dir / "home" / "CORVIL.INI", e2e::IniWithWorkDir(line.near_path(), dir));
  Peer receiver((dir / "far-end").string(), "rz -q -y", Line(dir / "far"));
  e2e::Corvil corvil(dir,
                     std::string(e2e::kStartOnDefaultEntry) +
                         "command 325\ncommand 108\nfile-dialog \"" + (dir / "data.bin").string() +
                         "\"\nwait 1\nwait-idle 40\nquit\n",
                     {}, gCorvil);
  const fs::path log = dir / "run.log";
  for (double end = Now() + 20; !LogHas(log, "transfer send 325: started");
       std::this_thread::sleep_for(std::chrono::milliseconds(1)))
    if (Now() >= end) return -1;
  const double start = Now();
  const fs::path got = dir / "far-end" / "data.bin";
  const double s = UntilComplete(got, data.size(), start, first);
  if (!receiver.waitExit(60000)) return -1;
  return s >= 0 && e2e::ReadAll(got) == data ? s : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20u << 20;
  if (argc > 3) gCorvil = fs::path(argv[3]) / "corvil";
  const std::string data = TestBytes(size, 42);
  std::vector<double> ref, down, up, ref1, down1, up1;
  for (int r = 0; r < runs; ++r) {
    double a1 = 0, b1 = 0, c1 = 0;
    const double a = LrzszToLrzsz(data, &a1), b = SzToCorvil(data, &b1), c = CorvilToRz(data, &c1);
    if (a < 0 || b < 0 || c < 0) {
      std::fprintf(stderr, "%s: transfer failed\n",
                   a < 0   ? "lrzsz"
                   : b < 0 ? "corvil download"
                           : "corvil upload");
      return 1;
    }
    std::printf(
        "run %d: %.3f s, %.3f s, %.3f s; first bytes after %.1f, %.1f, %.1f ms "
        "(lrzsz, download, upload)\n",
        r + 1, a, b, c, a1 * 1e3, b1 * 1e3, c1 * 1e3);
    std::fflush(stdout);
    ref.push_back(a);
    down.push_back(b);
    up.push_back(c);
    ref1.push_back(a1);
    down1.push_back(b1);
    up1.push_back(c1);
  }
  const double r = Median(ref), d = Median(down), u = Median(up);
  const double r1 = Median(ref1) * 1e3, d1 = Median(down1) * 1e3, u1 = Median(up1) * 1e3;
  std::printf(
      "ZModem, %zu bytes, median of %d runs; the peer is lrzsz sz -> lrzsz rz on the same rig\n",
      size, runs);
  if (!gCorvil.empty()) std::printf("  corvil: %s\n", gCorvil.c_str());
  std::printf("  %-34s %10s %10s %7s  %s\n", "", "corvil", "lrzsz", "ratio", "target");
  // Throughput: the peer's time over ours (1.00: as fast).
  auto rate = [&](const char* what, double ours) {
    std::printf("  %-34s %8.1f MB/s %5.1f MB/s %6.2f  0.95: %s\n", what, size / ours / 1e6,
                size / r / 1e6, r / ours, r / ours >= 0.95 ? "met" : "NOT met");
  };
  rate("sz -> corvil (download)", d);
  rate("corvil -> rz (upload)", u);
  // The fixed part: until the first bytes of the file are on disk.
  auto first = [&](const char* what, double ours) {
    std::printf("  %-34s %7.1f ms %7.1f ms %+6.1f  3 ms: %s\n", what, ours, r1, ours - r1,
                ours - r1 <= 3 ? "met" : "NOT met");
  };
  first("first bytes on disk, download", d1);
  first("first bytes on disk, upload", u1);
  std::printf(
      "  (download: from the start of sz; upload: from the file chosen; lrzsz: from the\n"
      "  start of both; first-bytes ratio column: ours minus lrzsz's)\n");
  return 0;
}
