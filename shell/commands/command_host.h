// What the menu commands need from the rest of the program: the state other
// parts keep, and the work other parts do. The main program implements it;
// tests implement it on a record of calls.
#pragma once

#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::platform {
class ResourceLibrary;
}

namespace corvil::shell::commands {

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // ---- Where the commands run ---------------------------------------------

  virtual platform::Hwnd MainWindow() const = 0;
  // The library of the menus, dialogs and strings.
  virtual const platform::ResourceLibrary& Library() const = 0;
  // The settings section and name of the current server (Windows-1252).
  virtual std::string CurrentSection() const = 0;
  // The full path of a help file in the program's directory ("CORVIL.HLP").
  virtual std::string HelpFile(const std::string& name) const = 0;

  // ---- State kept by other parts ------------------------------------------

  virtual int Mode() const = 0;  // 140-143
  // The chosen protocol: the command of its menu item (318-325, 330).
  virtual int Protocol() const = 0;
  virtual void SetProtocol(int protocol) = 0;
  virtual int MacroLevel() const = 0;  // the current level, 0 for none
  virtual bool MacroRunning() const = 0;
  virtual bool Transferring() const = 0;  // a file is being sent or received
  virtual bool Replaying() const = 0;     // a capture replay is open
  virtual bool TextSending() const = 0;   // a text file is being sent
  virtual bool SplashShown() const = 0;

  // ---- Work of the parts that exist ---------------------------------------

  // The Minitel and VT keys, 701-728.
  virtual void RunKey(int command) = 0;
  virtual void ClearScreen() = 0;
  // The renderer's Videotex table: grey levels or colours.
  virtual void SetColourMode(bool grey) = 0;
  virtual void HangUp() = 0;
  virtual void ChooseFont() = 0;
  // The Kermit parameters dialog; false when it was cancelled.
  virtual bool KermitParameters() = 0;
  virtual void Beep() = 0;

  // ---- Work of the parts still to come ------------------------------------
  // Each does nothing visible until its part arrives; NotBuiltYet hears of
  // every call (the main program logs it).

  virtual void NotBuiltYet(int command) { (void)command; }
  virtual void Print() { NotBuiltYet(106); }
  virtual void CopyAll() { NotBuiltYet(202); }
  virtual void Paste() { NotBuiltYet(201); }
  // Capture, page recording, recording now, replay: 107, 109, 112, 113.
  virtual void CaptureCommand(int command) { NotBuiltYet(command); }
  // A file sent or received with `protocol` (the ITE mode flag cleared first
  // for a receive).
  virtual void SendFile(int protocol) {
    (void)protocol;
    NotBuiltYet(108);
  }
  virtual void ReceiveFile(int protocol) {
    (void)protocol;
    NotBuiltYet(114);
  }
  // The work directory (110) and the ITE work directory (115).
  virtual void ChooseDirectory(int command) { NotBuiltYet(command); }
  virtual void SendTextFile() { NotBuiltYet(111); }
  // The directory dialog and the connect sequence.
  virtual void OpenDirectory() { NotBuiltYet(301); }
  virtual void DefineMacros() { NotBuiltYet(400); }
  // Macro 1-10 of `level`.
  virtual void RunMacro(int index, int level) {
    (void)level;
    NotBuiltYet(400 + index);
  }
  virtual void RefreshMacroBar() { NotBuiltYet(420); }
};

}  // namespace corvil::shell::commands
