// corvil's receiving half without its window, on a pseudo-terminal whose
// master is the far end: the program state, the port and the main window
// procedure, for the receive-path test and benchmark.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "comm/port_table.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/shell_port_host.h"
#include "shell/main/terminal_host.h"
#include "shell/main/window_proc.h"
#include "shell/settings/startup_settings.h"

namespace corvil::shell {

// Open() starts it on a fresh pseudo-terminal and settings folder; the
// destructor takes everything down again.
struct Rig {
  Program program;
  int far = -1;
  std::filesystem::path home;

  bool Open() {
    far = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (far < 0 || grantpt(far) != 0 || unlockpt(far) != 0) return false;
    const char* near = ptsname(far);
    if (!near) return false;
    char dir[] = "/tmp/corvil-bench-XXXXXX";
    if (!mkdtemp(dir)) return false;
    home = dir;
    setenv("CORVIL_HOME", dir, 1);
    std::ofstream ini(home / "CORVIL.INI");
    ini << "[Ports]\nCOM1=" << near << "\n\n[Défaut]\nModemType=501\nPort=COM1:9600,N,8,1\n";
    if (!ini.flush()) return false;
    Program& p = program;
    SetProgram(&p);
    p.library = platform::ResourceLibrary::Load(CORVIL_RUN_DIR);
    if (!p.library) return false;
    p.strings = std::make_unique<LibraryStrings>(*p.library);
    settings::UseStringSource(p.strings.get());
    p.queue = std::make_unique<platform::MessageQueue>();
    p.transfer_memory = platform::SharedBlock::Allocate(transfer::kBlockSize);
    p.block = std::make_unique<transfer::TransferBlock>(p.transfer_memory->data());
    p.block->ResetRing();
    p.current_section = settings::DefaultSection();
    p.startup = settings::ReadStartupSettings(p.current_section);
    p.host = std::make_unique<TerminalHost>();
    p.terminal = std::make_unique<terminal::Terminal>(*p.host);
    p.window = p.queue->CreateWindow(MainWindowProc);
    p.queue->SetTimer(p.window, kTimerId, kTickMs);
    comm::InstallPortTableReader();  // as corvil does at start: [Ports] names the line
    p.port_host = std::make_unique<ShellPortHost>();
    p.port = std::make_unique<comm::CommPort>(*p.port_host);
    if (!p.port->OpenPort(true)) return false;
    ArmPortNotify();
    return true;
  }

  ~Rig() {
    Program& p = program;
    DisarmPortNotify();
    p.port.reset();
    p.terminal.reset();
    p.host.reset();
    p.queue.reset();
    settings::UseStringSource(nullptr);
    SetProgram(nullptr);
    if (far >= 0) close(far);
    std::filesystem::remove_all(home);
  }
};

}  // namespace corvil::shell
