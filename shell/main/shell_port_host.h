// What the serial port asks of the program: the entry in use, its modem
// type and mode, the owner of its error boxes and the message loop.
#pragma once

#include "comm/port_host.h"

namespace corvil::shell {

class ShellPortHost : public comm::PortHost {
 public:
  std::string CurrentEntry() override;
  int ModemType() override;
  int ScreenMode() override;
  platform::Hwnd MainWindow() override;
  void OpenDirectory() override;
  void AbortMacro() override;
  void Wait(int tenths) override;
};

}  // namespace corvil::shell
