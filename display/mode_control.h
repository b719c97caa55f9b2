// The window side of the display modes, the fonts and the window's size:
// what follows the page's own change of mode (fonts, cell size, client size,
// caption, key-reminder menu, keypad, caret), the installing of a chosen
// font, the size limits and the snapping of a resized 40-column window. The
// main window owns one, gives it the display's settings and calls it from its
// messages.
#pragma once

#include <QSize>

#include "display/display_settings.h"
#include "display/display_window.h"
#include "display/geometry.h"
#include "display/renderer.h"
#include "display/terminal_font.h"

namespace corvil::display {

class ModeControl {
 public:
  ModeControl(Renderer& renderer, DisplayWindow& window, const DisplaySettings& settings = {})
      : renderer_(renderer), window_(window), settings_(settings) {}

  // Start-up: the stored Videotex size and, for the 80-column modes, the
  // stored font.
  void Start(int mode);
  // Start-up has finished: the 40-column window may now be resized.
  void FinishStartup();

  // After the page switched to `mode` (the host's ModeChanged).
  void ModeChanged(int mode);
  void EnterVideotexMode();
  void EnterTerminalMode(int mode);

  // ApplyFont: a font from the font command (modes 141-143) or from a
  // resize (mode 140, where only the height counts).
  void ApplyFont(const FontRequest& request);
  void SizeWindowToPage();

  SizeLimits Limits(const FrameMetrics& frame) const;
  // A change of the window's restored client size.
  void ClientResized(QSize client);

  // The settings as they stand, with the display's own changes.
  const DisplaySettings& settings() const { return settings_; }

 private:
  void CloseKeypadForSwitch(int mode);
  void ReopenKeypad();
  void SyncCaret();
  // The window's size limits, in client terms (the menu bar and the
  // frame are the window system's).
  void ApplyLimits();

  Renderer& renderer_;
  DisplayWindow& window_;
  DisplaySettings settings_;
  int shown_mode_ = 0;  // the mode the window was last set up for
  bool started_ = false;
  bool resizing_ = false;
  bool keypad_closed_ = false;
};

}  // namespace corvil::display
