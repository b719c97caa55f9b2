// The automation script's view of corvil.
#pragma once

#include "shell/automate/target.h"

namespace corvil::shell {

class AutomationTarget : public automate::Target {
 public:
  platform::Hwnd MainWindow() override;
  const terminal::Page& Page() override;
  bool Busy() override;
  uint64_t LastDecodeMs() override;
  void Type(char32_t character) override;
  platform::Point CellCentre(int row, int col) override;
  void Flush() override;
  void Quit(int status) override;
  bool HidesText(int templateId, int control) override;
};

}  // namespace corvil::shell
