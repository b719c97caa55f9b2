// The commands of the menu, the accelerators, the keypads, clicked words
// and macros, carried out for the main window.
#pragma once

#include <cstdint>

namespace corvil::shell::commands {

// `level` is the macro level of commands 401-410 (0: the current one).
void RunCommand(int command, uint32_t level);

// The commands whose work is not part of the program yet arrive here and
// do nothing visible.
void NotYetAvailable(int command);

}  // namespace corvil::shell::commands
