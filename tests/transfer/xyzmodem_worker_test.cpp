// The real cvilxyzm started by the transfer host, against lrzsz on a
// pseudo-terminal: the worker shell at line speed, with its pacing.
#include <gtest/gtest.h>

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
