#include "shell/commands/menu_states.h"

#include "resources/ids.h"
#include "shell/main/program.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/menu.h"
#include "shell/platform/window.h"

namespace corvil::shell::commands {

namespace mf = platform::mf;

namespace {

bool g_busy = false;

constexpr int kBusyCommands[] = {cmd::Directory,      cmd::SendFile,      cmd::SendText,
                                 cmd::ReplayCapture,  cmd::ProtoDax,      cmd::ProtoXModem,
                                 cmd::ProtoXModemCrc, cmd::ProtoXModem1K, cmd::ProtoYModem,
                                 cmd::ProtoZModem,    cmd::ProtoKermit};
constexpr int kProtocolItems[] = {cmd::ProtoDax,      cmd::ProtoXModem, cmd::ProtoXModemCrc,
                                  cmd::ProtoXModem1K, cmd::ProtoYModem, cmd::ProtoKermit,
                                  cmd::ProtoLine};

platform::Hmenu Bar() { return platform::GetMenu(P().window); }

void Enable(int command, bool on) {
  platform::EnableMenuItem(Bar(), static_cast<uint16_t>(command), on ? mf::Enabled : mf::Grayed);
}

void SetBusy(bool busy) {
  g_busy = busy;
  for (const int c : kBusyCommands) Enable(c, !busy);
}

}  // namespace

void GreyBusyCommands() { SetBusy(true); }
void EnableBusyCommands() { SetBusy(false); }

void UpdateMenuStates() {
  Program& p = P();
  if (p.window == 0 || platform::IsIconic(p.window)) return;
  const platform::Hmenu bar = Bar();
  const int mode = CurrentMode();

  const bool paste = !p.macro_running && !p.transfer_running && !p.replaying && !p.text_sending &&
                     platform::ClipboardHasText();
  Enable(cmd::Paste, paste);

  Enable(cmd::Colours, mode == mode::Videotex40);
  Enable(cmd::Fonts, mode != mode::Videotex40);

  Enable(cmd::FunctionKeys, mode != mode::Bbs);
  const int items = platform::GetMenuItemCount(bar);
  for (int i = 0; i < items; ++i) {
    if (platform::GetMenuString(bar, static_cast<uint16_t>(i), mf::ByPosition) != "&?") continue;
    platform::EnableMenuItem(platform::GetSubMenu(bar, i), 0,
                             mf::ByPosition | (mode == mode::Bbs ? mf::Grayed : mf::Enabled));
  }

  Enable(cmd::DefineMacros, !p.macro_running);

  const int protocol = p.startup.server.protocol;
  for (const int c : kProtocolItems)
    platform::CheckMenuItem(bar, static_cast<uint16_t>(c),
                            c == protocol ? mf::Checked : mf::Unchecked);

  Enable(cmd::ReceiveFile, protocol < cmd::ProtoZModem);
  Enable(cmd::SendFile, protocol != cmd::ProtoLine && !g_busy);
}

}  // namespace corvil::shell::commands
