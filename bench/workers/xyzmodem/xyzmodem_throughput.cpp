// ZModem throughput of the engines against lrzsz, compared with lrzsz against
// itself, all through the same rig: each lrzsz program behind socat on a pty.
//   xyzmodem_throughput [runs] [bytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/pty_link.h"
#include "workers/xyzmodem/transfer.h"

using namespace corvil::testing;
namespace fs = std::filesystem;

namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Dirs {
  std::string a, b;
};

Dirs prepare(const std::string& name, const std::string& data) {
  std::string base = freshDir(name);
  Dirs d{base + "/a", base + "/b"};
  fs::create_directories(d.a);
  fs::create_directories(d.b);
  writeFile(d.a + "/data.bin", data);
  return d;
}

// Seconds for one transfer, or -1 when the file did not arrive whole.
double lrzszToLrzsz(const std::string& data) {
  Dirs d = prepare("ref", data);
  double start = now();
  Peer sender(d.a, "sz -q data.bin");
  if (!sender.waitReady()) return -1;
  Peer receiver(d.b, "rz -q -y", "OPEN:" + sender.ptyPath() + ",raw,echo=0");
  bool ok = receiver.waitExit(60000) && sender.waitExit(60000);
  double t = now() - start;
  return ok && readFile(d.b + "/data.bin") == data ? t : -1;
}

double lrzszToEngine(const std::string& data) {
  Dirs d = prepare("down", data);
  double start = now();
  Peer sender(d.a, "sz -q data.bin");
  if (!sender.waitReady()) return -1;
  PtyLink link(PtyLink::openRaw(sender.ptyPath()));
  link.workDir = d.b;
  bool ok =
      corvil::xyzmodem::runTransfer(link, {325, true, 115200, false}) && sender.waitExit(60000);
  double t = now() - start;
  return ok && readFile(d.b + "/DATA.BIN") == data ? t : -1;
}

double engineToLrzsz(const std::string& data) {
  Dirs d = prepare("up", data);
  double start = now();
  Peer receiver(d.b, "rz -q -y");
  if (!receiver.waitReady()) return -1;
  PtyLink link(PtyLink::openRaw(receiver.ptyPath()));
  link.uploadDir = d.a;
  link.uploadName = "data.bin";
  bool ok =
      corvil::xyzmodem::runTransfer(link, {325, false, 115200, false}) && receiver.waitExit(60000);
  double t = now() - start;
  return ok && readFile(d.b + "/data.bin") == data ? t : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
  std::string data = randomBytes(size, 42);
  struct {
    const char* label;
    double (*run)(const std::string&);
    std::vector<double> times;
  } cases[] = {
      {"lrzsz sz -> lrzsz rz", lrzszToLrzsz, {}},
      {"lrzsz sz -> engine  ", lrzszToEngine, {}},
      {"engine   -> lrzsz rz", engineToLrzsz, {}},
  };
  for (int r = 0; r < runs; ++r)
    for (auto& c : cases) {
      double t = c.run(data);
      if (t < 0) {
        std::fprintf(stderr, "%s: transfer failed\n", c.label);
        return 1;
      }
      c.times.push_back(t);
    }
  std::printf("ZModem, %zu bytes, median of %d runs (start of the peer to its exit)\n", size, runs);
  double ref = median(cases[0].times);
  for (auto& c : cases) {
    double t = median(c.times);
    std::printf("  %s  %7.3f s  %6.1f MB/s  %.2f of lrzsz-to-lrzsz\n", c.label, t, size / t / 1e6,
                ref / t);
  }
  return 0;
}
