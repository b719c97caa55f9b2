#include "shell/main/program.h"

#include "shell/platform/message_box.h"

namespace corvil::shell {

namespace {
Program* g_program = nullptr;
}  // namespace

Program& P() { return *g_program; }
void SetProgram(Program* program) { g_program = program; }

int CurrentMode() { return P().terminal ? P().terminal->page.mode() : P().startup.server.mode; }

std::string Text(int id) {
  return P().library ? std::string(P().library->String(id)) : std::string();
}

void ErrorBox(int id, platform::Hwnd owner) {
  platform::MessageBox(owner ? owner : P().window, Text(id), P().program_name,
                       platform::mb::Ok | platform::mb::IconStop);
}

}  // namespace corvil::shell
