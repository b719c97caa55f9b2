#include "shell/main/command_host.h"

#include "display/terminal_font.h"
#include "shell/main/directory_wiring.h"
#include "shell/main/macro_wiring.h"
#include "shell/main/page_text_commands.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_wiring.h"
#include "shell/main/work_dir_command.h"
#include "shell/platform/beep.h"
#include "shell/platform/font_chooser.h"
#include "shell/settings/directories.h"
#include "transfer/frontend/kermit_dialog.h"

namespace corvil::shell {

platform::Hwnd ProgramCommandHost::MainWindow() const { return P().window; }
const platform::ResourceLibrary& ProgramCommandHost::Library() const { return *P().library; }
std::string ProgramCommandHost::CurrentSection() const { return P().current_section; }
std::string ProgramCommandHost::HelpFile(const std::string& name) const {
  return (settings::ProgramDirectory() / name).string();
}

int ProgramCommandHost::Mode() const { return CurrentMode(); }
int ProgramCommandHost::Protocol() const { return P().startup.server.protocol; }
void ProgramCommandHost::SetProtocol(int protocol) {
  P().startup.server.protocol = static_cast<int16_t>(protocol);
}
int ProgramCommandHost::MacroLevel() const { return P().startup.server.macro_level; }
bool ProgramCommandHost::MacroRunning() const { return P().macro_running; }
bool ProgramCommandHost::Transferring() const { return shell::TransferRunning(); }
bool ProgramCommandHost::Replaying() const { return P().replaying; }
bool ProgramCommandHost::TextSending() const { return P().text_sending; }
bool ProgramCommandHost::SplashShown() const {
  return P().renderer && P().renderer->splash_shown();
}

void ProgramCommandHost::RunKey(int command) {
  if (P().keyboard) P().keyboard->RunKey(command);
}
void ProgramCommandHost::ClearScreen() {
  P().terminal->page.ResetPage();
  ShowDrawn();
}
void ProgramCommandHost::SetColourMode(bool grey) {
  if (P().renderer) P().renderer->SetColourMode(grey);
  ShowDrawn();
}
void ProgramCommandHost::HangUp() { HangUpLine(); }
void ProgramCommandHost::OpenDirectory() { OpenServerDirectory(); }
// The chooser lists fixed-pitch faces from the current font; in the BBS mode
// only the PC screen faces. (The menu greys the command in mode 140.)
void ProgramCommandHost::ChooseFont() {
  Program& p = P();
  const int mode = CurrentMode();
  if (mode == mode::Videotex40 || !p.modes) return;
  const display::FontRequest current = p.modes->settings().FontOf(mode);
  platform::FontChooser chooser;
  chooser.owner = p.window;
  chooser.font.face = current.face;
  chooser.font.height = current.height;
  chooser.font.weight = current.weight;
  chooser.font.italic = current.italic;
  if (mode == mode::Bbs) chooser.faces = {"Terminal", "FixedSys"};
  chooser.library = p.library.get();
  if (!platform::RunFontChooser(chooser)) return;
  display::FontRequest chosen;
  chosen.face = chooser.font.face;
  chosen.height = chooser.font.height;
  chosen.weight = chooser.font.weight;
  chosen.italic = chooser.font.italic;
  p.modes->ApplyFont(chosen);
  ShowDrawn();
}
bool ProgramCommandHost::KermitParameters() {
  Program& p = P();
  transfer::KermitDialogSetup setup;
  setup.library = p.library.get();
  setup.owner = p.window;
  setup.section = p.current_section;
  setup.helpFile = HelpFile("CORVIL.HLP");
  return transfer::RunKermitDialog(setup);
}
void ProgramCommandHost::Beep() { platform::MessageBeep(); }

void ProgramCommandHost::NotBuiltYet(int command) { commands::NotYetAvailable(command); }
void ProgramCommandHost::CaptureCommand(int command) { PageCommand(command); }
void ProgramCommandHost::SendFile(int protocol) { RunTransferSend(protocol); }
void ProgramCommandHost::ReceiveFile(int protocol) { RunTransferReceive(protocol); }
void ProgramCommandHost::ChooseDirectory(int command) { ChooseWorkDirectory(command); }
void ProgramCommandHost::SendTextFile() { SendTextFileCommand(); }
void ProgramCommandHost::Print() { PrintPage(); }
void ProgramCommandHost::CopyAll() { CopyPage(); }
void ProgramCommandHost::Paste() { PasteText(); }
void ProgramCommandHost::DefineMacros() { shell::DefineMacros(); }
void ProgramCommandHost::RunMacro(int index, int level) { shell::RunMacro(index, level); }
void ProgramCommandHost::RefreshMacroBar() { shell::RefreshMacroBar(); }

}  // namespace corvil::shell
