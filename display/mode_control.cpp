#include "display/mode_control.h"

#include <cstdlib>

#include "resources/ids.h"

namespace corvil::display {

void ModeControl::Start(int mode) {
  renderer_.SetVideotexSize(settings_.videotex_size);
  if (mode != mode::Videotex40) renderer_.SetTerminalFont(MakeTerminalFont(settings_.FontOf(mode)));
}

void ModeControl::ModeChanged(int mode) {
  if (mode == mode::Videotex40)
    EnterVideotexMode();
  else
    EnterTerminalMode(mode);
}

// The keypad of one mode is closed across a switch to another and reopened
// when the entry keeps it on.
void ModeControl::CloseKeypadForSwitch(int mode) {
  keypad_closed_ = false;
  if (shown_mode_ == mode || !window_.KeypadOpen()) return;
  window_.RunCommand(cmd::FunctionKeys);
  window_.KeepKeypadOn();
  keypad_closed_ = true;
}

void ModeControl::ReopenKeypad() {
  if (!keypad_closed_) return;
  keypad_closed_ = false;
  window_.RunCommand(cmd::FunctionKeys);
}

void ModeControl::SyncCaret() {
  if (window_.HasFocus())
    renderer_.FocusGained();
  else
    renderer_.FocusLost();
}

void ModeControl::EnterVideotexMode() {
  renderer_.DropSplash(false);
  CloseKeypadForSwitch(mode::Videotex40);
  shown_mode_ = mode::Videotex40;
  SizeWindowToPage();
  window_.SetKeyReminder(KeyReminder::Videotex);
  ReopenKeypad();
  SyncCaret();
}

void ModeControl::EnterTerminalMode(int mode) {
  renderer_.DropSplash(false);
  CloseKeypadForSwitch(mode);
  shown_mode_ = mode;
  renderer_.SetTerminalFont(MakeTerminalFont(settings_.FontOf(mode)));
  SizeWindowToPage();
  window_.SetKeyReminder(mode == mode::Videotex80 ? KeyReminder::Videotex : KeyReminder::Unix);
  ReopenKeypad();
  SyncCaret();
}

void ModeControl::FinishStartup() {
  started_ = true;
  ApplyLimits();
}

void ModeControl::ApplyLimits() {
  const SizeLimits l = Limits(FrameMetrics{});
  window_.SetClientLimits(l.minimum, l.maximum);
}

void ModeControl::SizeWindowToPage() {
  renderer_.FitSurface();
  window_.SetClientSize(renderer_.page_size());
  ApplyLimits();
  window_.PlaceToolWindows();
  window_.SetCaption(WindowCaption(window_.EntryName(), window_.Text(CaptionTitle(shown_mode_))));
}

void ModeControl::ApplyFont(const FontRequest& request) {
  if (shown_mode_ == mode::Videotex40) {
    const int size = VideotexSizeOfHeight(request.height);
    renderer_.SetVideotexSize(size);
    settings_.videotex_size = size;
    window_.StoreVideotexSize(size);
  } else {
    FontRequest r = request;
    r.height = std::abs(r.height);
    settings_.FontOf(shown_mode_) = StoredFont(r);
    window_.StoreFont(shown_mode_, settings_.FontOf(shown_mode_));
    renderer_.SetTerminalFont(MakeTerminalFont(r));
  }
  renderer_.DropSplash(false);
  SizeWindowToPage();
  SyncCaret();
}

SizeLimits ModeControl::Limits(const FrameMetrics& frame) const {
  return WindowSizeLimits(shown_mode_, renderer_.cell(), frame, started_);
}

void ModeControl::ClientResized(QSize client) {
  if (shown_mode_ != mode::Videotex40 || !started_ || resizing_) return;
  const int height = SnapVideotexHeight(renderer_.cell(), client);
  if (height == 0) return;
  resizing_ = true;  // our own resize to the new page size comes back here
  ApplyFont({height, 400, false, std::string(glyphs::kTextFace)});
  resizing_ = false;
}

}  // namespace corvil::display
