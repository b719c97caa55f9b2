#include "shell/platform/caret.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "shell/platform/caret_draw.h"

namespace corvil::platform {
namespace {

struct Caret {
  bool exists = false;
  Hwnd owner = 0;
  QRect rect;
  int hideCount = 1;
  bool phaseOn = true;
};

Caret gCaret;
unsigned gBlinkMs = 0;
// Belongs to the application, so that it goes before the application does.
QPointer<QTimer> gTimer;

unsigned SystemBlinkTime() {
  const int flash = QApplication::cursorFlashTime();  // a whole period
  return flash > 0 ? static_cast<unsigned>(flash / 2) : 500;
}

void Refresh() {
  if (gCaret.exists) detail::RefreshClient(gCaret.owner, gCaret.rect);
}

void RestartBlink() {
  gCaret.phaseOn = true;
  if (!gTimer) {
    if (QCoreApplication::instance() == nullptr) return;
    gTimer = new QTimer(QCoreApplication::instance());
    QObject::connect(gTimer.data(), &QTimer::timeout, [] {
      if (!gCaret.exists || gCaret.hideCount > 0) return;
      gCaret.phaseOn = !gCaret.phaseOn;
      Refresh();
    });
  }
  if (gCaret.exists && gCaret.hideCount == 0)
    gTimer->start(static_cast<int>(GetCaretBlinkTime()));
  else
    gTimer->stop();
}

bool Owns(Hwnd hwnd) { return gCaret.exists && (hwnd == 0 || hwnd == gCaret.owner); }

}  // namespace

bool CreateCaret(Hwnd hwnd, int width, int height) {
  if (hwnd == 0) return false;
  DestroyCaret();
  gCaret = Caret{true, hwnd, QRect(0, 0, width > 0 ? width : 1, height > 0 ? height : 1), 1, true};
  RestartBlink();
  return true;
}

bool DestroyCaret() {
  if (!gCaret.exists) return false;
  Refresh();
  gCaret = Caret{};
  RestartBlink();
  return true;
}

bool ShowCaret(Hwnd hwnd) {
  if (!Owns(hwnd) || gCaret.hideCount == 0) return false;
  if (--gCaret.hideCount == 0) {
    RestartBlink();
    Refresh();
  }
  return true;
}

bool HideCaret(Hwnd hwnd) {
  if (!Owns(hwnd)) return false;
  if (gCaret.hideCount++ == 0) {
    Refresh();
    RestartBlink();
  }
  return true;
}

bool SetCaretPos(int x, int y) {
  if (!gCaret.exists) return false;
  if (gCaret.rect.topLeft() == QPoint(x, y)) return true;
  // A hidden caret is not drawn: nothing to show again, no blink to restart.
  if (gCaret.hideCount > 0) {
    gCaret.rect.moveTopLeft(QPoint(x, y));
    return true;
  }
  Refresh();
  gCaret.rect.moveTopLeft(QPoint(x, y));
  RestartBlink();
  Refresh();
  return true;
}

Point GetCaretPos() { return Point{gCaret.rect.x(), gCaret.rect.y()}; }

void SetCaretBlinkTime(unsigned ms) {
  gBlinkMs = ms;
  RestartBlink();
}

unsigned GetCaretBlinkTime() { return gBlinkMs != 0 ? gBlinkMs : SystemBlinkTime(); }

namespace detail {

QRect CaretToDraw(Hwnd hwnd) {
  if (!gCaret.exists || gCaret.owner != hwnd || gCaret.hideCount > 0 || !gCaret.phaseOn) return {};
  return gCaret.rect;
}

void ForgetCaretOf(Hwnd hwnd) {
  if (gCaret.exists && gCaret.owner == hwnd) {
    gCaret = Caret{};
    RestartBlink();
  }
}

}  // namespace detail
}  // namespace corvil::platform
