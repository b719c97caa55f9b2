// The transfer commands with each protocol, the menu states, and the
// automatic ZModem download: with a recording program starter, and with the
// real cvilxyzm against sz.
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"
#include "transfer/frontend/transfer_commands.h"
#include "transfer/frontend/zmodem_autostart.h"

namespace corvil::testing {
namespace {

namespace fs = std::filesystem;
using transfer::TransferHost;

class TransferCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = MakeTestDir("commands-" + name);
    work = dir + "/work";
    fs::create_directories(work);
    rig = std::make_unique<HostRig>(dir, work);
  }
  void TearDown() override {
    rig.reset();
    if (!HasFailure()) fs::remove_all(dir);
  }
  // Command lines are recorded; nothing starts.
  void RecordStarts() {
    rig->host().SetProgramStarter([this](std::string_view line) {
      lines.emplace_back(line);
      return platform::StartedProgram{33, -1, 0};
    });
  }
  std::string Program(std::size_t i) const { return lines.at(i).substr(0, lines.at(i).find(' ')); }
  std::string Direction(std::size_t i) const {
    const std::string& l = lines.at(i);
    const std::size_t a = l.find(' ', l.find(' ') + 1);
    return l.substr(a + 1, 1);
  }

  std::string dir, work;
  std::vector<std::string> lines;
  std::unique_ptr<HostRig> rig;
};

TEST(TransferMenu, StatesForEveryProtocol) {
  struct Row {
    int protocol;
    bool send, receive;
  };
  const Row rows[] = {
      {cmd::ProtoDax, true, false},      {cmd::ProtoXModem, true, true},
      {cmd::ProtoXModemCrc, true, true}, {cmd::ProtoXModem1K, true, true},
      {cmd::ProtoYModem, true, true},    {cmd::ProtoYModemG, true, true},
      {cmd::ProtoZModem, true, true},    {cmd::ProtoKermit, true, true},
      {cmd::ProtoLine, false, true},
  };
  for (const Row& r : rows) {
    int checked = 0;
    for (const transfer::MenuItemState& s : transfer::TransferMenuStates(r.protocol)) {
      if (s.command == cmd::SendFile) {
        EXPECT_EQ(s.enabled, r.send) << r.protocol;
      }
      if (s.command == cmd::ReceiveFile) {
        EXPECT_EQ(s.enabled, r.receive) << r.protocol;
      }
      if (s.checked) {
        ++checked;
        EXPECT_EQ(s.command, r.protocol);
      }
    }
    EXPECT_EQ(checked, 1) << r.protocol;
  }
  const std::vector<int>& busy = transfer::BusyCommands();
  for (const int p : {cmd::ProtoYModemG, cmd::ProtoZModem, cmd::SendFile})
    EXPECT_NE(std::find(busy.begin(), busy.end(), p), busy.end()) << p;
}

