#include "shell/platform/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "shell/platform/caret_draw.h"
#include "shell/platform/key_input.h"
#include "shell/platform/main_window_impl.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace detail {
namespace {

constexpr QSize kInitialClient(320, 250);
constexpr uint16_t kProcessKey = 0xE5;  // the key of text an input method composed

uint32_t PointParam(QPoint p) {
  return MakeLong(static_cast<uint16_t>(static_cast<int16_t>(p.x())),
                  static_cast<uint16_t>(static_cast<int16_t>(p.y())));
}

uint32_t SizeParam(QSize s) {
  return MakeLong(static_cast<uint16_t>(s.width()), static_cast<uint16_t>(s.height()));
}

}  // namespace

ClientArea::ClientArea(MainWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(true);
}

bool ClientArea::event(QEvent* e) {
  // Tab is a key like any other here, not a move to another widget.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(e);
}

void ClientArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  owner_->PaintClient(p, e->rect());
  const QRect caret = CaretToDraw(owner_->hwnd()) & rect();
  if (!caret.isEmpty()) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(caret, Qt::white);
  }
}

void ClientArea::resizeEvent(QResizeEvent*) {
  owner_->ResizeSurface(size());
  if (!window()->isMinimized())
    SendMessage(owner_->hwnd(), wm::Size, size::Restored, SizeParam(size()));
}

void ClientArea::keyPressEvent(QKeyEvent* e) { PostKeyEvent(owner_->hwnd(), *e, true); }
void ClientArea::keyReleaseEvent(QKeyEvent* e) { PostKeyEvent(owner_->hwnd(), *e, false); }

void ClientArea::PostMouse(uint16_t message, QMouseEvent* e) {
  uint16_t flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= mk::LButton;
  if (e->buttons() & Qt::RightButton) flags |= mk::RButton;
  if (e->modifiers() & Qt::ShiftModifier) flags |= mk::Shift;
  if (e->modifiers() & Qt::ControlModifier) flags |= mk::Control;
  PostMessage(owner_->hwnd(), message, flags, PointParam(e->position().toPoint()));
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) PostMouse(wm::LButtonDown, e);
  if (e->button() == Qt::RightButton) PostMouse(wm::RButtonDown, e);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) PostMouse(wm::LButtonUp, e);
  if (e->button() == Qt::RightButton) PostMouse(wm::RButtonUp, e);
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) PostMouse(wm::LButtonDblClk, e);
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) { PostMouse(wm::MouseMove, e); }

// A menu opening takes the focus for a moment; the program is not told.
void ClientArea::focusInEvent(QFocusEvent* e) {
  if (e->reason() != Qt::PopupFocusReason) SendMessage(owner_->hwnd(), wm::SetFocus, 0, 0);
}

void ClientArea::focusOutEvent(QFocusEvent* e) {
  if (e->reason() != Qt::PopupFocusReason) SendMessage(owner_->hwnd(), wm::KillFocus, 0, 0);
}

void ClientArea::leaveEvent(QEvent*) {
  if (State().capture != owner_->hwnd())
    PostMessage(owner_->hwnd(), wm::NcMouseMove, 0, PointParam(QCursor::pos()));
}

// Text composed by an input method (accents typed in two keys) comes here
// rather than with a key: it is typed as characters all the same, in turn
// with the keys around it.
void ClientArea::inputMethodEvent(QInputMethodEvent* e) {
  const std::string chars = ToAnsi(e->commitString());
  if (!chars.empty())
    PostMessage(owner_->hwnd(), wm::KeyDown, kProcessKey,
                1u | (static_cast<uint32_t>(StashChars(chars)) << 16));
  e->accept();
}

void MainFrame::closeEvent(QCloseEvent* e) {
  e->ignore();  // the procedure decides, through DefWindowProc
  if (owner_->inputArea()->isEnabled()) SendMessage(owner_->hwnd(), wm::Close, 0, 0);
}

void MainFrame::moveEvent(QMoveEvent*) {
  if (!isMinimized())
    SendMessage(owner_->hwnd(), wm::Move, 0, PointParam(owner_->client()->mapToGlobal(QPoint())));
}

