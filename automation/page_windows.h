// The windows of capture, page recording and replay: the program's side of
// PageHost that shows things (error boxes, item 112, the wait cursor and the
// replay window) over the window services. The main program derives from
// WindowPageHost and supplies the rest (the screen, the decoder, the flags,
// and the busy commands, which its menu states own).
#pragma once

#include <string>

#include "automation/page_host.h"
#include "automation/replay_window.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {
class ResourceLibrary;
}

namespace corvil::automation {

class Replay;

// What every window of these features needs: its owner, the texts and the
// help file.
struct WindowContext {
  platform::Hwnd main = 0;
  const platform::ResourceLibrary* library = nullptr;
  std::string helpFile;  // full name of the program's help file

  // String `id` of the library, Windows-1252; empty without a library.
  std::string Text(int id) const;
  // The help file at context `context`, or its index for 0.
  void Help(int context) const;
};

class WindowPageHost : public PageHost {
 public:
  explicit WindowPageHost(WindowContext context) : context_(std::move(context)) {}
  ~WindowPageHost() override = default;

  const WindowContext& context() const { return context_; }
  // The replay whose window this host shows (PageKeeper::replay()).
  void Attach(Replay& replay) { window_.Attach(replay); }
  ReplayWindow& replayWindow() { return window_; }
  const ReplayWindow& replayWindow() const { return window_; }

  void ShowError(int id, ErrorBox box) override;
  void SetBusyCursor(bool on) override;
  void OpenReplayWindow(int pages) override { window_.Open(context_, pages); }
  void CloseReplayWindow() override { window_.Close(); }
  void ShowReplayRequest(int position) override { window_.ShowRequest(position); }
  void EnableRecordNow(bool on) override;

 private:
  WindowContext context_;
  ReplayWindow window_;
};

}  // namespace corvil::automation