TEST_F(TransferCommandsTest, EachProtocolStartsItsWorker) {
  RecordStarts();
  struct Row {
    int protocol;
    const char* receive;  // nullptr: the command does nothing
    const char* send;
  };
  const Row rows[] = {
      {cmd::ProtoXModem, "CVILXYZM", "CVILXYZM"}, {cmd::ProtoYModemG, "CVILXYZM", "CVILXYZM"},
      {cmd::ProtoZModem, "CVILXYZM", "CVILXYZM"}, {cmd::ProtoKermit, "CVILKERM", "CVILKERM"},
      {cmd::ProtoLine, "CVILOTHR", nullptr},      {cmd::ProtoDax, nullptr, "CVILTRNS"},
  };
  WriteFile(dir + "/up.bin", "x");
  rig->front.chosenDir = dir;
  rig->front.chosenName = "up.bin";
  for (const Row& r : rows) {
    lines.clear();
    rig->host().SetIteMode(true);
    const auto received = transfer::RunReceiveCommand(rig->host(), r.protocol);
    ASSERT_EQ(received.has_value(), r.receive != nullptr) << r.protocol;
    if (received) {
      EXPECT_EQ(*received, TransferHost::StartResult::Started);
      EXPECT_EQ(Program(0), r.receive);
      EXPECT_EQ(Direction(0), "1");
      EXPECT_FALSE(rig->host().IteMode());
      EXPECT_EQ(rig->host().Protocol(), r.protocol);
      rig->host().HandleMessage(rig->host().Messages().stop, 0, 0);  // as the worker's end
    }
    lines.clear();
    const auto sent = transfer::RunSendCommand(rig->host(), r.protocol);
    ASSERT_EQ(sent.has_value(), r.send != nullptr) << r.protocol;
    if (sent) {
      EXPECT_EQ(*sent, TransferHost::StartResult::Started);
      EXPECT_EQ(Program(0), r.send);
      EXPECT_EQ(Direction(0), "0");
      rig->host().HandleMessage(rig->host().Messages().stop, 0, 0);
    }
    EXPECT_EQ(rig->front.workerMissing, 0);
  }
}

TEST_F(TransferCommandsTest, AutoReceiveKeepsTheUsersProtocol) {
  RecordStarts();
  rig->host().SetProtocol(cmd::ProtoKermit);
  rig->host().SetIteMode(true);
  ASSERT_EQ(transfer::StartZmodemAutoReceive(rig->host()), TransferHost::StartResult::Started);
  EXPECT_EQ(Program(0), "CVILXYZM");
  EXPECT_EQ(rig->host().Protocol(), cmd::ProtoZModem);
  EXPECT_FALSE(rig->host().IteMode());
  // A second signature during the transfer starts nothing.
  EXPECT_EQ(transfer::StartZmodemAutoReceive(rig->host()), TransferHost::StartResult::Busy);
  EXPECT_EQ(lines.size(), 1u);
  rig->host().HandleMessage(rig->host().Messages().stop, 0, 0);
  EXPECT_EQ(rig->host().Protocol(), cmd::ProtoKermit);
}

// What the main program's received-data handler does: each byte to the
// detector while no transfer runs, the download started on the signature,
// and the real cvilxyzm receiving from sz.
TEST_F(TransferCommandsTest, SzOnTheFarEndStartsADownload) {
  const std::string far = dir + "/far";
  fs::create_directories(far);
  const std::string bytes = TestBytes(100000, 21);
  WriteFile(far + "/auto.bin", bytes);
  WriteFile(dir + "/far.sh",
            "cd '" + far + "' && printf 'Bienvenue\\r\\n' && exec sz -q auto.bin\n");
  ASSERT_TRUE(rig->ConnectPeer("/bin/sh " + dir + "/far.sh"));
  rig->host().SetProtocol(cmd::ProtoDax);

  transfer::ZmodemStartDetector detector;
  std::string shown;
  int starts = 0;
  const bool done = rig->RunUntil(
      [&] {
        while (!rig->host().Running()) {
          const int b = rig->host().Block().Take();
          if (b < 0) break;
          shown += static_cast<char>(b);
          if (detector.Push(static_cast<std::uint8_t>(b), false)) {
            ++starts;
            EXPECT_EQ(transfer::StartZmodemAutoReceive(rig->host()),
                      TransferHost::StartResult::Started);
          }
        }
        return starts > 0 && !rig->host().Running() && rig->WorkerExited();
      },
      30);
  ASSERT_TRUE(done);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(shown.substr(0, 11), "Bienvenue\r\n");
  EXPECT_TRUE(ReadFile(work + "/AUTO.BIN") == bytes);
  EXPECT_EQ(rig->host().Protocol(), cmd::ProtoDax);
  EXPECT_NE(rig->LogText().find("Normally terminated at "), std::string::npos) << rig->LogText();
}

}  // namespace
}  // namespace corvil::testing
