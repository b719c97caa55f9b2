#include "shell/commands/run_command.h"

#include <string>

#include "shell/automate/runner.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/platform/menu.h"
#include "shell/settings/key_access.h"

namespace corvil::shell::commands {

namespace {

bool g_sound_effects = false;

void CheckItem(int command, bool on) {
  platform::CheckMenuItem(platform::GetMenu(P().window), static_cast<uint16_t>(command),
                          on ? platform::mf::Checked : platform::mf::Unchecked);
}

void ChooseProtocol(int protocol) {
  static constexpr int kProtocols[] = {cmd::ProtoLine,     cmd::ProtoKermit, cmd::ProtoXModem,
                                       cmd::ProtoXModemCrc, cmd::ProtoXModem1K, cmd::ProtoYModem,
                                       cmd::ProtoYModemG,  cmd::ProtoZModem, cmd::ProtoDax};
  for (const int p : kProtocols) CheckItem(p, p == protocol);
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
    case cmd::SoundEffects:
      g_sound_effects = !g_sound_effects;
      CheckItem(cmd::SoundEffects, g_sound_effects);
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
    default:
      NotYetAvailable(command);
  }
}

}  // namespace corvil::shell::commands
