// Check sums, ZModem headers and subpackets, XModem blocks, names and file
// information, fed through an in-memory link.
#include <gtest/gtest.h>

#include "tests/workers/xyzmodem/script_link.h"
#include "workers/xyzmodem/channel.h"
#include "workers/xyzmodem/crc.h"
#include "workers/xyzmodem/file_info.h"
#include "workers/xyzmodem/local_name.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/xblock.h"
#include "workers/xyzmodem/zframe.h"

namespace corvil::xyzmodem {
namespace {

using testing::ScriptLink;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Crc, KnownValues) {
  Bytes check = bytes("123456789");
  EXPECT_EQ(crc16(check.data(), check.size()), 0x31C3);
  std::uint32_t crc = ~crc32Update(kCrc32Start, check.data(), check.size());
  EXPECT_EQ(crc, 0xCBF43926u);
  for (int i = 0; i < 4; ++i) check.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  EXPECT_EQ(crc32Update(kCrc32Start, check.data(), check.size()), kCrc32Residue);
  EXPECT_EQ(checksum8(check.data(), 3), static_cast<std::uint8_t>('1' + '2' + '3'));
}

// What a data byte becomes on the line: only ZDLE, DLE, XON, XOFF (and with
// bit 7) are escaped, and CR only after "@".
struct Escape {
  Bytes in, out;
};

TEST(ZEncoder, EscapesOnlyWhatTheLineCannotCarry) {
  const Escape cases[] = {
      {{0x18}, {0x18, 0x58}},
      {{0x10}, {0x18, 0x50}},
      {{0x11}, {0x18, 0x51}},
      {{0x13}, {0x18, 0x53}},
      {{0x90}, {0x18, 0xD0}},
      {{0x91}, {0x18, 0xD1}},
      {{0x93}, {0x18, 0xD3}},
      {{0x0D}, {0x0D}},
      {{0x8D}, {0x8D}},
      {{0x00}, {0x00}},
      {{0x12}, {0x12}},
      {{0x7F}, {0x7F}},
      {{0xFF}, {0xFF}},
      {{'@', 0x0D}, {'@', 0x18, 0x4D}},
      {{'@', 0x8D}, {'@', 0x18, 0xCD}},
      {{'A', 0x0D}, {'A', 0x0D}},
  };
  for (const Escape& c : cases) {
    z::Encoder enc;
    enc.subpacket(c.in.data(), c.in.size(), z::ZCRCG, false);
    Bytes head(enc.bytes().begin(), enc.bytes().begin() + static_cast<long>(c.out.size()));
    EXPECT_EQ(head, c.out) << "input " << int(c.in.back());
    EXPECT_EQ(enc.bytes()[c.out.size()], z::ZDLE);
  }
}

TEST(ZEncoder, HexHeadersAsLrzszWritesThem) {
  struct {
    z::Header h;
    const char* line;
  } cases[] = {
      {z::Header::at(z::ZRQINIT, 0),
       "**\x18"
       "B00000000000000\r\x8a\x11"},
      {z::Header::flags(z::ZRINIT, z::CANFDX | z::CANOVIO | z::CANFC32),
       "**\x18"
       "B0100000023be50\r\x8a\x11"},
      {z::Header::at(z::ZFIN, 0),
       "**\x18"
       "B0800000000022d\r\x8a"},
  };
  for (const auto& c : cases) {
    z::Encoder enc;
    enc.hexHeader(c.h);
    EXPECT_EQ(std::string(enc.bytes().begin(), enc.bytes().end()), c.line);
  }
}

TEST(ZHeader, EveryKindReadsBackAfterGarbage) {
  for (int kind = 0; kind < 3; ++kind) {
    z::Header sent = z::Header::at(z::ZDATA, 0x12345678);
    sent.b[1] = 0x18;  // an escaped byte inside
    z::Encoder enc;
    if (kind == 0)
      enc.hexHeader(sent);
    else
      enc.binHeader(sent, kind == 2);
    ScriptLink link;
    link.feed(std::string("rz\r\x11\x13"));
    Bytes line = enc.bytes();
    line.insert(line.begin() + 5, 0x11);  // flow control inside the header is skipped
    link.feed(line);
    Channel ch(link);
    z::Header got;
    bool crc32 = false;
    ASSERT_EQ(z::readHeader(ch, 10, 100, got, crc32), z::Status::Ok) << kind;
    EXPECT_EQ(got.type, z::ZDATA);
    EXPECT_EQ(got.pos(), sent.pos());
    EXPECT_EQ(crc32, kind == 2);
  }
}

TEST(ZHeader, Failures) {
  auto read = [](const Bytes& line, long allowance, std::string* log = nullptr) {
    ScriptLink link;
    link.feed(line);
    Channel ch(link);
    z::Header h;
    bool crc32;
    z::Status st = z::readHeader(ch, 10, allowance, h, crc32);
    if (log) *log = link.log;
    return st;
  };
  std::string log;
  EXPECT_EQ(read(Bytes(100, 'x'), 50, &log), z::Status::Garbage);
  EXPECT_EQ(log, "\tZMODEM Garbage count exceeded\r\n");
  EXPECT_EQ(read(Bytes(30, 'x'), 50), z::Status::Timeout);
  EXPECT_EQ(read(Bytes(5, 0x18), 50), z::Status::Cancelled);
  z::Encoder enc;
  enc.binHeader(z::Header::at(z::ZRPOS, 1000), true);
  Bytes bad = enc.bytes();
  bad[5] ^= 0x01;
  EXPECT_EQ(read(bad, 50), z::Status::BadCrc);
}

TEST(ZSubpacket, AllBytesRoundTrip) {
  Bytes data;
  for (int i = 0; i < 256; ++i) data.push_back(static_cast<std::uint8_t>(i));
  data.push_back('@');
  data.push_back('\r');
  for (bool crc32 : {false, true}) {
    for (std::uint8_t end : {z::ZCRCE, z::ZCRCG, z::ZCRCQ, z::ZCRCW}) {
      z::Encoder enc;
      enc.subpacket(data.data(), data.size(), end, crc32);
      ScriptLink link;
      link.feed(enc.bytes());
      Channel ch(link);
      Bytes got;
      std::uint8_t gotEnd = 0;
      ASSERT_EQ(z::readSubpacket(ch, 10, crc32, 1024, got, gotEnd), z::Status::Ok);
      EXPECT_EQ(got, data);
      EXPECT_EQ(gotEnd, end);
    }
  }
}

TEST(ZSubpacket, Failures) {
  Bytes data(300, 'a');
  z::Encoder enc;
  enc.subpacket(data.data(), data.size(), z::ZCRCG, true);
  auto read = [](Bytes line, std::size_t max) {
    ScriptLink link;
    link.feed(line);
    Channel ch(link);
    Bytes got;
    std::uint8_t end;
    return z::readSubpacket(ch, 10, true, max, got, end);
  };
  Bytes flipped = enc.bytes();
  flipped[100] ^= 0x04;
  EXPECT_EQ(read(flipped, 1024), z::Status::BadCrc);
  EXPECT_EQ(read(enc.bytes(), 299), z::Status::TooLong);
  EXPECT_EQ(read(Bytes(enc.bytes().begin(), enc.bytes().end() - 2), 1024), z::Status::Timeout);
  Bytes cancelled(data.begin(), data.begin() + 10);
  cancelled.insert(cancelled.end(), 5, 0x18);
  EXPECT_EQ(read(cancelled, 1024), z::Status::Cancelled);
}

TEST(XBlock, RoundTripsAndFailures) {
  Bytes data = bytes("some file data");
  struct {
    std::size_t size;
    bool crc;
  } kinds[] = {{128, false}, {128, true}, {1024, true}};
  for (auto k : kinds) {
    Bytes block = x::makeBlock(7, data.data(), data.size(), k.size, k.crc);
    ASSERT_EQ(block.size(), k.size + (k.crc ? 5 : 4));
    EXPECT_EQ(block[0], k.size == 1024 ? x::STX : x::SOH);
    auto read = [&](const Bytes& line) {
      ScriptLink link;
      link.feed(line);
      Channel ch(link);
      x::Block b;
      x::ReadResult r = x::readBlock(ch, 10, k.crc, b);
      return std::pair{r, b};
    };
    auto [ok, b] = read(block);
    ASSERT_EQ(ok.status, x::Read::Ok);
    EXPECT_EQ(b.number, 7);
    EXPECT_EQ(Bytes(b.data.begin(), b.data.begin() + 14), data);
    EXPECT_EQ(b.data[14], x::SUB);

    Bytes damaged = block;
    damaged[20] ^= 0x10;
    auto [bad, b2] = read(damaged);
    EXPECT_EQ(bad.status, k.crc ? x::Read::BadCrc : x::Read::BadChecksum);
    if (k.crc) {
      EXPECT_NE(bad.a, 0);
    }
    Bytes garbled = block;
    garbled[2] = 0;
    auto [g, b3] = read(garbled);
    EXPECT_EQ(g.status, x::Read::Garbled);
    EXPECT_EQ(g.a, 7);
    EXPECT_EQ(g.b, 0);
  }
  auto first = [](const Bytes& line) {
    ScriptLink link;
    link.feed(line);
    Channel ch(link);
    x::Block b;
    return x::readBlock(ch, 10, true, b);
  };
  EXPECT_EQ(first({x::CAN, x::CAN}).status, x::Read::Cancelled);
  EXPECT_EQ(first({x::EOT}).status, x::Read::Eot);
  EXPECT_EQ(first({'Z'}).status, x::Read::BadHeader);
  EXPECT_EQ(first({'Z'}).a, 'Z');
  EXPECT_EQ(first({}).status, x::Read::Timeout);
}

TEST(LocalName, StaysInTheWorkDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"data.bin", "DATA.BIN"},
      {"../../etc/passwd", "PASSWD"},
      {"/etc/passwd", "PASSWD"},
      {"C:\\DOS\\COMMAND.COM", "COMMAND.COM"},
      {"host:dir;file.txt", "FILE.TXT"},
      {"", "NONAME"},
      {".", "NONAME"},
      {"..", "_"},
      {"dir/", "NONAME"},
      {"my long file name.tar.gz", "MY_LONG_.GZ"},
      {"archive.tar.bz2", "ARCHIVE_.BZ2"},
      {"a.b.c", "A_B.C"},
      {"file.", "FILE"},
      {"readme.markdown", "README.MAR"},
      {"caf\xC3\xA9 cr\xC3\xA8me.txt", "CAF__CR_.TXT"},
      {"bad\xFF\xFEname", "BAD__NAM"},
      {"x|y^z<w>v", "V"},
      {"sp ace", "SP_ACE"},
  };
  for (auto [received, local] : cases) EXPECT_EQ(localFileName(received), local) << received;
  EXPECT_EQ(bareName("dir/sub/name."), "dir_sub_name");
  EXPECT_EQ(numberedName("REPORT-2.PDF", 1), "REPORT-1.PDF");
  EXPECT_EQ(numberedName("A.TXT", 12), "A12.TXT");
  EXPECT_EQ(numberedName("ABCDEFGH", 123), "ABCDE123");
  EXPECT_EQ(printableName("evil\r\nNormally terminated"), "evil??Normally terminated");
  EXPECT_EQ(joinPath("/w", "A"), "/w/A");
  EXPECT_EQ(joinPath("/w/", "A"), "/w/A");
}

