// The page scan that starts a replay, over 50 MB files: a capture made by
// this program (pages of Videotex with markers), plain page files joined end
// to end (clear screens, SEPs), and a file of 0xFF bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "automation/byte_reader.h"
#include "automation/page_index.h"

namespace {
namespace fs = std::filesystem;
using corvil::automation::ByteReader;
using corvil::automation::ScanPages;

constexpr size_t kFileSize = 50u * 1000 * 1000;

// A page of about 1.5 KB: clear screen, cursor positions, attributes, text,
// repetitions and mosaics, as a service sends them.
std::string Page(std::mt19937& rng, bool with_sep) {
  std::string page = "\x0C\x1F\x41\x41\x1B\x44 TITRE DE LA PAGE\x0E\x12\x50";
  std::uniform_int_distribution<int> printable(0x20, 0x7E), row(0x41, 0x58);
  while (page.size() < 1500) {
    page += '\x1F';
    page += static_cast<char>(row(rng));
    page += '\x41';
    page += "\x1B\x42";
    for (int i = 0; i < 36; ++i) page += static_cast<char>(printable(rng));
  }
  if (with_sep) page += "\x13\x48";
  return page;
}

fs::path MakeFile(const std::string& name, int kind) {
  const fs::path dir = CORVIL_BENCH_TMP;
  fs::create_directories(dir);
  const fs::path path = dir / name;
  if (fs::exists(path) && fs::file_size(path) >= kFileSize) return path;
  std::mt19937 rng(7);
  std::string bytes;
  bytes.reserve(kFileSize + 4096);
  while (bytes.size() < kFileSize) {
    if (kind == 0)
      bytes += Page(rng, false) + "\xFF\xFF";
    else if (kind == 1)
      bytes += Page(rng, rng() % 4 == 0);
    else
      bytes += std::string(4096, '\xFF');
  }
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void Scan(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) {
    ByteReader in;
    if (!in.Open(path)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    auto index = ScanPages(in);
    benchmark::DoNotOptimize(index);
    state.counters["pages"] = index.pages();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
}

void BM_ScanCapture(benchmark::State& state) { Scan(state, MakeFile("capture.log", 0)); }
void BM_ScanPageFiles(benchmark::State& state) { Scan(state, MakeFile("pages.vdt", 1)); }
void BM_ScanFFBytes(benchmark::State& state) { Scan(state, MakeFile("ff.log", 2)); }

BENCHMARK(BM_ScanCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPageFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFFBytes)->Unit(benchmark::kMillisecond);

}  // namespace
