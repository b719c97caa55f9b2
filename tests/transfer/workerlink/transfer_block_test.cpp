#include "transfer/workerlink/transfer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/platform/shared_memory.h"

namespace corvil::transfer {
namespace {

class TransferBlockTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::SharedBlock> shared = platform::SharedBlock::Allocate(kBlockSize);
  TransferBlock block{shared->data()};
  uint8_t* raw = shared->data();

  void SetRawIndexes(uint16_t read, uint16_t write) {
    raw[2] = static_cast<uint8_t>(read), raw[3] = static_cast<uint8_t>(read >> 8);
    raw[4] = static_cast<uint8_t>(write), raw[5] = static_cast<uint8_t>(write >> 8);
  }
  uint16_t RawWord(size_t offset) const {
    return static_cast<uint16_t>(raw[offset] | raw[offset + 1] << 8);
  }
};

TEST_F(TransferBlockTest, FieldsSitAtTheirOffsetsLittleEndian) {
  EXPECT_EQ(kBlockSize, 24614u);
  EXPECT_EQ(block.text(), raw + 6);
  EXPECT_EQ(block.progress(), raw + 8198);
  EXPECT_EQ(block.ring(), raw + 8230);

  block.SetOutputQueued(0x1234);
  EXPECT_EQ(raw[0], 0x34);
  EXPECT_EQ(raw[1], 0x12);
  block.SetOutputQueued(70000);  // more than a word holds
  EXPECT_EQ(RawWord(0), 0xFFFF);

  const uint8_t bytes[3] = {7, 8, 9};
  EXPECT_EQ(block.Store(bytes, 3), 3u);
  EXPECT_EQ(RawWord(4), 3);  // write index
  EXPECT_EQ(raw[8230], 7);
  EXPECT_EQ(block.Take(), 7);
  EXPECT_EQ(RawWord(2), 1);  // read index
  EXPECT_EQ(block.Waiting(), 2u);
}

TEST_F(TransferBlockTest, AWrappingWriteIsStoredInTwoPieces) {
  SetRawIndexes(16380, 16380);
  std::vector<uint8_t> bytes(10);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  EXPECT_EQ(block.Store(bytes.data(), bytes.size()), 10u);
  EXPECT_EQ(raw[8230 + 16383], 0xA3);  // the first piece up to the end
  EXPECT_EQ(raw[8230 + 0], 0xA4);      // the rest from offset 0
  EXPECT_EQ(block.WriteIndex(), 6);    // the length of the second piece
  EXPECT_EQ(block.Waiting(), 10u);
  for (uint8_t b : bytes) EXPECT_EQ(block.Take(), b);
  EXPECT_EQ(block.ReadIndex(), 6);
  EXPECT_EQ(block.Take(), -1);

  // Taken as a run across the end as well.
  SetRawIndexes(16380, 16380);
  block.Store(bytes.data(), bytes.size());
  uint8_t out[16] = {};
  EXPECT_EQ(block.Take(out, 3), 3u);
  EXPECT_EQ(block.Take(out + 3, sizeof out - 3), 7u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 10), bytes);
  EXPECT_EQ(block.ReadIndex(), 6);
  EXPECT_EQ(block.Take(out, 4), 0u);
}

// A line reader takes no further than the end of its line, across the end
// of the ring too.
TEST_F(TransferBlockTest, TakeThroughStopsAfterTheStopByte) {
  SetRawIndexes(16380, 16380);
  const std::string text = "ab\rcdef\rgh";
  block.Store(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  uint8_t out[16] = {};
  EXPECT_EQ(block.TakeThrough(out, sizeof out, '\r'), 3u);
  EXPECT_EQ(std::string(out, out + 3), "ab\r");
  EXPECT_EQ(block.TakeThrough(out, sizeof out, '\r'), 5u);  // across the end
  EXPECT_EQ(std::string(out, out + 5), "cdef\r");
  EXPECT_EQ(block.TakeThrough(out, sizeof out, '\r'), 2u);  // no stop: what is there
  EXPECT_EQ(block.TakeThrough(out, sizeof out, '\r'), 0u);
}

TEST_F(TransferBlockTest, TheReadIndexWrapsFromTheLastSlotToZero) {
  SetRawIndexes(16383, 16383);
  const uint8_t b[2] = {1, 2};
  block.Store(b, 2);
  EXPECT_EQ(block.Take(), 1);
  EXPECT_EQ(block.ReadIndex(), 0);
  EXPECT_EQ(block.Take(), 2);
  EXPECT_EQ(block.ReadIndex(), 1);
}

TEST_F(TransferBlockTest, AFullRingHoldsOneByteLessThanItsSizeAndNeverLooksEmpty) {
  std::vector<uint8_t> bytes(20000, 0x55);
  EXPECT_EQ(block.Store(bytes.data(), bytes.size()), kRingCapacity);
  EXPECT_EQ(block.Waiting(), 16383u);
  EXPECT_EQ(block.Store(bytes.data(), 1), 0u);
  size_t room = 99;
  block.FreeSpan(&room);
  EXPECT_EQ(room, 0u);
  EXPECT_EQ(block.Take(), 0x55);
  EXPECT_EQ(block.Store(bytes.data(), 5), 1u);
}

TEST_F(TransferBlockTest, DamagedIndexesStayInsideTheRing) {
  SetRawIndexes(0xFFFF, 0xC000);
  EXPECT_LT(block.ReadIndex(), kRingSize);
  EXPECT_LT(block.WriteIndex(), kRingSize);
  EXPECT_LE(block.Waiting(), kRingCapacity);
  block.Take();  // reads inside the ring, whatever the indexes said
}

TEST_F(TransferBlockTest, TheTextAreaEndsAtItsFirstNulOrItsEnd) {
  memcpy(block.text(), "abc\0def", 8);
  EXPECT_EQ(block.TextLength(), 3u);
  memset(block.text(), 'x', kTextSize);
  EXPECT_EQ(block.TextLength(), kTextSize);
}

}  // namespace
}  // namespace corvil::transfer
