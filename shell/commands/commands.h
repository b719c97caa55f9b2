// The menu commands of the main window: every command identifier arrives at
// Run, which does the work itself (the option toggles, the protocol choice,
// help, the About box, the keypad) or hands it to the part that owns it
// through the host. Also the menu's states: UpdateMenuStates before the menu
// opens (and so before an accelerator is delivered), and the commands taken
// away while a long operation holds the line.
#pragma once

#include <cstdint>

#include "shell/commands/keypad.h"
#include "shell/platform/menu.h"

namespace corvil::shell::commands {

class CommandHost;

// The help engine's command and data for a system file chooser's help
// button; each chooser sets its own context before it opens.
struct HelpRequest {
  uint16_t command = 3;  // the index
  uint32_t data = 0;
};

// The context numbers of the choosers' help, by the command that opens the
// chooser (107 capture, 108 file to send, 109 page recording, 110 work
// directory, 111 text file, 113 replay, 115 ITE work directory, 302 fonts);
// 0 for none.
uint32_t ChooserHelpContext(int command);

class Commands {
 public:
  explicit Commands(CommandHost& host) : host_(host), keypad_(host) {}

  // One command; `level` is the macro level of 401-410 (0: the current
  // one). False for an identifier that is no command of the main window.
  bool Run(int command, uint32_t level = 0);

  // WM_INITMENU: nothing while the main window is an icon.
  void UpdateMenuStates(platform::Hmenu menu);
  // Around dialing, text sending, a capture replay and a file transfer. No
  // nesting: each end enables them all again.
  void GreyBusyCommands();
  void EnableBusyCommands();
  bool busy() const { return busy_; }

  // The registered "commdlg_help" message: help on the chooser that is open.
  void ChooserHelp();
  void SetHelpRequest(uint16_t command, uint32_t data) { help_ = {command, data}; }
  // What a file chooser opened for `command` sets before it opens.
  void SetChooserHelp(int command);
  HelpRequest help_request() const { return help_; }

  bool sound_effects() const { return sound_effects_; }
  bool grey_screen() const { return grey_screen_; }
  Keypad& keypad() { return keypad_; }

 private:
  void ToggleSoundEffects();
  void ToggleColours();
  void ChooseProtocol(int protocol);
  void SendFile();
  void ReceiveFile();
  void RunMacro(int command, uint32_t level);
  void ShowHelp(const char* file);
  bool LineBusy() const;

  CommandHost& host_;
  Keypad keypad_;
  bool sound_effects_ = false;
  bool grey_screen_ = false;
  bool busy_ = false;  // from GreyBusyCommands to EnableBusyCommands
  HelpRequest help_;
};

}  // namespace corvil::shell::commands
