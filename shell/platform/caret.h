// The caret: one per program, a blinking block drawn over the client area of
// the main window that owns it (inverting the pixels under it), never into
// the client surface. It is created hidden; ShowCaret and HideCaret count,
// as on the platform the programs were written for: it shows when every
// HideCaret has been matched by a ShowCaret.
#pragma once

#include "shell/platform/geometry.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

// A width or height of 0 is one pixel (the thin caret of the system).
// Replaces a caret that exists.
bool CreateCaret(Hwnd hwnd, int width, int height);
bool DestroyCaret();
// `hwnd` 0: the caret's owner.
bool ShowCaret(Hwnd hwnd);
bool HideCaret(Hwnd hwnd);
bool SetCaretPos(int x, int y);
Point GetCaretPos();
// Half a blink period in milliseconds; the system's value until changed.
void SetCaretBlinkTime(unsigned ms);
unsigned GetCaretBlinkTime();

}  // namespace corvil::platform
