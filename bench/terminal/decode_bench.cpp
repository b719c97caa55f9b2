// Bytes decoded per second by the terminal core: the Videotex stream in 40
// columns and ANSI text in the Unix and BBS modes. The host serves the stream
// as the main window does (the decoder pulls the bytes of a sequence itself)
// and ignores every redraw request.
#include <benchmark/benchmark.h>

#include "bench/terminal/streams.h"
#include "terminal/terminal.h"

namespace corvil::bench {
namespace {

constexpr size_t kStreamBytes = size_t{8} << 20;

class NullHost : public terminal::Host {
 public:
  const std::vector<uint8_t>* stream = nullptr;
  size_t pos = 0;
  int NextByte(int) override { return pos < stream->size() ? (*stream)[pos++] : -1; }
  bool InputWaiting() override { return pos < stream->size(); }
};

void Decode(benchmark::State& state, int mode, const std::vector<uint8_t>& stream,
            bool extended = false) {
  NullHost host;
  host.stream = &stream;
  terminal::Terminal term(host, mode);
  term.page.SetExtended(extended);
  for (auto _ : state) {
    host.pos = 0;
    while (host.pos < stream.size()) term.decoder.DecodeByte(stream[host.pos++]);
    benchmark::DoNotOptimize(term.page.cursor());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Videotex40(benchmark::State& state) {
  static const auto stream = VideotexStream(kStreamBytes);
  Decode(state, mode::Videotex40, stream);
}
void BM_AnsiUnix(benchmark::State& state) {
  static const auto stream = AnsiStream(kStreamBytes);
  Decode(state, mode::Unix, stream);
}
void BM_AnsiBbs(benchmark::State& state) {
  static const auto stream = AnsiStream(kStreamBytes);
  Decode(state, mode::Bbs, stream);
}

// The same bytes with the server's extended VT102 / ANSI emulation.
void BM_AnsiUnixExtended(benchmark::State& state) {
  static const auto stream = AnsiStream(kStreamBytes);
  Decode(state, mode::Unix, stream, true);
}
void BM_AnsiBbsExtended(benchmark::State& state) {
  static const auto stream = AnsiStream(kStreamBytes);
  Decode(state, mode::Bbs, stream, true);
}

BENCHMARK(BM_Videotex40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiUnixExtended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiBbsExtended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiUnix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiBbs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvil::bench
