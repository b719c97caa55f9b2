// The lines of DAX: headers, acceptances, data and synchronisation packets
// at every level, the damaged packets a receiver must refuse, and the names
// a received file or listing is stored under.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "workers/dax/crc.h"
#include "workers/dax/names.h"
#include "workers/dax/packet.h"

namespace corvil::dax {
namespace {

// Formats each kind of DAX line, parses it back and compares the fields, then damages packets and
// checks the fault that is named. Expected check values are worked out here with Crc16 and Hex4
// rather than taken from the parser, so that a formatter and parser wrong in the same way would
// still be caught. Packet contents come from a seeded generator, which makes a failure repeatable,
// and are weighted towards the letter r.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(g() % 7 == 0 ? 'r' : g());
  return b;
}

// Gives four lower-case digits with leading zeros, the form in which the lines carry a CRC: 0x5e
// becomes "005e".
std::string Hex4(unsigned v) {
  char t[8];
  std::snprintf(t, sizeof t, "%04x", v);
  return t;
}

TEST(DaxHeader, FormatsAndParsesTheEightFields) {
  const std::string h = FormatHeader(12345, "DATA.BIN", 0x386d4380, 6, 0, true);
  EXPECT_EQ(h.substr(0, h.size() - 4), "12345 DATA.BIN 386d4380 666 06 0 1 ");
  // The header's CRC leaves out the space before it, hence 5 and not 4; those of the acceptance
  // and the synchronisation include that space.
  EXPECT_EQ(h.substr(h.size() - 4), Hex4(Crc16(h.substr(0, h.size() - 5))));
  Header p;
  ASSERT_TRUE(ParseHeader(h, p));
  EXPECT_EQ(p.size, 12345);
  EXPECT_EQ(p.name, "DATA.BIN");
  EXPECT_EQ(p.field3, "386d4380");
  // The field is read as decimal: the text 666 gives the number 666, not the 438 of an octal
  // reading.
  EXPECT_EQ(p.mode, 666);
  EXPECT_EQ(p.level, 6);
  EXPECT_EQ(p.eightBit, 1);
  EXPECT_EQ(p.crc, HeaderCrc(h));
  // Field 8 of 0: not checked; fewer fields keep their zeros.
  ASSERT_TRUE(ParseHeader("10 A.TXT 0 666 02 0 0 0", p));
  // The same Header still held the CRC of the first parse, so a parser that left the field alone
  // would fail here.
  EXPECT_EQ(p.crc, 0u);
  EXPECT_FALSE(ParseHeader("garbage", p));
}

TEST(DaxAcceptance, BelowAndFromLevelFive) {
  // Below level 5 a position of 0 is left out and there is no CRC; from level 5 on, position,
  // packet size and CRC are there.
  EXPECT_EQ(FormatAcceptance(2, 0), "!02");
  EXPECT_EQ(FormatAcceptance(4, 777), "!04 777");
  const std::string a = FormatAcceptance(6, 4096);
  EXPECT_EQ(a, "!06 4096 3072 " + Hex4(Crc16("!06 4096 3072 ")));
  const Acceptance r = ParseAcceptance(a);
  EXPECT_EQ(r.level, 6);
  EXPECT_EQ(r.position, 4096);
  EXPECT_EQ(r.packetSize, 3072);
  EXPECT_EQ(r.crc, Crc16("!06 4096 3072 "));
}

struct LevelCase {
  int level;
  bool eightBit;
};

TEST(DaxDataPacket, RoundTripsAtEveryLevelAndLength) {
  const LevelCase cases[] = {{0, false}, {1, false}, {2, false}, {4, false}, {5, false},
                             {6, false}, {6, true},  {1, true},  {4, true}};
  for (const LevelCase& c : cases) {
    // The small lengths fall before, on and after the groups of three and four bytes that the
    // 7-bit encodings work in, where padding matters.
    for (const std::size_t n : {0, 1, 3, 4, 5, 255, 1024, 3072, 6000}) {
      const Bytes data = Random(n, static_cast<unsigned>(n + c.level));
      const std::string line = BuildDataPacket(data.data(), n, c.level, c.eightBit);
      ASSERT_LT(line.size(), kBufferSize);
      char field[8];
      // The length field is hexadecimal from level 5 on and decimal below: 1024 bytes are "0400"
      // at level 6 and "1024" at level 2.
      std::snprintf(field, sizeof field, c.level >= 5 ? "%04zx" : "%04zu", n);
      EXPECT_EQ(line.substr(0, 4), field);
      if (!c.eightBit) {
        for (const char ch : line) ASSERT_TRUE(ch >= 0x20 && ch <= 0x7F) << c.level;
      }
      DecodedPacket p;
      ASSERT_TRUE(DecodeDataPacket(line, 0, c.level, c.eightBit, false, p))
          << c.level << " " << n << " fault " << static_cast<int>(p.fault);
      EXPECT_EQ(p.data, data) << c.level << " " << n;
    }
  }
}

// A packet whose length field promises more than it carries, or more than
// a packet holds, is refused, never read past.
TEST(DaxDataPacket, RefusesDamagedPackets) {
  const Bytes data = Random(100, 1);
  const std::string good = BuildDataPacket(data.data(), data.size(), 6, false);
  // A damaged body gets a CRC that matches it, so the refusal has to come from the damage itself
  // and not from the CRC check.
  auto withCrc = [](std::string body) { return body + Hex4(Crc16(body)); };
  // Drops the four characters of the length field and the four of the CRC, which makes the 8.
  std::string payload = good.substr(4, good.size() - 8);
  struct Case {
    const char* label;
    std::string line;
    int level;
    PacketFault fault;
  };
  std::string flipped = good;
  // Changing the lowest bit keeps the character between 0x20 and 0x7F, so only the CRC can give
  // the damage away.
  flipped[10] ^= 0x01;
  // The lengths are chosen against what follows them: "0100" is 256 for a payload made from 100
  // bytes, "2000" is 8192, one too many, and 200 decimal stands before 20 characters, which carry
  // 16 bytes.
  const Case cases[] = {
      {"bad CRC", flipped, 6, PacketFault::Crc},
      {"too short", "00", 6, PacketFault::Length},
      {"length beyond the data", withCrc("0100" + payload), 6, PacketFault::Length},
      {"length above 8191", withCrc("2000" + payload), 6, PacketFault::Length},
      {"length not hexadecimal", withCrc("00zz" + payload), 6, PacketFault::Length},
      {"decimal length beyond the data", withCrc("0200" + std::string(20, ' ')), 2,
       PacketFault::Length},
      {"unknown method", withCrc("0004" + std::string("\x3a\x20\x20\x20\x20", 5)), 6,
       PacketFault::Method},
      {"character outside 5-for-4", withCrc("0004" + std::string("\x01\x20\x20\x20\x20", 5)), 2,
       PacketFault::Encoding},
  };
  for (const Case& c : cases) {
    DecodedPacket p;
    EXPECT_FALSE(DecodeDataPacket(c.line, 0, c.level, false, false, p)) << c.label;
    EXPECT_EQ(p.fault, c.fault) << c.label;
  }
}

TEST(DaxSync, FormatsAndParses) {
  const std::string s = FormatSync(6144);
  EXPECT_EQ(s, "+6144 " + Hex4(Crc16("+6144 ")));
  const Sync p = ParseSync(s);
  EXPECT_TRUE(p.parsed);
  EXPECT_EQ(p.position, 6144);
  EXPECT_EQ(p.crc, Crc16("+6144 "));
}

TEST(DaxNames, DisplayLocalAndListingNames) {
  struct Case {
    const char* header;
    const char* display;
    const char* local;
  };
  // The display name is what follows the last slash or backslash, unchanged. The local name is
  // upper case, has an X for each character it cannot keep, cuts the extension to three characters
  // and is X when nothing is left.
  const Case cases[] = {
      {"data.bin", "data.bin", "DATA.BIN"},
      {"/pub/files/archive.tar.gz", "archive.tar.gz", "ARCHIVE.TAR.GZ"},
      {"C:\\DOS\\Relev\xE9.txt", "Relev\xE9.txt", "RELEVX.TXT"},
      {"notes.text", "notes.text", "NOTES.TEX"},
      {"sans", "sans", "SANS"},
      // A name never leaves the work directory, and is never empty.
      {"../../etc/passwd", "passwd", "PASSWD"},
      {"/etc/passwd", "passwd", "PASSWD"},
      {"..", "..", "X"},
      {"dir/", "", "X"},
      {"a\x01\x1b[2Jb", "a\x01\x1b[2Jb", "AXXX2JB"},
      {".profile", ".profile", "X.PRO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayName(c.header), c.display) << c.header;
    EXPECT_EQ(LocalFileName(c.header), c.local) << c.header;
  }
  EXPECT_EQ(ListingFileName(":/ROOT"), "ITE00001.DIR");
  char want[32];
  // The folders docs, .misc and a give the letters DMA, without the dot, and a alone is filled up
  // to AXX. The CRC is that of the path after ":/ROOT" and tells apart paths that share their
  // letters.
  std::snprintf(want, sizeof want, "DMA2%04X.DIR", Crc16("/docs/.misc/a"));
  EXPECT_EQ(ListingFileName(":/ROOT/docs/.misc/a"), want);
  std::snprintf(want, sizeof want, "AXX0%04X.DIR", Crc16("/a"));
  EXPECT_EQ(ListingFileName(":/ROOT/a"), want);
  // Nothing but letters and digits reaches the name.
  EXPECT_EQ(ListingFileName(":/ROOT/../x").substr(0, 3), "XXX");
  EXPECT_TRUE(IsListingName(":/ROOT"));
  EXPECT_FALSE(IsListingName("/ROOT"));
}

}  // namespace
}  // namespace corvil::dax
