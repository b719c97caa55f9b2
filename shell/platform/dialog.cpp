#include "shell/platform/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "resources/ids.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/key_input.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::platform {
namespace detail {

DialogWindow::DialogWindow(Hwnd owner, int templateId)
    : QtWindow(WindowKind::Dialog, owner), templateId(templateId) {}

void DialogWindow::Dispose() {
  RemoveHelpKey(hwnd());
  QtWindow::Dispose();
}

ControlRec* DialogWindow::Control(int id) {
  if (id == ctl::None) return nullptr;
  for (ControlRec& c : controls)
    if (c.id == id && c.widget) return &c;
  return nullptr;
}

void DialogWindow::ShowText(ControlRec& rec) {
  QWidget* w = rec.widget;
  if (w == nullptr) return;
  switch (rec.kind) {
    case res::Kind::PushButton:
    case res::Kind::CheckBox:
    case res::Kind::RadioButton:
      static_cast<QAbstractButton*>(w)->setText(ShownText(rec, true));
      break;
    case res::Kind::GroupBox:
      static_cast<QGroupBox*>(w)->setTitle(ShownText(rec, true));
      break;
    case res::Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      l->setText(ShownText(rec, l->buddy() != nullptr));
      break;
    }
    default:
      break;
  }
}

void DialogWindow::Notify(int id, uint16_t code) {
  if (hwnd() != 0 && id != ctl::None)
    SendMessage(hwnd(), wm::Command, static_cast<uint16_t>(id), MakeLong(hwnd(), code));
}

void DialogFrame::keyPressEvent(QKeyEvent* e) { PostKeyEvent(owner_->hwnd(), *e, true); }
void DialogFrame::keyReleaseEvent(QKeyEvent* e) { PostKeyEvent(owner_->hwnd(), *e, false); }

void DialogFrame::closeEvent(QCloseEvent* e) {
  e->ignore();  // the dialog procedure decides
  if (owner_->content->isEnabled()) SendMessage(owner_->hwnd(), wm::Close, 0, 0);
}

void DialogFrame::moveEvent(QMoveEvent*) {
  if (!isMinimized() && owner_->hwnd() != 0) {
    const QPoint p = owner_->content->mapToGlobal(QPoint());
    SendMessage(owner_->hwnd(), wm::Move, 0,
                MakeLong(static_cast<uint16_t>(p.x()), static_cast<uint16_t>(p.y())));
  }
}

