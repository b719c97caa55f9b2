// Host-worker latencies, with the real transfer host and a worker on the real
// worker shell, linked through the platform's message queue and a pseudo-
// terminal as the port. Targets: a PutString of 1 KB with its reply under
// 50 microseconds; a byte written on the far end of the line reaches
// GetLinkByte in a waiting worker within 2 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/program_start.h"
#include "shell/platform/serial_port.h"
#include "shell/platform/shared_memory.h"
#include "transfer/transfer_host.h"

using namespace corvil;

namespace {

class QuietFrontEnd : public transfer::TransferFrontEnd {
 public:
  std::string Caption() override { return "Corvil"; }
  void SetCaption(const std::string&) override {}
  bool Iconic() override { return false; }
  void Restore() override {}
  void Minimize() override {}
  void SetTopmost(bool) override {}
  void RepaintIcon() override {}
  void SetBusy(bool) override {}
  void OpenProgressDialog(int, int) override {}
  void CloseProgressDialog() override {}
  void ShowProgress(const transfer::ProgressView&) override { ++reports; }
  bool ChooseUploadFile(std::string&, std::string&) override { return false; }
  void CannotOpenFile() override {}
  void WorkerMissing() override {}
  int ModemType() override { return 501; }
  bool SoundOn() override { return false; }
  std::string EntryName() override { return entry; }
  std::string Text(int) override { return ""; }
  void SetCancelFlag(bool) override {}
  bool Replaying() override { return false; }
  void IteProgress(long, long) override {}
  void IteTransferEnded() override {}
  void LogUnwritable() override {}
  void WorkerEndedAbnormally() override {}

  std::string entry;
  long reports = 0;
};

long NowNs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

// The host side: queue, block, main window, tick, port on a pseudo-terminal
// whose far end the benchmark holds, and the worker started on `scenario`.
struct BenchHost {
  explicit BenchHost(const std::string& scenario) {
    front.entry = scenario;
    const std::string home =
        std::filesystem::temp_directory_path() / ("corvil-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("CORVIL_HOME", home.c_str(), 1);
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    termios t{};
    tcgetattr(master, &t);
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    platform::PortOpen o = platform::OpenPortTarget(ptsname(master));
    if (!o.port) return;
    port = std::move(o.port);
    port->Configure(platform::LineSettings{115200, 8, platform::Parity::None, 1, false, false});
    block = platform::SharedBlock::Allocate(transfer::kBlockSize);
    window = queue.CreateWindow(
        [this](platform::Hwnd, uint16_t m, uint16_t w, uint32_t l) -> platform::LResult {
          if (auto r = host->HandleMessage(m, w, l)) {
            // A report is handled inside the wait for messages: wake the loop
            // that checks for it.
            if (m == host->Messages().setName) queue.PostMessage(window, kReported, 0, 0);
            return *r;
          }
          if (m == platform::wm::Timer) {
            host->PollPort();
            host->OnTimer();
          } else if (m == kPortReady) {
            const bool first = hostWoke == 0;
            if (first) hostWoke = NowNs();
            host->PollPort();
            if (first) hostPosted = NowNs();
            queue.NotifyReadable(port->notify_fd(), window, kPortReady);
          }
          return 0;
        });
    host = std::make_unique<transfer::TransferHost>(window, *block, front);
    host->SetPort(port.get());
    host->SetProgramStarter([](std::string_view line) {
      std::string l(line);
      l.replace(0, l.find(' '), platform::ProgramDirectory() + "/bench_worker");
      return platform::StartProgram(l);
    });
    queue.SetTimer(window, 1, 100);
    queue.NotifyReadable(port->notify_fd(), window, kPortReady);
    if (host->StartReceive(318) != transfer::TransferHost::StartResult::Started) return;
    ready = RunUntil([&] { return host->Worker() != 0; }, 5000);
  }

  ~BenchHost() {
    if (host && host->Running()) {
      host->Cancel();
      RunUntil([&] { return !host->Running(); }, 3000);
    }
    draining = false;
    if (drain.joinable()) drain.join();
    host.reset();
    if (master >= 0) close(master);
  }

  bool RunUntil(const std::function<bool()>& done, uint64_t ms) {
    const uint64_t deadline = platform::MonotonicMs() + ms;
    platform::Message m;
    while (!done()) {
      if (platform::MonotonicMs() >= deadline || !queue.GetMessage(m)) return done();
      queue.DispatchMessage(m);
    }
    return true;
  }

  // Reads everything the port sends, so that the line never fills.
  void StartDrain() {
    draining = true;
    drain = std::thread([this] {
      char buf[65536];
      while (draining) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) (void)!read(master, buf, sizeof buf);
      }
    });
  }

