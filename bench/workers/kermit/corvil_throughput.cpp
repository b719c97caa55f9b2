// Kermit through the corvil program itself against C-Kermit, beside C-Kermit
// against gkermit on the same line (two pseudo-terminals joined by socat):
// C-Kermit on the far end in every run, so that its own account of each
// transfer's time measures all four. corvil takes packets of 4000 both ways,
// the length C-Kermit chooses.
//   kermit_corvil_throughput [runs] [bytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/workers/kermit/kermit_peer.h"

namespace fs = std::filesystem;
namespace e2e = corvil::e2e;
using corvil::testing::KermitPeer;
using corvil::testing::PeerKind;
using corvil::testing::PeerOptions;
using corvil::testing::StatisticsLine;

namespace {

// Carries one random buffer over four routes per round and prints the median time of each.
// Reference and ThroughCorvil each handle both directions, every call in a Run directory of its
// own, and return the seconds C-Kermit reports, or -1 when a peer does not start or end in time,
// the file received differs from the buffer, or no elapsed time is found. One -1 ends the program
// with status 1. Now serves only the deadline in WaitLog, not the figures.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// C-Kermit's "elapsed time" of its transfer, -1 when it has none.
double Elapsed(const std::string& output) {
  const std::string line = StatisticsLine(output, "elapsed time");
  const std::size_t open = line.find('(');
  // atof starts after the first parenthesis and stops where the number ends, so "x (1.25 sec)"
  // gives 1.25.
  return open == std::string::npos ? -1 : std::atof(line.c_str() + open + 1);
}

struct Run {
  fs::path dir;
  explicit Run(const std::string& name) : dir(e2e::FreshDir("kbench-" + name)) {
    fs::create_directories(dir / "near-end");
    fs::create_directories(dir / "far-end");
  }
};

PeerOptions On(const fs::path& line) {
  PeerOptions o;
  o.line = line.string();
  return o;
}

// gkermit on the near end of the line, C-Kermit on the far end.
double Reference(const std::string& data, bool ckermitSends) {
  Run r(ckermitSends ? "ref-down" : "ref-up");
  e2e::WriteAll((ckermitSends ? r.dir / "far-end" : r.dir / "near-end") / "data.bin", data);
  e2e::PtyPair line(r.dir);
  if (!line.ok()) return -1;
  // An empty file name makes a peer the receiver; gkermit has to be ready before C-Kermit is
  // started, whichever of them sends.
  KermitPeer near(PeerKind::GKermit, (r.dir / "near-end").string(), ckermitSends ? "" : "data.bin",
                  On(line.near_path()));
  if (!near.waitReady()) return -1;
  KermitPeer far(PeerKind::CKermit, (r.dir / "far-end").string(), ckermitSends ? "data.bin" : "",
                 On(r.dir / "far"));
  if (!far.waitReady() || !far.waitExit(120000) || !near.waitExit(60000)) return -1;
  const fs::path got = (ckermitSends ? r.dir / "near-end" : r.dir / "far-end") / "data.bin";
  return e2e::ReadAll(got) == data ? Elapsed(far.output()) : -1;
}

bool WaitLog(const fs::path& log, const std::string& text, double seconds) {
  // The whole log is read again every 2 ms, so text written before the call is found too.
  for (const double end = Now() + seconds; Now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(2)))
    if (e2e::ReadAll(log).find(text) != std::string::npos) return true;
  return false;
}

