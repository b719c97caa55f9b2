// Whole transfers against scripted peers: what a real peer cannot be made to
// do on demand (never answer, repeat a block, announce a short size).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "tests/workers/xyzmodem/script_link.h"
#include "workers/xyzmodem/transfer.h"
#include "workers/xyzmodem/xblock.h"
#include "workers/xyzmodem/zframe.h"

namespace corvil::xyzmodem {
namespace {

namespace fs = std::filesystem;
using testing::ScriptLink;
using Bytes = std::vector<std::uint8_t>;

std::string freshDir(const std::string& name) {
  std::string dir = std::string(CORVIL_TEST_TMP) + "/xyzmodem_engine/" + name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

Bytes block0(const std::string& info) {
  return x::makeBlock(0, reinterpret_cast<const std::uint8_t*>(info.data()), info.size(), 128, true,
                      0);
}

const Bytes kCancel = [] {
  Bytes s(10, 0x18);
  s.insert(s.end(), 10, 0x08);
  return s;
}();

// A sender that never answers ZRINIT: after ten of them, YModem takes over.
TEST(ZModemReceive, FallsBackToYModemAfterTenZrinit) {
  ScriptLink link;
  link.workDir = freshDir("fallback");
  int zrinit = 0;
  Bytes hex;
  z::Encoder enc;
  enc.hexHeader(z::Header::flags(z::ZRINIT, z::CANFDX | z::CANOVIO | z::CANFC32));
  hex = enc.bytes();
  link.onSend = [&](const std::uint8_t* data, std::size_t n) {
    if (Bytes(data, data + n) == hex) ++zrinit;
    if (n == 1 && data[0] == 'C') link.feed(block0(""));  // an empty batch
  };
  EXPECT_TRUE(runTransfer(link, {325, true, 9600, false}));
  EXPECT_EQ(zrinit, 10);
  EXPECT_EQ(link.clock, 10u * 10000);  // each ZRINIT waited 10 seconds
  EXPECT_NE(link.log.find("Normally terminated at "), std::string::npos) << link.log;
}

// A YModem sender that announces 1000 bytes, sends them in a 1024-byte block,
// and repeats that block as if our ACK had been lost.
TEST(YModemReceive, KeepsTheAnnouncedSizeAndDropsARepeatedBlock) {
  ScriptLink link;
  link.workDir = freshDir("ymodem_size");
  Bytes data(1024);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  Bytes block1 = x::makeBlock(1, data.data(), data.size(), 1024, true);
  int step = 0;
  link.onSend = [&](const std::uint8_t* sent, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t c = sent[i];
      if (step == 0 && c == 'C')
        link.feed(
            block0(std::string("x.bin\0"
                               "1000 0 100644 0 1 1000",
                               28))),
            step = 1;
      else if (step == 1 && c == x::ACK)
        step = 2;
      else if (step == 2 && c == 'C')
        link.feed(block1), step = 3;
      else if (step == 3 && c == x::ACK)
        link.feed(block1), step = 4;
      else if (step == 4 && c == x::ACK)
        link.feed(Bytes{x::EOT}), step = 5;
      else if (step == 5 && c == x::ACK)
        step = 6;
      else if (step == 6 && c == 'C')
        link.feed(block0("")), step = 7;
    }
  };
  EXPECT_TRUE(runTransfer(link, {323, true, 38400, false})) << link.log;
  EXPECT_EQ(step, 7);
  std::ifstream in(link.workDir + "/X.BIN", std::ios::binary);
  Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, Bytes(data.begin(), data.begin() + 1000));
  EXPECT_NE(link.log.find("\tReceived dup Sector\r\n"), std::string::npos) << link.log;
  EXPECT_EQ(link.lastDone, 1000);
  EXPECT_EQ(link.names, std::vector<std::string>{"X.BIN"});
}

// Block size chosen by the sender: 1024 above 1200 bit/s whatever the variant.
TEST(XModemSend, BlockSizeFollowsTheLineSpeed) {
  const std::tuple<int, long, std::uint8_t> cases[] = {
      {320, 1200, x::SOH}, {321, 1200, x::SOH}, {322, 1200, x::STX},
      {320, 2400, x::STX}, {321, 2400, x::STX}, {322, 9600, x::STX},
  };
  std::string dir = freshDir("xmodem_sizes");
  std::ofstream(dir + "/up.bin", std::ios::binary) << std::string(3000, 'u');
  for (auto [protocol, speed, header] : cases) {
    ScriptLink link;
    link.uploadDir = dir;
    link.uploadName = "up.bin";
    link.feed(Bytes{protocol == 320 ? x::NAK : std::uint8_t('C')});
    std::vector<std::uint8_t> headers;
    link.onSend = [&](const std::uint8_t* sent, std::size_t n) {
      if (n > 100 || n == 1) {
        headers.push_back(sent[0]);
        link.feed(Bytes{x::ACK});
      }
    };
    EXPECT_TRUE(runTransfer(link, {protocol, false, speed, false})) << link.log;
    ASSERT_GE(headers.size(), 2u);
    EXPECT_EQ(headers.front(), header) << protocol << " at " << speed;
    EXPECT_EQ(headers.back(), x::EOT);
    EXPECT_EQ(headers.size() - 1, header == x::SOH ? 24u : 3u);
    EXPECT_EQ(link.log.rfind("Upload XModem started at ", 0), 0u);
    EXPECT_NE(link.log.find("Send file : up.bin\r\n\tSize : 3000\r\n"), std::string::npos);
  }
}

// What answers a block instead of ACK: a lone stray byte, or a burst of them
// (line noise, a receiver that talks); each is logged, then the sender waits
// for the receiver to ask again and repeats the block.
TEST(XModemSend, AStrayReplyOrABurstIsLoggedAndTheBlockRepeated) {
  const std::pair<std::string, std::string> cases[] = {
      {"x", "\tGot 0x78 for sector ACK\r\n"},
      {"x+!~\x7f", "\tGot burst for sector ACK\r\n"},
  };
  std::string dir = freshDir("xmodem_noise");
  std::ofstream(dir + "/up.bin", std::ios::binary) << std::string(100, 'u');
  for (const auto& [reply, line] : cases) {
    ScriptLink link;
    link.uploadDir = dir;
    link.uploadName = "up.bin";
    link.feed(Bytes{x::NAK});
    int blocks = 0;
    bool asked = false;
    link.onSend = [&](const std::uint8_t* sent, std::size_t n) {
      if (n > 100 && ++blocks == 1)
        link.feed(reply);
      else if (n > 100 || (n == 1 && sent[0] == x::EOT))
        link.feed(Bytes{x::ACK});
    };
    link.onIdle = [&] {  // a moment later, the receiver asks again
      if (blocks == 1 && !std::exchange(asked, true)) link.feed(Bytes{x::NAK});
    };
    EXPECT_TRUE(runTransfer(link, {320, false, 1200, false})) << link.log;
    EXPECT_EQ(blocks, 2) << reply;
    EXPECT_NE(link.log.find(line), std::string::npos) << link.log;
    EXPECT_EQ(link.log.find(line == cases[0].second ? cases[1].second : cases[0].second),
              std::string::npos)
        << link.log;
  }
}

TEST(XModemReceive, CancelledNameDialogEndsAbnormally) {
  ScriptLink link;
  link.workDir = freshDir("xmodem_noname");
  EXPECT_FALSE(runTransfer(link, {321, true, 9600, false}));
  EXPECT_EQ(link.log.rfind("Download XModem started at ", 0), 0u);
  EXPECT_NE(link.log.find("\r\nAbnormally terminated at "), std::string::npos);
  EXPECT_EQ(link.sent, kCancel);
}

TEST(Upload, WithoutAFileNothingHappens) {
  for (int protocol : {320, 323, 325}) {
    ScriptLink link;
    EXPECT_FALSE(runTransfer(link, {protocol, false, 9600, false}));
    EXPECT_EQ(link.log, "");
    EXPECT_TRUE(link.sent.empty());
  }
}

TEST(Transfer, UnknownProtocolIsRefused) {
  ScriptLink link;
  EXPECT_FALSE(runTransfer(link, {330, true, 9600, false}));
  EXPECT_EQ(link.log, "");
  EXPECT_EQ(protocolName(324), std::string("YModem"));
}

}  // namespace
}  // namespace corvil::xyzmodem