  // Writes one byte on the far end and waits for the worker's report of it.
  bool Poke(uint8_t b) {
    hostWoke = 0;
    if (write(master, &b, 1) != 1) return false;
    return RunUntil([&] { return host->BytesDone() == b + 1; }, 2000);
  }

  static constexpr uint16_t kPortReady = platform::wm::User + 50;
  static constexpr uint16_t kReported = platform::wm::User + 51;
  platform::MessageQueue queue;
  QuietFrontEnd front;
  std::unique_ptr<platform::SharedBlock> block;
  std::unique_ptr<platform::SerialPort> port;
  std::unique_ptr<transfer::TransferHost> host;
  platform::Hwnd window = 0;
  int master = -1;
  bool ready = false;
  long hostWoke = 0;
  long hostPosted = 0;  // when the host was told of the port's data, after a Poke
  std::atomic<bool> draining{false};
  std::thread drain;
};

// One iteration is a batch of 100 PutStrings of 1 KB, timed by the worker
// itself (the host writes each to the port before it replies); the counter
// gives one PutString.
void BM_PutString1K(benchmark::State& state) {
  BenchHost h("putstring");
  if (!h.ready) {
    state.SkipWithError("worker did not start");
    return;
  }
  h.StartDrain();
  uint8_t b = 0;
  double total = 0;
  for (auto _ : state) {
    if (!h.Poke(b)) {
      state.SkipWithError("no report");
      return;
    }
    const double mean = static_cast<double>(h.host->FileSize()) * 1e-9;
    total += mean;
    state.SetIterationTime(mean * 100);
    b = static_cast<uint8_t>((b + 1) % 200);
  }
  state.counters["putstring_us"] = total / static_cast<double>(state.iterations()) * 1e6;
  state.SetBytesProcessed(state.iterations() * 100 * 1024);
}
BENCHMARK(BM_PutString1K)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// From the write on the far end of the pseudo-terminal to GetLinkByte
// returning the byte in the worker, which waited for it.
void BM_LineByteToWorker(benchmark::State& state) {
  BenchHost h("latency");
  if (!h.ready) {
    state.SkipWithError("worker did not start");
    return;
  }
  uint8_t b = 0;
  std::vector<double> delays, toHost, toWorker, inHost;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // the worker is waiting again
    const long written = NowNs();
    if (!h.Poke(b)) {
      state.SkipWithError("no report");
      return;
    }
    const double delay = static_cast<double>(h.host->FileSize() - written) * 1e-9;
    delays.push_back(delay);
    // The two hops: the line to the host's loop, the host's loop to the worker.
    toHost.push_back(static_cast<double>(h.hostWoke - written) * 1e-9);
    toWorker.push_back(static_cast<double>(h.host->FileSize() - h.hostWoke) * 1e-9);
    inHost.push_back(static_cast<double>(h.hostPosted - h.hostWoke) * 1e-9);
    state.SetIterationTime(delay);
    b = static_cast<uint8_t>((b + 1) % 200);
  }
  auto at = [](std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))] * 1e6;
  };
  state.counters["median_us"] = at(delays, 0.5);
  state.counters["p99_us"] = at(delays, 0.99);
  state.counters["worst_us"] = at(delays, 1);
  state.counters["host_p99_us"] = at(toHost, 0.99);
  state.counters["host_worst_us"] = at(toHost, 1);
  state.counters["worker_p99_us"] = at(toWorker, 0.99);
  state.counters["worker_worst_us"] = at(toWorker, 1);
  state.counters["inhost_worst_us"] = at(inHost, 1);
}
BENCHMARK(BM_LineByteToWorker)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
