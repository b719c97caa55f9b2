// The option toggles and the protocol choice: each keeps its state in the
// settings file, so that the next start-up posts it again.
#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/commands/commands.h"
#include "shell/platform/main_window.h"
#include "shell/settings/key_access.h"

namespace corvil::shell::commands {
namespace {

void Check(platform::Hwnd main, int command, bool on) {
  platform::CheckMenuItem(platform::GetMenu(main), static_cast<uint16_t>(command),
                          on ? platform::mf::Checked : platform::mf::Unchecked);
}

}  // namespace

void Commands::ToggleSoundEffects() {
  sound_effects_ = !sound_effects_;
  Check(host_.MainWindow(), cmd::SoundEffects, sound_effects_);
  settings::WriteFlagKey(settings::DefaultSection(), str::KeySoundEffects, sound_effects_);
}

void Commands::ToggleColours() {
  grey_screen_ = !grey_screen_;
  Check(host_.MainWindow(), cmd::Colours, !grey_screen_);
  settings::WriteFlagKey(settings::DefaultSection(), str::KeyGrayScreen, grey_screen_);
  host_.SetColourMode(grey_screen_);
  if (!host_.SplashShown()) {
    platform::InvalidateRect(host_.MainWindow(), nullptr, true);
    platform::UpdateWindow(host_.MainWindow());
  }
}

// The check marks follow at the next UpdateMenuStates.
void Commands::ChooseProtocol(int protocol) {
  if (protocol == cmd::ProtoKermit && !host_.KermitParameters()) return;
  host_.SetProtocol(protocol);
  settings::WriteIntKey(host_.CurrentSection(), str::KeyProtocol, static_cast<int16_t>(protocol));
}

}  // namespace corvil::shell::commands
