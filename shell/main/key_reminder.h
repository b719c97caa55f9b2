// The first item of the "&?" menu: one of two key-reminder pop-ups of the
// library (the Videotex keys, the Unix keys). Both are taken out of the menu
// at start-up and kept; the one of the mode is put back under one text.
#pragma once

#include "display/display_window.h"
#include "shell/platform/menu.h"

namespace corvil::shell {

class KeyReminderMenu {
 public:
  // `bar` is the main window's menu bar; false when it has no "&?" pop-up
  // with the two reminders.
  bool Attach(platform::Hmenu bar);
  void Show(display::KeyReminder which);
  // The pop-up that is not in the menu is destroyed.
  void Release();

 private:
  platform::Hmenu help_ = 0;
  platform::Hmenu videotex_ = 0;
  platform::Hmenu unix_ = 0;
  platform::Hmenu shown_ = 0;
};

}  // namespace corvil::shell
