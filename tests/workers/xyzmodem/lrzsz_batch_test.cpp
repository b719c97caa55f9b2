// Batches, names, resumed files, remote commands, cancels and damaged lines,
// against the real lrzsz programs.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/workers/xyzmodem/rig.h"

namespace corvil::testing {
namespace {

namespace fs = std::filesystem;

struct BatchFile {
  const char* sent;
  const char* stored;
  std::size_t size;
};

const BatchFile kBatch[] = {
    {"alpha.bin", "ALPHA.BIN", 30011},
    {"empty.txt", "EMPTY.TXT", 0},
    {"\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage.txt", "_T____LA.TXT", 5000},  // "été à la plage.txt"
};

void expectBatch(Rig& rig, const std::vector<std::string>& contents) {
  for (std::size_t i = 0; i < std::size(kBatch); ++i)
    EXPECT_EQ(difference(readFile(rig.workDir + "/" + kBatch[i].stored), contents[i]), "")
        << kBatch[i].stored;
}

std::vector<std::string> writeBatch(Rig& rig, std::string& args) {
  std::vector<std::string> contents;
  for (const BatchFile& f : kBatch) {
    contents.push_back(randomBytes(f.size, static_cast<unsigned>(f.size)));
    writeFile(rig.peerDir + "/" + f.sent, contents.back());
    args += std::string(" '") + f.sent + "'";
  }
  return contents;
}

TEST(Batch, ZModemDownloadsThreeFiles) {
  Rig rig("z_batch");
  std::string args;
  auto contents = writeBatch(rig, args);
  ASSERT_TRUE(rig.start("sz -q" + args));
  EXPECT_TRUE(rig.run(325, true)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  expectBatch(rig, contents);
  EXPECT_TRUE(rig.link->logHas("Receiving file \xC3\xA9t\xC3\xA9 \xC3\xA0 la plage.txt\r\n"));
}

TEST(Batch, YModemDownloadsThreeFiles) {
  Rig rig("y_batch");
  std::string args;
  auto contents = writeBatch(rig, args);
  ASSERT_TRUE(rig.start("sb -q" + args));
  EXPECT_TRUE(rig.run(323, true, 38400)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  expectBatch(rig, contents);
}

// Two names that shorten alike: the second file gets a numbered name instead
// of being taken for a broken-off copy of the first.
TEST(Batch, NamesThatShortenAlikeKeepBothFiles) {
  for (auto [protocol, sender] : {std::pair{325, "sz -q"}, std::pair{323, "sb -q"}}) {
    Rig rig("batch_alike");
    std::string first = randomBytes(7000, 21), second = randomBytes(9000, 22);
    writeFile(rig.peerDir + "/report-2023-01.pdf", first);
    writeFile(rig.peerDir + "/report-2023-02.pdf", second);
    ASSERT_TRUE(rig.start(std::string(sender) + " report-2023-01.pdf report-2023-02.pdf"));
    EXPECT_TRUE(rig.run(protocol, true, 38400)) << rig.link->logText();
    EXPECT_TRUE(rig.peerEnded());
    EXPECT_EQ(difference(readFile(rig.workDir + "/REPORT-2.PDF"), first), "") << sender;
    EXPECT_EQ(difference(readFile(rig.workDir + "/REPORT-1.PDF"), second), "") << sender;
    EXPECT_FALSE(rig.link->logHas("\tFile exists\r\n")) << rig.link->logText();
  }
}

TEST(Upload, ZModemSendsAnEmptyFileAndAccentedName) {
  for (const char* name : {"empty file", "caf\xC3\xA9 cr\xC3\xA8me.bin"}) {
    Rig rig("z_up_names");
    std::string data = *name == 'e' ? std::string() : randomBytes(3000, 3);
    writeFile(rig.workDir + "/" + name, data);
    ASSERT_TRUE(rig.start("rz -y"));
    rig.link->uploadDir = rig.workDir;
    rig.link->uploadName = name;
    EXPECT_TRUE(rig.run(325, false)) << rig.link->logText();
    EXPECT_TRUE(rig.peerEnded());
    ASSERT_TRUE(fs::exists(rig.peerDir + "/" + name)) << name;
    EXPECT_EQ(difference(readFile(rig.peerDir + "/" + name), data), "");
  }
}

// A receiver that keeps its own copy skips the file; the transfer still ends normally.
TEST(Upload, ZModemFileSkippedByTheReceiver) {
  Rig rig("z_up_skip");
  writeFile(rig.workDir + "/up.bin", randomBytes(50000, 8));
  writeFile(rig.peerDir + "/up.bin", "theirs");
  ASSERT_TRUE(rig.start("rz -p"));
  rig.link->uploadDir = rig.workDir;
  rig.link->uploadName = "up.bin";
  EXPECT_TRUE(rig.run(325, false)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  EXPECT_EQ(readFile(rig.peerDir + "/up.bin"), "theirs");
}

TEST(Upload, MissingFileIsAnOpenError) {
  Rig rig("z_up_missing");
  ASSERT_TRUE(rig.start("rz -y"));
  rig.link->uploadDir = rig.workDir;
  rig.link->uploadName = "nothing.bin";
  EXPECT_FALSE(rig.run(325, false));
  EXPECT_TRUE(rig.link->logHas("\tOpen error\r\nAbnormally terminated at "));
  EXPECT_TRUE(rig.peerEnded());  // the cancel sequence stops the peer
}

// A file already here is resumed at its length rounded down to 512, and cut
// to what the sender has.
struct Resume {
  const char* label;
  std::size_t remote, local, localValid;  // local: that many bytes, the first localValid right
  const char* seek;
};

const Resume kResumes[] = {
    {"partial", 100000, 5000, 5000, "\tSeek (ZRPOS) at 4608\r\n"},
    {"longer_tail", 4700, 5000, 4700, "\tSeek (ZRPOS) at 4608\r\n"},
    {"bigger_than_remote", 3000, 9000, 0, "\tSeek (ZRPOS) at 0\r\n"},
};

class ResumeTest : public ::testing::TestWithParam<Resume> {};

TEST_P(ResumeTest, EndsWithTheSendersFile) {
  const Resume& r = GetParam();
  Rig rig(std::string("resume_") + r.label);
  std::string data = randomBytes(r.remote, 11);
  writeFile(rig.peerDir + "/data.bin", data);
  std::string local = data.substr(0, r.localValid) + randomBytes(r.local - r.localValid, 12);
  writeFile(rig.workDir + "/DATA.BIN", local);
  ASSERT_TRUE(rig.start("sz -q data.bin"));
  EXPECT_TRUE(rig.run(325, true)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  EXPECT_EQ(difference(readFile(rig.workDir + "/DATA.BIN"), data), "");
  EXPECT_TRUE(
      rig.link->logHas("\tFile exists\r\n\tCurrent size : " + std::to_string(r.local) + "\r\n"));
  EXPECT_TRUE(rig.link->logHas(r.seek)) << rig.link->logText();
}

INSTANTIATE_TEST_SUITE_P(ZModem, ResumeTest, ::testing::ValuesIn(kResumes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RemoteCommand, IsAcknowledgedAndNeverRun) {
  Rig rig("z_command");
  ASSERT_TRUE(rig.start("sz -q -c 'touch RAN'"));
  EXPECT_TRUE(rig.run(325, true)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  EXPECT_FALSE(fs::exists(rig.peerDir + "/RAN"));
  EXPECT_FALSE(fs::exists(rig.workDir + "/RAN"));
  EXPECT_FALSE(fs::exists("RAN"));
}

TEST(Names, PathsFromTheSenderStayInTheWorkDirectory) {
  Rig rig("z_paths");
  fs::create_directories(rig.peerDir + "/sub/deeper");
  std::string data = randomBytes(1234, 4);
  std::string full = rig.peerDir + "/sub/deeper/passwd";
  writeFile(full, data);
  ASSERT_TRUE(rig.start("sz -q -f " + full));
  EXPECT_TRUE(rig.run(325, true)) << rig.link->logText();
  EXPECT_TRUE(rig.peerEnded());
  EXPECT_TRUE(rig.link->logHas("Receiving file " + full.substr(1)) ||
              rig.link->logHas("Receiving file " + full))
      << rig.link->logText();
  EXPECT_EQ(difference(readFile(rig.workDir + "/PASSWD"), data), "");
  std::size_t entries = 0;
  for (auto& e : fs::directory_iterator(rig.workDir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}

// The user's cancel in the middle: the cancel sequence goes out, the peer ends.
std::vector<std::uint8_t> cancelSequence() {
  std::vector<std::uint8_t> s(10, 0x18);
  s.insert(s.end(), 10, 0x08);
  return s;
}

TEST(Cancel, DownloadStopsTheSender) {
  for (auto [protocol, command] :
       {std::pair{325, "sz -q data.bin"}, std::pair{323, "sb -q data.bin"}}) {
    Rig rig("cancel_down");
    writeFile(rig.peerDir + "/data.bin", randomBytes(3000000, 5));
    ASSERT_TRUE(rig.start(command));
    rig.link->cancelAfterReceived = protocol == 325 ? 200000 : 20000;
    rig.link->recordSent = true;
    EXPECT_FALSE(rig.run(protocol, true, 38400));
    EXPECT_TRUE(rig.link->logHas("Abnormally terminated at ")) << rig.link->logText();
    EXPECT_EQ(rig.link->lastSent, cancelSequence());
    EXPECT_TRUE(rig.peerEnded()) << command;
    EXPECT_LT(fs::file_size(rig.workDir + "/DATA.BIN"), 3000000u);
  }
}

TEST(Cancel, UploadStopsTheReceiver) {
  for (auto [protocol, command] : {std::pair{325, "rz -y"}, std::pair{323, "rb -y"}}) {
    Rig rig("cancel_up");
    writeFile(rig.workDir + "/up.bin", randomBytes(3000000, 6));
    ASSERT_TRUE(rig.start(command));
    rig.link->uploadDir = rig.workDir;
    rig.link->uploadName = "up.bin";
    // lrzsz's X/YModem receivers drop what they read ahead once they ACK a
    // block: cancel while they wait for the next one, as a user would.
    if (protocol == 325)
      rig.link->cancelAfterSent = 100000;
    else
      rig.link->cancelAfterReceived = 40;
    EXPECT_FALSE(rig.run(protocol, false, 38400));
    EXPECT_TRUE(rig.link->logHas("Abnormally terminated at ")) << rig.link->logText();
    EXPECT_EQ(rig.link->lastSent, cancelSequence());
    EXPECT_TRUE(rig.peerEnded()) << command;
  }
}

}  // namespace
}  // namespace corvil::testing
