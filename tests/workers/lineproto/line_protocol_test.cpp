#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/workers/lineproto/script_link.h"
#include "workers/engine/local_name.h"
#include "workers/lineproto/line_packet.h"
#include "workers/lineproto/line_receive.h"

namespace corvil::lineproto {
namespace {

using testing::ScriptLink;
using worker::DisplayName;
using worker::LocalFileName;
using worker::LocalPath;

// The server's side, written from the packet rules.
std::string Encode(const std::string& b) {
  std::string out;
  for (size_t i = 0; i < b.size(); i += 3) {
    const size_t n = std::min<size_t>(3, b.size() - i);
    const unsigned b0 = static_cast<unsigned char>(b[i]);
    const unsigned b1 = n > 1 ? static_cast<unsigned char>(b[i + 1]) : 0;
    const unsigned b2 = n > 2 ? static_cast<unsigned char>(b[i + 2]) : 0;
    out += static_cast<char>((b0 & 63) + 32);
    out += static_cast<char>(((b0 >> 6) | ((b1 & 15) << 2)) + 32);
    if (n > 1) out += static_cast<char>(((b1 >> 4) | ((b2 & 3) << 4)) + 32);
    if (n > 2) out += static_cast<char>((b2 >> 2) + 32);
  }
  return out;
}

std::string ServerPacket(char type, int seq, const std::string& data, int checkDelta = 0) {
  const char len = static_cast<char>(data.size() + 32);
  const char seqc = static_cast<char>(seq + 32);
  const int check = Checksum(len, seqc, type, data) + 32 + checkDelta;
  return std::string("\x0C") + len + seqc + type + data + static_cast<char>(check);
}

std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) ^ (i >> 3));
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LinePacket, ThreeBytesInFourCharacters) {
  EXPECT_EQ(DecodeData("!)T0"), (std::vector<uint8_t>{'A', 'B', 'C'}));
  EXPECT_EQ(DecodeData("!)"), (std::vector<uint8_t>{'A'}));
  EXPECT_EQ(DecodeData("!)T"), (std::vector<uint8_t>{'A', 'B'}));
  EXPECT_TRUE(DecodeData("!").empty());
  const std::string all = Bytes(256);
  const std::vector<uint8_t> back = DecodeData(Encode(all));
  EXPECT_EQ(std::string(back.begin(), back.end()), all);
  EXPECT_EQ(Encode(Bytes(64)).size(), 86u);  // a full sub-packet fits in 90
  EXPECT_EQ(DecodeText(Encode(std::string("AB\0CD", 5))), "AB");
}

TEST(LinePacket, AnswersEndWithTheEnvoiKey) {
  const std::vector<uint8_t> nok = AnswerPacket(" NOK");
  EXPECT_EQ(std::string(nok.begin(), nok.end()),
            "\t\" NOKJ\x13"
            "A");
  const std::vector<uint8_t> hello = AnswerPacket(" I1.0 0 Velanor");
  EXPECT_EQ(hello[0], 0x09);
  EXPECT_EQ(hello[1], 13 + 32);
  EXPECT_EQ(std::string(hello.begin() + 2, hello.begin() + 17), " I1.0 0 Velanor");
  EXPECT_EQ(hello[17], Checksum(hello[1], ' ', 'I', "1.0 0 Velanor") + 32);
  EXPECT_TRUE(AnswerPacket("x").empty());
}

TEST(LinePacket, TheReaderSkipsNulsLengthsOutOfRangeAndBrokenPackets) {
  ScriptLink link;
  link.chunks = {std::string("junk\0\x0C\x7F", 7) +  // LEN 95: look for the next FF
                 std::string("\x0C", 1) + "#" +      // cut short by the next FF
                 ServerPacket('D', 3, "!)T0").insert(2, std::string("\0", 1)) +
                 ServerPacket('M', 0, "")};
  Packet p;
  ASSERT_TRUE(ReadPacket(link, p));
  EXPECT_EQ(p.type, 'D');
  EXPECT_EQ(p.seq(), 3);
  EXPECT_EQ(p.data, "!)T0");
  EXPECT_TRUE(ChecksumMatches(p));
  ASSERT_TRUE(ReadPacket(link, p));
  EXPECT_EQ(p.type, 'M');
  EXPECT_FALSE(ReadPacket(link, p));  // nothing more: a failed read
}

