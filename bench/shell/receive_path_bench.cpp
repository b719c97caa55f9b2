// The receive path of corvil without drawing: bytes written on the far end
// of a pseudo-terminal, read by the main loop into the receive ring, handed
// one per message to the decoder. Throughput for a 4 MB Videotex stream
// written as fast as the pseudo-terminal takes it, and the latency of one
// byte from the far end's write to DecodeByte (target: under 2 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "comm/port_table.h"
#include "shell/automate/runner.h"
#include "shell/main/automation_target.h"
#include "shell/main/main_display.h"
#include "shell/main/main_loop.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/shell_port_host.h"
#include "shell/main/terminal_host.h"
#include "shell/main/window_proc.h"
#include "shell/settings/startup_settings.h"
#include "tests/support/receive_rig.h"

namespace {

using namespace corvil;
using namespace corvil::shell;

std::string VideotexStream(size_t size) {
  std::string s;
  for (int n = 0; s.size() < size; ++n) {
    s += "\x0c\x1f\x41\x41\x1b\x41Page " + std::to_string(n);
    for (int row = 2; row < 24; ++row) {
      s += "\x1f";
      s += static_cast<char>(0x40 + row);
      s += "\x41\x1b\x43\x1b\x56 ligne de texte \x0e\x22\x23\x0f accents \x19\x42"
           "e fin";
    }
  }
  s.resize(size);
  // End on plain text, so that the decoder waits for no parameter.
  for (size_t i = size - 64; i < size; ++i) s[i] = 'x';
  return s;
}

void BM_ReceivePathThroughput(benchmark::State& state) {
  Rig rig;
  if (!rig.Open()) {
    state.SkipWithError("no pseudo-terminal or resource library");
    return;
  }
  const std::string stream = VideotexStream(4u << 20);
  for (auto _ : state) {
    const uint64_t start = rig.program.bytes_decoded;
    std::thread writer([&] {
      size_t sent = 0;
      while (sent < stream.size()) {
        const ssize_t n = write(rig.far, stream.data() + sent, stream.size() - sent);
        if (n > 0) sent += static_cast<size_t>(n);
      }
    });
    while (rig.program.bytes_decoded - start < stream.size()) MainLoopStep();
    writer.join();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceivePathThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ByteToDecoderLatency(benchmark::State& state) {
  Rig rig;
  if (!rig.Open()) {
    state.SkipWithError("no pseudo-terminal or resource library");
    return;
  }
  double worst = 0;
  for (auto _ : state) {
    const uint64_t before = rig.program.bytes_decoded;
    const auto t0 = std::chrono::steady_clock::now();
    const char c = 'A';
    if (write(rig.far, &c, 1) != 1) {
      state.SkipWithError("write failed");
      return;
    }
    while (rig.program.bytes_decoded == before) MainLoopStep();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    worst = std::max(worst, s);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_ByteToDecoderLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

}  // namespace
