// The Qt side of a message box. Internal to the window services.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "shell/platform/dialog_impl.h"
#include "shell/platform/message_box.h"
#include "shell/platform/window_table.h"

namespace corvil::platform::detail {

class MessageBoxWindow;

class MessageBoxFrame : public QWidget {
 public:
  MessageBoxFrame(MessageBoxWindow* owner, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  MessageBoxWindow* owner_;
};

class MessageBoxWindow : public QtWindow {
 public:
  MessageBoxWindow(Hwnd owner, MessageBoxInfo info);
  QWidget* top() const override { return frame; }

  // False when the box has no such button.
  bool Answer(int button);
  // What Escape gives; 0 when nothing.
  int EscapeAnswer() const;

  QPointer<MessageBoxFrame> frame;
  MessageBoxInfo info;
  std::shared_ptr<ModalState> state = std::make_shared<ModalState>();
};

// The message box opened last and not yet answered; null when none.
MessageBoxWindow* OpenMessageBox();

}  // namespace corvil::platform::detail
