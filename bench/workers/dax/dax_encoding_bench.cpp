// Throughput of the DAX encodings on packets of the largest size: 5-for-4
// and 6-bit for 7-bit lines, dbin8 for 8-bit lines, each way (bytes of file
// data per second).
#include <benchmark/benchmark.h>

#include <random>

#include "workers/dax/encoding.h"
#include "workers/dax/packet.h"

namespace {

using corvil::dax::Bytes;

Bytes Block() {
  std::mt19937 g(7);
  Bytes b(corvil::dax::kMaxPacketSize);
  for (auto& x : b) x = static_cast<std::uint8_t>(g());
  return b;
}

template <void (*Encode)(const std::uint8_t*, std::size_t, std::string&)>
void BM_Encode(benchmark::State& state) {
  const Bytes block = Block();
  std::string out;
  out.reserve(2 * block.size() + 8);
  for (auto _ : state) {
    out.clear();
    Encode(block.data(), block.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations() * block.size()));
}

template <void (*Encode)(const std::uint8_t*, std::size_t, std::string&), int kind>
void BM_Decode(benchmark::State& state) {
  const Bytes block = Block();
  std::string text;
  Encode(block.data(), block.size(), text);
  Bytes out;
  out.reserve(corvil::dax::kBufferSize);
  corvil::dax::Dbin8Fault fault;
  for (auto _ : state) {
    out.clear();
    if (kind == 0) corvil::dax::Decode5For4(text, block.size(), out);
    if (kind == 1) corvil::dax::Decode6Bit(text, block.size(), out);
    if (kind == 2) corvil::dax::Dbin8Decode(text, block.size(), out, fault);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations() * block.size()));
}

// A whole packet: compression, encoding, length and CRC, as the sender
// builds it, and its decoding with the CRC check.
void BM_Packet(benchmark::State& state) {
  const Bytes block = Block();
  const bool eightBit = state.range(0) != 0;
  for (auto _ : state) {
    const std::string line = corvil::dax::BuildDataPacket(block.data(), block.size(), 6, eightBit);
    corvil::dax::DecodedPacket p;
    corvil::dax::DecodeDataPacket(line, 0, 6, eightBit, false, p);
    benchmark::DoNotOptimize(p.data.data());
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations() * block.size()));
}

BENCHMARK(BM_Encode<corvil::dax::Encode5For4>)->Name("Encode5For4");
BENCHMARK(BM_Decode<corvil::dax::Encode5For4, 0>)->Name("Decode5For4");
BENCHMARK(BM_Encode<corvil::dax::Encode6Bit>)->Name("Encode6Bit");
BENCHMARK(BM_Decode<corvil::dax::Encode6Bit, 1>)->Name("Decode6Bit");
BENCHMARK(BM_Encode<corvil::dax::Dbin8Encode>)->Name("EncodeDbin8");
BENCHMARK(BM_Decode<corvil::dax::Dbin8Encode, 2>)->Name("DecodeDbin8");
BENCHMARK(BM_Packet)->Name("PacketBuildAndDecode/7bit")->Arg(0);
BENCHMARK(BM_Packet)->Name("PacketBuildAndDecode/8bit")->Arg(1);

}  // namespace

BENCHMARK_MAIN();
