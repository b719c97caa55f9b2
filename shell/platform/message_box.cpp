#include "shell/platform/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdio>

#include "common/charset.h"
#include "shell/platform/message_box_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/window.h"

namespace corvil::platform {
namespace {

// The platform's own button texts, in the language of the interface.
QString Label(int button) {
  switch (button) {
    case answer::Ok:
      return QStringLiteral("OK");
    case answer::Cancel:
      return QStringLiteral("Annuler");
    case answer::Abort:
      return QStringLiteral("&Abandonner");
    case answer::Retry:
      return QStringLiteral("&Réessayer");
    case answer::Ignore:
      return QStringLiteral("&Ignorer");
    case answer::Yes:
      return QStringLiteral("&Oui");
    case answer::No:
      return QStringLiteral("&Non");
    default:
      return QString();
  }
}

QStyle::StandardPixmap IconOf(uint16_t style) {
  switch (style & 0x00F0) {
    case mb::IconStop:
      return QStyle::SP_MessageBoxCritical;
    case mb::IconQuestion:
      return QStyle::SP_MessageBoxQuestion;
    case mb::IconExclamation:
      return QStyle::SP_MessageBoxWarning;
    default:
      return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

MessageBoxInfo DescribeMessageBox(std::string_view text, std::string_view caption, uint16_t style) {
  MessageBoxInfo info;
  info.text = charset::Cp1252ToUtf8(text);
  info.caption = charset::Cp1252ToUtf8(caption);
  info.style = style;
  switch (style & 0x000F) {
    case mb::OkCancel:
      info.buttons = {answer::Ok, answer::Cancel};
      break;
    case mb::AbortRetryIgnore:
      info.buttons = {answer::Abort, answer::Retry, answer::Ignore};
      break;
    case mb::YesNoCancel:
      info.buttons = {answer::Yes, answer::No, answer::Cancel};
      break;
    case mb::YesNo:
      info.buttons = {answer::Yes, answer::No};
      break;
    case mb::RetryCancel:
      info.buttons = {answer::Retry, answer::Cancel};
      break;
    default:
      info.buttons = {answer::Ok};
      break;
  }
  size_t def = 0;
  if (style & mb::DefaultButton2) def = 1;
  if (style & mb::DefaultButton3) def = 2;
  info.defaultButton = info.buttons[std::min(def, info.buttons.size() - 1)];
  return info;
}

void SetMessageBoxHook(MessageBoxHook hook) { State().message_box_hook = std::move(hook); }

namespace detail {

MessageBoxFrame::MessageBoxFrame(MessageBoxWindow* owner, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      owner_(owner) {}

void MessageBoxFrame::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (const int a = owner_->EscapeAnswer()) owner_->Answer(a);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->hasFocus()) {
        b->click();
        return;
      }
    owner_->Answer(owner_->info.defaultButton);
    return;
  }
  QWidget::keyPressEvent(e);
}

void MessageBoxFrame::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (const int a = owner_->EscapeAnswer()) owner_->Answer(a);
}

MessageBoxWindow::MessageBoxWindow(Hwnd owner, MessageBoxInfo boxInfo)
    : QtWindow(WindowKind::MessageBox, owner), info(std::move(boxInfo)) {
  QtWindow* ownerWindow = Find(owner);
  frame = new MessageBoxFrame(this, ownerWindow ? ownerWindow->top() : nullptr);
  frame->setWindowTitle(FromUtf8(info.caption));
  auto* outer = new QVBoxLayout(frame);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(frame);
  const int side = frame->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(frame->style()->standardIcon(IconOf(info.style)).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(FromUtf8(info.text), frame);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  row->addWidget(icon);
  row->addWidget(text, 1);
  outer->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int b : info.buttons) {
    auto* button = new QPushButton(Label(b), frame);
    button->setAutoDefault(false);
    if (b == info.defaultButton) button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, [this, b] { Answer(b); });
    buttons->addWidget(button);
    if (b == info.defaultButton) button->setFocus();
  }
  buttons->addStretch();
  outer->addLayout(buttons);
}

bool MessageBoxWindow::Answer(int button) {
  if (state->ended ||
      std::find(info.buttons.begin(), info.buttons.end(), button) == info.buttons.end())
    return false;
  state->ended = true;
  state->result = button;
  if (hwnd() != 0) PostMessage(hwnd(), wm::Null, 0, 0);  // wakes the box's loop
  return true;
}

int MessageBoxWindow::EscapeAnswer() const {
  for (int b : info.buttons)
    if (b == answer::Cancel) return b;
  return info.buttons.size() == 1 && info.buttons[0] == answer::Ok ? answer::Ok : 0;
}

MessageBoxWindow* OpenMessageBox() {
  for (auto it = State().message_boxes.rbegin(); it != State().message_boxes.rend(); ++it)
    if (!(*it)->state->ended) return *it;
  return nullptr;
}

}  // namespace detail

int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, uint16_t style) {
  const MessageBoxInfo info = DescribeMessageBox(text, caption, style);
  if (State().message_box_hook)
    if (std::optional<int> a = State().message_box_hook(info)) return *a;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // No windows can be shown: the text goes to the error stream.
    std::fprintf(stderr, "%s: %s\n", info.caption.c_str(), info.text.c_str());
    return info.defaultButton;
  }
  auto box = std::make_unique<detail::MessageBoxWindow>(owner, info);
  detail::MessageBoxWindow* raw = box.get();
  std::shared_ptr<detail::ModalState> state = raw->state;
  QPointer<QWidget> frame = raw->frame.data();
  std::unique_ptr<detail::MessageBoxWindow> unregistered;
  Hwnd h = 0;
  if (MessageQueue::Current() != nullptr)
    h = detail::Register(std::move(box), [raw](Hwnd hwnd, uint16_t m, uint16_t wp, uint32_t lp) {
      if (m == wm::Close) {
        if (const int a = raw->EscapeAnswer()) raw->Answer(a);
        return LResult{0};
      }
      return DefWindowProc(hwnd, m, wp, lp);
    });
  if (h == 0) unregistered = std::move(box);  // no queue: the box lives here
  State().message_boxes.push_back(raw);
  const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  frame->show();
  frame->activateWindow();
  if (h != 0) {
    detail::RunModalLoop([&] { return state->ended || !IsWindow(h); }, 0);
  } else {
    QEventLoop loop;
    QObject::connect(frame, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (!state->ended && frame) loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  std::erase(State().message_boxes, raw);
  // A quit message ended the loop: the answer Escape would give.
  const int fallback = raw->EscapeAnswer() ? raw->EscapeAnswer() : info.defaultButton;
  if (ownerWasEnabled && IsWindow(owner)) {
    EnableWindow(owner, true);
    SetFocus(owner);
  }
  if (h != 0) {
    DestroyWindow(h);
  } else if (frame) {
    delete frame.data();
  }
  return state->ended ? state->result : fallback;
}

}  // namespace corvil::platform