Hwnd BuildDialog(const res::Dialog& t, Hwnd owner, DialogProc proc,
                 const ResourceLibrary* library) {
  auto d = std::make_unique<DialogWindow>(owner, t.id);
  QtWindow* ownerWindow = Find(owner);
  QWidget* parent = ownerWindow ? ownerWindow->top() : nullptr;
  Qt::WindowFlags flags = (t.flags & res::dialogflag::ToolWindow) ? Qt::Tool : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (t.flags & res::dialogflag::SystemMenu)
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (t.flags & res::dialogflag::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  d->frame = new DialogFrame(d.get(), parent, flags);
  QWidget* frame = d->frame;
  const QFont font = DialogFont(t.font_face, t.font_points);
  frame->setFont(font);
  frame->setWindowTitle(FromAnsi(t.caption ? t.caption : ""));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  d->content = new QWidget(frame);
  layout->addWidget(d->content);
  const QRect r = DialogUnitsToPixels(font, t.x, t.y, t.cx, t.cy);
  d->content->setFixedSize(r.size());
  frame->setFixedSize(r.size());
  BuildControls(*d, t.controls, t.control_count, d->content, font, QPoint(), library);
  // The template places the dialog in its owner's client area.
  QPoint at = r.topLeft();
  if (owner != 0) {
    const Point o = ClientToScreen(owner, Point{r.x(), r.y()});
    at = QPoint(o.x, o.y);
  }
  frame->move(at);
  d->proc = std::move(proc);
  DialogWindow* raw = d.get();
  const Hwnd h = Register(std::move(d), [raw](Hwnd h, uint16_t m, uint16_t wp, uint32_t lp) {
    const LResult r = raw->proc ? raw->proc(h, m, wp, lp) : 0;
    if (r == 0 && m == wm::Close) {
      // The system close is a cancel, unless the cancel button is greyed.
      ControlRec* cancel = raw->Control(cmd::Cancel);
      if (cancel == nullptr || cancel->widget->isEnabled())
        SendMessage(h, wm::Command, cmd::Cancel, MakeLong(h, notify::Clicked));
    }
    return r;
  });
  if (h == 0) {
    delete frame;
    return 0;
  }
  if (raw->Control(cmd::Help) != nullptr) InstallHelpKey(h);
  return h;
}

namespace {

// The first control that takes the focus with Tab.
ControlRec* FirstTabStop(DialogWindow& d) {
  for (ControlRec& c : d.controls)
    if ((c.style & res::style::TabStop) && c.widget && c.widget->isEnabled() &&
        !c.widget->isHidden())
      return &c;
  return nullptr;
}

// Sends WM_INITDIALOG and, when the procedure asks, focuses the first control.
void Initialise(Hwnd h, uint32_t initParam) {
  auto* d = FindAs<DialogWindow>(h);
  ControlRec* first = d ? FirstTabStop(*d) : nullptr;
  const uint16_t firstId = first ? static_cast<uint16_t>(first->id) : 0;
  const LResult focus = SendMessage(h, wm::InitDialog, firstId, initParam);
  d = FindAs<DialogWindow>(h);
  if (d == nullptr || d->modal->ended) return;
  d->frame->show();
  d->frame->activateWindow();
  if (focus != 0 && first != nullptr && first->widget) first->widget->setFocus(Qt::TabFocusReason);
}

}  // namespace

bool RunModalLoop(const std::function<bool()>& done, Hwnd dialog) {
  MessageQueue* q = MessageQueue::Current();
  if (q == nullptr) return false;
  while (!done()) {
    Message m;
    if (!q->GetMessage(m)) {
      q->PostQuitMessage(q->exit_code());  // for the loop further out
      return false;
    }
    if (dialog != 0 && IsDialogMessage(dialog, m)) continue;
    TranslateMessage(m);
    q->DispatchMessage(m);
  }
  return true;
}

// The "Aide" key: an application-wide filter, as a keyboard hook of the
// program would be. One dialog at a time holds it.
class HelpKey : public QObject {
 public:
  Hwnd dialog = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The same event passes every widget it propagates to: post it once.
    if (k->key() != Qt::Key_F1 || k->isAutoRepeat() || (k == last_ && k->timestamp() == stamp_))
      return false;
    last_ = k;
    stamp_ = k->timestamp();
    PostMessage(dialog, wm::Command, cmd::Help, MakeLong(dialog, notify::Clicked));
    return false;  // the key goes on
  }

 private:
  const QKeyEvent* last_ = nullptr;
  quint64 stamp_ = 0;
};

void InstallHelpKey(Hwnd dialog) {
  if (State().help_key != nullptr || QCoreApplication::instance() == nullptr) return;
  State().help_key = new HelpKey;
  State().help_key->dialog = dialog;
  QCoreApplication::instance()->installEventFilter(State().help_key);
}

void RemoveHelpKey(Hwnd dialog) {
  if (State().help_key == nullptr || State().help_key->dialog != dialog) return;
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(State().help_key);
  State().help_key->deleteLater();
  State().help_key = nullptr;
}

}  // namespace detail

using detail::DialogWindow;
using detail::FindAs;

int DialogBox(const ResourceLibrary& library, int templateId, Hwnd owner, DialogProc proc,
              uint32_t initParam) {
  const res::Dialog* t = library.FindDialog(templateId);
  return t ? DialogBoxIndirect(*t, owner, std::move(proc), initParam, &library) : -1;
}

