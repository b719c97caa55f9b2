// The transfer host's answers to a worker, with the worker played by a
// window of the test itself.
#include "transfer/transfer_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "resources/ids.h"
#include "tests/transfer/host_rig.h"

namespace corvil::testing {
namespace {

using platform::Hwnd;
using platform::LResult;
using transfer::TransferHost;

class TransferHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    rig = std::make_unique<HostRig>(dir, dir);
    host().SetProgramStarter([this](std::string_view line) {
      lines.emplace_back(line);
      platform::StartedProgram p;
      p.result = 33;
      return p;
    });
    worker = rig->queue().CreateWindow([this](Hwnd, uint16_t m, uint16_t w, uint32_t l) -> LResult {
      got.push_back({m, w, l});
      return 0;
    });
  }
  void TearDown() override {
    rig.reset();
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  TransferHost& host() { return rig->host(); }
  const transfer::MessageNumbers& msg() { return host().Messages(); }
  // Handles every message posted so far, and those their handling posts.
  void Settle() {
    platform::Message m;
    while (rig->queue().PeekMessage(m, true)) rig->queue().DispatchMessage(m);
  }
  // The worker's Corvil_Start, as posted by a worker whose window is `w`.
  void WorkerStarts(Hwnd w) {
    rig->queue().PostMessage(rig->window, msg().start, w, 0);
    Settle();
  }
  void Report(const char* text) {
    std::strcpy(reinterpret_cast<char*>(host().Block().progress()), text);
    rig->queue().SendMessage(rig->window, msg().setName, static_cast<uint16_t>(strlen(text) + 1),
                             0);
  }
  bool WorkerGot(uint16_t message) const {
    for (const auto& g : got)
      if (g.message == message) return true;
    return false;
  }

  struct Got {
    uint16_t message, wParam;
    uint32_t lParam;
  };
  std::string dir;
  std::unique_ptr<HostRig> rig;
  std::vector<std::string> lines;
  std::vector<Got> got;
  Hwnd worker = 0;
};

TEST_F(TransferHostTest, StartingAReceiveGivesTheWorkerItsCommandLineAndParameters) {
  ASSERT_TRUE(rig->OpenPty());
  ASSERT_EQ(host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Started);
  ASSERT_EQ(lines.size(), 1u);
  char expected[64];
  std::snprintf(expected, sizeof expected, "CVILOTHR %x 1 ", rig->window);
  EXPECT_EQ(lines[0].substr(0, strlen(expected)), expected);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " 0");
  EXPECT_TRUE(host().Receiving());

  rig->front.caption = "Corvil - Serveur";
  WorkerStarts(worker);
  EXPECT_EQ(host().Worker(), worker);
  EXPECT_TRUE(rig->front.busy);
  EXPECT_EQ(rig->front.dialog, 17);
  EXPECT_EQ(rig->front.dialogProtocol, 318);
  EXPECT_TRUE(WorkerGot(msg().start));
  EXPECT_STREQ(reinterpret_cast<char*>(host().Block().text()),
               "318 1 2580 501 1 0 \"D\xE9"
               "faut\"");

  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  EXPECT_FALSE(host().Running());
  EXPECT_FALSE(rig->front.busy);
  EXPECT_EQ(rig->front.dialog, 0);
  EXPECT_EQ(rig->front.caption, "Corvil - Serveur");
}

