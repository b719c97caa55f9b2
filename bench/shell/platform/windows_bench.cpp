// The window services on the paths the terminal takes all the time: a
// repaint of the whole client area from a picture, a key through the
// accelerators to its command, and a dialog built from its template.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "resources/ids.h"
#include "shell/platform/accelerators.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::platform {
namespace {

void BM_RepaintWholeClient(benchmark::State& state) {
  MessageQueue q;
  QImage page(640, 500, QImage::Format_RGB32);
  page.fill(Qt::blue);
  const Hwnd main = CreateMainWindow("bench", [&](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
    if (msg != wm::Paint) return DefWindowProc(h, msg, wp, lp);
    PaintStruct ps;
    QPainter* p = BeginPaint(h, &ps);
    const QRect r(ps.paint.left, ps.paint.top, ps.paint.width(), ps.paint.height());
    p->drawImage(r, page, r);
    EndPaint(h, &ps);
    return LResult{0};
  });
  SetClientSize(main, Size{640, 500});
  ShowWindow(main, ShowCommand::Normal);
  for (auto _ : state) {
    InvalidateRect(main, nullptr, false);
    UpdateWindow(main);
  }
  DestroyWindow(main);
}
BENCHMARK(BM_RepaintWholeClient);

void BM_KeyToCommand(benchmark::State& state) {
  MessageQueue q;
  auto lib = ResourceLibrary::Load(CORVIL_RUN_DIR);
  const Haccel table = LoadAccelerators(*lib, accel::Videotex);
  int commands = 0;
  const Hwnd main = CreateMainWindow("bench", [&](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
    if (msg == wm::Command) ++commands;
    return DefWindowProc(h, msg, wp, lp);
  });
  for (auto _ : state) {
    const int before = commands;
    PostKeyPress(main, vk::Down, 0, "");
    Message m;
    while (commands == before && q.PeekMessage(m, true))
      if (!TranslateAccelerator(main, table, m)) {
        TranslateMessage(m);
        q.DispatchMessage(m);
      }
    while (q.PeekMessage(m, true)) q.DispatchMessage(m);  // the key-up
  }
  DestroyWindow(main);
}
BENCHMARK(BM_KeyToCommand);

void BM_BuildDirectoryDialog(benchmark::State& state) {
  MessageQueue q;
  auto lib = ResourceLibrary::Load(CORVIL_RUN_DIR);
  for (auto _ : state) {
    const Hwnd dlg = CreateDialog(*lib, dlg::Directory, 0,
                                  [](Hwnd, uint16_t, uint16_t, uint32_t) { return LResult{0}; });
    DestroyWindow(dlg);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_BuildDirectoryDialog);

}  // namespace
}  // namespace corvil::platform

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
