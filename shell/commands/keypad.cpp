#include "shell/commands/keypad.h"

#include <cstdint>

#include "display/geometry.h"
#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/key_access.h"

namespace corvil::shell::commands {
namespace {

using platform::Hwnd;
using platform::LResult;
namespace wm = platform::wm;

// The font of icon titles, which the buttons use; the arrows of the VT
// keypad are codes of the Symbol face.
const platform::FontSpec kButtonFont{"", 0, 8, 400, false};
const platform::FontSpec kArrowFont{"Symbol", 0, 8, 400, false};

constexpr int kArrows[] = {cmd::VtUp, cmd::VtDown, cmd::VtLeft, cmd::VtRight};

// The stored value of a place that was never stored.
constexpr int16_t kNoPosition = 0x4000;

// Where each mode keeps its keypad's place; none for mode 143.
bool PositionKeysFor(int mode, display::ToolWindowKeys* keys) {
  *keys = display::ToolWindowKeysOf(mode);
  return keys->keypad_x != 0;
}

bool IsKeypadCommand(int id, int mode) {
  if (mode == mode::Unix) return id >= cmd::VtUp && id <= cmd::VtBackspace;
  return id >= cmd::Envoi && id <= cmd::ConnexionFin;
}

void CheckKeypadItem(Hwnd main, bool on) {
  platform::CheckMenuItem(platform::GetMenu(main), cmd::FunctionKeys,
                          on ? platform::mf::Checked : platform::mf::Unchecked);
}

}  // namespace

Keypad::~Keypad() {
  if (window_ != 0 && platform::IsWindow(window_)) platform::DestroyWindow(window_);
}

int Keypad::TemplateFor(int mode) {
  if (mode == mode::Videotex40 || mode == mode::Videotex80) return dlg::VideotexKeypad;
  if (mode == mode::Unix) return dlg::UnixKeypad;
  return 0;
}

int Keypad::FrameFor(int mode) {
  if (mode == mode::Videotex40 || mode == mode::Videotex80) return ctl::keypad::VideotexFrame;
  if (mode == mode::Unix) return ctl::keypad::UnixFrame;
  return 0;
}

void Keypad::Toggle() {
  const std::string section = host_.CurrentSection();
  // No keypad opens in the BBS mode; one left from the mode before (a mode
  // change closes it through here) still closes.
  if (host_.Mode() == mode::Bbs && !open()) return;
  if (open()) {
    Destroy();
    owed_ = false;
    CheckKeypadItem(host_.MainWindow(), false);
    settings::WriteStringKey(section, str::KeyFunctionKey, std::nullopt);
    return;
  }
  CheckKeypadItem(host_.MainWindow(), true);
  if (platform::IsIconic(host_.MainWindow()))
    owed_ = true;
  else
    Create();
  settings::WriteStringKey(section, str::KeyFunctionKey, "1");
}

void Keypad::Restored() {
  if (!owed_) return;
  owed_ = false;
  if (window_ == 0) Create();
}

void Keypad::Create() {
  const int mode = host_.Mode();
  const int templateId = TemplateFor(mode);
  if (templateId == 0) return;
  mode_ = mode;
  const Hwnd main = host_.MainWindow();
  // The stored place is applied once the window is shown, when its frame
  // is known; until then the moves of its showing are not the user's.
  placing_ = true;
  window_ = platform::CreateDialog(
      host_.Library(), templateId, main,
      [this](Hwnd h, uint16_t m, uint16_t wp, uint32_t lp) { return Procedure(h, m, wp, lp); });
  placing_ = false;
  if (window_ == 0) return;
  Place();
  platform::SetFocus(main);
}

void Keypad::Destroy() {
  const Hwnd pad = window_;
  window_ = 0;
  if (pad != 0) platform::DestroyWindow(pad);
}

void Keypad::Place() {
  display::ToolWindowKeys keys;
  if (window_ == 0 || !PositionKeysFor(mode_, &keys)) return;
  const std::string section = host_.CurrentSection();
  const int x = settings::ReadIntKey(section, keys.keypad_x, kNoPosition);
  if (x == kNoPosition) return;  // never moved: where the template puts it
  const int y = settings::ReadIntKey(section, keys.keypad_y, kNoPosition);
  // A place that would leave the keypad out of reach (another screen, a
  // hand-edited value) gives way to where it is, coordinate by coordinate.
  const platform::Rect r = platform::GetWindowRect(window_);
  const platform::Size screen = platform::ScreenSize();
  const QPoint at =
      display::ToolWindowPosition(QPoint(x, y), QRect(r.left, r.top, r.width(), r.height()),
                                  QSize(screen.width, screen.height));
  placing_ = true;
  platform::MoveWindow(window_, at.x(), at.y());
  placing_ = false;
}

void Keypad::StorePosition() {
  display::ToolWindowKeys keys;
  if (placing_ || window_ == 0 || platform::IsIconic(window_) || !PositionKeysFor(mode_, &keys))
    return;
  const platform::Rect r = platform::GetWindowRect(window_);
  const std::string section = host_.CurrentSection();
  settings::WriteIntKey(section, keys.keypad_x, static_cast<int16_t>(r.left));
  settings::WriteIntKey(section, keys.keypad_y, static_cast<int16_t>(r.top));
}

LResult Keypad::Procedure(Hwnd pad, uint16_t message, uint16_t wParam, uint32_t lParam) {
  const Hwnd main = host_.MainWindow();
  switch (message) {
    case wm::InitDialog: {
      window_ = pad;
      platform::SetWindowText(pad, host_.CurrentSection());
      for (int id = cmd::Envoi; id <= cmd::VtBackspace; ++id)
        if (IsKeypadCommand(id, mode_)) platform::SetDlgItemFont(pad, id, kButtonFont);
      if (mode_ == mode::Unix)
        for (const int id : kArrows) platform::SetDlgItemFont(pad, id, kArrowFont);
      platform::SetDlgItemFocus(pad, FrameFor(mode_));
      return 0;  // the focus is set
    }
    case wm::Command:
      if (IsKeypadCommand(wParam, mode_)) {
        platform::PostMessage(main, wm::Command, wParam, 0);
        if (platform::GetActiveWindow() == pad) platform::SetDlgItemFocus(pad, FrameFor(mode_));
        return 1;
      }
      // The system close and Escape: the same as the menu's toggle.
      if (wParam == cmd::Cancel) platform::PostMessage(main, wm::Command, cmd::FunctionKeys, 0);
      return 1;
    case wm::KeyDown:
    case wm::SysKeyDown:
      if (message == wm::KeyDown && wParam == platform::vk::Escape) {
        platform::PostMessage(main, wm::Command, cmd::FunctionKeys, 0);
        return 1;
      }
      // Keys belong to the main window: its accelerators and typing.
      platform::SetFocus(main);
      platform::PostMessage(main, message, wParam, lParam);
      return 1;
    case wm::Char:
    case wm::SysChar:
      // The characters of a key-down that came here were translated here:
      // they follow the key-down to the main window.
      platform::PostMessage(main, message, wParam, lParam);
      return 1;
    case wm::KeyUp:
    case wm::SysKeyUp:
      return 1;
    case wm::Move:
      StorePosition();
      return 1;
    case wm::Destroy:
      if (window_ == pad) window_ = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace corvil::shell::commands
