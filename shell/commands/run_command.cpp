#include "shell/commands/run_command.h"

#include <string>

#include "shell/automate/runner.h"
#include "shell/commands/about_box.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/platform/help.h"
#include "shell/platform/menu.h"
#include "shell/settings/directories.h"
#include "shell/settings/key_access.h"

namespace corvil::shell::commands {

namespace {

void ShowHelp(const char* file) {
  const std::string path = (settings::ProgramDirectory() / file).string();
  platform::WinHelp(P().window, path, platform::help::Index, 0);
}

void ToggleSoundEffects() {
  Program& p = P();
  p.sound_effects = !p.sound_effects;
  platform::CheckMenuItem(platform::GetMenu(p.window), cmd::SoundEffects,
                          p.sound_effects ? platform::mf::Checked : platform::mf::Unchecked);
  settings::WriteFlagKey(settings::DefaultSection(), str::KeySoundEffects, p.sound_effects);
}

// The check marks follow when the menu next opens.
void ChooseProtocol(int protocol) {
  P().startup.server.protocol = static_cast<int16_t>(protocol);
  settings::WriteIntKey(P().current_section, str::KeyProtocol, static_cast<int16_t>(protocol));
}

}  // namespace

void NotYetAvailable(int command) {
  automate::LogEvent("command " + std::to_string(command) + " not available yet");
}

void RunCommand(int command, uint32_t) {
  Program& p = P();
  if (p.keyboard && p.keyboard->RunKey(command)) return;
  switch (command) {
    case cmd::Quit:
      platform::PostMessage(p.window, platform::wm::Close, 0, 0);
      return;
    case cmd::ClearScreen:
      p.terminal->page.ResetPage();
      ShowDrawn();
      return;
    case cmd::FunctionKeys:
      if (CurrentMode() != mode::Bbs) NotYetAvailable(command);
      return;
    case cmd::SoundEffects:
      ToggleSoundEffects();
      return;
    case cmd::Colours:
      if (p.modes) p.modes->ColourCommand();
      ShowDrawn();
      return;
    case cmd::ProtoLine:
    case cmd::ProtoKermit:
    case cmd::ProtoXModem:
    case cmd::ProtoXModemCrc:
    case cmd::ProtoXModem1K:
    case cmd::ProtoYModem:
    case cmd::ProtoYModemG:
    case cmd::ProtoZModem:
    case cmd::ProtoDax:
      ChooseProtocol(command);
      return;
    case cmd::HelpIndex:
      ShowHelp("CORVIL.HLP");
      return;
    case cmd::HelpSabrel:
      ShowHelp("SABREL.HLP");
      return;
    case cmd::About:
      ShowAboutBox();
      return;
    default:
      NotYetAvailable(command);
  }
}

}  // namespace corvil::shell::commands
