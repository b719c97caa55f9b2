// The replay: pages played one step per byte, the waits at page ends, moving
// between pages, stopping, and files that are empty, odd or cut short.
#include "automation/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"

namespace corvil::automation {
namespace {
using testing::FakeHost;
namespace fs = std::filesystem;

const std::string M = "\xFF\xFF";
const std::string FF = "\x0C";

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TestDir();
    host_.replay = &replay_;
  }
  fs::path Put(const std::string& bytes, const std::string& name = "cap.log") {
    testing::PutFile(dir_ / name, bytes);
    return dir_ / name;
  }
  // Each page-end wait runs the next action; after the last, the user stops.
  void Script(std::vector<std::function<void()>> actions) {
    host_.on_wait = [this, actions = std::move(actions), next = size_t{0}](FakeHost&) mutable {
      if (next < actions.size())
        actions[next++]();
      else
        replay_.Command(cmd::Cancel);
    };
  }
  std::function<void()> Do(int command) {
    return [this, command] { replay_.Command(command); };
  }
  void ExpectEnded() {
    EXPECT_FALSE(replay_.Running());
    EXPECT_FALSE(host_.cancel);
    EXPECT_EQ(host_.windows_closed, 1);
    EXPECT_EQ(host_.enabled, 1);
    EXPECT_FALSE(host_.wait_bound_hit);
    EXPECT_LE(host_.max_posted, 1u);
    EXPECT_EQ(replay_.NextByte().value, -1);
  }

  fs::path dir_;
  FakeHost host_;
  Replay replay_{host_};
};

TEST_F(ReplayTest, PageByPageWithNextAndPrevious) {
  const std::string p0 = FF + "AAAA", p1 = FF + "BBBB", p2 = FF + "CCCCCCCCCC";
  Script({Do(cmd::ReplayNext), Do(cmd::ReplayNext), Do(cmd::ReplayNext), Do(cmd::ReplayPrevious),
          Do(cmd::ReplayPrevious), Do(cmd::ReplayPrevious)});
  ASSERT_TRUE(replay_.Start(Put(p0 + p1 + p2)));
  EXPECT_EQ(host_.resets, 1);
  EXPECT_EQ(host_.window_pages, 3);
  EXPECT_EQ(host_.greyed, 1);
  EXPECT_FALSE(host_.busy);
  host_.RunSteps();
  // SUITE on the last page and RETOUR on the first replay it from its start.
  EXPECT_EQ(host_.pages, (std::vector<std::string>{p0, p1, p2, p2, p1, p0, p0}));
  EXPECT_EQ(host_.thumbs, (std::vector<int>{2, 3, 3, 2, 1, 1}));
  EXPECT_TRUE(host_.commands.empty());
  ExpectEnded();
}

// After a marker the page starts past its second 0xFF: a decoder handed that
// 0xFF would take the page's first byte along with it.
TEST_F(ReplayTest, MarkerPagesKeepTheirFirstByte) {
  const std::string p0 = "First page, received.", p1 = "Second page", p2 = "Third page here";
  Script({Do(cmd::ReplayNext), Do(cmd::ReplayNext), Do(cmd::ReplayPrevious)});
  ASSERT_TRUE(replay_.Start(Put(p0 + M + p1 + M + p2 + M)));
  host_.RunSteps();
  EXPECT_EQ(host_.pages, (std::vector<std::string>{p0, p1, p2, p1}));
  ExpectEnded();
}

TEST_F(ReplayTest, ScrollBarRequests) {
  struct Case {
    int from;
    ReplayScroll action;
    int position;
    int requested;
  };
  const Case cases[] = {
      {6, ReplayScroll::LineLeft, 0, 5},      {6, ReplayScroll::LineRight, 0, 7},
      {0, ReplayScroll::LineLeft, 0, 0},      {11, ReplayScroll::LineRight, 0, 11},
      {6, ReplayScroll::PageLeft, 0, 1},      {6, ReplayScroll::PageRight, 0, 11},
      {3, ReplayScroll::PageLeft, 0, 0},      {9, ReplayScroll::PageRight, 0, 11},
      {6, ReplayScroll::ThumbPosition, 3, 2}, {6, ReplayScroll::ToStart, 0, 0},
      {6, ReplayScroll::ToEnd, 0, 11},        {6, ReplayScroll::ThumbTrack, 5, -1},
      {6, ReplayScroll::EndScroll, 0, -1}};
  std::string file;
  for (int i = 0; i < 12; ++i) file += FF + "page " + std::to_string(100 + i);
  const fs::path path = Put(file);
  for (const Case& c : cases) {
    host_ = FakeHost{};
    host_.replay = &replay_;
    int requested = -2;
    Script({[&] { replay_.Scroll(ReplayScroll::ThumbPosition, c.from + 1); },
            [&] {
              EXPECT_EQ(replay_.current(), c.from);
              replay_.Scroll(c.action, c.position);
              requested = replay_.requested();
              host_.cancel = true;
            }});
    ASSERT_TRUE(replay_.Start(path));
    EXPECT_EQ(replay_.pages(), 12);
    host_.RunSteps();
    EXPECT_EQ(requested, c.requested)
        << "from " << c.from << " action " << static_cast<int>(c.action);
    if (c.requested >= 0) {
      EXPECT_EQ(host_.thumbs.back(), c.requested + 1);
    }
    ExpectEnded();
  }
}

