// The two state machines against a scripted peer: each chunk of the script
// is what the peer sends after our previous packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/workers/lineproto/script_link.h"
#include "workers/kermit/packet.h"
#include "workers/kermit/transfer.h"

namespace corvil::kermit {
namespace {

namespace fs = std::filesystem;
using testing::ScriptLink;

// The peer's send-init: packets up to 90, CRC, repeats with "~", 8-bit
// prefixing offered.
const std::string kPeerInit = "z* @-#Y3~*!  ";

std::string Peer(int seq, char type, const std::string& data, int check = 3) {
  return BuildPacket(Framing{}, type == 'S' ? 1 : check, seq, type, data);
}

std::string FreshDir(const std::string& name) {
  const fs::path dir = fs::path(CORVIL_TEST_TMP) / "kermit-state" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The type and sequence number of a packet we sent.
std::pair<char, int> Kind(const std::string& packet) {
  const std::size_t mark = packet.find('\x01');
  if (mark == std::string::npos || packet.size() < mark + 4) return {0, -1};
  return {packet[mark + 3], (packet[mark + 2] - 32) & 63};
}

TEST(Receive, DataRepeatedAfterALostAnswerIsAnsweredAgainAndStoredOnce) {
  ScriptLink link;
  link.workDir = FreshDir("repeat");
  link.chunks = {Peer(0, 'S', kPeerInit), Peer(1, 'F', "twice.bin"), Peer(2, 'D', "abc"),
                 Peer(2, 'D', "abc"),     Peer(3, 'D', "def"),       Peer(4, 'Z', ""),
                 Peer(5, 'B', "")};
  EXPECT_TRUE(ReceiveFile(link, ParameterSet{}, true)) << link.log;
  EXPECT_EQ(Contents(fs::path(link.workDir) / "TWICE.BIN"), "abcdef");
  ASSERT_EQ(link.sent.size(), 7u);
  EXPECT_EQ(link.sent[3], link.sent[2]);  // the same answer, exactly
  for (std::size_t i = 0; i < link.sent.size(); ++i) EXPECT_EQ(Kind(link.sent[i]).first, 'Y') << i;
  EXPECT_EQ(link.progress.back(), std::make_pair(6L, 0L));
}

TEST(Receive, ASequenceNumberOutOfOrderEndsTheTransfer) {
  ScriptLink link;
  link.workDir = FreshDir("order");
  link.chunks = {Peer(0, 'S', kPeerInit), Peer(1, 'F', "x.bin"), Peer(5, 'D', "abc")};
  EXPECT_FALSE(ReceiveFile(link, ParameterSet{}, true));
  EXPECT_EQ(Kind(link.sent.back()).first, 'E');
  EXPECT_NE(link.log.find("Download Kermit aborted at "), std::string::npos) << link.log;
}

TEST(Receive, AttributesGiveTheSize) {
  ScriptLink link;
  link.workDir = FreshDir("size");
  link.chunks = {Peer(0, 'S', kPeerInit), Peer(1, 'F', "s.bin"), Peer(2, 'A', "1##123"),
                 Peer(3, 'D', "abc"),     Peer(4, 'Z', ""),      Peer(5, 'B', "")};
  EXPECT_TRUE(ReceiveFile(link, ParameterSet{}, true)) << link.log;
  EXPECT_NE(link.log.find("file size = 123\r\n"), std::string::npos) << link.log;
  EXPECT_EQ(link.progress.back(), std::make_pair(3L, 123L));
}

// A received name never leaves the work directory.
TEST(Receive, NamesStayInTheWorkDirectory) {
  struct Case {
    const char* sent;
    const char* stored;
  };
  for (const Case& c :
       {Case{"../../etc/passwd", "PASSWD"}, Case{"/etc/passwd", "PASSWD"}, Case{"", "NONAME"},
        Case{"..", "NONAME"}, Case{"a\\..\\..\\b.txt", "B.TXT"}, Case{"C:evil.exe", "EVIL.EXE"}}) {
    ScriptLink link;
    const std::string base = FreshDir("names");
    link.workDir = base + "/work";
    fs::create_directories(link.workDir);
    link.chunks = {Peer(0, 'S', kPeerInit), Peer(1, 'F', c.sent), Peer(2, 'D', "data"),
                   Peer(3, 'Z', ""), Peer(4, 'B', "")};
    EXPECT_TRUE(ReceiveFile(link, ParameterSet{}, true)) << c.sent << link.log;
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(base))
      made.push_back(fs::relative(e.path(), base).string());
    EXPECT_EQ(made, (std::vector<std::string>{"work", std::string("work/") + c.stored})) << c.sent;
  }
}

TEST(Receive, AFileThatCannotBeCreatedEndsTheTransfer) {
  ScriptLink link;
  link.workDir = FreshDir("nowhere") + "/missing";
  link.chunks = {Peer(0, 'S', kPeerInit), Peer(1, 'F', "f.bin")};
  EXPECT_FALSE(ReceiveFile(link, ParameterSet{}, true));
  EXPECT_NE(link.log.find("Could not create " + link.workDir + "/F.BIN\r\n"), std::string::npos)
      << link.log;
  EXPECT_EQ(Kind(link.sent.back()).first, 'E');
}

TEST(Receive, TheSendInitGetsDoubleTheRetries) {
  ScriptLink link;  // nothing ever comes
  link.workDir = FreshDir("silent");
  EXPECT_FALSE(ReceiveFile(link, ParameterSet{}, true));
  std::size_t timeOuts = 0;
  for (std::size_t at = 0; (at = link.log.find("Time out (30 sec.)\r\n", at)) != std::string::npos;
       ++at)
    ++timeOuts;
  EXPECT_EQ(timeOuts, 11u) << link.log;
  EXPECT_NE(link.log.find("Too many retries\r\n"), std::string::npos);
  // A refusal after each time-out but the last, then the error packet with
  // both sequence numbers the other side may wait for.
  ASSERT_EQ(link.sent.size(), 12u);
  EXPECT_EQ(Kind(link.sent.front()), std::make_pair('N', 0));
  EXPECT_EQ(Kind(link.sent[10]), std::make_pair('E', 0));
  EXPECT_EQ(Kind(link.sent[11]), std::make_pair('E', 1));
}

TEST(Cancel, TheUserAbortGoesOutAsAnErrorPacket) {
  ScriptLink link;
  link.workDir = FreshDir("cancel");
  link.cancel = true;
  EXPECT_FALSE(ReceiveFile(link, ParameterSet{}, true));
  EXPECT_NE(link.log.find("User abort\r\nDownload Kermit aborted at "), std::string::npos)
      << link.log;
  ASSERT_EQ(link.sent.size(), 2u);
  for (const std::string& packet : link.sent)
    EXPECT_NE(packet.find("EUSER ABORT"), std::string::npos) << packet;
}

// Sending: a refusal of the next packet stands for the acknowledgement of
// this one, and every packet sent with padding starts with its pad characters.
class UploadLink : public ScriptLink {
 public:
  bool askUploadName(std::string& directory, std::string& name) override {
    directory = dir;
    name = file;
    return true;
  }
  std::string dir, file;
};

TEST(Send, ARefusalOfTheNextPacketCountsAsAnAnswer) {
  UploadLink link;
  link.dir = FreshDir("send");
  link.file = "up.bin";
  std::ofstream(fs::path(link.dir) / link.file, std::ios::binary) << "hello";
  ParameterSet set;
  set.padCount = 3;
  link.chunks = {Peer(0, 'Y', kPeerInit, 1), Peer(2, 'N', ""), Peer(2, 'Y', ""), Peer(3, 'Y', ""),
                 Peer(4, 'Y', "")};
  EXPECT_TRUE(SendFile(link, set, true)) << link.log;
  ASSERT_EQ(link.sent.size(), 5u);
  const char types[] = {'S', 'F', 'D', 'Z', 'B'};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(link.sent[i].substr(0, 4), std::string("\0\0\0\x01", 4)) << i;
    EXPECT_EQ(Kind(link.sent[i]), std::make_pair(types[i], static_cast<int>(i))) << i;
  }
  EXPECT_NE(link.sent[2].find("hello"), std::string::npos);
}

// Any byte stream ends the receive, with its log's last line, and leaves
// nothing outside the work directory: noise with marks and packet-like runs.
TEST(Receive, NoiseEndsCleanly) {
  const std::string base = FreshDir("noise");
  const std::string work = base + "/work";
  fs::create_directories(work);
  std::uint32_t x = 12345;
  auto next = [&] { return x = x * 1103515245u + 12345u, (x >> 16) & 0xFF; };
  for (int round = 0; round < 200; ++round) {
    ScriptLink link;
    link.workDir = work;
    link.chunks = {Peer(0, 'S', kPeerInit)};
    for (int k = 0; k < 8; ++k) {
      std::string chunk;
      const int n = static_cast<int>(next() % 300);
      for (int i = 0; i < n; ++i) chunk += static_cast<char>(next() % 7 == 0 ? 1 : next());
      // Now and then a real packet among the noise.
      if (next() % 3 == 0)
        chunk += Peer(k + 1, "FDAZBXE"[next() % 7], std::string(next() % 20, '#'));
      link.chunks.push_back(chunk);
    }
    ReceiveFile(link, ParameterSet{}, true);
    const std::string log = link.log;
    ASSERT_FALSE(log.empty());
    const std::size_t last = log.rfind("Download Kermit ");
    ASSERT_NE(last, std::string::npos) << log;
    EXPECT_TRUE(log.compare(last, 25, "Download Kermit aborted a") == 0 ||
                log.compare(last, 23, "Download Kermit ended a") == 0)
        << log;
  }
  for (const auto& e : fs::directory_iterator(base)) EXPECT_EQ(e.path().filename(), "work");
}

// On a line of 7 bits, a peer that refuses the 8-bit prefix cannot take a
// byte with its 8th bit set: the transfer ends instead of damaging it.
TEST(Send, EightBitDataOnASevenBitLineNeedsThePrefix) {
  UploadLink link;
  link.dir = FreshDir("seven");
  link.file = "high.bin";
  std::ofstream(fs::path(link.dir) / link.file, std::ios::binary) << "abc\xE9";
  link.chunks = {Peer(0, 'Y', "z* @-#N3~*!  ", 1), Peer(1, 'Y', "")};
  EXPECT_FALSE(SendFile(link, ParameterSet{}, false));
  EXPECT_NE(link.log.find("8-bit data needs 8th-bit prefixing on a 7-bit line\r\n"),
            std::string::npos)
      << link.log;
  EXPECT_EQ(Kind(link.sent.back()).first, 'E');
  for (const std::string& packet : link.sent) EXPECT_EQ(packet.find('\xE9'), std::string::npos);
}

}  // namespace
}  // namespace corvil::kermit
