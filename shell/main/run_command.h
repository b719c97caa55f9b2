// The main window's entry to the menu commands: the window procedure, the
// display and the automation script call these, and they reach the
// program's one Commands. They live with the program that owns it, so that
// the commands themselves know nothing of the program.
#pragma once

#include <cstdint>

namespace corvil::shell::commands {

// `level` is the macro level of commands 401-410 (0: the current one).
void RunCommand(int command, uint32_t level);

// WM_INITMENU and dump-menu: the states of the items as the menu opens.
void UpdateMenuStates();

// The items that must not be chosen while the line is busy (dialing, a
// text sending, a replay, a transfer); no nesting: each end enables all.
void GreyBusyCommands();
void EnableBusyCommands();

// The registered "commdlg_help" message of a system file chooser.
void ChooserHelp();

// The commands whose work is not part of the program yet arrive here and
// do nothing visible.
void NotYetAvailable(int command);

}  // namespace corvil::shell::commands
