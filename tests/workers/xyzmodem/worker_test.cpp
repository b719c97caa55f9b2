// The real cvilxyzm started by a host built on the transfer host, against
// lrzsz on the far end of a socat pseudo-terminal: files compared byte for
// byte, and the transfer log as the worker wrote it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"
#include "tests/workers/xyzmodem/display_bell.h"

namespace corvil::testing {
namespace {

namespace fs = std::filesystem;
using transfer::TransferHost;

const std::string kStamp = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}";

class CvilxyzmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = MakeTestDir("xyz-" + name);
    work = dir + "/work";
    far = dir + "/far";
    fs::create_directories(work);
    fs::create_directories(far);
    unsetenv("CORVIL_AUTOMATE");
    rig = std::make_unique<HostRig>(dir, work);
  }
  void TearDown() override {
    rig.reset();
    unsetenv("CORVIL_AUTOMATE");
    if (!HasFailure()) fs::remove_all(dir);
  }

  // `command` run by a shell in the far directory, on the far end of the line.
  bool Connect(const std::string& command) {
    const std::string script = dir + "/far.sh";
    WriteFile(script, "cd '" + far + "' && exec " + command + "\n");
    return rig->ConnectPeer("/bin/sh " + script);
  }
  // Script lines for the worker's own dialogs.
  void Automate(const std::string& lines) {
    const std::string script = dir + "/automate.txt";
    WriteFile(script, lines);
    setenv("CORVIL_AUTOMATE", script.c_str(), 1);
  }
  bool RunToEnd(double seconds = 30) {
    return rig->RunUntil([&] { return !rig->host().Running() && rig->WorkerExited(); }, seconds);
  }
  std::string UploadFrom(const std::string& name, const std::string& bytes) {
    const std::string source = dir + "/up";
    fs::create_directories(source);
    WriteFile(source + "/" + name, bytes);
    rig->front.chosenDir = source;
    rig->front.chosenName = name;
    return source;
  }
  void ExpectLog(const std::string& pattern) {
    const std::string log = rig->LogText();
    EXPECT_TRUE(std::regex_search(log, std::regex(pattern))) << log;
  }

  std::string dir, work, far;
  std::unique_ptr<HostRig> rig;
};

