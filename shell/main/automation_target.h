// The automation script's view of corvil.
#pragma once

#include "shell/automate/runner.h"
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

// A run of the automation script: the runner over its view of corvil, with
// the message boxes, beeps and help pages logged while it lives. Its last
// line tells the bytes the decoder took.
struct Automation {
  explicit Automation(automate::Script script);
  ~Automation();
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  AutomationTarget target;
  automate::Runner runner;
};

}  // namespace corvil::shell
