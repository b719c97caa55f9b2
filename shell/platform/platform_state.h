// What the window layer keeps between calls, in one object made once: the
// hooks of a program run unattended, the windows and menus by handle, the
// modal windows open, the caret, the mouse capture and the characters of
// keys not yet translated. Internal to the window services; the members go
// in reverse order of declaration when the program ends.
#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/help.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_box.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

namespace detail {

class ChooserWindow;
class HelpKey;
class MessageBoxWindow;
class QtWindow;
struct MenuRec;

struct Caret {
  bool exists = false;
  Hwnd owner = 0;
  QRect rect;
  int hideCount = 1;
  bool phaseOn = true;
};

}  // namespace detail

struct PlatformState {
  PlatformState();
  ~PlatformState();
  PlatformState(const PlatformState&) = delete;
  PlatformState& operator=(const PlatformState&) = delete;

  // What an unattended run sees instead of boxes, beeps and help pages.
  MessageBoxHook message_box_hook;
  std::function<void()> beep_hook;
  HelpHook help_hook;

  // The windows that have a Qt side, and the menus; each record lives as
  // long as its handle.
  std::map<Hwnd, std::unique_ptr<detail::QtWindow>> windows;
  uint64_t window_serial = 0;  // the order in which windows were made
  std::map<Hmenu, std::unique_ptr<detail::MenuRec>> menus;
  Hmenu next_menu = 1;

  // The modal windows open, the innermost last.
  std::vector<detail::MessageBoxWindow*> message_boxes;
  std::vector<detail::ChooserWindow*> choosers;
  QPointer<QWidget> retired_chooser;    // hidden, a child of its owner
  detail::HelpKey* help_key = nullptr;  // the dialog that holds the "Aide" key

  detail::Caret caret;
  unsigned caret_blink_ms = 0;
  // Belongs to the application, so that it goes before the application does.
  QPointer<QTimer> caret_timer;
  Hwnd capture = 0;

  // One slot per key-press number; a press not translated within 255 further
  // presses loses its characters, as a typed-ahead key would.
  std::array<std::string, 256> key_chars;
  uint8_t next_key_seq = 1;
};

PlatformState& State();

}  // namespace corvil::platform