TEST_F(TransferHostTest, ProgressRules) {
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  Report("0 0 FILE.ZIP");
  ASSERT_EQ(rig->front.shown.size(), 1u);
  EXPECT_EQ(rig->front.shown[0].percentText, "?");
  EXPECT_EQ(rig->front.shown[0].sizeText, "?");
  EXPECT_EQ(rig->front.shown[0].fileName, "FILE.ZIP");
  EXPECT_EQ(rig->front.caption,
            "R\xE9"
            "ception de FILE.ZIP");

  Report("3000 2000  ");  // done beyond the size; the name unchanged
  EXPECT_EQ(rig->front.shown[1].percentText, "100.0%");
  EXPECT_EQ(rig->front.shown[1].sizeText, "2000");
  EXPECT_EQ(rig->front.shown[1].doneText, "2000");
  EXPECT_EQ(rig->front.shown[1].fileName, "FILE.ZIP");
  EXPECT_EQ(rig->front.caption,
            "R\xE9"
            "ception de FILE.ZIP");

  Report("456 1000 OTHER.TXT");
  EXPECT_EQ(host().Percent(), "45.6%");
  EXPECT_EQ(host().FileName(), "OTHER.TXT");
  EXPECT_EQ(rig->front.ite.back(), (std::pair<long, long>(456, 1000)));

  // A progress area without its NUL is read within the area only.
  std::memset(host().Block().progress(), '7', transfer::kProgressSize);
  rig->queue().SendMessage(rig->window, msg().setName, 33, 0);
  EXPECT_TRUE(host().Running());
}

TEST_F(TransferHostTest, AStartWhileIconicOwesTheDialogUntilRestored) {
  rig->front.iconic = true;
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  EXPECT_EQ(rig->front.dialog, 0);
  EXPECT_TRUE(rig->front.topmost);
  const int repaints = rig->front.iconRepaints;
  Report("10 100 A.B");
  EXPECT_EQ(rig->front.iconRepaints, repaints + 1);
  EXPECT_EQ(host().Percent(), "10.0%");
  EXPECT_TRUE(rig->front.shown.empty());
  rig->front.iconic = false;
  host().OnRestored();
  EXPECT_EQ(rig->front.dialog, 17);
  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  EXPECT_FALSE(rig->front.topmost);
}

TEST_F(TransferHostTest, ZModemHasXonXoffExactlyWhileItRuns) {
  ASSERT_TRUE(rig->OpenPty());
  host().StartReceive(cmd::ProtoZModem);
  EXPECT_FALSE(rig->port()->settings().xonXoff);
  WorkerStarts(worker);
  EXPECT_TRUE(rig->port()->settings().xonXoff);
  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  EXPECT_FALSE(rig->port()->settings().xonXoff);

  // A line that had it on keeps it.
  platform::LineSettings s = rig->port()->settings();
  s.xonXoff = true;
  rig->port()->Configure(s);
  host().StartReceive(cmd::ProtoZModem);
  WorkerStarts(worker);
  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  EXPECT_TRUE(rig->port()->settings().xonXoff);
}

TEST_F(TransferHostTest, BytesOfAWorkerGoToThePort) {
  ASSERT_TRUE(rig->OpenPty());
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  std::memcpy(host().Block().text(), "HELLO", 5);
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().putString, 0, 5), 1);
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().putByte, 0x121, 0), 1);  // low 8 bits
  // A count beyond the text area sends nothing.
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().putString, 0, 9000), 0);
  rig->front.replaying = true;
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().putString, 0, 5), 1);
  char buf[32] = {};
  usleep(20000);
  EXPECT_EQ(read(rig->master, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "HELLO!");
}

TEST_F(TransferHostTest, HeldBytesLeaveAsSoonAsThePortHasRoomAndTheWorkerIsWoken) {
  ASSERT_TRUE(rig->OpenPty());
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  // No tick of the host's: only the port's room can move the bytes.
  rig->queue().KillTimer(rig->window, 1);
  rig->queue().SetTimer(worker, 5, 10);
  std::memset(host().Block().text(), 'z', transfer::kTextSize);
  size_t sent = 0;
  for (int i = 0; i < 400 && host().Block().OutputQueued() == 0; ++i) {
    rig->queue().SendMessage(rig->window, msg().putString, 0, transfer::kTextSize);
    sent += transfer::kTextSize;
  }
  ASSERT_GT(host().Block().OutputQueued(), 0u);  // the line took no more
  got.clear();
  size_t drained = 0;
  std::thread farEnd([&] {
    char buf[65536];
    for (int idle = 0; drained < sent && idle < 3000; ++idle) {
      const ssize_t n = read(rig->master, buf, sizeof buf);
      if (n > 0) {
        drained += static_cast<size_t>(n);
        idle = 0;
      } else {
        usleep(1000);
      }
    }
  });
  EXPECT_TRUE(rig->RunUntil(
      [&] { return host().Block().OutputQueued() == 0 && WorkerGot(platform::wm::Null); }, 5));
  farEnd.join();
  EXPECT_EQ(drained, sent);
}

