// What the serial port needs from the program around it: the current
// directory entry and its modem type, the display mode, the texts and the
// message boxes, the message loop for its waits, the directory dialog it
// opens at start-up, and the control access of that dialog's port group.
#pragma once

#include <string>
#include <string_view>

namespace corvil::comm {

// The port group of the directory dialog (port, speed, parity and format
// drop lists) and its modem-type list, by control identifier. Items are
// Windows-1252 texts; an index of -1 means no selection.
class PortControls {
 public:
  virtual ~PortControls() = default;
  virtual void ClearList(int control) = 0;
  virtual void AddItem(int control, std::string_view text) = 0;
  virtual void SelectItem(int control, int index) = 0;
  virtual int SelectedItem(int control) = 0;
};

class PortHost {
 public:
  virtual ~PortHost() = default;

  // The section of the server in use; the default section at start-up.
  virtual std::string CurrentEntry() = 0;
  // The modem type (501 to 504) and the display mode (140 to 143) in use.
  virtual int ModemType() = 0;
  virtual int ScreenMode() = 0;

  // The text of string `id` of the string table; empty when there is none.
  virtual std::string Text(int id) = 0;

  // An error box with string `id`, the program's caption and the stop icon,
  // owned by `dialog` when one is given, else by the main window. It may be
  // asked for from inside a port status call, while the program waits.
  virtual void ShowError(int id, PortControls* dialog) = 0;

  // The directory dialog, opened at once when the program starts on the
  // default entry.
  virtual void OpenDirectory() = 0;

  // A macro that runs is asked to stop (the program-wide cancel flag).
  virtual void AbortMacro() = 0;

  // `tenths` tenths of a second of message loop and port reading.
  virtual void Wait(int tenths) = 0;
};

}  // namespace corvil::comm
