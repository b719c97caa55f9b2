// What the serial port needs from the program around it: the current
// directory entry and its modem type, the display mode, the main window that
// owns its error boxes, the directory dialog it opens at start-up, and the
// message loop for its waits. Texts come from the program's string table
// (the settings' string source).
#pragma once

#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::comm {

class PortHost {
 public:
  virtual ~PortHost() = default;

  // The section of the server in use; the default section at start-up.
  virtual std::string CurrentEntry() = 0;
  // The modem type (501 to 504) and the display mode (140 to 143) in use.
  virtual int ModemType() = 0;
  virtual int ScreenMode() = 0;

  // The owner of the error boxes shown outside the directory dialog.
  virtual platform::Hwnd MainWindow() = 0;

  // The directory dialog, opened at once when the program starts on the
  // default entry.
  virtual void OpenDirectory() = 0;

  // A macro that runs is asked to stop (the program-wide cancel flag).
  virtual void AbortMacro() = 0;

  // `tenths` tenths of a second of message loop and port reading.
  virtual void Wait(int tenths) = 0;
};

}  // namespace corvil::comm
