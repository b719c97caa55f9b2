// The menu commands' view of the program: its state and the work of the
// parts that carry the commands out.
#pragma once

#include "shell/commands/command_host.h"

namespace corvil::shell {

class ProgramCommandHost : public commands::CommandHost {
 public:
  platform::Hwnd MainWindow() const override;
  const platform::ResourceLibrary& Library() const override;
  std::string CurrentSection() const override;
  std::string HelpFile(const std::string& name) const override;

  int Mode() const override;
  int Protocol() const override;
  void SetProtocol(int protocol) override;
  int MacroLevel() const override;
  bool MacroRunning() const override;
  bool Transferring() const override;
  bool Replaying() const override;
  bool TextSending() const override;
  bool SplashShown() const override;

  void RunKey(int command) override;
  void ClearScreen() override;
  void SetColourMode(bool grey) override;
  void HangUp() override;
  void OpenDirectory() override;
  void ChooseFont() override;
  bool KermitParameters() override;
  void Beep() override;

  void NotBuiltYet(int command) override;
  void CaptureCommand(int command) override;
  void SendFile(int protocol) override;
  void ReceiveFile(int protocol) override;
  void ChooseDirectory(int command) override;
  void SendTextFile() override;
  void Print() override;
  void CopyAll() override;
  void Paste() override;
  void DefineMacros() override;
  void RunMacro(int index, int level) override;
  void RefreshMacroBar() override;
};

}  // namespace corvil::shell