// corvil on the near end of the line, C-Kermit on the far end.
double ThroughCorvil(const std::string& data, bool ckermitSends) {
  Run r(ckermitSends ? "corvil-down" : "corvil-up");
  e2e::WriteAll((ckermitSends ? r.dir / "far-end" : r.dir) / "data.bin", data);
  e2e::PtyPair line(r.dir);
  if (!line.ok()) return -1;
  e2e::WriteAll(r.dir / "home" / "CORVIL.INI",
                e2e::IniWithWorkDir(line.near_path(), r.dir / "near-end") +
                    "KermitSendMaxsize=4000\nKermitReceiveMaxsize=4000\n");
  // The 319 chosen here is the number in the "started" lines awaited below. The script ends with
  // quit because Wait further down needs corvil to exit by itself with status 0.
  std::string steps = std::string(e2e::kStartOnDefaultEntry) + "command 319\ndialog 28 press 1\n";
  steps += ckermitSends ? "command 114\n"
                        : "command 108\nfile-dialog \"" + (r.dir / "data.bin").string() + "\"\n";
  steps += "wait 1\nwait-idle 60\nquit\n";
  // Held by pointer because C-Kermit starts before corvil in an upload and after it in a download,
  // while the wait and the output at the end are common to both.
  std::unique_ptr<KermitPeer> far;
  // A receiver waits first; a sender starts once corvil waits for it.
  if (!ckermitSends) {
    far = std::make_unique<KermitPeer>(PeerKind::CKermit, (r.dir / "far-end").string(), "",
                                       On(r.dir / "far"));
    if (!far->waitReady()) return -1;
  }
  e2e::Corvil corvil(r.dir, steps);
  // In a download this holds C-Kermit back until corvil has begun to receive; in an upload
  // C-Kermit is already up, and this only confirms that the transfer began.
  if (!WaitLog(r.dir / "run.log",
               ckermitSends ? "transfer receive 319: started" : "transfer send 319: started", 20))
    return -1;
  if (ckermitSends) {
    far = std::make_unique<KermitPeer>(PeerKind::CKermit, (r.dir / "far-end").string(), "data.bin",
                                       On(r.dir / "far"));
    if (!far->waitReady()) return -1;
  }
  if (!far->waitExit(120000) || corvil.Wait(60).status != 0) return -1;
  // A download through corvil arrives under the name in capitals, while C-Kermit keeps the lower
  // case; on a case-sensitive file system the other spelling would count as a failure.
  const fs::path got =
      ckermitSends ? r.dir / "near-end" / "DATA.BIN" : r.dir / "far-end" / "data.bin";
  return e2e::ReadAll(got) == data ? Elapsed(far->output()) : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. The vector
  // must not be empty.
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
  const std::string data = e2e::RandomBytes(size, 42);
  std::vector<double> refDown, down, refUp, up;
  for (int i = 0; i < runs; ++i) {
    const double a = Reference(data, true), b = ThroughCorvil(data, true);
    const double c = Reference(data, false), d = ThroughCorvil(data, false);
    if (a < 0 || b < 0 || c < 0 || d < 0) {
      std::fprintf(stderr, "%s: transfer failed\n",
                   a < 0   ? "C-Kermit to gkermit"
                   : b < 0 ? "C-Kermit to corvil"
                   : c < 0 ? "gkermit to C-Kermit"
                           : "corvil to C-Kermit");
      return 1;
    }
    refDown.push_back(a);
    down.push_back(b);
    refUp.push_back(c);
    up.push_back(d);
  }
  std::printf(
      "Kermit through corvil, %zu bytes, median of %d runs (C-Kermit's elapsed time of each "
      "transfer)\n",
      size, runs);
  auto row = [&](const char* label, const std::vector<double>& t, const std::vector<double>& ref) {
    const double s = Median(t);
    // MB are decimal: 5242880 bytes in 2 s print as 2.62 MB/s. The ratio is reference time over
    // own time, so above 1 is faster than the reference.
    std::printf("  %s  %6.3f s  %6.2f MB/s  %.2f of the reference\n", label, s, size / s / 1e6,
                Median(ref) / s);
  };
  row("C-Kermit -> gkermit ", refDown, refDown);
  row("C-Kermit -> corvil  ", down, refDown);
  row("gkermit  -> C-Kermit", refUp, refUp);
  row("corvil   -> C-Kermit", up, refUp);
  return 0;
}
