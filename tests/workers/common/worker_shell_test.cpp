// The worker shell in a real worker process (worker_probe) under a host made
// of the transfer host: its primitives, its start-up and its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "common/charset.h"
#include "resources/ids.h"
#include "shell/platform/program_start.h"
#include "shell/settings/profile.h"
#include "tests/transfer/host_rig.h"

namespace corvil::testing {
namespace {

using transfer::TransferHost;

class WorkerShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    rig = std::make_unique<HostRig>(dir, dir);
    rig->host().SetProgramStarter([](std::string_view line) {
      std::string l(line);
      l.replace(0, l.find(' '), WORKER_PROBE);
      return platform::StartProgram(l);
    });
  }
  void TearDown() override {
    rig.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  // Starts the probe on `scenario` and waits until it is in the slot.
  bool Start(const std::string& scenario) {
    rig->front.entry = scenario;
    if (rig->host().StartReceive(cmd::ProtoLine) != TransferHost::StartResult::Started)
      return false;
    return rig->RunUntil([&] { return rig->host().Worker() != 0; }, 5);
  }
  bool RunToEnd(double seconds = 5) {
    return rig->RunUntil([&] { return !rig->host().Running() && rig->WorkerExited(); }, seconds);
  }
  std::string Log() { return rig->LogText(); }

  std::string dir;
  std::unique_ptr<HostRig> rig;
};

TEST_F(WorkerShellTest, TheStartParametersReachTheProtocol) {
  std::filesystem::create_directories(dir + "/ite");
  profile::WriteText(
      "D\xE9"
      "faut",
      "ITEWorkDir", dir + "/ite", rig->home + "/CORVIL.INI");
  ASSERT_TRUE(Start("params"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "params 318 1 0 501 0 0 " + dir + " " + dir + "/ite/\r\n");
  EXPECT_EQ(rig->starts, 1);
  EXPECT_EQ(rig->stops, 1);
}

// Settings are Windows-1252 text; the folder on disk is named in UTF-8. An
// ITE directory stored empty is the work directory.
TEST_F(WorkerShellTest, AnAccentedWorkDirectoryAndAnEmptyIteOne) {
  const std::string work = dir + "/Re\xC3\xA7us";
  std::filesystem::create_directories(work);
  const std::string ini = rig->home + "/CORVIL.INI";
  profile::WriteText(
      "D\xE9"
      "faut",
      "WorkDir", charset::Utf8ToCp1252(work), ini);
  profile::WriteText(
      "D\xE9"
      "faut",
      "ITEWorkDir", "", ini);
  ASSERT_TRUE(Start("params"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "params 318 1 0 501 0 0 " + work + " " + work + "/\r\n");
}

TEST_F(WorkerShellTest, AWaitEndsByTimeOnlyWithTheHostsTicks) {
  ASSERT_TRUE(Start("timeout"));
  ASSERT_TRUE(RunToEnd());
  const std::string log = Log();
  ASSERT_EQ(log.substr(0, 11), "timeout -1 ") << log;
  EXPECT_GE(std::stoi(log.substr(11)), 200);

  // Without ticks the time-out never comes; a byte ends the wait.
  rig->forwardTicks = false;
  ASSERT_TRUE(Start("no-tick"));
  rig->RunUntil([] { return false; }, 1.0);
  EXPECT_TRUE(rig->host().Running());
  const uint8_t a = 'A';
  rig->host().Block().Store(&a, 1);
  rig->queue().PostMessage(rig->host().Worker(), platform::wm::Null, 0, 0);
  ASSERT_TRUE(RunToEnd());
  const std::string second = Log().substr(log.size());
  ASSERT_EQ(second.substr(0, 11), "no-tick 65 ") << second;
  EXPECT_GE(std::stoi(second.substr(11)), 1000);
}

TEST_F(WorkerShellTest, AByteAlreadyInTheRingIsGivenEvenAfterTheStop) {
  ASSERT_TRUE(Start("abort-byte"));
  const uint8_t z = 'Z';
  rig->host().Block().Store(&z, 1);
  rig->host().Cancel();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "abort-byte 90 -1\r\n");
}

TEST_F(WorkerShellTest, TheReadIndexWrapsToZero) {
  uint8_t* raw = rig->host().Block().base();
  raw[2] = raw[4] = 0xFE;  // both indexes at 16382
  raw[3] = raw[5] = 0x3F;
  const uint8_t bytes[3] = {1, 2, 3};
  rig->host().Block().Store(bytes, 3);
  ASSERT_TRUE(Start("bytes"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "bytes 1 2 3 \r\n");
  EXPECT_EQ(rig->host().Block().ReadIndex(), 1);
}

TEST_F(WorkerShellTest, TheUploadNameComesFromTheHost) {
  WriteFile(dir + "/Up Load.BIN", "u");
  rig->front.chosenDir = dir;
  rig->front.chosenName = "Up Load.BIN";
  rig->front.entry = "upload";
  ASSERT_EQ(rig->host().StartSend(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "upload 1 " + dir + "|Up Load.BIN\r\n");
}

TEST_F(WorkerShellTest, ProgressAndBytesReachTheHost) {
  ASSERT_TRUE(rig->OpenPty());
  ASSERT_TRUE(Start("progress"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(rig->host().BytesDone(), 6);
  EXPECT_EQ(rig->host().FileSize(), 10);
  const std::string shown = rig->host().FileName();
  EXPECT_LE(shown.size(), 31u - 5u);
  EXPECT_EQ(shown.substr(shown.size() - 5), "~.ARC");
  EXPECT_EQ(shown.substr(0, 6), "A_RATH");

  ASSERT_TRUE(Start("send"));
  ASSERT_TRUE(RunToEnd());
  char buf[64] = {};
  usleep(20000);
  EXPECT_EQ(read(rig->master, buf, sizeof buf), 14);
  EXPECT_STREQ(buf, "probe says hi!");
}

TEST_F(WorkerShellTest, AZeroSelectorEndsTheWorkerWithoutStartButWithStop) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %x 1 0 0", WORKER_PROBE, rig->window);
  const platform::StartedProgram p = platform::StartProgram(line);
  ASSERT_GT(p.result, 32);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->queue().ChildExitStatus(p.pid).has_value(); }, 5));
  EXPECT_EQ(rig->starts, 0);
  EXPECT_EQ(rig->stops, 1);
  EXPECT_EQ(*rig->queue().ChildExitStatus(p.pid), 0);
}

TEST_F(WorkerShellTest, TheLogIsAppendedToWhatItHeld) {
  WriteFile(rig->home + "/CORVIL.LOG", "old line\r\n");
  ASSERT_TRUE(Start("progress"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Log(), "old line\r\nprogress\r\n");
}

}  // namespace
}  // namespace corvil::testing
