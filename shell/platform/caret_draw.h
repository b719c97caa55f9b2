// What the client area needs of the caret to draw it. Internal.
#pragma once

#include <QRect>

#include "shell/platform/window_messages.h"

namespace corvil::platform::detail {

// The caret rectangle to invert over `hwnd`'s client area now, or an empty
// rectangle when nothing is to be drawn.
QRect CaretToDraw(Hwnd hwnd);
// The main window shows again the client pixels of `r` (the caret moved).
void RefreshClient(Hwnd hwnd, const QRect& r);
// The owner's window is going away.
void ForgetCaretOf(Hwnd hwnd);

}  // namespace corvil::platform::detail
