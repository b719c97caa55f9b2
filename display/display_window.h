// The main window as the display sees it: what a change of display mode,
// of font or of size does to the window besides drawing. The main window
// implements it; tests implement it on a record of calls.
#pragma once

#include <QSize>

#include <string>

namespace corvil::display {

// The key-reminder pop-up that the first item of the "&?" menu shows.
enum class KeyReminder {
  Videotex,  // modes 140 and 141
  Unix,      // modes 142 and 143
};

class DisplayWindow {
 public:
  virtual ~DisplayWindow() = default;

  virtual bool HasFocus() const = 0;
  // Gives the client area this size without moving the window.
  virtual void SetClientSize(QSize size) = 0;
  // The sizes the user may give the client area by resizing the window
  // (maximising included).
  virtual void SetClientLimits(QSize minimum, QSize maximum) = 0;
  // Windows-1252 text.
  virtual void SetCaption(const std::string& caption) = 0;
  // Moves the keypad and the macro bar to their stored places for the mode.
  virtual void PlaceToolWindows() = 0;
  virtual void SetKeyReminder(KeyReminder popup) = 0;

  // The keypad window is open, or waits to open while the window is an icon.
  virtual bool KeypadOpen() const = 0;
  // Carries out a command as the menu would (the keypad toggle, 305).
  virtual void RunCommand(int command) = 0;
  virtual void CheckMenuItem(int command, bool checked) = 0;

  // The current directory entry: its settings section and its name.
  virtual std::string EntrySection() const = 0;
  virtual std::string EntryName() const = 0;
};

}  // namespace corvil::display
