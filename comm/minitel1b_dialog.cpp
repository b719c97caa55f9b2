#include "comm/minitel1b_dialog.h"

#include "resources/ids.h"
#include "shell/platform/dialog.h"

namespace corvil::comm {
namespace {

namespace m1 = ctl::minitel1b;
using platform::Hwnd;

// The help context of this dialog in the program's help file.
constexpr int kHelpContext = 11;

std::optional<ScrollMove> MoveOf(uint16_t code) {
  switch (code) {
    case platform::sb::LineUp:
      return ScrollMove::LineLeft;
    case platform::sb::LineDown:
      return ScrollMove::LineRight;
    case platform::sb::PageUp:
      return ScrollMove::PageLeft;
    case platform::sb::PageDown:
      return ScrollMove::PageRight;
    case platform::sb::ThumbPosition:
    case platform::sb::ThumbTrack:
      return ScrollMove::Thumb;
    case platform::sb::Top:
      return ScrollMove::Top;
    case platform::sb::Bottom:
      return ScrollMove::Bottom;
    default:
      return std::nullopt;
  }
}

void Show(Hwnd dialog, int bar, int value_label, int value) {
  platform::SetScrollPos(dialog, bar, value);
  platform::SetDlgItemInt(dialog, value_label, value);
}

}  // namespace

int RunMinitel1bDialog(DirectoryHost& host, Hwnd owner) {
  ModemSettings& live = host.Live().modem;
  const int hangup_before = live.hangup_length;
  const int pickup_before = live.pickup_length;
  auto proc = [&](Hwnd dialog, uint16_t message, uint16_t wparam, uint32_t lparam) -> int32_t {
    switch (message) {
      case platform::wm::InitDialog:
        for (int bar : {m1::HangUpBar, m1::PickUpBar})
          platform::SetScrollRange(dialog, bar, kPulseMin, kPulseMax);
        Show(dialog, m1::HangUpBar, m1::HangUpValue, live.hangup_length);
        Show(dialog, m1::PickUpBar, m1::PickUpValue, live.pickup_length);
        return 1;
      case platform::wm::HScroll: {
        const int bar = platform::HighWord(lparam);
        const std::optional<ScrollMove> move = MoveOf(wparam);
        if (!move) return 1;
        const int thumb = platform::LowWord(lparam);
        if (bar == m1::HangUpBar) {
          live.hangup_length = ScrollPulseLength(live.hangup_length, *move, thumb);
          Show(dialog, m1::HangUpBar, m1::HangUpValue, live.hangup_length);
        } else if (bar == m1::PickUpBar) {
          live.pickup_length = ScrollPulseLength(live.pickup_length, *move, thumb);
          Show(dialog, m1::PickUpBar, m1::PickUpValue, live.pickup_length);
        }
        return 1;
      }
      case platform::wm::Command:
        switch (wparam) {
          case cmd::Ok:
            platform::EndDialog(dialog, 1);
            return 1;
          case cmd::Cancel:
            live.hangup_length = hangup_before;
            live.pickup_length = pickup_before;
            platform::EndDialog(dialog, 0);
            return 1;
          case cmd::Help:
            host.ShowHelp(dialog, kHelpContext);
            return 1;
        }
        return 0;
    }
    return 0;
  };
  const int result = platform::DialogBox(host.Library(), dlg::Minitel1bDialing, owner, proc);
  if (result != 1) {  // a failed or quit dialog changes nothing either
    live.hangup_length = hangup_before;
    live.pickup_length = pickup_before;
  }
  return result == 1 ? 1 : 0;
}

}  // namespace corvil::comm
