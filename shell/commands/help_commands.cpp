// Help: the index of a help file for the menu, and the topic of the file
// chooser that is open for its help button.
#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/commands/commands.h"
#include "shell/platform/help.h"

namespace corvil::shell::commands {

uint32_t ChooserHelpContext(int command) {
  switch (command) {
    case cmd::Capture:
      return 8;
    case cmd::SendFile:
      return 7;
    case cmd::RecordPages:
      return 9;
    case cmd::WorkDir:
      return 10;
    case cmd::SendText:
      return 6;
    case cmd::ReplayCapture:
      return 8;
    case cmd::IteWorkDir:
      return 19;
    case cmd::Fonts:
      return 4;
    default:
      return 0;
  }
}

void Commands::SetChooserHelp(int command) {
  if (const uint32_t context = ChooserHelpContext(command); context != 0)
    SetHelpRequest(platform::help::Context, context);
}

void Commands::ShowHelp(const char* file) {
  platform::WinHelp(host_.MainWindow(), host_.HelpFile(file), platform::help::Index, 0);
}

void Commands::ChooserHelp() {
  platform::WinHelp(host_.MainWindow(), host_.HelpFile("CORVIL.HLP"), help_.command, help_.data);
}

}  // namespace corvil::shell::commands