TEST_F(ReplayTest, KeysThatDriveTheReplay) {
  struct Key {
    int key, command;
  };
  for (const Key& k : {Key{cmd::Retour, cmd::ReplayPrevious}, Key{cmd::Suite, cmd::ReplayNext},
                       Key{cmd::Annulation, cmd::Cancel}, Key{cmd::Sommaire, cmd::Cancel},
                       Key{cmd::Envoi, 0}, Key{cmd::Guide, 0}, Key{cmd::Repetition, 0}})
    EXPECT_EQ(Replay::CommandForKey(k.key), k.command) << k.key;
}

// Closing the main window during a replay stops it, then closes again.
TEST_F(ReplayTest, StopWithACloseRequestPending) {
  host_.on_wait = [](FakeHost& h) {
    h.cancel = true;
    h.quit_pending = true;
  };
  ASSERT_TRUE(replay_.Start(Put(std::string(30, 'x'))));
  host_.RunSteps();
  EXPECT_EQ(host_.commands, std::vector<int>{cmd::Quit});
  ExpectEnded();
}

TEST_F(ReplayTest, EndedByANewReplayDuringItsWait) {
  const fs::path second = Put("the second file", "second.log");
  host_.quit_pending = true;  // ending for a new replay does not close the window
  Script({[&] {
    replay_.End();
    ASSERT_TRUE(replay_.Start(second));
  }});
  ASSERT_TRUE(replay_.Start(Put("the first file, one page")));
  host_.RunSteps();
  EXPECT_EQ(host_.pages, (std::vector<std::string>{"the first file, one page", "the second file"}));
  EXPECT_EQ(host_.commands, std::vector<int>{cmd::Quit});  // once, at the real end
  EXPECT_EQ(host_.windows_closed, 2);
  EXPECT_LE(host_.max_posted, 1u);
  EXPECT_FALSE(replay_.Running());
}

// The main loop's received-data messages, and steps posted before a replay
// ended, are no steps: each would start a second chain.
TEST_F(ReplayTest, StrayStepsAreIgnored) {
  ASSERT_TRUE(replay_.Start(Put(std::string(40, 'x'))));
  ASSERT_EQ(host_.posted.size(), 1u);
  const uint32_t first = host_.posted.front();
  replay_.Step(0);
  replay_.Step(first + 1);
  EXPECT_EQ(host_.decoded, "");
  host_.RunSteps(1);
  replay_.Step(0);
  replay_.Step(first);  // already run
  EXPECT_EQ(host_.decoded, "x");
  EXPECT_EQ(host_.posted.size(), 1u);
  replay_.End();
  const uint32_t stale = host_.posted.front();
  ASSERT_TRUE(replay_.Start(dir_ / "cap.log"));
  replay_.Step(stale);
  EXPECT_EQ(host_.decoded, "x");
}

TEST_F(ReplayTest, FileCutShortOrDeletedWhilePlayed) {
  // Pages larger than the reader's buffer, so that the cut is seen.
  const size_t page = 100000;
  const std::string file =
      FF + std::string(page, 'a') + FF + std::string(page, 'b') + FF + std::string(page, 'c');
  const fs::path path = Put(file);
  Script({[&] {
            fs::resize_file(path, page + page / 2);
            replay_.Command(cmd::ReplayNext);
          },
          Do(cmd::ReplayNext), Do(cmd::ReplayPrevious)});
  ASSERT_TRUE(replay_.Start(path));
  host_.RunSteps();
  ASSERT_EQ(host_.pages.size(), 4u);
  EXPECT_EQ(host_.pages[0].size(), page + 1);
  EXPECT_EQ(host_.pages[1], FF + std::string(page / 2 - 2, 'b'));
  EXPECT_EQ(host_.pages[2], "");  // the page is gone
  EXPECT_EQ(host_.pages[3], host_.pages[1]);
  ExpectEnded();

  host_ = FakeHost{};
  host_.replay = &replay_;
  Put(file);
  Script({[&] {
    fs::remove(path);
    replay_.Command(cmd::ReplayNext);
  }});
  ASSERT_TRUE(replay_.Start(path));
  host_.RunSteps();
  ASSERT_EQ(host_.pages.size(), 2u);
  EXPECT_EQ(host_.pages[1], FF + std::string(page, 'b'));
  ExpectEnded();
}