TEST_F(TransferHostTest, AFullRingIsFedAgainWhenTheWorkerSaysItTookFromIt) {
  ASSERT_TRUE(rig->OpenPty());
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  rig->queue().KillTimer(rig->window, 1);  // no tick: only the worker's word
  rig->queue().SetTimer(worker, 5, 10);
  const std::string data = TestBytes(20000, 3);
  size_t written = 0;
  std::thread farEnd([&] {  // a pseudo-terminal takes a few KB at a time
    for (int tries = 0; written < data.size() && tries < 5000; ++tries) {
      const ssize_t n = write(rig->master, data.data() + written, data.size() - written);
      if (n > 0)
        written += static_cast<size_t>(n);
      else
        usleep(1000);
    }
  });
  ASSERT_TRUE(
      rig->RunUntil([&] { return host().Block().Waiting() == transfer::kRingCapacity; }, 5));
  farEnd.join();
  ASSERT_EQ(written, data.size());
  rig->RunUntil([] { return false; }, 0.05);
  std::string got(data.size(), '\0');
  size_t taken = host().Block().Take(reinterpret_cast<uint8_t*>(got.data()), 5000);
  ASSERT_EQ(taken, 5000u);
  rig->RunUntil([] { return false; }, 0.05);
  EXPECT_EQ(host().Block().Waiting(), transfer::kRingCapacity - 5000);  // not without a word
  rig->queue().PostMessage(rig->window, platform::wm::Null, 0, 0);
  ASSERT_TRUE(rig->RunUntil([&] { return host().Block().Waiting() == data.size() - 5000; }, 5));
  taken += host().Block().Take(reinterpret_cast<uint8_t*>(got.data()) + taken, data.size());
  EXPECT_EQ(got.substr(0, taken), data);  // in order, nothing lost
  // And the port is watched again: more data arrives by itself.
  ASSERT_EQ(write(rig->master, "xy", 2), 2);
  EXPECT_TRUE(rig->RunUntil([&] { return host().Block().Waiting() == 2; }, 5));
}

TEST_F(TransferHostTest, TheRingIsFedFromThePortAndTheTerminalToldWithoutATransfer) {
  ASSERT_TRUE(rig->OpenPty());
  ASSERT_EQ(write(rig->master, "abc", 3), 3);
  ASSERT_TRUE(rig->RunUntil([&] { return rig->userMessages > 0; }, 2));
  EXPECT_EQ(host().Block().Waiting(), 3u);

  // During a transfer, the worker is woken instead.
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  while (host().Block().Take() >= 0) {
  }
  got.clear();
  const int before = rig->userMessages;
  ASSERT_EQ(write(rig->master, "de", 2), 2);
  ASSERT_TRUE(rig->RunUntil([&] { return WorkerGot(platform::wm::Null); }, 2));
  EXPECT_EQ(rig->userMessages, before);
  EXPECT_EQ(host().Block().Waiting(), 2u);
  rig->RunUntil([&] { return WorkerGot(platform::wm::Timer); }, 2);
  EXPECT_TRUE(WorkerGot(platform::wm::Timer));  // the forwarded tick
}

