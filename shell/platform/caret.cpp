#include "shell/platform/caret.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "shell/platform/caret_draw.h"
#include "shell/platform/platform_state.h"

namespace corvil::platform {
namespace {

unsigned SystemBlinkTime() {
  const int flash = QApplication::cursorFlashTime();  // a whole period
  return flash > 0 ? static_cast<unsigned>(flash / 2) : 500;
}

void Refresh() {
  if (State().caret.exists) detail::RefreshClient(State().caret.owner, State().caret.rect);
}

void RestartBlink() {
  State().caret.phaseOn = true;
  if (!State().caret_timer) {
    if (QCoreApplication::instance() == nullptr) return;
    State().caret_timer = new QTimer(QCoreApplication::instance());
    QObject::connect(State().caret_timer.data(), &QTimer::timeout, [] {
      if (!State().caret.exists || State().caret.hideCount > 0) return;
      State().caret.phaseOn = !State().caret.phaseOn;
      Refresh();
    });
  }
  if (State().caret.exists && State().caret.hideCount == 0)
    State().caret_timer->start(static_cast<int>(GetCaretBlinkTime()));
  else
    State().caret_timer->stop();
}

bool Owns(Hwnd hwnd) { return State().caret.exists && (hwnd == 0 || hwnd == State().caret.owner); }

}  // namespace

bool CreateCaret(Hwnd hwnd, int width, int height) {
  if (hwnd == 0) return false;
  DestroyCaret();
  State().caret = detail::Caret{
      true, hwnd, QRect(0, 0, width > 0 ? width : 1, height > 0 ? height : 1), 1, true};
  RestartBlink();
  return true;
}

bool DestroyCaret() {
  if (!State().caret.exists) return false;
  Refresh();
  State().caret = detail::Caret{};
  RestartBlink();
  return true;
}

bool ShowCaret(Hwnd hwnd) {
  if (!Owns(hwnd) || State().caret.hideCount == 0) return false;
  if (--State().caret.hideCount == 0) {
    RestartBlink();
    Refresh();
  }
  return true;
}

bool HideCaret(Hwnd hwnd) {
  if (!Owns(hwnd)) return false;
  if (State().caret.hideCount++ == 0) {
    Refresh();
    RestartBlink();
  }
  return true;
}

bool SetCaretPos(int x, int y) {
  if (!State().caret.exists) return false;
  if (State().caret.rect.topLeft() == QPoint(x, y)) return true;
  // A hidden caret is not drawn: nothing to show again, no blink to restart.
  if (State().caret.hideCount > 0) {
    State().caret.rect.moveTopLeft(QPoint(x, y));
    return true;
  }
  Refresh();
  State().caret.rect.moveTopLeft(QPoint(x, y));
  RestartBlink();
  Refresh();
  return true;
}

Point GetCaretPos() { return Point{State().caret.rect.x(), State().caret.rect.y()}; }

void SetCaretBlinkTime(unsigned ms) {
  State().caret_blink_ms = ms;
  RestartBlink();
}

unsigned GetCaretBlinkTime() {
  return State().caret_blink_ms != 0 ? State().caret_blink_ms : SystemBlinkTime();
}

namespace detail {

QRect CaretToDraw(Hwnd hwnd) {
  if (!State().caret.exists || State().caret.owner != hwnd || State().caret.hideCount > 0 ||
      !State().caret.phaseOn)
    return {};
  return State().caret.rect;
}

void ForgetCaretOf(Hwnd hwnd) {
  if (State().caret.exists && State().caret.owner == hwnd) {
    State().caret = detail::Caret{};
    RestartBlink();
  }
}

}  // namespace detail
}  // namespace corvil::platform