TEST(LocalName, TheServersNameMadeSafe) {
  struct Case {
    const char* server;
    const char* local;
  } cases[] = {
      {"pub/Data.File.bin", "DATA.FILE.BIN"},
      {"C:\\DOS\\readme.txt", "README.TXT"},
      {"archive.tar.gz", "ARCHIVE.TAR.GZ"},
      {"photo.jpeg", "PHOTO.JPE"},
      {"my file!.zip", "MYXFILEX.ZIP"},
      {"noext", "NOEXT"},
      {"dir/", "NONAME"},
      {"..", "NONAME"},
      {".", "NONAME"},
      {"a|b^c;d", "D"},
      {"x.", "X"},
      {"caf\xC3\xA9.txt", "CAFXX.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalFileName(c.server), c.local) << c.server;
  EXPECT_EQ(DisplayName("a/b\\c:d.e"), "d.e");
  EXPECT_EQ(LocalPath("/w", "F"), "/w/F");
  EXPECT_EQ(LocalPath("/w/", "F"), "/w/F");
  EXPECT_EQ(LocalPath("", "F"), "F");
}

class LineReceiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(CORVIL_TEST_TMP) /
          ("lineproto-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    link.workDir = dir.string();
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  static std::string Announce(const std::string& name, size_t size) {
    return ServerPacket('I', 0, Encode(name + " " + std::to_string(size)));
  }
  static std::string Header(size_t count) {
    return ServerPacket('N', 0, Encode("BLOC " + std::to_string(count) + " "));
  }
  static std::string Sub(const std::string& data, int s, int checkDelta = 0) {
    return ServerPacket('D', s, Encode(data.substr(static_cast<size_t>(s) * 64, 64)), checkDelta);
  }

  std::filesystem::path dir;
  ScriptLink link;
};

TEST_F(LineReceiveTest, AResentSubPacketFillsItsSlot) {
  const std::string data = Bytes(130);  // 3 sub-packets
  link.chunks = {
      Announce("remote/file.txt", data.size()),
      Header(data.size()),                                                       // after " I1.0..."
      Sub(data, 0, 1) + Sub(data, 1) + Sub(data, 2) + ServerPacket('M', 0, ""),  // after " NOK"
      Sub(data, 0) + ServerPacket('M', 0, ""),                                   // after " F "
  };
  EXPECT_TRUE(ReceiveFile(link));
  EXPECT_EQ(link.Answers(),
            (std::vector<std::string>{" I1.0 0 Velanor", " NOK", " F ", " MOK", " GOK"}));
  EXPECT_EQ(ReadAll((dir / "FILE.TXT").string()), data);
  EXPECT_EQ(link.progress.front(), (std::pair<long, long>(0, 130)));
  EXPECT_EQ(link.progress.back(), (std::pair<long, long>(130, 130)));
  EXPECT_NE(link.log.find("Receiving file " + (dir / "FILE.TXT").string() + "\r\n"),
            std::string::npos);
  EXPECT_NE(link.log.find("Download ended at "), std::string::npos);
}

TEST_F(LineReceiveTest, APacketOtherThanDataAfterTheBlockHeaderIsAnsweredAgain) {
  const std::string data = Bytes(64);
  link.chunks = {Announce("f", 64), Header(64), ServerPacket('X', 0, ""),
                 Sub(data, 0) + ServerPacket('M', 0, "")};
  EXPECT_TRUE(ReceiveFile(link));
  EXPECT_EQ(link.Answers(),
            (std::vector<std::string>{" I1.0 0 Velanor", " NOK", " NOK", " MOK", " GOK"}));
  EXPECT_EQ(ReadAll((dir / "F").string()), data);
}

// Found by fuzzing: a negative size was shown as the file's size.
TEST_F(LineReceiveTest, ANegativeSizeIsNoSize) {
  link.chunks = {ServerPacket('I', 0, Encode("neg.txt -9"))};
  EXPECT_TRUE(ReceiveFile(link));
  ASSERT_FALSE(link.progress.empty());
  EXPECT_EQ(link.progress.front(), (std::pair<long, long>(0, 0)));
  EXPECT_EQ(ReadAll((dir / "NEG.TXT").string()), "");
}

TEST_F(LineReceiveTest, ABlockLargerThanItsTableAborts) {
  link.chunks = {Announce("big.bin", 5000), Header(4096)};
  EXPECT_FALSE(ReceiveFile(link));
  EXPECT_NE(link.log.find("Download aborted at "), std::string::npos);
  EXPECT_EQ(link.Answers().size(), 1u);
}

TEST_F(LineReceiveTest, AFileThatCannotBeCreatedAborts) {
  link.workDir = (dir / "missing").string();
  link.chunks = {Announce("x.bin", 10)};
  EXPECT_FALSE(ReceiveFile(link));
  EXPECT_NE(link.log.find("Unable to open file " + (dir / "missing" / "X.BIN").string() + "\r\n"),
            std::string::npos);
  EXPECT_NE(link.log.find("Download aborted at "), std::string::npos);
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(LineReceiveTest, ACancelDuringAWaitAbortsAndKeepsWhatArrived) {
  // The user cancels while the worker waits for the block header.
  struct CancelAfterHello : ScriptLink {
    void sendBytes(const std::uint8_t* data, std::size_t n) override {
      ScriptLink::sendBytes(data, n);
      cancel = true;
    }
  } cancelling;
  cancelling.workDir = dir.string();
  cancelling.chunks = {Announce("c.bin", 100)};
  EXPECT_FALSE(ReceiveFile(cancelling));
  EXPECT_NE(cancelling.log.find("Download aborted at "), std::string::npos);
  EXPECT_EQ(cancelling.Answers(), (std::vector<std::string>{" I1.0 0 Velanor"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "C.BIN"));
}

TEST_F(LineReceiveTest, AnyByteStreamEndsTheDownloadCleanly) {
  // Random bytes mixed with packets of every type and wild fields: the
  // download ends (here when the script runs out) without a crash.
  uint32_t x = 12345;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  const char types[] = "IDNMXF";
  for (int run = 0; run < 200; ++run) {
    ScriptLink fuzz;
    fuzz.workDir = dir.string();
    std::string first = Announce("f" + std::to_string(run), next() % 9000);
    for (int c = 0; c < 12; ++c) {
      std::string chunk;
      for (int k = 0; k < 8; ++k) {
        if (next() % 3 == 0) {
          chunk += static_cast<char>(next());
        } else {
          std::string data;
          const size_t n = next() % 95;
          for (size_t d = 0; d < n; ++d) data += static_cast<char>(32 + next() % 64);
          chunk += ServerPacket(
              types[next() % 6], static_cast<int>(next() % 40) - 4,
              next() % 2 ? data : Encode("BLOC " + std::to_string(next() % 2100) + " "),
              next() % 4 == 0 ? 1 : 0);
        }
      }
      fuzz.chunks.push_back(c == 0 ? first + chunk : chunk);
    }
    ReceiveFile(fuzz);
    EXPECT_NE(fuzz.log.find(" at "), std::string::npos);
  }
}

}  // namespace
}  // namespace corvil::lineproto