TEST_F(TransferHostTest, TheUploadNameIsAnsweredInTheTextArea) {
  WriteFile(dir + "/up.bin", "data");
  rig->front.chosenDir = dir;
  rig->front.chosenName = "up.bin";
  ASSERT_EQ(host().StartSend(cmd::ProtoKermit), TransferHost::StartResult::Started);
  EXPECT_EQ(lines.back().substr(0, 9), "CVILKERM ");
  EXPECT_NE(lines.back().find(" 0 "), std::string::npos);
  WorkerStarts(worker);
  EXPECT_EQ(rig->front.dialog, 18);
  rig->queue().PostMessage(rig->window, msg().getUploadName, 0, 0);
  Settle();
  ASSERT_TRUE(WorkerGot(msg().setUploadName));
  const uint8_t* t = host().Block().text();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t)), dir);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t) + dir.size() + 1), "up.bin");
  EXPECT_EQ(got.back().lParam, dir.size() + 6 + 2);
}

TEST_F(TransferHostTest, ASendThatCannotStart) {
  EXPECT_EQ(host().StartSend(cmd::ProtoLine), TransferHost::StartResult::Cancelled);
  rig->front.chosenDir = dir;
  rig->front.chosenName = "missing.bin";
  EXPECT_EQ(host().StartSend(cmd::ProtoLine), TransferHost::StartResult::CannotOpen);
  EXPECT_EQ(rig->front.cannotOpen, 1);
  // What is not a regular file is refused the same way, and a named pipe
  // without a writer would block the program in its open. (The test holds
  // its other end so that an open does not block here.)
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  const int pipeEnd = open((dir + "/pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipeEnd, 0);
  std::filesystem::create_directory(dir + "/folder");
  for (const char* name : {"pipe", "folder"}) {
    rig->front.chosenName = name;
    EXPECT_EQ(host().StartSend(cmd::ProtoLine), TransferHost::StartResult::CannotOpen) << name;
  }
  close(pipeEnd);
  EXPECT_EQ(rig->front.cannotOpen, 3);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(host().Running());

  // ZModem sends with the X/Y/ZModem worker.
  WriteFile(dir + "/z.bin", "z");
  rig->front.chosenName = "z.bin";
  EXPECT_EQ(host().StartSend(cmd::ProtoZModem), TransferHost::StartResult::Started);
  EXPECT_EQ(lines.back().substr(0, 9), "CVILXYZM ");
  EXPECT_EQ(host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::Busy);

  // A worker that cannot be found.
  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  host().SetProgramStarter([](std::string_view) { return platform::StartedProgram{2, -1, 0}; });
  EXPECT_EQ(host().StartReceive(cmd::ProtoLine), TransferHost::StartResult::NoWorker);
  EXPECT_EQ(rig->front.workerMissing, 1);
  EXPECT_FALSE(host().Running());
}

TEST_F(TransferHostTest, AWorkerThatIsNoWindowOrGoneEndsTheTransfer) {
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(0x7F33);  // no such window
  EXPECT_FALSE(host().Running());
  EXPECT_FALSE(rig->front.busy);

  // A report arriving for a worker gone ends the transfer.
  host().StartReceive(cmd::ProtoLine);
  const Hwnd doomed =
      rig->queue().CreateWindow([](Hwnd, uint16_t, uint16_t, uint32_t) { return 0; });
  WorkerStarts(doomed);
  EXPECT_TRUE(rig->front.busy);
  rig->queue().DestroyWindow(doomed);
  Report("1 2 X");
  Settle();
  EXPECT_FALSE(host().Running());
  EXPECT_FALSE(rig->front.busy);

  // So does a cancel: the slot holds no window, so the host stops itself.
  host().StartReceive(cmd::ProtoLine);
  const Hwnd doomed2 =
      rig->queue().CreateWindow([](Hwnd, uint16_t, uint16_t, uint32_t) { return 0; });
  WorkerStarts(doomed2);
  rig->queue().DestroyWindow(doomed2);
  host().Cancel();
  EXPECT_TRUE(rig->front.cancel);
  Settle();
  EXPECT_FALSE(host().Running());
  EXPECT_FALSE(rig->front.cancel);

  // And the tick, without any report or cancel.
  host().StartReceive(cmd::ProtoLine);
  const Hwnd doomed3 =
      rig->queue().CreateWindow([](Hwnd, uint16_t, uint16_t, uint32_t) { return 0; });
  WorkerStarts(doomed3);
  rig->queue().DestroyWindow(doomed3);
  ASSERT_TRUE(rig->RunUntil([&] { return !host().Running(); }, 2));
  EXPECT_FALSE(rig->front.busy);
}

TEST_F(TransferHostTest, DownloadNameMessagesChangeNothing) {
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  const std::string caption = rig->front.caption;
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().getDownloadName, 1, 2), 0);
  EXPECT_EQ(rig->queue().SendMessage(rig->window, msg().setDownloadName, 1, 2), 0);
  EXPECT_EQ(rig->front.caption, caption);
  EXPECT_TRUE(host().Running());
  EXPECT_EQ(host().Worker(), worker);
}

