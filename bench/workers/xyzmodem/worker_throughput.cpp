// ZModem through the host and the cvilxyzm worker program against lrzsz,
// beside lrzsz against itself in the same run: each lrzsz program behind
// socat on a pty, the host reading the port into the transfer block's ring.
//   xyzmodem_worker_throughput [runs] [bytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"
#include "tests/workers/xyzmodem/peer.h"

namespace fs = std::filesystem;
namespace t = corvil::testing;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Dirs {
  std::string base, a, b;
};

Dirs Prepare(const std::string& name, const std::string& data) {
  Dirs d;
  d.base = t::MakeTestDir("bench-" + name);
  d.a = d.base + "/a";
  d.b = d.base + "/b";
  fs::create_directories(d.a);
  fs::create_directories(d.b);
  t::WriteFile(d.a + "/data.bin", data);
  return d;
}

double LrzszToLrzsz(const std::string& data) {
  Dirs d = Prepare("ref", data);
  const double start = Now();
  t::Peer sender(d.a, "sz -q data.bin");
  if (!sender.waitReady()) return -1;
  t::Peer receiver(d.b, "rz -q -y", "OPEN:" + sender.ptyPath() + ",raw,echo=0");
  const bool ok = receiver.waitExit(60000) && sender.waitExit(60000);
  const double s = Now() - start;
  return ok && t::ReadFile(d.b + "/data.bin") == data ? s : -1;
}

// One transfer of the host's worker with `peer` (run in `peerDir`) on the line.
double ThroughWorker(const Dirs& d, const std::string& peerDir, const std::string& peer,
                     bool receive, const std::string& result, const std::string& data) {
  t::HostRig rig(d.base, d.b);
  t::WriteFile(d.base + "/far.sh", "cd '" + peerDir + "' && exec " + peer + "\n");
  const double start = Now();
  if (!rig.ConnectPeer("/bin/sh " + d.base + "/far.sh")) return -1;
  rig.front.chosenDir = d.a;
  rig.front.chosenName = "data.bin";
  const auto r = receive ? rig.host().StartReceive(corvil::cmd::ProtoZModem)
                         : rig.host().StartSend(corvil::cmd::ProtoZModem);
  if (r != corvil::transfer::TransferHost::StartResult::Started) return -1;
  const bool ok = rig.RunUntil([&] { return !rig.host().Running() && rig.WorkerExited(); }, 60);
  rig.StopPeer();
  const double s = Now() - start;
  return ok && t::ReadFile(result) == data ? s : -1;
}

double SzToWorker(const std::string& data) {
  Dirs d = Prepare("down", data);
  return ThroughWorker(d, d.a, "sz -q data.bin", true, d.b + "/DATA.BIN", data);
}

double WorkerToRz(const std::string& data) {
  Dirs d = Prepare("up", data);
  return ThroughWorker(d, d.b, "rz -q -y", false, d.b + "/data.bin", data);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
  const std::string data = t::TestBytes(size, 42);
  struct {
    const char* label;
    double (*run)(const std::string&);
    std::vector<double> times;
  } cases[] = {
      {"lrzsz sz -> lrzsz rz          ", LrzszToLrzsz, {}},
      {"lrzsz sz -> host -> cvilxyzm  ", SzToWorker, {}},
      {"cvilxyzm -> host -> lrzsz rz  ", WorkerToRz, {}},
  };
  for (int r = 0; r < runs; ++r)
    for (auto& c : cases) {
      const double s = c.run(data);
      if (s < 0) {
        std::fprintf(stderr, "%s: transfer failed\n", c.label);
        return 1;
      }
      c.times.push_back(s);
    }
  std::printf("ZModem, %zu bytes, median of %d runs (start of the peer to the end of both sides)\n",
              size, runs);
  const double ref = Median(cases[0].times);
  for (auto& c : cases) {
    const double s = Median(c.times);
    std::printf("  %s %7.3f s  %6.1f MB/s  %.2f of lrzsz-to-lrzsz\n", c.label, s, size / s / 1e6,
                ref / s);
  }
  return 0;
}
