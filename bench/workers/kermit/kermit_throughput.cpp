// Kermit throughput of the engine against C-Kermit, compared with C-Kermit
// against gkermit, on the same rig in the same run: every program on a pty
// of a socat pair (gkermit behind socat on its standard input and output).
// The engine takes the parameters C-Kermit chooses for itself: packets of
// 4000, the CRC, repeat counts, a window of one packet.
//   kermit_throughput [runs] [bytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/workers/kermit/kermit_peer.h"
#include "tests/workers/xyzmodem/pty_link.h"
#include "workers/kermit/transfer.h"

using namespace corvil::testing;
namespace fs = std::filesystem;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Dirs {
  std::string a, b;
};

Dirs Prepare(const std::string& name, const std::string& data) {
  const std::string base = freshDir("bench_" + name);
  Dirs d{base + "/a", base + "/b"};
  fs::create_directories(d.a);
  fs::create_directories(d.b);
  writeFile(d.a + "/data.bin", data);
  return d;
}

// C-Kermit's own measure of a transfer: the seconds of its "elapsed time".
double Elapsed(const std::string& output) {
  const std::string line = StatisticsLine(output, "elapsed time");
  const std::size_t open = line.find('(');
  return open == std::string::npos ? -1 : std::atof(line.c_str() + open + 1);
}

struct Timing {
  double wall = -1, kermit = -1;  // -1: the file did not arrive whole
};

corvil::kermit::ParameterSet Chosen() {
  corvil::kermit::ParameterSet set;
  set.maxSize = 4000;
  set.timeout = 15;
  return set;
}

Timing CKermitToGKermit(const std::string& data) {
  const Dirs d = Prepare("ck_gk", data);
  const double start = Now();
  KermitPeer receiver(PeerKind::GKermit, d.b, "");
  if (!receiver.waitReady()) return {};
  PeerOptions o;
  o.line = receiver.ptyPath();
  KermitPeer sender(PeerKind::CKermit, d.a, "data.bin", o);
  if (!sender.waitReady() || !sender.waitExit(120000) || !receiver.waitExit(60000)) return {};
  const double wall = Now() - start;
  if (readFile(d.b + "/data.bin") != data) return {};
  return {wall, Elapsed(sender.output())};
}

Timing GKermitToCKermit(const std::string& data) {
  const Dirs d = Prepare("gk_ck", data);
  const double start = Now();
  KermitPeer sender(PeerKind::GKermit, d.a, "data.bin");
  if (!sender.waitReady()) return {};
  PeerOptions o;
  o.line = sender.ptyPath();
  KermitPeer receiver(PeerKind::CKermit, d.b, "", o);
  if (!receiver.waitReady() || !receiver.waitExit(120000) || !sender.waitExit(60000)) return {};
  const double wall = Now() - start;
  if (readFile(d.b + "/data.bin") != data) return {};
  return {wall, Elapsed(receiver.output())};
}

Timing CKermitToEngine(const std::string& data) {
  const Dirs d = Prepare("ck_engine", data);
  const double start = Now();
  KermitPeer sender(PeerKind::CKermit, d.a, "data.bin");
  if (!sender.waitReady()) return {};
  PtyLink link(PtyLink::openRaw(sender.ptyPath()));
  link.workDir = d.b;
  corvil::kermit::TransferParams p;
  p.receive = true;
  p.receiveSet = Chosen();
  const bool ok = corvil::kermit::RunTransfer(link, p) && sender.waitExit(60000);
  const double wall = Now() - start;
  if (!ok || readFile(d.b + "/DATA.BIN") != data) return {};
  return {wall, Elapsed(sender.output())};
}

Timing EngineToCKermit(const std::string& data) {
  const Dirs d = Prepare("engine_ck", data);
  const double start = Now();
  KermitPeer receiver(PeerKind::CKermit, d.b, "");
  if (!receiver.waitReady()) return {};
  PtyLink link(PtyLink::openRaw(receiver.ptyPath()));
  link.uploadDir = d.a;
  link.uploadName = "data.bin";
  corvil::kermit::TransferParams p;
  p.receive = false;
  p.sendSet = Chosen();
  // C-Kermit empties its line once open: a send-init lost there is sent
  // again after a second.
  p.sendSet.timeout = 1;
  const bool ok = corvil::kermit::RunTransfer(link, p) && receiver.waitExit(60000);
  const double wall = Now() - start;
  if (!ok || readFile(d.b + "/data.bin") != data) return {};
  return {wall, Elapsed(receiver.output())};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
  const std::string data = randomBytes(size, 42);
  struct Case {
    const char* label;
    Timing (*run)(const std::string&);
    int reference;  // the case it is compared with
    std::vector<double> wall, kermit;
  } cases[] = {
      {"C-Kermit -> gkermit ", CKermitToGKermit, 0, {}, {}},
      {"C-Kermit -> engine  ", CKermitToEngine, 0, {}, {}},
      {"gkermit  -> C-Kermit", GKermitToCKermit, 2, {}, {}},
      {"engine   -> C-Kermit", EngineToCKermit, 2, {}, {}},
  };
  for (int r = 0; r < runs; ++r)
    for (Case& c : cases) {
      const Timing t = c.run(data);
      if (t.wall < 0) {
        std::fprintf(stderr, "%s: transfer failed\n", c.label);
        return 1;
      }
      c.wall.push_back(t.wall);
      c.kermit.push_back(t.kermit);
    }
  std::printf(
      "Kermit, %zu bytes, median of %d runs; C-Kermit's elapsed time of the transfer, and the wall "
      "time\n"
      "from the start of the first program to the exit of both\n",
      size, runs);
  for (const Case& c : cases) {
    const double k = Median(c.kermit), w = Median(c.wall);
    const double ref = Median(cases[c.reference].kermit);
    std::printf("  %s  %6.3f s  %6.2f MB/s  %.2f of the reference   (wall %6.3f s)\n", c.label, k,
                size / k / 1e6, ref / k, w);
  }
  return 0;
}
