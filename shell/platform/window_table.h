// The windows of this program that have a Qt side (main windows, dialogs,
// message boxes, choosers), found by handle. Internal to the window
// services.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "shell/platform/window_messages.h"

namespace corvil::platform::detail {

enum class WindowKind { Main, Dialog, MessageBox, Chooser };

class QtWindow {
 public:
  QtWindow(WindowKind kind, Hwnd owner) : kind_(kind), owner_(owner) {}
  virtual ~QtWindow() = default;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  WindowKind kind() const { return kind_; }
  Hwnd hwnd() const { return hwnd_; }
  Hwnd owner() const { return owner_; }
  uint64_t serial() const { return serial_; }  // the order in which windows were made
  virtual QWidget* top() const = 0;
  // Where keyboard input goes when the window is enabled or disabled.
  virtual QWidget* inputArea() const { return top(); }
  // Called once the endpoint is gone: the Qt side goes away.
  virtual void Dispose();

 protected:
  friend Hwnd Register(std::unique_ptr<QtWindow> w, WindowProc proc);
  WindowKind kind_;
  Hwnd hwnd_ = 0;
  Hwnd owner_ = 0;
  uint64_t serial_ = 0;
};

// Makes the message endpoint of `w` with `proc` as its procedure; after
// WM_DESTROY has been through `proc` the record is removed and disposed.
// 0 when there is no message queue or no free handle.
Hwnd Register(std::unique_ptr<QtWindow> w, WindowProc proc);

QtWindow* Find(Hwnd hwnd);
template <class T>
T* FindAs(Hwnd hwnd) {
  return dynamic_cast<T*>(Find(hwnd));
}
// The window whose top-level widget is `top` or holds it; 0 when none.
Hwnd HandleOfWidget(const QWidget* widget);
std::vector<Hwnd> OwnedBy(Hwnd owner);
std::vector<Hwnd> AllWindows();

}  // namespace corvil::platform::detail
