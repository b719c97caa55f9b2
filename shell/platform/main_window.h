// The main window of a program: a top-level window with a menu bar (see
// menu.h) and a client area whose pixels the program draws.
//
// Its procedure gets, sent: WM_CREATE once made; WM_SIZE (with
// size::Minimized when minimised, size::Restored and the client size
// otherwise) and WM_MOVE when not minimised (also after a restore);
// WM_SETFOCUS and WM_KILLFOCUS for the client area; WM_ERASEBKGND and
// WM_PAINT for what was invalidated; WM_CLOSE for the system close (only
// while enabled); WM_INITMENU and WM_INITMENUPOPUP before a menu opens.
// Posted: the key messages (WM_KEYDOWN, WM_SYSKEYDOWN and their releases;
// TranslateMessage makes WM_CHAR and WM_SYSCHAR of them), the mouse
// messages in client coordinates, WM_NCMOUSEMOVE when the pointer leaves the
// client area, and WM_COMMAND for a menu choice.
//
// Painting: the client area is a surface of exact pixels kept by the
// window. What is invalidated is painted by the procedure's WM_PAINT, which
// calls BeginPaint for a painter on the surface, clipped to what is to be
// painted. Drawing outside WM_PAINT goes through GetDC and ReleaseDC. The
// caret (caret.h) is shown over the surface, never drawn into it.
//
// A program that keeps the client pixels itself gives the window a client
// painter instead: the window then shows those pixels straight from it, with
// no surface of its own in between and no WM_ERASEBKGND or WM_PAINT.
#pragma once

#include <functional>
#include <string_view>

#include "shell/platform/geometry.h"
#include "shell/platform/window_messages.h"

class QPainter;
class QImage;
class QRect;

namespace corvil::platform {

// Hidden until ShowWindow. 0 when there is no message queue.
Hwnd CreateMainWindow(std::string_view caption, WindowProc proc);

// Draws every pixel of the part `r` of the client area with `p`.
using ClientPainter = std::function<void(QPainter& p, const QRect& r)>;
// What the client area shows from now on (an empty painter: the window's
// own surface again); the whole area is shown again.
bool SetClientPainter(Hwnd hwnd, ClientPainter paint);

// Sizes the window so that its client area is exactly `size`.
bool SetClientSize(Hwnd hwnd, Size size);
// The sizes the user may give the client area by dragging the frame.
bool SetClientSizeLimits(Hwnd hwnd, Size minimum, Size maximum);

struct PaintStruct {
  QPainter* painter = nullptr;
  Rect paint;          // the bounding box of what is to be painted
  bool erase = false;  // the background was to be erased first
};

// `rect` null: the whole client area.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
// Paints what is invalid now, before returning.
bool UpdateWindow(Hwnd hwnd);
// Inside WM_PAINT: the painter of this paint. Elsewhere: a painter for what
// is invalid, which then counts as painted. Null for no main window.
QPainter* BeginPaint(Hwnd hwnd, PaintStruct* ps);
void EndPaint(Hwnd hwnd, const PaintStruct* ps);
// A painter on the client surface; ReleaseDC shows what was drawn (`drawn`
// null: everything).
QPainter* GetDC(Hwnd hwnd);
void ReleaseDC(Hwnd hwnd, const Rect* drawn);
// The window's own surface, without the caret; null for no main window.
const QImage* ClientSurface(Hwnd hwnd);

// Every mouse message goes to `hwnd` until ReleaseCapture. Returns the
// window that had the capture.
Hwnd SetCapture(Hwnd hwnd);
bool ReleaseCapture();
Hwnd GetCapture();

// The hourglass pointer over every window of the program, or the normal one.
void SetWaitCursor(bool on);

}  // namespace corvil::platform
