// The real cvilxyzm started by the transfer host, against lrzsz on a
// pseudo-terminal: the worker shell at line speed, with its pacing.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"

namespace corvil::testing {
namespace {

using transfer::TransferHost;

class XyzWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    work = dir + "/work";
    std::filesystem::create_directories(work);
    rig = std::make_unique<HostRig>(dir, work);
  }
  void TearDown() override {
    rig.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  bool RunToEnd(double seconds = 30) {
    return rig->RunUntil([&] { return !rig->host().Running() && rig->WorkerExited(); }, seconds);
  }

  std::string dir, work;
  std::unique_ptr<HostRig> rig;
};

TEST_F(XyzWorkerTest, ZModemDownloadArrivesWhole) {
  const std::string bytes = TestBytes(1 << 20, 11);
  WriteFile(dir + "/data.bin", bytes);
  ASSERT_TRUE(rig->ConnectPeer("sz -q data.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().Worker() != 0; }, 5));
  EXPECT_TRUE(rig->port()->settings().xonXoff);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ReadFile(work + "/DATA.BIN"), bytes);
  EXPECT_FALSE(rig->port()->settings().xonXoff);
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->host().BytesDone(), 1 << 20);
  const std::string log = rig->LogText();
  EXPECT_EQ(log.rfind("Download ZModem started at ", 0), 0u) << log;
  EXPECT_NE(log.find("Normally terminated at "), std::string::npos) << log;
}

// A worker killed in the middle: the host ends the log's entry, cancels the
// far end, drops the rest of its stream rather than drawing it, and then
// tells the user.
TEST_F(XyzWorkerTest, AWorkerKilledInTheMiddleIsEndedByTheHost) {
  WriteFile(dir + "/big.bin", TestBytes(8 << 20, 14));
  ASSERT_TRUE(rig->ConnectPeer("sz -q big.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() >= 100000; }, 20));
  ASSERT_EQ(kill(rig->host().WorkerPid(), SIGKILL), 0);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->WorkerExited() && !rig->host().Running(); }, 30));
  EXPECT_EQ(rig->front.workerDied, 1);
  EXPECT_EQ(rig->userMessages, 0);  // nothing of the transfer reached the terminal
  const std::string log = rig->LogText();
  const size_t end = log.rfind("\tWorker ended unexpectedly, ");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_NE(log.find(" bytes received\r\nAbnormally terminated at ", end), std::string::npos)
      << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  EXPECT_FALSE(rig->front.busy);
  // The line is the terminal's again.
  EXPECT_NE(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Busy);
}

TEST_F(XyzWorkerTest, ZModemUploadSendsTheChosenFileUnderItsOwnName) {
  const std::string bytes = TestBytes(300000, 12);
  std::filesystem::create_directories(dir + "/Up Folder");
  WriteFile(dir + "/Up Folder/Mixed.Bin", bytes);
  rig->front.chosenDir = dir + "/Up Folder";
  rig->front.chosenName = "Mixed.Bin";
  ASSERT_TRUE(rig->ConnectPeer("rz -y"));
  ASSERT_EQ(rig->host().StartSend(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  rig->StopPeer();
  EXPECT_EQ(ReadFile(dir + "/Mixed.Bin"), bytes);
  EXPECT_NE(rig->LogText().find("Normally terminated at "), std::string::npos) << rig->LogText();
}

TEST_F(XyzWorkerTest, YModemBatchDownloadThroughTheRing) {
  const std::string bytes = TestBytes(70000, 13);
  WriteFile(dir + "/batch.dat", bytes);
  ASSERT_TRUE(rig->ConnectPeer("sb -q batch.dat"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoYModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ReadFile(work + "/BATCH.DAT"), bytes);
}

}  // namespace
}  // namespace corvil::testing
