#include "shell/main/main_display.h"

#include "resources/ids.h"
#include "shell/main/display_settings.h"
#include "shell/main/macro_wiring.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/platform/main_window.h"
#include "shell/platform/window.h"
#include "shell/settings/key_access.h"

namespace corvil::shell {

bool MainDisplay::HasFocus() const { return P().window != 0 && platform::GetFocus() == P().window; }

void MainDisplay::SetClientSize(QSize size) {
  platform::SetClientSize(P().window, platform::Size{size.width(), size.height()});
}

void MainDisplay::SetClientLimits(QSize minimum, QSize maximum) {
  platform::SetClientSizeLimits(P().window, platform::Size{minimum.width(), minimum.height()},
                                platform::Size{maximum.width(), maximum.height()});
}

void MainDisplay::SetCaption(const std::string& caption) {
  platform::SetWindowText(P().window, caption);
}

void MainDisplay::SetKeyReminder(display::KeyReminder popup) { P().key_reminder.Show(popup); }

void MainDisplay::RunCommand(int command) { commands::RunCommand(command, 0); }

void MainDisplay::PlaceToolWindows() {
  if (P().commands) P().commands->keypad().Place();
  PlaceMacroBar();
}

bool MainDisplay::KeypadOpen() const { return P().commands && P().commands->keypad().open(); }

std::string MainDisplay::EntryName() const { return P().current_section; }

std::string MainDisplay::Text(int id) const { return settings::StringText(id); }

void MainDisplay::StoreVideotexSize(int size) { WriteVideotexSize(size); }

void MainDisplay::StoreFont(int mode, const display::FontRequest& font) {
  WriteFontSettings(mode, font);
}

void MainDisplay::KeepKeypadOn() {
  settings::WriteStringKey(P().current_section, str::KeyFunctionKey, "1");
}

}  // namespace corvil::shell