TEST(FileInfo, ParsesAndFormats) {
  Bytes block = formatFileInfo("name.bin", 1000, 0x1234567, 0100644, 1, 1000);
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string("name.bin\0"
                                                                 "1000 110642547 100644 0 1 1000\0",
                                                                 40));
  FileInfo info = parseFileInfo(block.data(), block.size());
  EXPECT_EQ(info.name, "name.bin");
  EXPECT_TRUE(info.hasText);
  EXPECT_TRUE(info.hasSize);
  EXPECT_EQ(info.size, 1000);
  EXPECT_EQ(info.date, 0x1234567);
  EXPECT_EQ(info.mode, 0100644u);
  Bytes bare = bytes(std::string("only/name\0", 10));
  bare.resize(128, 0);
  info = parseFileInfo(bare.data(), bare.size());
  EXPECT_FALSE(info.hasText);
  EXPECT_FALSE(info.hasSize);
  EXPECT_EQ(info.date, 0);
}

TEST(ZSender, SubpacketLengthFollowsTheLineSpeed) {
  const std::tuple<long, unsigned, std::size_t> cases[] = {
      {300, 0, 1024},    {1200, 0, 256},     {2400, 0, 256},    {9600, 0, 1024},
      {115200, 0, 1024}, {115200, 512, 512}, {2400, 2048, 256},
  };
  for (auto [speed, buffer, length] : cases)
    EXPECT_EQ(subpacketLength(speed, buffer), length) << speed;
}

TEST(ChannelOutput, WaitsForRoomInTheHostsQueue) {
  ScriptLink link;
  link.queued = 16000;
  link.drainPerPause = 1000;
  Channel ch(link);
  Bytes data(2000, 'x');
  ch.put(data);
  ch.flush();
  ASSERT_EQ(link.queuedAtSend.size(), 1u);
  EXPECT_LE(link.queuedAtSend[0] + 2000 + 1024, worker::kOutputQueueSize);
  EXPECT_EQ(link.pauses, 3);
  link.queued = 15500;
  link.pauses = 0;
  ch.put('A');
  ch.flush();
  EXPECT_LE(link.queuedAtSend.back() + 1024, worker::kOutputQueueSize);
  EXPECT_EQ(link.pauses, 1);
  link.queued = 16384;
  link.drainPerPause = 0;
  link.cancel = true;  // a cancel ends the wait
  ch.put('B');
  ch.flush();
  EXPECT_EQ(link.sent.back(), 'B');
}

}  // namespace
}  // namespace corvil::xyzmodem
