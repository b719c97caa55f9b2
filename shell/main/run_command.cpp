#include "shell/main/run_command.h"

#include <string>

#include "shell/automate/runner.h"
#include "shell/commands/commands.h"
#include "shell/main/program.h"
#include "shell/platform/menu.h"

namespace corvil::shell::commands {

void NotYetAvailable(int command) {
  automate::LogEvent("command " + std::to_string(command) + " not available yet");
}

void RunCommand(int command, uint32_t level) {
  Program& p = P();
  if (p.commands && !p.commands->Run(command, level)) NotYetAvailable(command);
}

void UpdateMenuStates() {
  if (P().commands) P().commands->UpdateMenuStates(platform::GetMenu(P().window));
}

void GreyBusyCommands() {
  if (P().commands) P().commands->GreyBusyCommands();
}

void EnableBusyCommands() {
  if (P().commands) P().commands->EnableBusyCommands();
}

void ChooserHelp() {
  if (P().commands) P().commands->ChooserHelp();
}

}  // namespace corvil::shell::commands
