// The real cvilothr started by a host built on the transfer host, receiving
// from the test sender on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"

namespace corvil::testing {
namespace {

using transfer::TransferHost;

class LineWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = MakeTestDir(name);
    work = dir + "/work";
    std::filesystem::create_directories(work);
    rig = std::make_unique<HostRig>(dir, work);
  }
  void TearDown() override {
    rig.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  // The sender of `bytes` as "name" with the given options.
  bool Connect(const std::string& bytes, const std::string& name, const std::string& options = "") {
    source = dir + "/source.bin";
    report = dir + "/report.txt";
    WriteFile(source, bytes);
    return rig->ConnectPeer(std::string(LINE_SENDER) + " --file " + source + " --name " + name +
                            " --report " + report + (options.empty() ? "" : " " + options));
  }

  bool RunToEnd(double seconds = 20) {
    return rig->RunUntil([&] { return !rig->host().Running() && rig->WorkerExited(); }, seconds);
  }

  std::string dir, work, source, report;
  std::unique_ptr<HostRig> rig;
};

TEST_F(LineWorkerTest, ReceivesAFileOfThreeBlocksByteForByte) {
  const std::string bytes = TestBytes(5000, 1);
  ASSERT_TRUE(Connect(bytes, "pub/Data.File.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  EXPECT_TRUE(rig->front.busy || rig->host().Running());
  ASSERT_TRUE(RunToEnd());

  EXPECT_EQ(ReadFile(work + "/DATA.FILE.BIN"), bytes);
  // Every answer the server read, in order: the last block has 904 bytes.
  EXPECT_EQ(ReadFile(report), " I1.0 0 Velanor\n NOK\n MOK\n NOK\n MOK\n NOK\n MOK\n GOK\n");
  const std::string log = rig->LogText();
  const std::string stamp = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}";
  EXPECT_TRUE(std::regex_match(
      log, std::regex("Download started at " + stamp + "\r\n" + "Receiving file " + work +
                      "/DATA.FILE.BIN\r\n" + "Download ended at " + stamp + "\r\n")))
      << log;

  // The host saw the whole file and gave everything back.
  EXPECT_EQ(rig->host().BytesDone(), 5000);
  EXPECT_EQ(rig->host().FileSize(), 5000);
  EXPECT_EQ(rig->host().FileName(), "Data.File.bin");
  ASSERT_FALSE(rig->front.shown.empty());
  EXPECT_EQ(rig->front.shown.back().percentText, "100.0%");
  EXPECT_EQ(rig->front.dialog, 0);
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->front.caption, "Corvil");
  EXPECT_EQ(rig->host().Worker(), 0);
}

TEST_F(LineWorkerTest, DamagedAndLostSubPacketsAreAskedAgain) {
  const std::string bytes = TestBytes(4500, 2);
  // Sub-packet 3 of block 1 damaged, 0 of block 0 lost, 5 of block 2 sent
  // damaged then right (the second copy replaces the first), noise between
  // packets and noise packets before the announcement.
  ASSERT_TRUE(
      Connect(bytes, "noisy.dat", "--damage 1.3 --drop 0.0 --twice 2.5 --noise --before 4"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ReadFile(work + "/NOISY.DAT"), bytes);
  EXPECT_EQ(ReadFile(report),
            " I1.0 0 Velanor\n NOK\n F \n MOK\n NOK\n F#\n MOK\n NOK\n MOK\n GOK\n");
  EXPECT_NE(rig->LogText().find("Download ended at"), std::string::npos);
}

TEST_F(LineWorkerTest, WithoutAnAnnouncementInNinePacketsTheDownloadAborts) {
  ASSERT_TRUE(Connect(TestBytes(100, 3), "late.bin", "--before 9"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  const std::string log = rig->LogText();
  EXPECT_NE(log.find("Download aborted at"), std::string::npos) << log;
  EXPECT_EQ(log.find("Receiving file"), std::string::npos);
  EXPECT_FALSE(rig->front.busy);
}

TEST_F(LineWorkerTest, CancelEndsTheDownloadWithItsAbortedLine) {
  ASSERT_TRUE(Connect(TestBytes(5000, 4), "slow.bin", "--stall-block 1"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() == 2048; }, 10));
  rig->host().Cancel();
  EXPECT_TRUE(rig->front.cancel);
  ASSERT_TRUE(RunToEnd(5));
  const std::string log = rig->LogText();
  EXPECT_NE(log.find("Download aborted at"), std::string::npos) << log;
  EXPECT_EQ(log.find("Download ended at"), std::string::npos);
  EXPECT_FALSE(rig->front.cancel);
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->front.dialog, 0);
  // What arrived before the cancel is kept.
  EXPECT_EQ(ReadFile(work + "/SLOW.BIN").size(), 2048u);
}

TEST_F(LineWorkerTest, AKilledWorkerLeavesTheHostReady) {
  ASSERT_TRUE(Connect(TestBytes(5000, 5), "killed.bin", "--stall-block 1"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() == 2048; }, 10));
  EXPECT_TRUE(rig->front.busy);
  EXPECT_EQ(rig->front.caption,
            "R\xE9"
            "ception de killed.bin");
  ASSERT_EQ(kill(rig->host().WorkerPid(), SIGKILL), 0);
  ASSERT_TRUE(rig->RunUntil([&] { return !rig->host().Running(); }, 5));
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->front.dialog, 0);
  EXPECT_EQ(rig->front.caption, "Corvil");
  EXPECT_EQ(rig->host().Worker(), 0);
  // Bytes now go to the terminal again.
  EXPECT_EQ(rig->host().StartReceive(cmd::ProtoLine) == TransferHost::StartResult::Busy, false);
}

TEST_F(LineWorkerTest, TheWorkerEndsWhenTheHostShutsDown) {
  ASSERT_TRUE(Connect(TestBytes(5000, 6), "quit.bin", "--stall-block 1"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() == 2048; }, 10));
  const pid_t worker = rig->host().WorkerPid();
  rig->host().OnQuit();  // the host's loop got WM_QUIT: it tells the worker, then exits
  rig->CloseHost();
  int status = 0;
  ASSERT_TRUE(WaitForExit(worker, 5, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(rig->LogText().find("Download aborted at"), std::string::npos);
}

TEST_F(LineWorkerTest, TheWorkerEndsWhenTheHostVanishes) {
  ASSERT_TRUE(Connect(TestBytes(5000, 7), "gone.bin", "--stall-block 1"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() == 2048; }, 10));
  const pid_t worker = rig->host().WorkerPid();
  rig->CloseHost();  // no Corvil_Stop: the link just closes
  int status = 0;
  ASSERT_TRUE(WaitForExit(worker, 5, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(rig->LogText().find("Download aborted at"), std::string::npos);
}

TEST_F(LineWorkerTest, StartedToSendTheWorkerEndsWithoutSending) {
  ASSERT_TRUE(Connect(TestBytes(10, 8), "none.bin"));
  WriteFile(dir + "/up.bin", "x");
  rig->front.chosenDir = dir;
  rig->front.chosenName = "up.bin";
  ASSERT_EQ(rig->host().StartSend(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd(5));
  EXPECT_EQ(rig->LogText(), "");
  EXPECT_FALSE(rig->front.busy);
}

}  // namespace
}  // namespace corvil::testing