namespace corvil::xyzmodem {
namespace {

// A ZModem receiver played from the frames the engine sent, read when the
// engine waits for an answer; it notes the length of every data subpacket.
class ScriptedZReceiver {
 public:
  explicit ScriptedZReceiver(ScriptLink& link) : link_(link) {
    link.onSend = [this](const std::uint8_t* data, std::size_t n) {
      unread_.insert(unread_.end(), data, data + n);
    };
    link.onIdle = [this] { parse(); };
  }
  bool challenge = false;
  unsigned buffer = 0;  // announced in ZRINIT
  std::vector<std::size_t> subpackets;
  std::vector<std::uint8_t> ends;
  std::vector<z::Header> acks;

  void answer(const z::Header& h) {
    z::Encoder enc;
    enc.hexHeader(h);
    link_.feed(enc.bytes());
  }

 private:
  void parse() {
    ScriptLink seen;
    seen.feed(unread_);
    unread_.clear();
    Channel ch(seen);
    for (;;) {
      z::Header h;
      bool crc32;
      if (z::readHeader(ch, 1, 1 << 20, h, crc32) != z::Status::Ok) return;
      switch (h.type) {
        case z::ZRQINIT:
          if (challenge) answer(z::Header::at(z::ZCHALLENGE, 0xCAFE1234));
          answer(z::Header{z::ZRINIT,
                           {std::uint8_t(buffer), std::uint8_t(buffer >> 8), 0,
                            z::CANFDX | z::CANOVIO | z::CANFC32}});
          break;
        case z::ZACK:
          acks.push_back(h);
          break;
        case z::ZFILE: {
          Bytes info;
          std::uint8_t end;
          z::readSubpacket(ch, 1, crc32, 1024, info, end);
          answer(z::Header::at(z::ZRPOS, 0));
          break;
        }
        case z::ZDATA:
          for (std::uint32_t pos = h.pos();;) {
            Bytes data;
            std::uint8_t end = 0;
            if (z::readSubpacket(ch, 1, crc32, 1024, data, end) != z::Status::Ok) return;
            subpackets.push_back(data.size());
            ends.push_back(end);
            pos += static_cast<std::uint32_t>(data.size());
            if (end == z::ZCRCW) answer(z::Header::at(z::ZACK, pos));
            if (end == z::ZCRCE || end == z::ZCRCW) break;
          }
          break;
        case z::ZEOF:
          answer(z::Header::flags(z::ZRINIT, z::CANFC32));
          break;
        case z::ZFIN:
          answer(z::Header::at(z::ZFIN, 0));
          break;
        default:
          break;
      }
    }
  }