int DialogBoxIndirect(const res::Dialog& dialog, Hwnd owner, DialogProc proc, uint32_t initParam,
                      const ResourceLibrary* library) {
  const Hwnd h = detail::BuildDialog(dialog, owner, std::move(proc), library);
  if (h == 0) return -1;
  std::shared_ptr<detail::ModalState> state = FindAs<DialogWindow>(h)->modal;
  // Only the owner is disabled: the program's other windows go on. An owner
  // whose input area holds its dialogs (a chooser) would disable this one
  // with it: the dialog's modality blocks that owner instead.
  detail::QtWindow* ownerWindow = detail::Find(owner);
  QWidget* frame = FindAs<DialogWindow>(h)->frame;
  bool holdsDialog = false;
  if (ownerWindow && ownerWindow->inputArea() && frame)
    for (QWidget* w = frame->parentWidget(); w && !holdsDialog; w = w->parentWidget())
      holdsDialog = w == ownerWindow->inputArea();
  if (holdsDialog) frame->setWindowModality(Qt::WindowModal);
  const bool ownerWasEnabled = !holdsDialog && owner != 0 && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  detail::Initialise(h, initParam);
  detail::RunModalLoop([&] { return state->ended || !IsWindow(h); }, h);
  if (ownerWasEnabled && IsWindow(owner)) {
    EnableWindow(owner, true);
    SetFocus(owner);
  }
  DestroyWindow(h);
  return state->ended ? state->result : cmd::Cancel;
}

Hwnd CreateDialog(const ResourceLibrary& library, int templateId, Hwnd owner, DialogProc proc,
                  uint32_t initParam) {
  const res::Dialog* t = library.FindDialog(templateId);
  return t ? CreateDialogIndirect(*t, owner, std::move(proc), initParam, &library) : 0;
}

Hwnd CreateDialogIndirect(const res::Dialog& dialog, Hwnd owner, DialogProc proc,
                          uint32_t initParam, const ResourceLibrary* library) {
  const Hwnd h = detail::BuildDialog(dialog, owner, std::move(proc), library);
  if (h != 0) detail::Initialise(h, initParam);
  return IsWindow(h) ? h : 0;
}

bool EndDialog(Hwnd dialog, int result) {
  auto* d = FindAs<DialogWindow>(dialog);
  if (d == nullptr) return false;
  d->modal->ended = true;
  d->modal->result = result;
  d->frame->hide();
  PostMessage(dialog, wm::Null, 0, 0);  // wakes the dialog's loop
  return true;
}

bool IsDialogMessage(Hwnd dialog, const Message& msg) {
  auto* d = FindAs<DialogWindow>(dialog);
  if (d == nullptr || msg.hwnd != dialog) return false;
  if (msg.message == wm::KeyDown && d->content->isEnabled()) {
    if (msg.wParam == vk::Return) {
      int id = d->defaultId != 0 ? d->defaultId : cmd::Ok;
      for (detail::ControlRec& c : d->controls)
        if (c.kind == res::Kind::PushButton && c.widget && c.widget->hasFocus()) id = c.id;
      detail::ControlRec* button = d->Control(id);
      if (button == nullptr || button->widget->isEnabled())
        SendMessage(dialog, wm::Command, static_cast<uint16_t>(id),
                    MakeLong(dialog, notify::Clicked));
      return true;
    }
    if (msg.wParam == vk::Escape) {
      detail::ControlRec* cancel = d->Control(cmd::Cancel);
      if (cancel == nullptr || cancel->widget->isEnabled())
        SendMessage(dialog, wm::Command, cmd::Cancel, MakeLong(dialog, notify::Clicked));
      return true;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

int DialogTemplateId(Hwnd hwnd) {
  auto* d = FindAs<DialogWindow>(hwnd);
  return d ? d->templateId : 0;
}

}  // namespace corvil::platform
