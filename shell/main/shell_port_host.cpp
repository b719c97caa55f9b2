#include "shell/main/shell_port_host.h"

#include "shell/main/port_primitives.h"
#include "shell/main/program.h"

namespace corvil::shell {

std::string ShellPortHost::CurrentEntry() { return P().current_section; }
int ShellPortHost::ModemType() { return P().startup.server.modem_type; }
int ShellPortHost::ScreenMode() { return CurrentMode(); }
platform::Hwnd ShellPortHost::MainWindow() { return P().window; }

// The directory of servers opens through its command, once the program runs.
void ShellPortHost::OpenDirectory() {
  if (P().window != 0) platform::PostMessage(P().window, platform::wm::Command, cmd::Directory, 0);
}

void ShellPortHost::AbortMacro() { P().cancel = true; }
void ShellPortHost::Wait(int tenths) { shell::Wait(tenths); }

}  // namespace corvil::shell
