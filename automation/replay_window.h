// The replay window: the modeless dialog 15 "Lecture d'une capture", with
// its scroll bar over the pages and its "&Arrêter" button. It turns what the
// user does into requests to the replay.
#pragma once

#include "shell/platform/window_messages.h"

namespace corvil::automation {

class Replay;
struct WindowContext;

class ReplayWindow {
 public:
  ReplayWindow() = default;
  ReplayWindow(const ReplayWindow&) = delete;
  ReplayWindow& operator=(const ReplayWindow&) = delete;
  ~ReplayWindow() { Close(); }

  void Attach(Replay& replay) { replay_ = &replay; }

  // Creates the window over pages 1..pages at position 1; while the main
  // window is minimised it is only remembered, and MainWindowRestored
  // creates it.
  void Open(const WindowContext& context, int pages);
  void Close();
  // The main window came back from its icon: a deferred window opens now.
  void MainWindowRestored();
  // After a page request: the thumb, and the focus to "&Arrêter" when the
  // window is active.
  void ShowRequest(int position);

  // The window, 0 when none is shown (deferred or closed).
  platform::Hwnd hwnd() const { return hwnd_; }
  bool deferred() const { return deferred_; }
  // Where a function key's request goes during a replay: to the window when
  // it is shown, else straight to the replay.
  void Request(int command);

 private:
  void Create();
  platform::LResult Proc(platform::Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp);

  Replay* replay_ = nullptr;
  const WindowContext* context_ = nullptr;
  platform::Hwnd hwnd_ = 0;
  int pages_ = 0;
  bool deferred_ = false;
};

}  // namespace corvil::automation
