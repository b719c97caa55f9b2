// Bytes decoded per second: a Videotex stream in 40 columns and ANSI text
// with SGR colours in the Unix and BBS modes. The host serves the stream and
// ignores every redraw request.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "terminal/terminal.h"

namespace {

using namespace corvil;

class NullHost : public terminal::Host {
 public:
  const std::vector<uint8_t>* stream = nullptr;
  size_t pos = 0;
  int NextByte(int) override { return pos < stream->size() ? (*stream)[pos++] : -1; }
  bool InputWaiting() override { return pos < stream->size(); }
};

// Pages of the kind services send: positions, colours with delimiters,
// text, mosaic drawings with repetitions, double height titles.
std::vector<uint8_t> VideotexStream(size_t size) {
  std::string page = "\x0c";
  for (int row = 1; row <= 24; ++row) {
    page += "\x1f";
    page += static_cast<char>(0x40 + row);
    page += "\x41";
    if (row % 6 == 2) page += "\x1b\x4d";  // double height
    page += "\x1b";
    page += static_cast<char>(0x40 + row % 8);
    page += "\x1b";
    page += static_cast<char>(0x50 + (row + 3) % 8);
    page += " Les nouvelles du jour ";
    page += "\x0e\x1b\x5a";  // mosaic, disjoint
    for (int i = 0; i < 6; ++i) page += static_cast<char>(0x21 + (row * 7 + i) % 0x3F);
    page += "\x12\x44\x0f";  // REP 4, back to text
    page += " fin\x19\x42" "e";
  }
  std::vector<uint8_t> out;
  while (out.size() < size) out.insert(out.end(), page.begin(), page.end());
  return out;
}

std::vector<uint8_t> AnsiStream(size_t size) {
  std::string line;
  for (int i = 0; i < 8; ++i) {
    line += "\x1b[";
    line += (i % 2) ? "1;" : "0;";
    line += std::to_string(30 + i);
    line += ";4" + std::to_string(7 - i) + "m";
    line += "text run";
  }
  line += "\r\n";
  std::vector<uint8_t> out;
  while (out.size() < size) out.insert(out.end(), line.begin(), line.end());
  return out;
}

void Decode(benchmark::State& state, int mode, const std::vector<uint8_t>& stream) {
  NullHost host;
  host.stream = &stream;
  terminal::Terminal term(host, mode);
  for (auto _ : state) {
    host.pos = 0;
    while (host.pos < stream.size()) term.decoder.DecodeByte(stream[host.pos++]);
    benchmark::DoNotOptimize(term.page.cursor());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Videotex40(benchmark::State& state) {
  static const auto stream = VideotexStream(1 << 22);
  Decode(state, mode::Videotex40, stream);
}
void BM_AnsiUnix(benchmark::State& state) {
  static const auto stream = AnsiStream(1 << 22);
  Decode(state, mode::Unix, stream);
}
void BM_AnsiBbs(benchmark::State& state) {
  static const auto stream = AnsiStream(1 << 22);
  Decode(state, mode::Bbs, stream);
}

BENCHMARK(BM_Videotex40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiUnix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiBbs)->Unit(benchmark::kMillisecond);

}  // namespace
