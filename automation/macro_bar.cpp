#include "automation/macro_bar.h"

#include "automation/macro_file.h"
#include "automation/page_windows.h"
#include "display/geometry.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/key_access.h"

namespace corvil::automation {
namespace {

namespace wm = platform::wm;
namespace sb = platform::sb;
namespace mb = ctl::macrobar;

// The font of icon titles.
const platform::FontSpec kButtonFont{"", 0, 8, 400, false};

// The value stored for "no place".
constexpr int kNoPosition = 0x4000;

bool IsMacroButton(int id) { return id >= cmd::Macro1 && id <= cmd::Macro10; }

// "%s - Macros niveau %d" with the entry's name and the level.
std::string BarCaption(std::string format, const std::string& name, int level) {
  if (const size_t s = format.find("%s"); s != std::string::npos) format.replace(s, 2, name);
  if (const size_t d = format.rfind("%d"); d != std::string::npos)
    format.replace(d, 2, std::to_string(level));
  return format;
}

}  // namespace

int ScrolledMacroLevel(int level, uint16_t code, int position) {
  switch (code) {
    case sb::LineUp:
    case sb::PageUp:
      return level > 1 ? level - 1 : level;
    case sb::LineDown:
    case sb::PageDown:
      return level < kMacroLevels ? level + 1 : level;
    case sb::ThumbPosition:
      return position >= 1 && position <= kMacroLevels ? position : level;
    case sb::Top:
      return 1;
    case sb::Bottom:
      return kMacroLevels;
    default:
      return level;
  }
}

void MacroBar::Refresh() {
  if (host_.Level() == 0) {
    deferred_ = false;
    Destroy();
    return;
  }
  if (hwnd_ == 0) {
    if (deferred_) return;
    if (platform::IsIconic(context_.main)) {
      deferred_ = true;
      return;
    }
    Create();
    return;
  }
  ShowLevel();
}

void MacroBar::MainWindowRestored() {
  if (!deferred_) return;
  deferred_ = false;
  if (hwnd_ == 0 && host_.Level() != 0) Create();
}

void MacroBar::Create() {
  if (context_.library == nullptr) return;
  placing_ = true;
  hwnd_ = platform::CreateDialog(
      *context_.library, dlg::MacroBar, context_.main,
      [this](platform::Hwnd h, uint16_t m, uint16_t w, uint32_t l) { return Proc(h, m, w, l); });
  placing_ = false;
  if (hwnd_ == 0) return;
  ShowLevel();
  Place();
  platform::SetFocus(context_.main);
}

void MacroBar::Destroy() {
  const platform::Hwnd h = hwnd_;
  hwnd_ = 0;
  if (h != 0 && platform::IsWindow(h)) platform::DestroyWindow(h);
}

void MacroBar::ShowLevel() {
  const int level = host_.Level();
  platform::SetWindowText(
      hwnd_, BarCaption(context_.Text(str::MacroBarCaption), host_.EntryName(), level));
  platform::SetScrollPos(hwnd_, mb::Level, level);
  for (int n = 0; n < kMacrosPerLevel; ++n)
    platform::SetDlgItemText(hwnd_, cmd::Macro1 + n,
                             ReadMacro(level, n, kMacroTitleShown, 0).title);
}

void MacroBar::Place() {
  if (hwnd_ == 0) return;
  int kx = 0, ky = 0;
  host_.PositionKeys(&kx, &ky);
  if (kx == 0 || ky == 0) return;
  const std::string section = host_.EntryName();
  const int x = settings::ReadIntKey(section, kx, INT16_MIN);
  const int y = settings::ReadIntKey(section, ky, INT16_MIN);
  if (x == INT16_MIN || y == INT16_MIN || x == kNoPosition) return;  // where the template puts it
  // A place left out of reach on this screen gives way to the current edge.
  const platform::Rect r = platform::GetWindowRect(hwnd_);
  const platform::Size screen = platform::ScreenSize();
  const QPoint at = display::ToolWindowPosition({x, y}, QRect(r.left, r.top, r.width(), r.height()),
                                                {screen.width, screen.height});
  placing_ = true;
  platform::MoveWindow(hwnd_, at.x(), at.y());
  placing_ = false;
}

void MacroBar::StorePosition() {
  if (placing_ || hwnd_ == 0 || platform::IsIconic(hwnd_)) return;
  int kx = 0, ky = 0;
  host_.PositionKeys(&kx, &ky);
  if (kx == 0 || ky == 0) return;
  const platform::Rect r = platform::GetWindowRect(hwnd_);
  const std::string section = host_.EntryName();
  settings::WriteIntKey(section, kx, static_cast<int16_t>(r.left));
  settings::WriteIntKey(section, ky, static_cast<int16_t>(r.top));
}

void MacroBar::Scrolled(uint16_t code, int position) {
  // The thumb follows a drag by itself until it is released.
  if (code == platform::sb::ThumbTrack || code == platform::sb::EndScroll) return;
  if (host_.MacroRunning()) {
    host_.Beep();
    return;
  }
  const int level = host_.Level();
  const int next = ScrolledMacroLevel(level, code, position);
  platform::SetScrollPos(hwnd_, mb::Level, next);
  if (next == level) return;
  host_.SetLevel(next);
  Refresh();
}

platform::LResult MacroBar::Proc(platform::Hwnd bar, uint16_t msg, uint16_t wp, uint32_t lp) {
  switch (msg) {
    case wm::InitDialog:
      hwnd_ = bar;
      platform::SetScrollRange(bar, mb::Level, 1, kMacroLevels);
      for (int id = cmd::Macro1; id <= cmd::Macro10; ++id)
        platform::SetDlgItemFont(bar, id, kButtonFont);
      platform::SetDlgItemFocus(bar, mb::FocusHolder);
      return 0;
    case wm::Command:
      if (IsMacroButton(wp)) {
        if (platform::GetActiveWindow() == bar) platform::SetDlgItemFocus(bar, mb::FocusHolder);
        platform::PostMessage(context_.main, wm::Command, wp, 0);
        return 1;
      }
      if (wp == cmd::Cancel) {  // the system menu's close
        if (host_.MacroRunning()) {
          host_.CancelMacro();
        } else {
          host_.SetLevel(0);
          platform::PostMessage(context_.main, wm::Command, cmd::MacroBarRefresh, 0);
        }
      }
      return 1;
    case wm::VScroll:
      Scrolled(wp, static_cast<int>(static_cast<int16_t>(platform::LowWord(lp))));
      return 1;
    case wm::KeyDown:
    case wm::SysKeyDown:
      // Keys belong to the main window: its accelerators and typing.
      platform::SetFocus(context_.main);
      platform::PostMessage(context_.main, msg, wp, lp);
      return 1;
    case wm::KeyUp:
    case wm::SysKeyUp:
    case wm::Char:
    case wm::SysChar:
      platform::SetFocus(context_.main);
      return 1;
    case wm::Move:
      StorePosition();
      return 1;
    case wm::Destroy:
      if (hwnd_ == bar) hwnd_ = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace corvil::automation
