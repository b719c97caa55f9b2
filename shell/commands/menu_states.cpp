// The menu's enabled, greyed and checked states. The window system asks for
// them before the menu opens and before it delivers an accelerator, and a
// greyed item's accelerator is not delivered: these rules govern the keys
// too.
#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/commands/commands.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/window.h"
#include "transfer/frontend/transfer_commands.h"

namespace corvil::shell::commands {
namespace {

namespace mf = platform::mf;

// The "&?" menu, whose first item is the key-reminder pop-up.
constexpr int kHelpMenuPosition = 3;

void Enable(platform::Hmenu menu, int command, bool on) {
  platform::EnableMenuItem(menu, static_cast<uint16_t>(command), on ? mf::Enabled : mf::Grayed);
}

}  // namespace

void Commands::UpdateMenuStates(platform::Hmenu menu) {
  if (platform::IsIconic(host_.MainWindow())) return;
  const int mode = host_.Mode();

  const bool pasteAllowed =
      !host_.MacroRunning() && !host_.Transferring() && !host_.Replaying() && !host_.TextSending();
  Enable(menu, cmd::Paste, pasteAllowed && platform::ClipboardHasText());

  Enable(menu, cmd::Colours, mode == mode::Videotex40);
  Enable(menu, cmd::Fonts, mode != mode::Videotex40);

  const bool keys = mode != mode::Bbs;
  Enable(menu, cmd::FunctionKeys, keys);
  platform::EnableMenuItem(platform::GetSubMenu(menu, kHelpMenuPosition), 0,
                           mf::ByPosition | (keys ? mf::Enabled : mf::Grayed));

  Enable(menu, cmd::DefineMacros, !host_.MacroRunning());

  const int protocol = host_.Protocol();
  for (const int item : transfer::ProtocolMenuItems())
    platform::CheckMenuItem(menu, static_cast<uint16_t>(item), mf::Unchecked);
  platform::CheckMenuItem(menu, static_cast<uint16_t>(protocol), mf::Checked);

  Enable(menu, cmd::ReceiveFile, transfer::ReceiveCommandEnabled(protocol));
  Enable(menu, cmd::SendFile, transfer::SendCommandEnabled(protocol) && !busy_);
}

void Commands::GreyBusyCommands() {
  busy_ = true;
  const platform::Hmenu menu = platform::GetMenu(host_.MainWindow());
  for (const int item : transfer::BusyCommands()) Enable(menu, item, false);
}

void Commands::EnableBusyCommands() {
  busy_ = false;
  const platform::Hmenu menu = platform::GetMenu(host_.MainWindow());
  for (const int item : transfer::BusyCommands()) Enable(menu, item, true);
}

}  // namespace corvil::shell::commands
