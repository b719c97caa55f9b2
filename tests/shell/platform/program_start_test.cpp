#include "shell/platform/program_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "tests/shell/platform/peer_protocol.h"

namespace corvil::platform {
namespace {

namespace fs = std::filesystem;

void MakeProgram(const fs::path& dir, const std::string& name, bool executable = true) {
  fs::create_directories(dir);
  std::ofstream(dir / name) << "#!/bin/sh\nexit 0\n";
  fs::permissions(dir / name, executable ? fs::perms::owner_all : fs::perms::owner_read);
}

TEST(ProgramStart, LooksInProgramDirThenCurrentDirThenPath) {
  const fs::path top = fs::path(CORVIL_TEST_TMP) / "lookup";
  fs::remove_all(top);
  const fs::path prog = top / "prog", cwd = top / "cwd", p1 = top / "p1", p2 = top / "p2";
  const ProgramSearch where{prog.string(), cwd.string(), p1.string() + ":" + p2.string()};
  struct Case {
    const char* name;
    std::vector<fs::path> in;
    fs::path expected;
  } cases[] = {
      {"cvila", {prog, cwd, p1}, prog},
      {"cvilb", {cwd, p1, p2}, cwd},
      {"cvilc", {p1, p2}, p1},
      {"cvild", {p2}, p2},
      {"cvile", {}, {}},
  };
  for (const Case& c : cases) {
    for (const fs::path& d : c.in) MakeProgram(d, c.name);
    const std::string upper = [&] {
      std::string s = c.name;
      for (char& ch : s) ch = static_cast<char>(toupper(ch));
      return s;
    }();
    const std::string expected = c.expected.empty() ? "" : (c.expected / c.name).string();
    EXPECT_EQ(FindProgram(upper, where), expected) << c.name;
    EXPECT_EQ(FindProgram(upper + ".EXE", where), expected) << c.name;
  }
  // A file that cannot be run is passed over.
  MakeProgram(prog, "cvilf", false);
  MakeProgram(p2, "cvilf");
  EXPECT_EQ(FindProgram("CVILF", where), (p2 / "cvilf").string());
  EXPECT_EQ(FindProgram("", where), "");
}

TEST(ProgramStart, CommandLineWords) {
  EXPECT_EQ(SplitCommandLine("CVILTRNS 101  1 5 0"),
            (std::vector<std::string>{"CVILTRNS", "101", "1", "5", "0"}));
  EXPECT_EQ(SplitCommandLine(" A \"b c\" d"), (std::vector<std::string>{"A", "b c", "d"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

TEST(ProgramStart, MissingProgramFailsAsTheOriginalDid) {
  MessageQueue q;
  EXPECT_LE(WinExec("CVILNONE 1 2 3", 0), 32);
  EXPECT_LE(WinExec("", 0), 32);
}

// The peer program, started as the host starts its workers.
class WithPeer : public ::testing::Test {
 protected:
  void Start(bool withBlock) {
    host_ = q_.CreateWindow([this](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
      if (msg == peer::kHello) {
        peer_ = wp;
        peerHasBlock_ = lp == 1;
      }
      if (msg == peer::kAsk) return wp * 10;
      if (msg == peer::kDone) done_ = static_cast<int>(lp);
      return 0;
    });
    if (withBlock) {
      block_ = SharedBlock::Allocate(24614);
      ASSERT_TRUE(block_);
    }
    char line[64];
    snprintf(line, sizeof line, "PLATFORM_PEER %x %x", host_, block_ ? block_->selector() : 0u);
    started_ = StartProgram(line);
    ASSERT_GT(started_.result, 32);
    ASSERT_TRUE(Pump([this] { return peer_ != 0; }));
    EXPECT_EQ(peer_ >> 8, started_.programId);
  }
  bool Pump(const std::function<bool()>& done, int ms = 5000) {
    q_.SetTimer(host_, 99, 10);
    const uint64_t deadline = MonotonicMs() + ms;
    Message m;
    while (!done() && MonotonicMs() < deadline && q_.GetMessage(m)) q_.DispatchMessage(m);
    q_.KillTimer(host_, 99);
    return done();
  }
  int ExitStatus() {
    std::optional<int> status;
    Pump([&] { return (status = q_.ChildExitStatus(started_.pid)).has_value(); });
    return status.value_or(-1);
  }

  MessageQueue q_;
  Hwnd host_ = 0;
  Hwnd peer_ = 0;
  bool peerHasBlock_ = false;
  int done_ = -1;
  std::unique_ptr<SharedBlock> block_;
  StartedProgram started_;
};

TEST_F(WithPeer, MessagesAndSharedMemoryWithAnotherProcess) {
  Start(true);
  EXPECT_TRUE(peerHasBlock_);
  block_->data()[8230] = 0x3C;
  EXPECT_EQ(q_.SendMessage(peer_, peer::kPeek, 8230, 0), 0x3C);
  EXPECT_EQ(block_->data()[8231], 0xA5);
  EXPECT_EQ(q_.SendMessage(peer_, peer::kAdd, 30000, 70000), 100000);
  EXPECT_EQ(q_.SendMessage(peer_, peer::kCallBack, 5, 0), 51);
  EXPECT_EQ(q_.SendMessage(peer_, peer::kEarly, 9, 0), 10);
  ASSERT_TRUE(q_.PostMessage(peer_, peer::kGo, 0, 0));
  EXPECT_TRUE(Pump([this] { return done_ == 77; }));
  ASSERT_TRUE(q_.PostMessage(peer_, wm::Close, 0, 0));
  const int status = ExitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(q_.IsWindow(peer_));
}

TEST_F(WithPeer, PeerThatDiesDuringASendReleasesTheSender) {
  Start(false);
  EXPECT_FALSE(peerHasBlock_);  // selector 0 names no block
  EXPECT_EQ(q_.SendMessage(peer_, peer::kDie, 0, 0), 0);
  EXPECT_FALSE(q_.IsWindow(peer_));
  EXPECT_FALSE(q_.PostMessage(peer_, peer::kGo, 0, 0));
  const int status = ExitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
}

TEST(SharedMemory, SelectorsNameOnlyBlocks) {
  auto block = SharedBlock::Allocate(100);
  ASSERT_TRUE(block);
  char text[16];
  snprintf(text, sizeof text, "%x", block->selector());
  auto same = SharedBlock::Open(text, 100);
  ASSERT_TRUE(same);
  block->data()[42] = 7;
  EXPECT_EQ(same->data()[42], 7);
  EXPECT_FALSE(SharedBlock::Open(text, 101));  // smaller than asked for
  EXPECT_FALSE(SharedBlock::Open("0"));
  EXPECT_FALSE(SharedBlock::Open("1"));  // stdout is no block
  EXPECT_FALSE(SharedBlock::Open("zz"));
  EXPECT_FALSE(SharedBlock::Open(""));
  auto page = SharedBlock::Allocate(33660, false);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->selector(), 0u);
  EXPECT_EQ(page->data()[33659], 0);
}

}  // namespace
}  // namespace corvil::platform