void MainFrame::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const Hwnd h = owner_->hwnd();
  if (isMinimized() && !owner_->wasMinimized) {
    owner_->wasMinimized = true;
    SendMessage(h, wm::Size, size::Minimized, 0);
  } else if (!isMinimized() && owner_->wasMinimized) {
    owner_->wasMinimized = false;
    SendMessage(h, wm::Size, size::Restored, SizeParam(owner_->client()->size()));
    SendMessage(h, wm::Move, 0, PointParam(owner_->client()->mapToGlobal(QPoint())));
    owner_->client()->update();
  }
}

MainWindow::MainWindow() : QtWindow(WindowKind::Main, 0) {
  frame_ = new MainFrame(this);
  // The client's limits are the frame's, the menu bar added: the frame never
  // grows beyond the page, however it is resized or maximised.
  auto* outer = new QVBoxLayout(frame_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSizeConstraint(QLayout::SetMinAndMaxSize);
  content_ = new QWidget(frame_);
  outer->addWidget(content_);
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSizeConstraint(QLayout::SetMinAndMaxSize);
  layout_->setSpacing(0);
  client_ = new ClientArea(this, content_);
  layout_->addWidget(client_);
  client_->setFixedSize(kInitialClient);
  frame_->adjustSize();
  ResizeSurface(kInitialClient);
}

void MainWindow::Dispose() {
  ForgetCaretOf(hwnd());
  if (State().capture == hwnd()) ReleaseCapture();
  if (menu != 0) {
    const uint16_t m = menu;
    menu = 0;
    DestroyMenu(m);
  }
  QtWindow::Dispose();
}

void MainWindow::SetMenuBar(QWidget* bar) { layout_->setMenuBar(bar); }

void MainWindow::ResizeSurface(QSize size) {
  if (size == surface_.size()) return;
  painter_.reset();
  QImage next(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  next.fill(Qt::black);
  if (!surface_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, surface_);
  }
  surface_ = std::move(next);
  Invalidate(surface_.rect(), true);
}

void MainWindow::SetClientPainter(ClientPainter paint) {
  clientPainter_ = std::move(paint);
  invalid_ = QRegion();
  eraseWanted_ = false;
  client_->update();
}

void MainWindow::PaintClient(QPainter& p, const QRect& r) {
  if (clientPainter_) {
    // The program's pixels are always current: nothing is left invalid.
    invalid_ = QRegion();
    eraseWanted_ = false;
    clientPainter_(p, r);
    return;
  }
  PaintInvalid();
  p.drawImage(r, surface_, r);
}

void MainWindow::Invalidate(const QRect& r, bool erase) {
  const QRect clipped = r & surface_.rect();
  if (clipped.isEmpty()) return;
  invalid_ += clipped;
  eraseWanted_ = eraseWanted_ || erase;
  client_->update(clipped);
}

void MainWindow::Validate(const QRect& r) {
  invalid_ -= r;
  if (invalid_.isEmpty()) eraseWanted_ = false;
}

QPainter* MainWindow::Painter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(&surface_);
  return painter_.get();
}

void MainWindow::DonePainting(const QRect& shown) {
  painter_.reset();
  client_->update(shown & surface_.rect());
}

void MainWindow::PaintInvalid() {
  if (clientPainter_) {
    invalid_ = QRegion();
    eraseWanted_ = false;
    return;
  }
  if (inPaint_ || invalid_.isEmpty()) return;
  const QRegion region = invalid_;
  invalid_ = QRegion();
  paintErase_ = eraseWanted_;
  eraseWanted_ = false;
  paintRect_ = region.boundingRect();
  inPaint_ = true;
  Painter()->setClipRegion(region);
  const Hwnd h = hwnd();
  if (paintErase_) SendMessage(h, wm::EraseBackground, 0, 0);
  SendMessage(h, wm::Paint, 0, 0);
  inPaint_ = false;
  painter_.reset();
  client_->update(region);
}

}  // namespace detail

using detail::FindAs;
using detail::MainWindow;

