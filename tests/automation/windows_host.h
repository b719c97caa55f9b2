// The main program as the windows of capture, recording and replay see it:
// a main window with the program's menu, a real terminal fed by the replay,
// the replay's steps posted to the main window and run by its procedure.
#pragma once

#include <QApplication>
#include <string>
#include <vector>

#include "automation/page_commands.h"
#include "automation/page_windows.h"
#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_queue.h"
#include "terminal/row_text.h"
#include "terminal/terminal.h"
#include "tests/shell/platform/windows_fixture.h"

namespace corvil::automation::testing {

class WindowsHost : public WindowPageHost, public terminal::Host {
 public:
  explicit WindowsHost(WindowContext context) : WindowPageHost(std::move(context)) {}

  PageKeeper* keeper = nullptr;
  terminal::Terminal term{*this};
  bool cancel = false;
  bool quit_pending = false;
  std::vector<int> commands;
  int resets = 0;
  int busy = 0;  // greyed minus enabled
  // The message loop that Wait runs; the test's steps run in it.
  std::function<void(int ms)> pump;

  // PageHost
  int ScreenRows() const override { return term.page.rows(); }
  std::string RowText(int row) const override {
    char buffer[256];
    const int n = terminal::RowText(term.page, row, buffer);
    return std::string(buffer, static_cast<size_t>(n < 0 ? 0 : n));
  }
  int DisplayMode() const override { return mode::Videotex40; }
  bool TransferRunning() const override { return false; }
  bool PhotoRunning() const override { return false; }
  bool CancelRequested() const override { return cancel; }
  void SetCancel(bool on) override { cancel = on; }
  bool QuitPending() const override { return quit_pending; }
  void PostCommand(int id) override { commands.push_back(id); }
  int NextByte(int) override { return keeper ? keeper->replay().NextByte().value : -1; }
  void DecodeByte(int byte) override { term.decoder.DecodeByte(static_cast<uint8_t>(byte)); }
  void FlushText() override {}
  void Wait(int tenths) override {
    if (pump) pump(tenths * 100);
  }
  void ResetPage() override {
    ++resets;
    term.page.ResetPage();
  }
  void GreyBusyCommands() override { ++busy; }
  void EnableBusyCommands() override { --busy; }
  void PostReplayStep(uint32_t token) override {
    platform::PostMessage(context().main, platform::wm::User, 0, token);
  }
};

}  // namespace corvil::automation::testing
