// The keypad windows: the Minitel keys (dialog 7, modes 140 and 141) and
// the VT keys (dialog 20, mode 142) as buttons in a modeless window owned
// by the main window. A button posts its command to the main window and
// never keeps the focus or a key; the window remembers its place per mode.
#pragma once

#include "shell/platform/window_messages.h"

namespace corvil::shell::commands {

class CommandHost;

class Keypad {
 public:
  explicit Keypad(CommandHost& host) : host_(host) {}
  ~Keypad();
  Keypad(const Keypad&) = delete;
  Keypad& operator=(const Keypad&) = delete;

  // Command 305: opens the keypad of the mode, or closes the one that is
  // open or owed; checks the menu item and keeps `FunctionKey`.
  void Toggle();
  // The main window came back from an icon: a keypad asked for meanwhile
  // opens now.
  void Restored();
  // Back to the place stored for the current mode (after a resize).
  void Place();

  platform::Hwnd window() const { return window_; }
  bool owed() const { return owed_; }
  // Open, or waiting for the main window to be restored.
  bool open() const { return window_ != 0 || owed_; }

  // The template and the item that keeps the focus, for a mode; 0 for none.
  static int TemplateFor(int mode);
  static int FrameFor(int mode);

 private:
  void Create();
  void Destroy();
  platform::LResult Procedure(platform::Hwnd pad, uint16_t message, uint16_t wParam,
                              uint32_t lParam);
  void StorePosition();

  CommandHost& host_;
  platform::Hwnd window_ = 0;
  int mode_ = 0;  // the mode the open keypad belongs to
  bool owed_ = false;
  bool placing_ = false;
};

}  // namespace corvil::shell::commands
