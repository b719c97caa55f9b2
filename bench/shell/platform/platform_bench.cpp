// Platform latencies. Targets: a byte written on the far end of a
// pseudo-terminal reaches the program's handler within 2 ms; a 1 KB message
// with reply between two programs takes under 50 microseconds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "shell/platform/message_queue.h"
#include "shell/platform/program_start.h"
#include "shell/platform/serial_port.h"
#include "shell/platform/shared_memory.h"

using namespace corvil::platform;

namespace {

constexpr uint16_t kReady = wm::User + 1;
constexpr uint16_t kPayload = wm::User + 2;
constexpr uint16_t kPortData = wm::User + 3;

std::unique_ptr<QCoreApplication> MaybeApp(bool qt) {
  static int argc = 1;
  static char arg0[] = "platform_bench";
  static char* argv[] = {arg0, nullptr};
  return qt ? std::make_unique<QCoreApplication>(argc, argv) : nullptr;
}

// The far end writes one byte; the port's readiness message wakes the loop,
// whose handler reads the byte from the port.
void BM_PtyByteToHandler(benchmark::State& state) {
  auto app = MaybeApp(state.range(0) != 0);
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  termios t{};
  tcgetattr(master, &t);
  cfmakeraw(&t);
  tcsetattr(master, TCSANOW, &t);
  {
    PortOpen o = OpenPortTarget(ptsname(master));
    if (!o.port || !o.port->Configure(LineSettings{38400, 8, Parity::None, 1, false, false})) {
      state.SkipWithError("port did not open");
      close(master);
      return;
    }
    SerialPort& port = *o.port;
    MessageQueue q;
    bool handled = false;
    uint8_t got = 0;
    const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t) -> LResult {
      if (msg == kPortData && port.Read(&got, 1) == 1) handled = true;
      return 0;
    });
    q.SetTimer(w, 1, 100);
    uint8_t b = 0;
    for (auto _ : state) {
      handled = false;
      q.NotifyReadable(port.notify_fd(), w, kPortData);
      if (write(master, &b, 1) != 1) break;
      Message m;
      while (!handled && q.GetMessage(m)) q.DispatchMessage(m);
      ++b;
    }
  }
  close(master);
}
BENCHMARK(BM_PtyByteToHandler)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("qt")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A 1 KB payload in the shared block, sent to another program, which copies
// it and replies.
void BM_RoundTrip1K(benchmark::State& state) {
  auto app = MaybeApp(state.range(0) != 0);
  MessageQueue q;
  Hwnd peer = 0;
  const Hwnd host = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
    if (msg == kReady) peer = wp;
    return 0;
  });
  auto block = SharedBlock::Allocate(24614);
  char line[128];
  snprintf(line, sizeof line, "%s/platform_bench_peer %x %x%s", ProgramDirectory().c_str(), host,
           block->selector(), state.range(1) != 0 ? " qt" : "");
  const StartedProgram started = StartProgram(line);
  q.SetTimer(host, 1, 100);
  Message m;
  for (int ticks = 0; peer == 0 && ticks < 50 && started.result > 32 && q.GetMessage(m);)
    if (q.DispatchMessage(m), m.message == wm::Timer) ++ticks;
  if (peer == 0) {
    state.SkipWithError("peer did not start");
    return;
  }
  uint8_t payload[1024];
  for (size_t i = 0; i < sizeof payload; ++i) payload[i] = static_cast<uint8_t>(i);
  for (auto _ : state) {
    memcpy(block->data() + 6, payload, sizeof payload);
    benchmark::DoNotOptimize(q.SendMessage(peer, kPayload, 0, sizeof payload));
  }
  q.PostMessage(peer, wm::Close, 0, 0);
  for (int ticks = 0; !q.ChildExitStatus(started.pid) && ticks < 20 && q.GetMessage(m);)
    if (m.message == wm::Timer) ++ticks;
}
BENCHMARK(BM_RoundTrip1K)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"host_qt", "peer_qt"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One posted message per received byte is how the host decodes: the cost of
// post, get and dispatch bounds the decoding rate.
void BM_PostGetDispatch(benchmark::State& state) {
  auto app = MaybeApp(state.range(0) != 0);
  MessageQueue q;
  int64_t handled = 0;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t, uint16_t, uint32_t) -> LResult {
    ++handled;
    return 0;
  });
  Message m;
  for (auto _ : state) {
    q.PostMessage(w, wm::User, 1, 0);
    q.GetMessage(m);
    q.DispatchMessage(m);
  }
  state.SetItemsProcessed(handled);
}
BENCHMARK(BM_PostGetDispatch)->Arg(0)->Arg(1)->ArgName("qt");

}  // namespace
