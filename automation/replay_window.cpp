#include "automation/replay_window.h"

#include "automation/page_windows.h"
#include "automation/replay.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"

namespace corvil::automation {

void ReplayWindow::Open(const WindowContext& context, int pages) {
  Close();
  context_ = &context;
  pages_ = pages;
  if (platform::IsIconic(context.main)) {
    deferred_ = true;
    return;
  }
  Create();
}

void ReplayWindow::Create() {
  deferred_ = false;
  if (context_ == nullptr || context_->library == nullptr) return;
  hwnd_ = platform::CreateDialog(
      *context_->library, dlg::Replay, context_->main,
      [this](platform::Hwnd h, uint16_t m, uint16_t w, uint32_t l) { return Proc(h, m, w, l); });
  if (hwnd_ == 0) return;
  namespace rp = ctl::replay;
  platform::SetScrollRange(hwnd_, rp::Pages, 1, pages_);
  // A window opened late shows the page being played.
  const int at = replay_ && replay_->Running() ? replay_->current() + 1 : 1;
  platform::SetScrollPos(hwnd_, rp::Pages, at);
  // Over the top of the main window's client area, where it hides little.
  const platform::Point origin = platform::ClientToScreen(context_->main, {0, 0});
  platform::MoveWindow(hwnd_, origin.x, origin.y);
}

void ReplayWindow::Close() {
  deferred_ = false;
  if (hwnd_ == 0) return;
  const platform::Hwnd h = hwnd_;
  hwnd_ = 0;
  if (platform::IsWindow(h)) platform::DestroyWindow(h);
}

void ReplayWindow::MainWindowRestored() {
  if (deferred_) Create();
}

void ReplayWindow::ShowRequest(int position) {
  if (hwnd_ == 0) return;
  platform::SetScrollPos(hwnd_, ctl::replay::Pages, position);
  if (platform::GetActiveWindow() == hwnd_) platform::SetDlgItemFocus(hwnd_, cmd::Cancel);
}

void ReplayWindow::Request(int command) {
  if (command == 0) return;
  if (hwnd_ != 0)
    platform::PostMessage(hwnd_, platform::wm::Command, static_cast<uint16_t>(command), 0);
  else if (replay_)
    replay_->Command(command);
}

platform::LResult ReplayWindow::Proc(platform::Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) {
  namespace wm = platform::wm;
  namespace sb = platform::sb;
  switch (msg) {
    case wm::InitDialog:
      return 1;
    case wm::Command:
      // "&Arrêter" and the system menu's close both give 2.
      if (replay_ && (wp == cmd::Cancel || wp == cmd::ReplayPrevious || wp == cmd::ReplayNext))
        replay_->Command(wp);
      return 1;
    case wm::HScroll: {
      if (replay_ == nullptr) return 1;
      const int position = static_cast<int>(lp & 0xFFFF);
      switch (wp) {
        case sb::LineUp:
          replay_->Scroll(ReplayScroll::LineLeft);
          break;
        case sb::LineDown:
          replay_->Scroll(ReplayScroll::LineRight);
          break;
        case sb::PageUp:
          replay_->Scroll(ReplayScroll::PageLeft);
          break;
        case sb::PageDown:
          replay_->Scroll(ReplayScroll::PageRight);
          break;
        case sb::ThumbPosition:
          replay_->Scroll(ReplayScroll::ThumbPosition, position);
          break;
        case sb::Top:
          replay_->Scroll(ReplayScroll::ToStart);
          break;
        case sb::Bottom:
          replay_->Scroll(ReplayScroll::ToEnd);
          break;
        default:
          break;  // dragging, end of scroll
      }
      return 1;
    }
    case wm::KeyDown:
      if (wp == platform::vk::F1 && context_) {
        context_->Help(0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace corvil::automation
