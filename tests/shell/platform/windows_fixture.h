// A program's message queue and resource library for the window tests, and
// a message loop bounded in time.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <vector>

#include "shell/platform/accelerators.h"
#include "shell/platform/clock.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::platform {

struct Seen {
  uint16_t message;
  uint16_t wParam;
  uint32_t lParam;
  bool operator==(const Seen&) const = default;
};

class WindowsTest : public ::testing::Test {
 protected:
  WindowsTest() {
    library = ResourceLibrary::Load(CORVIL_RUN_DIR);
    ticker = queue.CreateWindow([this](Hwnd, uint16_t msg, uint16_t, uint32_t) {
      if (msg == wm::Timer && onTick) onTick();
      return 0;
    });
  }
  // Before the members of the test that the procedures use go.
  void TearDown() override {
    for (Hwnd h : made) DestroyWindow(h);
    made.clear();
    onTick = nullptr;
    Message m;
    while (queue.PeekMessage(m, true)) queue.DispatchMessage(m);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The main loop of a program: accelerators of `table` for `main`, then
  // characters, then the window's procedure. Stops when `done` holds, or
  // after `ms` milliseconds.
  bool RunUntil(const std::function<bool()>& done, int ms = 3000, Hwnd main = 0,
                Haccel table = nullptr) {
    queue.SetTimer(ticker, 1, 10);
    const uint64_t end = MonotonicMs() + static_cast<uint64_t>(ms);
    Message m;
    while (!done() && MonotonicMs() < end) {
      if (!queue.GetMessage(m)) break;
      if (main != 0 && TranslateAccelerator(main, table, m)) continue;
      TranslateMessage(m);
      queue.DispatchMessage(m);
    }
    queue.KillTimer(ticker, 1);
    return done();
  }
  void RunFor(int ms) {
    const uint64_t end = MonotonicMs() + static_cast<uint64_t>(ms);
    RunUntil([end] { return MonotonicMs() >= end; }, ms + 100);
  }

  // Steps run one per tick of the ticker, from inside whatever loop runs
  // (a modal dialog's too), as the automation runs its script.
  void Steps(std::vector<std::function<bool()>> steps) {
    pending = std::move(steps);
    onTick = [this] {
      if (!pending.empty() && pending.front()()) pending.erase(pending.begin());
    };
    queue.SetTimer(ticker, 1, 10);
  }

  MessageQueue queue;
  std::unique_ptr<ResourceLibrary> library;
  Hwnd ticker = 0;
  std::function<void()> onTick;
  std::vector<std::function<bool()>> pending;
  std::vector<Hwnd> made;
};

}  // namespace corvil::platform
