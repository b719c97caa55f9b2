// The main window as the display sees it: what a change of display mode,
// of font or of size does to the window besides drawing. The main window
// implements it; tests implement it on a record of calls.
#pragma once

#include <QSize>

#include <string>

#include "display/display_settings.h"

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

  // The name of the current directory entry, for the caption.
  virtual std::string EntryName() const = 0;
  // A string of the resource library (Windows-1252): the caption's names of
  // the modes.
  virtual std::string Text(int id) const = 0;

  // ---- The display's settings, which the caller keeps ----
  // The Videotex size after a resize or the font command in 40 columns.
  virtual void StoreVideotexSize(int size) = 0;
  // The font of an 80-column mode after the font command (as StoredFont).
  virtual void StoreFont(int mode, const FontRequest& font) = 0;
  // The keypad was closed for a switch of mode only: the entry keeps it on.
  virtual void KeepKeypadOn() = 0;
};

}  // namespace corvil::display
