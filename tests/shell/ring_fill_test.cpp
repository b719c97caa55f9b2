#include "shell/main/ring_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvil::shell {
namespace {

using transfer::kRingCapacity;
using transfer::kRingSize;

struct Ring {
  std::vector<uint8_t> memory = std::vector<uint8_t>(transfer::kBlockSize);
  transfer::TransferBlock block{memory.data()};
  Ring() { block.ResetRing(); }
  // Moves both indexes to `at`, as after so many bytes went through.
  void Advance(size_t at) {
    std::vector<uint8_t> filler(at);
    block.Store(filler.data(), at);
    std::vector<uint8_t> out(at);
    block.Take(out.data(), at);
  }
};

// A port holding `bytes`, read in as many calls as the ring asks.
struct Port {
  std::string bytes;
  size_t pos = 0;
  std::vector<int> calls;
  int Read(uint8_t* b, int max) {
    const int n = static_cast<int>(std::min(bytes.size() - pos, static_cast<size_t>(max)));
    std::copy(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos) + n,
              b);
    pos += static_cast<size_t>(n);
    calls.push_back(max);
    return n;
  }
};

TEST(RingFill, AReadAcrossTheEndOfTheRingComesInTwoPieces) {
  Ring ring;
  ring.Advance(kRingSize - 3);
  Port port;
  port.bytes = "ABCDEFGH";
  std::string tapped;
  const size_t n = FillRing(
      ring.block, port.bytes.size(), [&](uint8_t* b, int max) { return port.Read(b, max); },
      [&](const uint8_t* b, size_t len) { tapped.append(reinterpret_cast<const char*>(b), len); });
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(port.calls, (std::vector<int>{3, 5}));
  EXPECT_EQ(tapped, "ABCDEFGH");  // the capture sees both pieces, in order
  EXPECT_EQ(ring.block.WriteIndex(), 5);
  std::string out(8, '\0');
  ASSERT_EQ(ring.block.Take(reinterpret_cast<uint8_t*>(out.data()), 8), 8u);
  EXPECT_EQ(out, "ABCDEFGH");
}

TEST(RingFill, NeverMoreThanTheFreeSpaceAndTheRestStaysInThePort) {
  Ring ring;
  ring.Advance(100);
  std::vector<uint8_t> some(kRingCapacity - 10);
  ring.block.Store(some.data(), some.size());
  Port port;
  port.bytes = std::string(50, 'x');
  const size_t n = FillRing(ring.block, port.bytes.size(),
                            [&](uint8_t* b, int max) { return port.Read(b, max); }, {});
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(ring.block.Waiting(), kRingCapacity);
  EXPECT_EQ(port.pos, 10u);
  // Full: the port is not even asked.
  port.calls.clear();
  EXPECT_EQ(FillRing(ring.block, 40, [&](uint8_t* b, int max) { return port.Read(b, max); }, {}),
            0u);
  EXPECT_TRUE(port.calls.empty());
}

TEST(RingFill, APortWithLessThanItSaidStopsTheRead) {
  Ring ring;
  ring.Advance(kRingSize - 2);
  Port port;
  port.bytes = "A";
  EXPECT_EQ(FillRing(ring.block, 6, [&](uint8_t* b, int max) { return port.Read(b, max); }, {}),
            1u);
  EXPECT_EQ(port.calls.size(), 1u);
}

}  // namespace
}  // namespace corvil::shell
