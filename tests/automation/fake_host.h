// The program as capture, recording and replay see it, over plain data. Its
// decoder follows the rule that matters here: 0xFF pulls the next byte, a
// second 0xFF is a page marker, 0xD8 starts a photo that a "worker" then
// reads up to its end-of-image marker.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "automation/page_host.h"
#include "automation/replay.h"
#include "resources/ids.h"

namespace corvil::automation::testing {

namespace fs = std::filesystem;

inline fs::path TestDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(CORVIL_TEST_TMP) / "automation" / info->test_suite_name() / info->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline void PutFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string GetFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FakeHost : public PageHost {
 public:
  // The replay whose NextByte the program's NextByte reads through.
  Replay* replay = nullptr;

  std::vector<std::string> rows = std::vector<std::string>(25);
  int mode = mode::Videotex40;
  bool transfer = false;
  bool photo = false;
  bool cancel = false;
  bool quit_pending = false;

  std::vector<std::pair<int, ErrorBox>> errors;
  std::vector<int> commands;
  std::string decoded;
  std::vector<std::string> pages;  // what was decoded before each page-end wait
  int flushes = 0, resets = 0, greyed = 0, enabled = 0, windows_closed = 0;
  int window_pages = -1;
  std::vector<int> thumbs;
  std::deque<uint32_t> posted;
  size_t max_posted = 0;  // steps in flight at once: one chain of steps
  int record_now = -1;    // -1 never told, else 0 or 1
  int messages_due = 0;
  bool busy = false;
  int waits = 0;
  bool wait_bound_hit = false;
  // Called at each page-end wait (`pages` then ends with what the page
  // showed); a script answers each wait with a request or a stop.
  std::function<void(FakeHost&)> on_wait;

  int ScreenRows() const override { return static_cast<int>(rows.size()); }
  std::string RowText(int row) const override { return rows.at(row); }
  int DisplayMode() const override { return mode; }
  bool TransferRunning() const override { return transfer; }
  bool PhotoRunning() const override { return photo; }
  bool CancelRequested() const override { return cancel; }
  void SetCancel(bool on) override { cancel = on; }
  bool QuitPending() const override { return quit_pending; }
  void ShowError(int id, ErrorBox box) override { errors.emplace_back(id, box); }
  void PostCommand(int id) override { commands.push_back(id); }

  int NextByte(int) override {
    if (!replay) return -1;
    const ReplayByte b = replay->NextByte();
    if (b.messageDue) ++messages_due;
    return b.value;
  }
  void DecodeByte(int byte) override {
    if (byte == 0xFF) {
      const int x = NextByte(0);
      if (x == 0xD8) photo = true;  // the worker reads the rest, see RunPhoto
      return;                       // 0xFF 0xFF, or a byte dropped with the 0xFF
    }
    decoded += static_cast<char>(byte);
  }
  void FlushText() override { ++flushes; }
  void Wait(int) override {
    pages.push_back(std::exchange(decoded, {}));
    if (++waits > 20000) {  // a replay that never ends its wait is a fault
      wait_bound_hit = true;
      cancel = true;
      return;
    }
    if (on_wait) on_wait(*this);
  }

  void ResetPage() override { ++resets; }
  void SetBusyCursor(bool on) override { busy = on; }
  void GreyBusyCommands() override { ++greyed; }
  void EnableBusyCommands() override { ++enabled; }
  void OpenReplayWindow(int n) override { window_pages = n; }
  void CloseReplayWindow() override { ++windows_closed; }
  void ShowReplayRequest(int position) override { thumbs.push_back(position); }
  void PostReplayStep(uint32_t token) override {
    EXPECT_NE(token, 0u);
    posted.push_back(token);
    max_posted = std::max(max_posted, posted.size());
  }
  void EnableRecordNow(bool on) override { record_now = on; }

  // The photo worker: pulls bytes up to 0xFF 0xD9 (or the end), then the
  // program's photo completion resumes the replay.
  void RunPhoto() {
    int previous = -1;
    for (;;) {
      const int b = NextByte(0);
      if (b < 0 || (previous == 0xFF && b == 0xD9)) break;
      previous = b;
    }
    photo = false;
    replay->PhotoDone();
  }

  // The main window's message loop, for the replay's steps: at most `limit`.
  int RunSteps(int limit = 1000000) {
    int steps = 0;
    while (steps < limit) {
      if (posted.empty()) {
        if (!photo || !replay->Running()) break;
        RunPhoto();
        continue;
      }
      const uint32_t token = posted.front();
      posted.pop_front();
      replay->Step(token);
      ++steps;
    }
    return steps;
  }
};

}  // namespace corvil::automation::testing
