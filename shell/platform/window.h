// What every window of a program answers, whatever its kind (the main
// window, a dialog, a message box, a chooser): its caption, showing and
// hiding, position, focus, enabling and destruction. Texts are
// Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

#include "resources/resource_table.h"
#include "shell/platform/geometry.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

// The default processing of a message no procedure handled: WM_CLOSE
// destroys the window, WM_ERASEBKGND fills what is being painted with the
// black background, WM_PAINT validates what was to be painted.
LResult DefWindowProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);

// Destroys the windows `hwnd` owns, then `hwnd` itself (WM_DESTROY is its
// last message). False when it is not a window of this program.
bool DestroyWindow(Hwnd hwnd);

bool SetWindowText(Hwnd hwnd, std::string_view text);
std::string GetWindowText(Hwnd hwnd);
// The picture of the window's frame and task entry.
bool SetWindowIcon(Hwnd hwnd, const res::Icon& icon);

enum class ShowCommand {
  Hide,
  Normal,  // shown, restored when minimised, activated
  Show,    // shown as it was
  Minimize,
  MinimizeNoActivate,  // minimised without taking the activation
  Restore,
};
// True when the window was visible before.
bool ShowWindow(Hwnd hwnd, ShowCommand command);
bool IsWindowVisible(Hwnd hwnd);
bool IsIconic(Hwnd hwnd);

// A disabled window takes no keyboard or mouse input; its owned windows
// (dialogs above it) stay as they are. Returns whether it was disabled.
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);

// The keyboard focus: to the client area of a main window, to the first
// control that takes it in a dialog. Returns the window that had it.
Hwnd SetFocus(Hwnd hwnd);
Hwnd GetFocus();
Hwnd GetActiveWindow();

// The frame on the screen.
Rect GetWindowRect(Hwnd hwnd);
// Moves the frame's top left corner to (x, y) on the screen, size kept.
bool MoveWindow(Hwnd hwnd, int x, int y);
// The client area: (0, 0) to its width and height.
Rect GetClientRect(Hwnd hwnd);
Point ClientToScreen(Hwnd hwnd, Point p);
Size ScreenSize();

}  // namespace corvil::platform
