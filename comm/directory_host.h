// What the directory of servers needs from the main program: the server in
// use, the port, the windows and resources, and the actions of other parts
// it asks for (the mode change, the keypad, the macro bar, the text-sending
// parameters, dialing, macros, help).
#pragma once

#include <filesystem>

#include "comm/comm_port.h"
#include "comm/dialer.h"
#include "comm/live_entry.h"
#include "shell/platform/window_messages.h"
#include "shell/settings/text_send_keys.h"

namespace corvil::platform {
class ResourceLibrary;
}

namespace corvil::comm {

class DirectoryHost {
 public:
  virtual ~DirectoryHost() = default;

  virtual const platform::ResourceLibrary& Library() = 0;
  // The owner of the directory dialog and of its caption.
  virtual platform::Hwnd MainWindow() = 0;
  // CORVIL.MDM in the program's directory.
  virtual std::filesystem::path ModemListFile() = 0;

  // The server in use; the directory changes it only when confirmed.
  virtual LiveEntry& Live() = 0;
  virtual CommPort& Port() = 0;

  // The display switches to `mode` (the window, fonts, keypad and caption
  // follow); called only for a mode other than Live().mode, which still
  // holds the old one and gets the new one after.
  virtual void ChangeMode(int mode) = 0;
  // The terminal takes the extended emulation of modes 142 and 143 on or
  // off; called on every confirmation, before any change of mode.
  virtual void UseExtendedTerminal(bool on) = 0;

  // The keypad window is shown, or owed while the main window is iconic.
  virtual bool KeypadShown() = 0;

  // A command carried out at once (305 keypad, 420 macro bar refresh).
  virtual void RunCommand(int command) = 0;
  // A command posted to the main window (401 to 410, a macro to run).
  virtual void PostCommand(int command) = 0;

  // The text-sending parameters dialog on `params` in display mode `mode`,
  // owned by `owner`; true when confirmed (`params` then holds the edits).
  virtual bool EditTextSending(platform::Hwnd owner, settings::TextSendParams& params,
                               int mode) = 0;

  // Dials Live() with the sequence of its modem type.
  virtual DialResult DialServer() = 0;

  // The program's help file at `context`.
  virtual void ShowHelp(platform::Hwnd owner, int context) = 0;
};

}  // namespace corvil::comm
