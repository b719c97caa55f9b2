// The worker of the transfer benchmark, on the real worker shell. Its
// "protocol" waits for bytes from the ring and answers through the host:
//   "putstring": each received byte b asks for 100 PutStrings of 1 KB; the
//                report (b + 1, mean round trip in nanoseconds) follows;
//   "latency":   each received byte b is reported at once as (b + 1, the
//                clock reading of the moment GetLinkByte gave it).
#include <chrono>
#include <vector>

#include "workers/common/worker_shell.h"

using corvil::worker::WorkerShell;

namespace {

long NowNs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

void Run(WorkerShell& s) {
  const bool latency = s.params().entryName == "latency";
  std::vector<std::uint8_t> payload(1024);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
  for (;;) {
    const int b = s.getLinkByte(0);
    if (b < 0) return;
    const long got = NowNs();
    if (latency) {
      s.reportProgress(b + 1, got, "l");
      continue;
    }
    constexpr int kRounds = 100;
    const long start = NowNs();
    for (int i = 0; i < kRounds; ++i) s.sendBytes(payload.data(), payload.size());
    s.reportProgress(b + 1, (NowNs() - start) / kRounds, "p");
  }
}

}  // namespace

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "bench_worker";
  traits.className = "CvilOthr";
  traits.textParameter = true;
  WorkerShell shell(traits);
  return shell.Run(corvil::worker::ProgramArguments(argc, argv), Run, Run);
}