TEST_F(CvilxyzmTest, ZModemDownloadFromSz) {
  const std::string bytes = TestBytes(300000, 11);
  WriteFile(far + "/report.data.bin", bytes);
  ASSERT_TRUE(Connect("sz -q report.data.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());

  EXPECT_TRUE(ReadFile(work + "/REPORT_D.BIN") == bytes);
  ExpectLog("^Download ZModem started at " + kStamp +
            "\r\n"
            "Receiving file report.data.bin\r\n"
            "\tSize : 300000\r\n"
            "\tDate : [^\r\n]+\r\n"
            "\tFull path name : " +
            work +
            "/REPORT_D.BIN\r\n"
            "\tSeek \\(ZRPOS\\) at 0\r\n"
            "(.*\r\n)*"
            "Normally terminated at " +
            kStamp + "\r\n$");
  EXPECT_EQ(rig->host().BytesDone(), 300000);
  EXPECT_EQ(rig->host().FileSize(), 300000);
  EXPECT_EQ(rig->host().FileName(), "REPORT_D.BIN");
  EXPECT_EQ(rig->front.dialogProtocol, cmd::ProtoZModem);
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->host().Worker(), 0);
}

// Sounds on: the end of a ZModem transfer (which never loads the module of
// the file name dialog) rings the bell of the display the programs run on.
TEST_F(CvilxyzmTest, TheEndOfAZModemTransferIsHeard) {
  BellListener bell;
  ASSERT_TRUE(bell.ok()) << "Xvfb and its XKB extension";
  const std::string platform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
  const char* display = getenv("DISPLAY");
  const std::string shown = display ? display : "";
  setenv("DISPLAY", bell.name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  rig->front.sound = true;
  WriteFile(far + "/ring.bin", TestBytes(5000, 13));
  ASSERT_TRUE(Connect("sz -q ring.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  const bool ended = RunToEnd();
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  if (display)
    setenv("DISPLAY", shown.c_str(), 1);
  else
    unsetenv("DISPLAY");
  ASSERT_TRUE(ended);
  ExpectLog("Normally terminated at ");
  EXPECT_TRUE(bell.HeardBell(10));
}

TEST_F(CvilxyzmTest, ZModemUploadToRz) {
  const std::string bytes = TestBytes(200000, 12);
  UploadFrom("notes.txt", bytes);
  ASSERT_TRUE(Connect("rz -q -y"));
  ASSERT_EQ(rig->host().StartSend(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  rig->StopPeer();

  EXPECT_TRUE(ReadFile(far + "/notes.txt") == bytes);
  ExpectLog("^Upload ZModem started at " + kStamp +
            "\r\n(.*\r\n)*"
            "Normally terminated at " +
            kStamp + "\r\n$");
  EXPECT_EQ(rig->host().FileSize(), 200000);
  EXPECT_EQ(rig->front.dialog, 0);
}

TEST_F(CvilxyzmTest, XModemCrcDownloadNamedInDialog100) {
  const std::string bytes = TestBytes(5000, 13);
  WriteFile(far + "/x.bin", bytes);
  Automate(
      "# the name the user types\nworker cvilxyzm dialog 100 set 101 \"Paquet.zip\" press 1\n");
  ASSERT_TRUE(Connect("sx -q x.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoXModemCrc), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());

  // The last block keeps its filler.
  const std::string got = ReadFile(work + "/PAQUET.ZIP");
  ASSERT_EQ(got.size(), 5120u);
  EXPECT_TRUE(got.substr(0, 5000) == bytes);
  EXPECT_TRUE(got.substr(5000) == std::string(120, '\x1A'));
  ExpectLog("^Download XModem started at " + kStamp +
            "\r\n"
            "Receiving file Paquet.zip\r\n"
            "\tSize : 0\r\n"
            "\tFull path name : " +
            work +
            "/PAQUET.ZIP\r\n(.*\r\n)*"
            "Normally terminated at " +
            kStamp + "\r\n$");
}

TEST_F(CvilxyzmTest, XModemDialogCancelledEndsAbnormally) {
  Automate(
      "worker cvilothr dialog 100 set 101 \"NOT.ME\" press 1\n"
      "worker cvilxyzm dialog 100 press 2\n");
  ASSERT_TRUE(Connect("sleep 5"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoXModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd(10));
  ExpectLog("^Download XModem started at " + kStamp +
            "\r\n"
            "Abnormally terminated at " +
            kStamp + "\r\n$");
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(CvilxyzmTest, XModemDialogWithoutScriptClosesOnCancel) {
  // No step answers dialog 100: it stays open until the user's cancel.
  ASSERT_TRUE(Connect("sleep 5"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoXModem1K), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().Worker() != 0; }, 10));
  rig->RunUntil([] { return false; }, 0.5);
  EXPECT_TRUE(rig->host().Running());
  rig->host().Cancel();
  ASSERT_TRUE(RunToEnd(10));
  ExpectLog("^Download XModem started at " + kStamp +
            "\r\n"
            "Abnormally terminated at " +
            kStamp + "\r\n$");
}

TEST_F(CvilxyzmTest, YModemBatchUploadToRb) {
  const std::string bytes = TestBytes(70000, 14);
  UploadFrom("batch.dat", bytes);
  ASSERT_TRUE(Connect("rb -q -y"));
  ASSERT_EQ(rig->host().StartSend(cmd::ProtoYModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  rig->StopPeer();

  EXPECT_TRUE(ReadFile(far + "/batch.dat") == bytes);
  ExpectLog("^Upload YModem started at " + kStamp +
            "\r\n"
            "Send file : batch.dat\r\n"
            "\tSize : 70000\r\n(.*\r\n)*"
            "Normally terminated at " +
            kStamp + "\r\n$");
}

TEST_F(CvilxyzmTest, YModemGDownloadFromSb) {
  const std::string bytes = TestBytes(50000, 15);
  WriteFile(far + "/g.bin", bytes);
  ASSERT_TRUE(Connect("sb -q g.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoYModemG), TransferHost::StartResult::Started);
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(ReadFile(work + "/G.BIN") == bytes);
  ExpectLog("^Download YModem started at " + kStamp +
            "\r\n(.*\r\n)*"
            "Normally terminated at " +
            kStamp + "\r\n$");
}

// The window system's libraries are loaded only for the name dialog: a
// ZModem transfer runs (and its worker starts) without them.
TEST_F(CvilxyzmTest, AZModemWorkerRunsWithoutTheWindowSystem) {
  ASSERT_TRUE(Connect("sleep 5"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().Worker() != 0; }, 10));
  const std::string maps = ReadFile("/proc/" + std::to_string(rig->host().WorkerPid()) + "/maps");
  ASSERT_NE(maps.find("cvilxyzm"), std::string::npos) << maps;
  EXPECT_EQ(maps.find("libQt6"), std::string::npos) << maps;
  rig->host().Cancel();
  EXPECT_TRUE(RunToEnd(15));
}

TEST_F(CvilxyzmTest, CancelDuringZModemDownload) {
  // Large enough that the cancel lands before the end at full speed (about
  // 50 MB/s here), so that the transfer is cut.
  const std::string bytes = TestBytes(24000000, 16);
  WriteFile(far + "/big.bin", bytes);
  ASSERT_TRUE(Connect("sz -q big.bin"));
  ASSERT_EQ(rig->host().StartReceive(cmd::ProtoZModem), TransferHost::StartResult::Started);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->host().BytesDone() > 0; }, 10));
  rig->host().Cancel();
  ASSERT_TRUE(RunToEnd(15));
  ExpectLog("Abnormally terminated at " + kStamp + "\r\n$");
  EXPECT_LT(fs::file_size(work + "/BIG.BIN"), bytes.size());
}

}  // namespace
}  // namespace corvil::testing
