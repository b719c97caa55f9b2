#include "shell/main/program.h"

#include <QApplication>

#include "display/splash.h"
#include "shell/automate/runner.h"
#include "shell/main/automation_target.h"
#include "shell/main/ite_session.h"
#include "shell/main/main_display.h"
#include "shell/main/photo_wiring.h"
#include "shell/main/shell_port_host.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/caret.h"
#include "shell/platform/help.h"
#include "shell/platform/message_box.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"

namespace corvil::shell {

Program::Program() = default;

Program::~Program() {
  if (window == 0) return;
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
  // Help pages shown during the run are let go; nothing new opens at exit.
  platform::WinHelp(0, (settings::ProgramDirectory() / "CORVILP.HLP").string(),
                    platform::help::Quit, 0);
  platform::SetCaretBlinkTime(saved_blink_ms);
}

namespace detail {
Program* current_program = nullptr;
}  // namespace detail

void SetProgram(Program* program) { detail::current_program = program; }

int CurrentMode() { return P().terminal ? P().terminal->page.mode() : P().startup.server.mode; }

std::string Text(int id) {
  return P().library ? std::string(P().library->String(id)) : std::string();
}

void ErrorBox(int id, platform::Hwnd owner) {
  platform::MessageBox(owner ? owner : P().window, Text(id), P().program_name,
                       platform::mb::Ok | platform::mb::IconStop);
}

}  // namespace corvil::shell
