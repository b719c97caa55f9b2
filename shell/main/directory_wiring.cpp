#include "shell/main/directory_wiring.h"

#include "comm/connect_sequence.h"
#include "shell/automate/runner.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/platform/clock.h"
#include "shell/platform/help.h"
#include "shell/settings/directories.h"

namespace corvil::shell {

void ProgramDialHost::SetDtr(bool on) {
  if (P().port) P().port->SetDtr(on);
}
void ProgramDialHost::SetBreak(bool on) {
  if (P().port) P().port->SetBreak(on);
}
bool ProgramDialHost::CarrierDetect() { return !P().port || P().port->CarrierDetect(); }
void ProgramDialHost::Wait(int tenths) { shell::Wait(tenths); }
void ProgramDialHost::WriteByte(uint8_t byte) { shell::WriteByte(byte); }
void ProgramDialHost::WriteBytes(std::string_view bytes) {
  shell::WriteBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
int ProgramDialHost::NextByte(int tenths) { return shell::NextByte(tenths); }
bool ProgramDialHost::Quitting() { return P().quitting; }
bool ProgramDialHost::CancelRequested() { return P().cancel; }
int64_t ProgramDialHost::NowMs() { return static_cast<int64_t>(platform::MonotonicMs()); }

void ProgramDialHost::ShowReceivedByte(uint8_t byte) {
  P().terminal->decoder.DecodeByte(byte);
  ShowDrawn();
}

void ProgramDialHost::ClearScreenForDialing() {
  terminal::Page& page = P().terminal->page;
  page.ResetPage();
  terminal::Modes& m = page.modes();
  m.insert = false;
  m.keyboard_insert = false;
  m.g0_downloadable = false;
  m.g1_downloadable = false;
  m.pattern_target = 0;
  ShowDrawn();
}

void ProgramDialHost::GreyBusyCommands() {
  P().dialing = true;
  commands::GreyBusyCommands();
}
void ProgramDialHost::EnableBusyCommands() {
  P().dialing = false;
  commands::EnableBusyCommands();
}
int ProgramDialHost::ScreenMode() { return CurrentMode(); }
std::string ProgramDialHost::Text(int id) { return shell::Text(id); }

const platform::ResourceLibrary& ProgramDirectoryHost::Library() { return *P().library; }
platform::Hwnd ProgramDirectoryHost::MainWindow() { return P().window; }
std::filesystem::path ProgramDirectoryHost::ModemListFile() {
  return settings::ProgramDirectory() / "CORVIL.MDM";
}
comm::LiveEntry& ProgramDirectoryHost::Live() { return P().live; }
comm::CommPort& ProgramDirectoryHost::Port() { return *P().port; }

void ProgramDirectoryHost::ChangeMode(int mode) {
  // The caption that follows the mode names the entry just chosen.
  SyncFromLiveEntry();
  Program& p = P();
  p.terminal->page.SwitchMode(mode);
  if (p.modes) p.modes->ModeChanged(p.terminal->page.mode());
  ShowDrawn();
}

void ProgramDirectoryHost::UseExtendedTerminal(bool on) {
  Program& p = P();
  if (p.terminal->page.extended() == on) return;
  p.terminal->page.SetExtended(on);
  // The BBS colours differ with it: the page is drawn again.
  if (p.renderer) p.renderer->Repaint(p.surface.rect());
  ShowDrawn();
}

bool ProgramDirectoryHost::KeypadShown() { return P().commands && P().commands->keypad().open(); }

void ProgramDirectoryHost::RunCommand(int command) {
  SyncFromLiveEntry();
  commands::RunCommand(command, 0);
}

void ProgramDirectoryHost::PostCommand(int command) {
  SyncFromLiveEntry();
  if (P().window != 0)
    platform::PostMessage(P().window, platform::wm::Command, static_cast<uint16_t>(command), 0);
}

bool ProgramDirectoryHost::EditTextSending(platform::Hwnd owner, settings::TextSendParams& params,
                                           int) {
  return EditTextSendParameters(owner, params);
}

comm::DialResult ProgramDirectoryHost::DialServer() {
  SyncFromLiveEntry();
  Program& p = P();
  if (!p.directory) return comm::DialResult::NotWanted;
  p.call_armed = p.live.modem.call_server && !p.live.modem.phone_number.empty();
  return p.directory->dialer.DialServer(p.live.modem);
}

void ProgramDirectoryHost::ShowHelp(platform::Hwnd owner, int context) {
  platform::WinHelp(owner, (settings::ProgramDirectory() / "CORVIL.HLP").string(),
                    platform::help::Context, static_cast<uint32_t>(context));
}

void StartLiveEntry() {
  Program& p = P();
  p.live = comm::LiveEntryAtStartup(p.current_section, p.startup);
  if (!p.directory) p.directory = std::make_unique<DirectoryWiring>();
}

void SyncFromLiveEntry() {
  Program& p = P();
  const comm::LiveEntry& live = p.live;
  settings::ServerSettings& s = p.startup.server;
  p.current_section = live.name;
  s.mode = static_cast<int16_t>(live.mode);
  s.extended_terminal = live.extended_terminal;
  s.text_send = live.text_send;
  s.protocol = static_cast<int16_t>(live.protocol);
  s.modem_type = static_cast<int16_t>(live.modem.type);
  s.phone_number = live.modem.phone_number;
  s.macro_level = static_cast<int16_t>(live.macro_level);
  s.exec_macro = static_cast<int16_t>(live.exec_macro);
  s.call_server = live.modem.call_server ? 1 : 0;
}

void OpenServerDirectory() {
  Program& p = P();
  if (!p.directory || !p.port) return;
  comm::RunConnectSequence(p.directory->directory_host);
  SyncFromLiveEntry();
  // The dialog may have moved the line to another port: watch that one.
  DisarmPortNotify();
  ArmPortNotify();
}

int OpenStartupDirectory() {
  Program& p = P();
  if (!p.directory || !p.port) return 0;
  const int result = comm::RunStartupDirectory(p.directory->directory_host);
  SyncFromLiveEntry();
  return result;
}

void StartupServerCall() {
  Program& p = P();
  if (p.directory) comm::StartupCall(p.directory->directory_host);
}

void HangUpLine() {
  Program& p = P();
  if (p.directory) p.directory->dialer.HangUp(p.live.modem.type);
}

}  // namespace corvil::shell
