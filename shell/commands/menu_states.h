// The states of the menu items, set each time the menu is about to open
// (and before an accelerator is delivered, so they govern the keys too).
#pragma once

namespace corvil::shell::commands {

void UpdateMenuStates();

// The items that must not be chosen while the line is busy (dialing, a
// text sending, a replay, a transfer); no nesting: each end enables all.
void GreyBusyCommands();
void EnableBusyCommands();

}  // namespace corvil::shell::commands
