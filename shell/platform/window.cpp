#include "shell/platform/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "shell/platform/main_window.h"
#include "shell/platform/main_window_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/resource_images.h"

namespace corvil::platform {

using detail::Find;
using detail::FindAs;
using detail::MainWindow;

LResult DefWindowProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  switch (message) {
    case wm::Close:
      DestroyWindow(hwnd);
      return 0;
    case wm::EraseBackground:
      if (auto* w = FindAs<MainWindow>(hwnd); w && w->inPaint()) {
        w->Painter()->fillRect(w->paintRect(), Qt::black);
        return 1;
      }
      return 0;
    case wm::Paint: {
      PaintStruct ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  MessageQueue* q = MessageQueue::Current();
  return q ? q->DefWindowProc(hwnd, message, wParam, lParam) : 0;
}

bool DestroyWindow(Hwnd hwnd) {
  MessageQueue* q = MessageQueue::Current();
  if (q == nullptr || !q->IsWindow(hwnd)) return false;
  for (Hwnd owned : detail::OwnedBy(hwnd)) DestroyWindow(owned);
  return q->DestroyWindow(hwnd);
}

bool SetWindowText(Hwnd hwnd, std::string_view text) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return false;
  w->top()->setWindowTitle(FromAnsi(text));
  return true;
}

bool SetWindowIcon(Hwnd hwnd, const res::Icon& icon) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return false;
  w->top()->setWindowIcon(QIcon(QPixmap::fromImage(IconImage(icon))));
  return true;
}

std::string GetWindowText(Hwnd hwnd) {
  auto* w = Find(hwnd);
  return w && w->top() ? ToAnsi(w->top()->windowTitle()) : std::string();
}

bool ShowWindow(Hwnd hwnd, ShowCommand command) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return false;
  QWidget* t = w->top();
  const bool was = t->isVisible();
  switch (command) {
    case ShowCommand::Hide:
      t->hide();
      break;
    case ShowCommand::Normal:
      if (t->isMinimized())
        t->showNormal();
      else
        t->show();
      t->activateWindow();
      break;
    case ShowCommand::Show:
      t->show();
      break;
    case ShowCommand::Minimize:
      t->showMinimized();
      break;
    case ShowCommand::MinimizeNoActivate:
      t->setAttribute(Qt::WA_ShowWithoutActivating);
      t->showMinimized();
      t->setAttribute(Qt::WA_ShowWithoutActivating, false);
      break;
    case ShowCommand::Restore:
      t->showNormal();
      break;
  }
  return was;
}

bool IsWindowVisible(Hwnd hwnd) {
  auto* w = Find(hwnd);
  return w && w->top() && w->top()->isVisible();
}

bool IsIconic(Hwnd hwnd) {
  auto* w = Find(hwnd);
  return w && w->top() && w->top()->isMinimized();
}

bool EnableWindow(Hwnd hwnd, bool enable) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->inputArea() == nullptr) return false;
  const bool wasDisabled = !w->inputArea()->isEnabled();
  w->inputArea()->setEnabled(enable);
  return wasDisabled;
}

bool IsWindowEnabled(Hwnd hwnd) {
  auto* w = Find(hwnd);
  return w && w->inputArea() && w->inputArea()->isEnabled();
}

Hwnd SetFocus(Hwnd hwnd) {
  const Hwnd before = GetFocus();
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return before;
  w->top()->activateWindow();
  if (auto* m = dynamic_cast<MainWindow*>(w)) {
    m->client()->setFocus(Qt::OtherFocusReason);
  } else {
    QWidget* first = w->inputArea();
    if (first && first->focusPolicy() == Qt::NoFocus && first->nextInFocusChain())
      first = first->nextInFocusChain();
    if (first && first->window() == w->top()) first->setFocus(Qt::OtherFocusReason);
  }
  return before;
}

Hwnd GetFocus() { return detail::HandleOfWidget(QApplication::focusWidget()); }

Hwnd GetActiveWindow() { return detail::HandleOfWidget(QApplication::activeWindow()); }

Rect GetWindowRect(Hwnd hwnd) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return {};
  const QRect r = w->top()->frameGeometry();
  return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

bool MoveWindow(Hwnd hwnd, int x, int y) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return false;
  w->top()->move(x, y);
  return true;
}

Rect GetClientRect(Hwnd hwnd) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return {};
  QWidget* area = w->inputArea();
  if (auto* m = dynamic_cast<MainWindow*>(w)) area = m->client();
  return Rect{0, 0, area->width(), area->height()};
}

Point ClientToScreen(Hwnd hwnd, Point p) {
  auto* w = Find(hwnd);
  if (w == nullptr || w->top() == nullptr) return p;
  QWidget* area = w->inputArea();
  if (auto* m = dynamic_cast<MainWindow*>(w)) area = m->client();
  const QPoint g = area->mapToGlobal(QPoint(p.x, p.y));
  return Point{g.x(), g.y()};
}

Size ScreenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (s == nullptr) return Size{640, 480};
  return Size{s->geometry().width(), s->geometry().height()};
}

}  // namespace corvil::platform