TEST_F(TransferHostTest, IteModeKeepsTheNameAndTitleAndHandsOverTheListing) {
  host().SetIteMode(true);
  host().SetSavedProtocol(cmd::ProtoKermit);
  host().StartReceive(cmd::ProtoDax);
  EXPECT_EQ(lines.back().substr(0, 9), "CVILTRNS ");
  WorkerStarts(worker);
  EXPECT_EQ(rig->front.dialog, 0);  // ITE shows its own progress
  const std::string caption = rig->front.caption;
  std::strcpy(reinterpret_cast<char*>(host().Block().text()), ":Catalogue");
  Report("0 900 ITE1000A.DIR");
  EXPECT_EQ(host().IteTitle(), "Catalogue");
  EXPECT_EQ(host().IteFileName(), "ITE1000A.DIR");
  EXPECT_EQ(rig->front.caption, caption);
  bool listing = false;
  rig->queue().SendMessage(rig->window, msg().stop, 0, 0);
  EXPECT_EQ(host().Protocol(), cmd::ProtoKermit);
  EXPECT_EQ(host().SavedProtocol(), 0);
  platform::Message m;
  while (rig->queue().PeekMessage(m, true))
    if (m.message == transfer::kIteListingMessage) listing = true;
  EXPECT_TRUE(listing);
}

TEST_F(TransferHostTest, ACancelDropsWhatThePortHoldsSoTheCancelSequenceGoesNext) {
  ASSERT_TRUE(rig->OpenPty());
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);
  // The far end reads nothing yet: the worker's bytes pile up in the port.
  std::memset(host().Block().text(), 'D', transfer::kTextSize);
  for (int i = 0; i < 16; ++i)
    rig->queue().SendMessage(rig->window, msg().putString, 0, transfer::kTextSize);
  ASSERT_GT(rig->port()->Status().outQueue, 0u);
  host().Cancel();
  EXPECT_EQ(rig->port()->Status().outQueue, 0u);
  EXPECT_EQ(host().Block().OutputQueued(), 0u);
  const std::string cancel(10, '\x18');
  std::memcpy(host().Block().text(), cancel.data(), cancel.size());
  rig->queue().SendMessage(rig->window, msg().putString, 0, 10);
  // At most what the pseudo-terminal had taken comes before it.
  std::string got;
  for (int i = 0; i < 200 && (got.size() < 10 || got.substr(got.size() - 10) != cancel); ++i) {
    char buf[4096];
    const ssize_t n = read(rig->master, buf, sizeof buf);
    if (n > 0)
      got.append(buf, static_cast<size_t>(n));
    else
      usleep(5000);
  }
  ASSERT_GE(got.size(), 10u);
  EXPECT_EQ(got.substr(got.size() - 10), cancel);
  EXPECT_LT(got.size(), 16 * transfer::kTextSize);
}

TEST_F(TransferHostTest, OnlyTheStartedWorkerTakesTheSlot) {
  host().SetProgramStarter([](std::string_view) {
    return platform::StartedProgram{0x105, 4242, 5};
  });
  host().StartReceive(cmd::ProtoLine);
  WorkerStarts(worker);  // a window of another program than the one started
  EXPECT_EQ(host().Worker(), 0);
  EXPECT_FALSE(rig->front.busy);
  EXPECT_TRUE(host().Receiving());
}

}  // namespace
}  // namespace corvil::testing
