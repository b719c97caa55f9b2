// The capture file: received bytes, page markers from keys, CR, automatic
// transfers, stop and exit, and the files that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "automation/page_keeper.h"
#include "fake_host.h"

namespace corvil::automation {
namespace {
using testing::FakeHost;
using testing::GetFile;
namespace fs = std::filesystem;

const std::string M = "\xFF\xFF";

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TestDir();
    host_.replay = &keeper_.replay();
  }
  FileChoice Choice(const std::string& name, bool replace = false) { return {dir_, name, replace}; }
  void Receive(const std::string& bytes) {
    keeper_.Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::string File(const std::string& name = "cap.log") { return GetFile(dir_ / name); }

  fs::path dir_;
  FakeHost host_;
  PageKeeper keeper_{host_};
};

TEST_F(CaptureTest, ReceivedBytesAndPageMarkers) {
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log")));
  EXPECT_TRUE(keeper_.CaptureOpen());
  Receive("page one");
  keeper_.BeforeFunctionKey(cmd::Suite);
  Receive(std::string("\x00\xFF\x0C", 3));
  keeper_.AfterCarriageReturn();
  Receive("@@!@@\r");
  keeper_.BeforeAutomaticTransfer();
  host_.transfer = true;  // the worker owns the line: nothing is kept
  Receive("transfer data");
  keeper_.BeforeFunctionKey(cmd::Envoi);
  keeper_.AfterCarriageReturn();
  host_.transfer = false;
  Receive("after");
  keeper_.StopCapture();
  EXPECT_FALSE(keeper_.CaptureOpen());
  const std::string expected =
      "page one" + M + std::string("\x00\xFF\x0C", 3) + M + "@@!@@\r" + M + "after" + M;
  EXPECT_EQ(File(), expected);
  Receive("closed");
  EXPECT_EQ(File(), expected);
}

TEST_F(CaptureTest, FunctionKeysThatEndAPage) {
  struct Key {
    int command;
    bool marker;
  };
  for (const Key& k : {Key{cmd::Envoi, true}, Key{cmd::Retour, true}, Key{cmd::Repetition, true},
                       Key{cmd::Guide, true}, Key{cmd::Annulation, false}, Key{cmd::Sommaire, true},
                       Key{cmd::Correction, false}, Key{cmd::Suite, true},
                       Key{cmd::ConnexionFin, true}, Key{cmd::VtTab, false}}) {
    ASSERT_TRUE(keeper_.StartCapture(Choice("keys.log", true)));
    keeper_.BeforeFunctionKey(k.command);
    EXPECT_EQ(File("keys.log"), k.marker ? M : "") << k.command;
    keeper_.Shutdown();
  }
}

TEST_F(CaptureTest, NoKeyMarkersDuringAReplay) {
  testing::PutFile(dir_ / "old.log", std::string(20, 'a') + M + std::string(20, 'b'));
  ASSERT_TRUE(keeper_.StartReplay({dir_, "old.log"}));
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log")));  // allowed during a replay
  Receive("live");
  keeper_.BeforeFunctionKey(cmd::Suite);
  keeper_.AfterCarriageReturn();
  EXPECT_EQ(File(), "live");
  keeper_.Shutdown();  // the capture still ends with its marker
  EXPECT_EQ(File(), "live" + M);
  EXPECT_FALSE(keeper_.replay().Running());
}

TEST_F(CaptureTest, AppendOrReplace) {
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log")));
  Receive("one");
  keeper_.StopCapture();
  EXPECT_FALSE(keeper_.CaptureChoice().replace);
  ASSERT_TRUE(keeper_.StartCapture(keeper_.CaptureChoice()));
  Receive("two");
  keeper_.StopCapture();
  EXPECT_EQ(File(), "one" + M + "two" + M);
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log", true)));
  Receive("three");
  keeper_.Shutdown();
  EXPECT_EQ(File(), "three" + M);
  EXPECT_EQ(keeper_.CaptureChoice().folder, dir_);
  EXPECT_EQ(keeper_.CaptureChoice().name, "cap.log");
  EXPECT_TRUE(keeper_.CaptureChoice().replace);
}

// A folder where no file can be created, even by root: procfs.
fs::path ReadOnlyFolder(const fs::path& dir) {
  if (geteuid() == 0) return "/proc";
  fs::create_directories(dir / "ro");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  return dir / "ro";
}

TEST_F(CaptureTest, FilesThatCannotBeWritten) {
  const fs::path ro = ReadOnlyFolder(dir_);
  testing::PutFile(dir_ / "plain", "x");
  struct Failure {
    const char* what;
    FileChoice choice;
    int message;
  };
  const Failure failures[] = {
      {"read-only folder, replace", {ro, "cap.log", true}, str::CannotCreateFile},
      {"read-only folder, append", {ro, "cap.log", false}, str::CannotUpdateFile},
      {"missing folder", {dir_ / "none", "cap.log", true}, str::CannotCreateFile},
      {"a folder in the file's place", {dir_, "", false}, str::CannotUpdateFile},
      {"a file in the folder's place", {dir_ / "plain", "c.log", true}, str::CannotCreateFile}};
  for (const Failure& f : failures) {
    host_.errors.clear();
    EXPECT_FALSE(keeper_.StartCapture(f.choice)) << f.what;
    EXPECT_FALSE(keeper_.CaptureOpen()) << f.what;
    ASSERT_EQ(host_.errors.size(), 1u) << f.what;
    EXPECT_EQ(host_.errors[0].first, f.message) << f.what;
    EXPECT_EQ(host_.errors[0].second, ErrorBox::Plain) << f.what;
  }
  std::error_code ec;  // let the next run clean up
  fs::permissions(dir_ / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
}

TEST_F(CaptureTest, AFifoIsRefusedInsteadOfWaitedOn) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(keeper_.StartCapture(Choice("fifo", true)));
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0].first, str::CannotCreateFile);
}

TEST_F(CaptureTest, NoReplayWhileACaptureRuns) {
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log")));
  EXPECT_FALSE(keeper_.BeginReplay());
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0].first, str::CaptureRunning);
  EXPECT_EQ(host_.errors[0].second, ErrorBox::Captioned);
  keeper_.StopCapture();
  EXPECT_TRUE(keeper_.BeginReplay());
}

// What this program captures, it replays page by page: split at its own
// markers only, although the stream holds clear screens and SEPs.
TEST_F(CaptureTest, ACaptureReplaysAtItsMarkers) {
  ASSERT_TRUE(keeper_.StartCapture(Choice("cap.log")));
  const std::string pages[] = {
      "\x0C"
      "first page \x13\x48 with a SEP",
      "\x0C"
      "second page\x0C!",
      "\x0C"
      "third page, the last"};
  Receive(pages[0]);
  keeper_.BeforeFunctionKey(cmd::Suite);
  Receive(pages[1]);
  keeper_.AfterCarriageReturn();
  Receive(pages[2]);
  keeper_.StopCapture();

  int waits = 0;
  host_.on_wait = [&](FakeHost& h) {
    if (++waits < 3)
      keeper_.replay().Command(cmd::ReplayNext);
    else
      h.cancel = true;
  };
  ASSERT_TRUE(keeper_.BeginReplay());
  ASSERT_TRUE(keeper_.StartReplay({dir_, "cap.log"}));
  EXPECT_EQ(keeper_.replay().index().boundary, PageBoundary::Marker);
  EXPECT_EQ(host_.window_pages, 3);
  host_.RunSteps();
  ASSERT_EQ(host_.pages.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(host_.pages[i], pages[i]);
}

}  // namespace
}  // namespace corvil::automation
