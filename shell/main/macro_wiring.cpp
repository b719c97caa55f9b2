#include "shell/main/macro_wiring.h"

#include "automation/macro_definitions.h"
#include "automation/macro_file.h"
#include "display/geometry.h"
#include "resources/ids.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/platform/beep.h"
#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"

namespace corvil::shell {

namespace {

MacroWiring* Macros() { return P().macros.get(); }

// While the engine reads the line, the received-data handler leaves the bytes
// to it: the string wait must see every byte that arrives.
class EngineReads {
 public:
  EngineReads() : was_(P().decoding) { P().decoding = true; }
  ~EngineReads() { P().decoding = was_; }

 private:
  bool was_;
};

}  // namespace

void ProgramMacroHost::EncodeChar(uint8_t c) {
  if (P().keyboard) P().keyboard->EncodeChar(c);
}
void ProgramMacroHost::WriteByte(uint8_t byte) { shell::WriteByte(byte); }
void ProgramMacroHost::FunctionKey(int command) {
  platform::SendMessage(P().window, platform::wm::Command, static_cast<uint16_t>(command), 0);
}
int ProgramMacroHost::NextByte(int tenths) {
  EngineReads reading;
  return shell::NextByte(tenths);
}
void ProgramMacroHost::Wait(int tenths) { shell::Wait(tenths); }
void ProgramMacroHost::DecodeByte(uint8_t byte) {
  EngineReads reading;
  DecodeReceivedByte(byte);
}
uint64_t ProgramMacroHost::NowMs() { return platform::MonotonicMs(); }
bool ProgramMacroHost::CancelRequested() { return P().cancel || P().quitting; }
void ProgramMacroHost::ShowStatus(const std::string& status, bool create) {
  progress_.Show(status, create);
}
bool ProgramMacroHost::AskParameter(const std::optional<std::string>& prompt, std::string* answer) {
  return automation::AskMacroParameter(context_, P().current_section, prompt, answer);
}
bool ProgramMacroHost::AskPassword(std::string* answer) {
  return automation::AskMacroPassword(context_, answer);
}
void ProgramMacroHost::Minimise() {
  platform::ShowWindow(P().window, platform::ShowCommand::MinimizeNoActivate);
}
void ProgramMacroHost::Restore() {
  platform::ShowWindow(P().window, platform::ShowCommand::Restore);
}
std::string ProgramMacroHost::LoadMacro(int level, int number) {
  return automation::ReadMacro(level, number, 0, automation::kMacroRunLength).text;
}

int ProgramMacroBarHost::Level() { return P().startup.server.macro_level; }
// The directory shows the level the bar chose.
void ProgramMacroBarHost::SetLevel(int level) {
  P().startup.server.macro_level = static_cast<int16_t>(level);
  P().live.macro_level = level;
}
bool ProgramMacroBarHost::MacroRunning() { return P().macro_running; }
void ProgramMacroBarHost::CancelMacro() { P().cancel = true; }
std::string ProgramMacroBarHost::EntryName() { return P().current_section; }
void ProgramMacroBarHost::PositionKeys(int* x, int* y) {
  const display::ToolWindowKeys keys = display::ToolWindowKeysOf(CurrentMode());
  *x = keys.macro_x;
  *y = keys.macro_y;
}
void ProgramMacroBarHost::Beep() { platform::MessageBeep(); }

void StartMacros() {
  Program& p = P();
  automation::WindowContext context;
  context.main = p.window;
  context.library = p.library.get();
  context.helpFile = (settings::ProgramDirectory() / "CORVIL.HLP").string();
  p.macros = std::make_unique<MacroWiring>(std::move(context));
  MacroWiring& m = *p.macros;
  m.host.progress().Attach(m.context, [] { P().cancel = true; });
}

void RunMacro(int index, int level) {
  Program& p = P();
  MacroWiring* m = Macros();
  if (!m || p.replaying) {
    platform::MessageBeep();
    return;
  }
  p.macro_running = true;
  p.cancel = false;
  m->host.progress().Close();
  m->engine.Run(level, index - 1);
  m->host.progress().Close();
  p.cancel = false;
  p.macro_running = false;
  if (p.quit_pending) platform::PostMessage(p.window, platform::wm::Close, 0, 0);
}

void DefineMacros() {
  MacroWiring* m = Macros();
  if (!m) return;
  automation::RunMacroDefinitions(m->context, P().startup.server.macro_level);
  RefreshMacroBar();
}

void RefreshMacroBar() {
  if (MacroWiring* m = Macros()) m->bar.Refresh();
}

void PlaceMacroBar() {
  if (MacroWiring* m = Macros()) m->bar.Place();
}

void MainWindowRestoredForMacros() {
  if (MacroWiring* m = Macros()) {
    m->bar.MainWindowRestored();
    m->host.progress().MainWindowRestored();
  }
}

}  // namespace corvil::shell
