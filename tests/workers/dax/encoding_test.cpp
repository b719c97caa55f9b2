// The DAX encodings and check values as tables: known values worked out by
// hand from their definitions, and round trips over every byte value and
// every block length a packet can carry.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "workers/dax/crc.h"
#include "workers/dax/encoding.h"
#include "workers/dax/packet.h"

namespace corvil::dax {
namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(g());
  return b;
}

TEST(DaxCrc, MatchesValuesWorkedOutByHand) {
  EXPECT_EQ(Crc16("123456789"), 0x31C3);
  EXPECT_EQ(Crc16(""), 0);
  // One byte 'A' (0x41): shifted through 0x1021 eight times by hand.
  EXPECT_EQ(Crc16("A"), 0x58E5);
  EXPECT_EQ(SentCrc16("abc"), 0);  // shorter than 4: no CRC on the sending side
  EXPECT_EQ(SentCrc16("abcd"), Crc16("abcd"));
  // The file CRC-32 starts at 0 and is not inverted: 0 stays 0 for a zero
  // byte, and "123456789" gives the plain table value.
  const std::uint8_t zero = 0;
  EXPECT_EQ(FileCrc32(&zero, 1), 0u);
  const std::string digits = "123456789";
  EXPECT_EQ(FileCrc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()),
            0x2DFD2D88u);
  EXPECT_EQ(FileCrc32Text("/nonexistent/file"), "00000000");
}

TEST(DaxEncoding, FiveForFourKnownGroups) {
  std::string out;
  const Bytes zeros(4, 0), ones(4, 0xFF);
  Encode5For4(zeros.data(), 4, out);
  EXPECT_EQ(out, "     ");
  out.clear();
  Encode5For4(ones.data(), 4, out);
  EXPECT_EQ(out, "\x5F\x5F\x7F\x3F\x5F");
}

TEST(DaxEncoding, SixBitKnownGroup) {
  std::string out;
  const Bytes b = {0xFF, 0x00, 0x80};
  Encode6Bit(b.data(), b.size(), out);
  // 111111 110000 000010 000000
  EXPECT_EQ(out, std::string({0x5F, 0x50, 0x22, 0x20}));
}

// Every byte value in every position of a group, and every length.
TEST(DaxEncoding, SevenBitEncodingsRoundTripEveryLength) {
  Bytes every(256 * 4);
  for (std::size_t i = 0; i < every.size(); ++i)
    every[i] = static_cast<std::uint8_t>(i * 7 / 4 + i / 256);
  const Bytes random = Random(kMaxPacketBytes, 3);
  for (const Bytes* source : {static_cast<const Bytes*>(&every), &random}) {
    for (std::size_t n = 0; n <= source->size(); ++n) {
      for (const bool five : {false, true}) {
        std::string text;
        (five ? Encode5For4 : Encode6Bit)(source->data(), n, text);
        for (const char c : text) {
          ASSERT_GE(static_cast<std::uint8_t>(c), 0x20);
          ASSERT_LE(static_cast<std::uint8_t>(c), five ? 0x7F : 0x5F);
        }
        Bytes back;
        ASSERT_TRUE((five ? Decode5For4 : Decode6Bit)(text, n, back));
        ASSERT_EQ(back, Bytes(source->begin(), source->begin() + static_cast<long>(n))) << n;
      }
    }
  }
}

TEST(DaxEncoding, EscapeByteIsTheRarestValue) {
  struct Case {
    Bytes block;
    std::uint8_t escape;
  };
  Bytes lfRarest;
  for (int v = 1; v < 256; ++v)
    lfRarest.insert(lfRarest.end(), v == '\n' ? 1 : 2, static_cast<std::uint8_t>(v));
  const Case cases[] = {
      {{}, 0x01},  // a tie of zeros: the smallest value
      {{0x01, 0x02}, 0x03},
      {lfRarest, 0x01},  // LF is never the escape
      {B("\x01\x02\x03"), 0x04},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseEscape(c.block.data(), c.block.size()), c.escape);
}

TEST(DaxEncoding, Dbin8LeavesNoLineBytesAndRoundTrips) {
  for (const std::size_t n : {0, 1, 2, 255, 256, 1000, 8191}) {
    Bytes block = Random(n, static_cast<unsigned>(n));
    for (std::size_t i = 0; i < n; i += 5) block[i] = "\0\n\r\x01"[i % 4];
    std::string text;
    Dbin8Encode(block.data(), n, text);
    EXPECT_EQ(text.find_first_of(std::string("\0\n\r", 3), 1), std::string::npos);
    Bytes back;
    Dbin8Fault fault;
    ASSERT_TRUE(Dbin8Decode(text, kBufferSize, back, fault));
    EXPECT_EQ(back, block);
  }
  Bytes back;
  Dbin8Fault fault;
  EXPECT_FALSE(
      Dbin8Decode("\x01"
                  "ab\x01z",
                  kBufferSize, back, fault));
  EXPECT_EQ(fault.escape, 0x01);
  EXPECT_EQ(fault.index, 4u);
  EXPECT_EQ(fault.character, 'z');
}

TEST(DaxCompression, RunsEscapesAndTheUncompressedForm) {
  struct Case {
    const char* label;
    Bytes block;
    Bytes want;
  };
  const Case cases[] = {
      {"one byte", B("a"), B("-a")},
      {"two bytes", B("ab"), B("-ab")},
      // 300 equal bytes: 251 then 49; 0x01 is the escape (the rarest).
      {"long run", Bytes(300, 'x'), {'C', 0x01, 0x01, 'x', 250, 0x01, 'x', 48}},
      {"escape byte alone", B("aaaa\x01\x02\x03\x04\x05"), {}},
  };
  for (const Case& c : cases) {
    Bytes out;
    Compress(c.block.data(), c.block.size(), out);
    if (!c.want.empty()) {
      EXPECT_EQ(out, c.want) << c.label;
    }
    Bytes back;
    ASSERT_TRUE(Expand(out.data(), out.size(), kBufferSize, back)) << c.label;
    EXPECT_EQ(back, c.block) << c.label;
  }
  Bytes back;
  EXPECT_FALSE(Expand(reinterpret_cast<const std::uint8_t*>("Zabc"), 4, 100, back));
  for (unsigned seed = 0; seed < 20; ++seed) {
    Bytes block = Random(3000, seed);
    for (std::size_t i = 0; i < block.size(); i += 1 + seed) block[i] = block[0];
    Bytes out, again;
    Compress(block.data(), block.size(), out);
    EXPECT_LE(out.size(), block.size() + 1);
    ASSERT_TRUE(Expand(out.data(), out.size(), kBufferSize, again));
    EXPECT_EQ(again, block);
  }
}

TEST(DaxCompression, CDecodeRunsAndEmptyResult) {
  const Bytes in = {'a', 0xBB, 5, 0, 'z', 'b'};
  Bytes out;
  ASSERT_TRUE(CDecode(in.data(), in.size(), 100, out));
  EXPECT_EQ(S(out), "azzzzzb");
  Bytes none;
  const Bytes zeroRun = {0xBB, 0, 0, 'q'};
  EXPECT_FALSE(CDecode(zeroRun.data(), zeroRun.size(), 100, none));
}

}  // namespace
}  // namespace corvil::dax
