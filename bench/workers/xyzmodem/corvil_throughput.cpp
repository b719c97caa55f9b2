// ZModem through the corvil program itself, beside lrzsz against itself on
// the same line (two pseudo-terminals joined by socat, each peer behind a
// socat of its own): a download started by the far end's sz and taken by the
// worker corvil starts, and an upload chosen from the menu to the far end's rz.
//   xyzmodem_corvil_throughput [runs] [bytes]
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
      dir, std::string(e2e::kStartOnDefaultEntry) + "wait 0.5\nwait 3\nwait-idle 40\nquit\n");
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
  e2e::Corvil corvil(dir, std::string(e2e::kStartOnDefaultEntry) +
                              "command 325\ncommand 108\nfile-dialog \"" +
                              (dir / "data.bin").string() + "\"\nwait 1\nwait-idle 40\nquit\n");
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
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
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
    ref.push_back(a);
    down.push_back(b);
    up.push_back(c);
    ref1.push_back(a1);
    down1.push_back(b1);
    up1.push_back(c1);
  }
  std::printf("ZModem, %zu bytes, median of %d runs\n", size, runs);
  const double r = Median(ref), d = Median(down), u = Median(up);
  std::printf("  lrzsz sz -> lrzsz rz      %7.3f s  %6.1f MB/s  1.00\n", r, size / r / 1e6);
  std::printf(
      "  lrzsz sz -> corvil        %7.3f s  %6.1f MB/s  %.2f of lrzsz-to-lrzsz (start of sz to the "
      "file on disk)\n",
      d, size / d / 1e6, r / d);
  std::printf(
      "  corvil   -> lrzsz rz      %7.3f s  %6.1f MB/s  %.2f of lrzsz-to-lrzsz (file chosen to the "
      "file on disk)\n",
      u, size / u / 1e6, r / u);
  // The fixed part: until the first bytes of the file are on disk.
  std::printf("  first bytes on disk after %.1f ms (lrzsz), %.1f ms (download), %.1f ms (upload)\n",
              Median(ref1) * 1e3, Median(down1) * 1e3, Median(up1) * 1e3);
  return 0;
}
