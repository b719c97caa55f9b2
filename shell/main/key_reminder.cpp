#include "shell/main/key_reminder.h"

#include "resources/ids.h"
#include "shell/main/program.h"

namespace corvil::shell {

namespace mf = platform::mf;

bool KeyReminderMenu::Attach(platform::Hmenu bar) {
  const int items = platform::GetMenuItemCount(bar);
  for (int i = 0; i < items; ++i) {
    if (platform::GetMenuString(bar, static_cast<uint16_t>(i), mf::ByPosition) == "&?")
      help_ = platform::GetSubMenu(bar, i);
  }
  if (help_ == 0) return false;
  videotex_ = platform::GetSubMenu(help_, 0);
  unix_ = platform::GetSubMenu(help_, 1);
  if (videotex_ == 0 || unix_ == 0) {
    help_ = videotex_ = unix_ = 0;
    return false;
  }
  platform::RemoveMenu(help_, 1, mf::ByPosition);
  platform::RemoveMenu(help_, 0, mf::ByPosition);
  platform::InsertMenu(help_, 0, mf::ByPosition | mf::Popup, videotex_, Text(str::KeyReminder));
  shown_ = videotex_;
  return true;
}

void KeyReminderMenu::Show(display::KeyReminder which) {
  if (help_ == 0) return;
  const platform::Hmenu want = which == display::KeyReminder::Unix ? unix_ : videotex_;
  if (want == shown_) return;
  platform::RemoveMenu(help_, 0, mf::ByPosition);
  platform::InsertMenu(help_, 0, mf::ByPosition | mf::Popup, want, Text(str::KeyReminder));
  shown_ = want;
}

void KeyReminderMenu::Release() {
  if (help_ == 0) return;
  platform::DestroyMenu(shown_ == videotex_ ? unix_ : videotex_);
  help_ = videotex_ = unix_ = shown_ = 0;
}

}  // namespace corvil::shell