  ScriptLink& link_;
  Bytes unread_;
};

std::string uploadFile(const std::string& name, std::size_t size) {
  std::string dir = freshDir(name);
  std::ofstream(dir + "/up.bin", std::ios::binary) << std::string(size, 'z');
  return dir;
}

TEST(ZModemSend, SubpacketLengthFollowsTheLineSpeed) {
  std::string dir = uploadFile("zmodem_lengths", 3000);
  for (auto [speed, length] :
       {std::pair{2400L, 256u}, std::pair{9600L, 1024u}, std::pair{300L, 1024u}}) {
    ScriptLink link;
    link.uploadDir = dir;
    link.uploadName = "up.bin";
    ScriptedZReceiver peer(link);
    EXPECT_TRUE(runTransfer(link, {325, false, speed, false})) << link.log;
    ASSERT_FALSE(peer.subpackets.empty());
    EXPECT_EQ(peer.subpackets.front(), length) << speed;
    std::size_t total = 0;
    for (std::size_t n : peer.subpackets) total += n;
    EXPECT_EQ(total, 3000u);
  }
}

// A receiver with a buffer gets it filled, then acknowledges with ZACK.
TEST(ZModemSend, WaitsForTheReceiverToEmptyItsBuffer) {
  std::string dir = uploadFile("zmodem_buffer", 5000);
  ScriptLink link;
  link.uploadDir = dir;
  link.uploadName = "up.bin";
  ScriptedZReceiver peer(link);
  peer.buffer = 2048;
  EXPECT_TRUE(runTransfer(link, {325, false, 9600, false})) << link.log;
  using z::ZCRCE, z::ZCRCG, z::ZCRCW;
  EXPECT_EQ(peer.ends, (std::vector<std::uint8_t>{ZCRCG, ZCRCW, ZCRCG, ZCRCW, ZCRCE}));
  EXPECT_EQ(peer.subpackets, (std::vector<std::size_t>{1024, 1024, 1024, 1024, 904}));
}

TEST(ZModemSend, AnswersAChallengeWithItsValue) {
  std::string dir = uploadFile("zmodem_challenge", 100);
  ScriptLink link;
  link.uploadDir = dir;
  link.uploadName = "up.bin";
  ScriptedZReceiver peer(link);
  peer.challenge = true;
  EXPECT_TRUE(runTransfer(link, {325, false, 9600, false})) << link.log;
  ASSERT_EQ(peer.acks.size(), 1u);
  EXPECT_EQ(peer.acks[0].pos(), 0xCAFE1234u);
}

// At the end of the file, while the host still holds bytes for the port, the
// progress shows what really left, in steps of 256, every half second; the
// last wait ends when the queue is empty, not at its half second.
TEST(ZModemSend, EndOfFileProgressFollowsTheHostsQueue) {
  std::string dir = uploadFile("zmodem_drain", 10000);
  ScriptLink link;
  link.uploadDir = dir;
  link.uploadName = "up.bin";
  link.queued = 5000;
  link.drainPerPause = 300;      // each round of messages takes a tenth
  ScriptedZReceiver peer(link);  // answers once the engine waits, after the queue drained
  EXPECT_TRUE(runTransfer(link, {325, false, 9600, false})) << link.log;
  auto at = std::find(link.progress.begin(), link.progress.end(), 10000L);
  ASSERT_NE(at, link.progress.end());
  EXPECT_EQ(std::vector<long>(at + 1, link.progress.end()),
            (std::vector<long>{4864, 6400, 7936, 9472}));
  EXPECT_EQ(link.pauses, 3 * 5 + 2);
}

}  // namespace
}  // namespace corvil::xyzmodem
