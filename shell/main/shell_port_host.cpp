#include "shell/main/shell_port_host.h"

#include "shell/main/directory_wiring.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"

namespace corvil::shell {

std::string ShellPortHost::CurrentEntry() { return P().live.name; }
int ShellPortHost::ModemType() { return P().live.modem.type; }
int ShellPortHost::ScreenMode() { return CurrentMode(); }
platform::Hwnd ShellPortHost::MainWindow() { return P().window; }

// The directory of servers, at once, on the default entry at start-up.
void ShellPortHost::OpenDirectory() { OpenStartupDirectory(); }

void ShellPortHost::AbortMacro() { P().cancel = true; }
void ShellPortHost::Wait(int tenths) { shell::Wait(tenths); }

}  // namespace corvil::shell