namespace {

QRect ToQRect(const Rect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
Rect FromQRect(const QRect& r) {
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

Hwnd CreateMainWindow(std::string_view caption, WindowProc proc) {
  auto w = std::make_unique<MainWindow>();
  MainWindow* raw = w.get();
  raw->top()->setWindowTitle(FromAnsi(caption));
  QWidget* frame = raw->top();
  const Hwnd h = detail::Register(std::move(w), std::move(proc));
  if (h == 0) {
    delete frame;
    return 0;
  }
  SendMessage(h, wm::Create, 0, 0);
  return h;
}

bool SetClientSize(Hwnd hwnd, Size size) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr || size.width <= 0 || size.height <= 0) return false;
  QWidget* c = w->client();
  const QSize lo = c->minimumSize(), hi = c->maximumSize();
  const QSize want(size.width, size.height);
  c->setFixedSize(want);
  // The layouts take in the new size, and a menu bar set since they last
  // ran, now rather than at their next event: the frame's smallest size is
  // then the page with the menu bar (at the height it wraps to at that
  // width) and the borders. (adjustSize would go by a size hint not yet
  // updated, and keep within 2/3 of the screen.)
  if (QLayout* l = c->parentWidget()->layout()) l->activate();
  if (QLayout* l = w->top()->layout()) l->activate();
  w->top()->resize(w->top()->minimumSize());
  // Back to the limits, which the frame then keeps to.
  c->setMinimumSize(lo.boundedTo(want));
  c->setMaximumSize(hi.expandedTo(want));
  return true;
}

bool SetClientPainter(Hwnd hwnd, ClientPainter paint) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return false;
  w->SetClientPainter(std::move(paint));
  return true;
}

bool SetClientSizeLimits(Hwnd hwnd, Size minimum, Size maximum) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return false;
  w->client()->setMinimumSize(minimum.width, minimum.height);
  w->client()->setMaximumSize(maximum.width, maximum.height);
  return true;
}

bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return false;
  w->Invalidate(rect ? ToQRect(*rect) : w->surface().rect(), erase);
  return true;
}

bool ValidateRect(Hwnd hwnd, const Rect* rect) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return false;
  w->Validate(rect ? ToQRect(*rect) : w->surface().rect());
  return true;
}

bool UpdateWindow(Hwnd hwnd) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return false;
  w->PaintInvalid();
  return true;
}

QPainter* BeginPaint(Hwnd hwnd, PaintStruct* ps) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return nullptr;
  QPainter* p = w->Painter();
  PaintStruct out;
  out.painter = p;
  if (w->inPaint()) {
    out.paint = FromQRect(w->paintRect());
    out.erase = w->paintErase();
  } else {
    // Outside WM_PAINT: what is invalid is painted now.
    out.paint = FromQRect(w->surface().rect());
    w->Validate(w->surface().rect());
  }
  if (ps != nullptr) *ps = out;
  return p;
}

void EndPaint(Hwnd hwnd, const PaintStruct* ps) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr || w->inPaint()) return;
  w->DonePainting(ps ? ToQRect(ps->paint) : w->surface().rect());
}

QPainter* GetDC(Hwnd hwnd) {
  auto* w = FindAs<MainWindow>(hwnd);
  return w ? w->Painter() : nullptr;
}

void ReleaseDC(Hwnd hwnd, const Rect* drawn) {
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return;
  const QRect r = drawn ? ToQRect(*drawn) : w->surface().rect();
  if (w->inPaint())
    w->client()->update(r);
  else
    w->DonePainting(r);
}

const QImage* ClientSurface(Hwnd hwnd) {
  auto* w = FindAs<MainWindow>(hwnd);
  return w ? &w->surface() : nullptr;
}

Hwnd SetCapture(Hwnd hwnd) {
  const Hwnd before = State().capture;
  auto* w = FindAs<MainWindow>(hwnd);
  if (w == nullptr) return before;
  w->client()->grabMouse();
  State().capture = hwnd;
  return before;
}

bool ReleaseCapture() {
  if (State().capture == 0) return false;
  if (auto* w = FindAs<MainWindow>(State().capture)) w->client()->releaseMouse();
  State().capture = 0;
  return true;
}

Hwnd GetCapture() { return State().capture; }

void SetWaitCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor() != nullptr)
    QApplication::restoreOverrideCursor();
}

namespace detail {

void RefreshClient(Hwnd hwnd, const QRect& r) {
  if (auto* w = FindAs<MainWindow>(hwnd)) w->client()->update(r);
}

}  // namespace detail
}  // namespace corvil::platform
