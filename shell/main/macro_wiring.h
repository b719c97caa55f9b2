// Macros inside corvil: the program's side of the macro engine (the keyboard,
// the port primitives, the decoder, the cancel flag, the prompts and the
// progress window) and of the macro bar (the current level), and the
// commands 400, 401-410 and 420.
#pragma once

#include <string>

#include "automation/macro_bar.h"
#include "automation/macro_engine.h"
#include "automation/macro_host.h"
#include "automation/macro_windows.h"
#include "automation/page_windows.h"

namespace corvil::shell {

class ProgramMacroHost : public automation::MacroHost {
 public:
  explicit ProgramMacroHost(const automation::WindowContext& context) : context_(context) {}

  void EncodeChar(uint8_t c) override;
  void WriteByte(uint8_t byte) override;
  void FunctionKey(int command) override;
  int NextByte(int tenths) override;
  void Wait(int tenths) override;
  void DecodeByte(uint8_t byte) override;
  uint64_t NowMs() override;
  bool CancelRequested() override;
  void ShowStatus(const std::string& status, bool create) override;
  bool AskParameter(const std::optional<std::string>& prompt, std::string* answer) override;
  bool AskPassword(std::string* answer) override;
  void Minimise() override;
  void Restore() override;
  std::string LoadMacro(int level, int number) override;

  automation::MacroProgressWindow& progress() { return progress_; }

 private:
  const automation::WindowContext& context_;
  automation::MacroProgressWindow progress_;
};

class ProgramMacroBarHost : public automation::MacroBarHost {
 public:
  int Level() override;
  void SetLevel(int level) override;
  bool MacroRunning() override;
  void CancelMacro() override;
  std::string EntryName() override;
  void PositionKeys(int* x, int* y) override;
  void Beep() override;
};

// Created once the main window exists.
struct MacroWiring {
  explicit MacroWiring(automation::WindowContext c) : context(std::move(c)) {}
  automation::WindowContext context;
  ProgramMacroHost host{context};
  automation::MacroEngine engine{host};
  ProgramMacroBarHost bar_host;
  automation::MacroBar bar{context, bar_host};
};

void StartMacros();
// Commands 401-410, already allowed: macro `index` (1-10) of `level`.
void RunMacro(int index, int level);
// Command 400, then 420.
void DefineMacros();
// Command 420.
void RefreshMacroBar();
void PlaceMacroBar();
void MainWindowRestoredForMacros();

}  // namespace corvil::shell