TEST_F(ReplayTest, FilesThatDoNotReplay) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    fs::path path;
    int message;  // 0: closed without one
  };
  for (const Case& c : {Case{"empty file", Put("", "empty.log"), 0},
                        Case{"nine bytes", Put("123456789", "short.log"), 0},
                        Case{"a byte and a clear screen", Put("x" + FF, "ff.log"), 0},
                        Case{"missing file", dir_ / "missing.log", str::CannotOpenFile},
                        Case{"a folder", dir_, str::CannotOpenFile},
                        Case{"a FIFO", dir_ / "fifo", str::CannotOpenFile}}) {
    host_ = FakeHost{};
    host_.replay = &replay_;
    EXPECT_FALSE(replay_.Start(c.path)) << c.what;
    EXPECT_FALSE(replay_.Running()) << c.what;
    EXPECT_TRUE(host_.posted.empty()) << c.what;
    EXPECT_EQ(host_.window_pages, -1) << c.what;
    EXPECT_EQ(host_.greyed, 0) << c.what;
    EXPECT_FALSE(host_.busy) << c.what;
    if (c.message) {
      ASSERT_EQ(host_.errors.size(), 1u) << c.what;
      EXPECT_EQ(host_.errors[0].first, c.message) << c.what;
    } else {
      EXPECT_TRUE(host_.errors.empty()) << c.what;
    }
  }
}

TEST_F(ReplayTest, AFileOfFFBytesIsOneSilentPage) {
  Script({});
  ASSERT_TRUE(replay_.Start(Put(std::string(5000, '\xFF'))));
  EXPECT_EQ(replay_.pages(), 1);
  host_.RunSteps();
  EXPECT_EQ(host_.pages, std::vector<std::string>{""});
  ExpectEnded();
}

TEST_F(ReplayTest, OnlyTheFirst8190Pages) {
  std::string file;
  for (int i = 0; i < 10000; ++i) file += FF + "A";
  Script({[&] { replay_.Scroll(ReplayScroll::ToEnd); }, Do(cmd::ReplayNext)});
  ASSERT_TRUE(replay_.Start(Put(file)));
  EXPECT_EQ(host_.window_pages, 8190);
  host_.RunSteps();
  EXPECT_EQ(host_.thumbs, (std::vector<int>{8190, 8190}));
  EXPECT_EQ(host_.pages, (std::vector<std::string>(3,
                                                   "\x0C"
                                                   "A")));
  ExpectEnded();
}

// A page file from another program with a photograph whose compressed data
// hold clear screens: one page, the photo read whole by its worker, and the
// replay resumed when the photo is done.
TEST_F(ReplayTest, APhotographStaysInItsPage) {
  const std::string photo = std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) +
                            "12\x0C"
                            "34\x0C"
                            "56" +
                            std::string("\xFF\xD9", 2);
  Script({Do(cmd::ReplayNext)});
  ASSERT_TRUE(replay_.Start(Put(FF + "before " + photo + " after" + FF + "next page", "p.vdt")));
  EXPECT_EQ(replay_.pages(), 2);
  host_.RunSteps();
  EXPECT_EQ(host_.pages, (std::vector<std::string>{FF + "before  after", FF + "next page"}));
  ExpectEnded();
}

TEST_F(ReplayTest, AMessageEvery128Bytes) {
  Script({});
  ASSERT_TRUE(replay_.Start(Put(std::string(1000, 'x'))));
  host_.RunSteps();
  ASSERT_EQ(host_.pages.size(), 1u);
  EXPECT_EQ(host_.pages[0].size(), 1000u);
  EXPECT_EQ(host_.messages_due, 1000 / 128);
}

TEST_F(ReplayTest, TextIsFlushedAtPageEndsOutsideThe40Columns) {
  for (int mode : {mode::Videotex40, mode::Videotex80, mode::Unix, mode::Bbs}) {
    host_ = FakeHost{};
    host_.replay = &replay_;
    host_.mode = mode;
    Script({Do(cmd::ReplayNext)});
    ASSERT_TRUE(replay_.Start(Put(std::string(20, 'x') + FF + std::string(20, 'y'))));
    host_.RunSteps();
    EXPECT_EQ(host_.flushes, mode == mode::Videotex40 ? 0 : 2) << mode;
    ExpectEnded();
  }
}

}  // namespace
}  // namespace corvil::automation
