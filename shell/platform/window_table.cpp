#include "shell/platform/window_table.h"

#include <map>
#include <memory>

#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"

namespace corvil::platform::detail {
namespace {

std::map<Hwnd, std::unique_ptr<QtWindow>>& Table() { return State().windows; }

}  // namespace

void QtWindow::Dispose() {
  if (QWidget* w = top()) {
    w->hide();
    w->deleteLater();  // a Qt handler of this widget may be on the stack
  }
}

Hwnd Register(std::unique_ptr<QtWindow> w, WindowProc proc) {
  MessageQueue* q = MessageQueue::Current();
  if (q == nullptr || !proc) return 0;
  auto shared = std::make_shared<WindowProc>(std::move(proc));
  const Hwnd hwnd = q->CreateWindow([shared](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
    std::shared_ptr<WindowProc> keep = shared;  // the procedure may drop its own window
    const LResult r = (*keep)(h, msg, wp, lp);
    if (msg == wm::Destroy) {
      auto it = Table().find(h);
      if (it != Table().end()) {
        std::unique_ptr<QtWindow> gone = std::move(it->second);
        Table().erase(it);
        gone->Dispose();
        // The record lives as long as its widget: a handler of that widget
        // may be on the stack, with the record's members in use.
        if (QWidget* t = gone->top())
          QObject::connect(t, &QObject::destroyed, [p = gone.release()] { delete p; });
      }
    }
    return r;
  });
  if (hwnd == 0) return 0;
  w->hwnd_ = hwnd;
  w->serial_ = ++State().window_serial;
  Table()[hwnd] = std::move(w);
  return hwnd;
}

QtWindow* Find(Hwnd hwnd) {
  auto it = Table().find(hwnd);
  return it == Table().end() ? nullptr : it->second.get();
}

Hwnd HandleOfWidget(const QWidget* widget) {
  if (widget == nullptr) return 0;
  const QWidget* window = widget->window();
  for (const auto& [h, w] : Table())
    if (w->top() == window) return h;
  return 0;
}

std::vector<Hwnd> OwnedBy(Hwnd owner) {
  std::vector<Hwnd> out;
  for (const auto& [h, w] : Table())
    if (w->owner() == owner) out.push_back(h);
  return out;
}

std::vector<Hwnd> AllWindows() {
  std::vector<Hwnd> out;
  for (const auto& [h, w] : Table()) out.push_back(h);
  return out;
}

}  // namespace corvil::platform::detail
