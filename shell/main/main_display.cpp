#include "shell/main/main_display.h"

#include "shell/commands/run_command.h"
#include "shell/main/program.h"
#include "shell/platform/main_window.h"
#include "shell/platform/menu.h"
#include "shell/platform/window.h"

namespace corvil::shell {

bool MainDisplay::HasFocus() const { return P().window != 0 && platform::GetFocus() == P().window; }

void MainDisplay::SetClientSize(QSize size) {
  platform::SetClientSize(P().window, platform::Size{size.width(), size.height()});
}

void MainDisplay::SetCaption(const std::string& caption) {
  platform::SetWindowText(P().window, caption);
}

// The two key-reminder pop-ups are one item of the "&?" menu; which one it
// shows follows the mode.
void MainDisplay::SetKeyReminder(display::KeyReminder) {}

void MainDisplay::RunCommand(int command) { commands::RunCommand(command, 0); }

void MainDisplay::CheckMenuItem(int command, bool checked) {
  platform::CheckMenuItem(platform::GetMenu(P().window), static_cast<uint16_t>(command),
                          checked ? platform::mf::Checked : platform::mf::Unchecked);
}

std::string MainDisplay::EntrySection() const { return P().current_section; }
std::string MainDisplay::EntryName() const { return P().current_section; }

}  // namespace corvil::shell
