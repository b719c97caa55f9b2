// The other program of the platform benchmark: answers each 1 KB message by
// reading its payload from the shared block, as the host does for a worker's
// bytes to send. With "qt" it waits inside a Qt application, as the programs do.
#include <stdio.h>
#include <string.h>

#include <QCoreApplication>
#include <memory>

#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"

using namespace corvil::platform;

constexpr uint16_t kReady = wm::User + 1;
constexpr uint16_t kPayload = wm::User + 2;

int main(int argc, char** argv) {
  unsigned host = 0;
  if (argc < 3 || sscanf(argv[1], "%x", &host) != 1) return 2;
  std::unique_ptr<QCoreApplication> app;
  if (argc > 3 && strcmp(argv[3], "qt") == 0) app = std::make_unique<QCoreApplication>(argc, argv);
  {
    MessageQueue q;
    std::unique_ptr<SharedBlock> block = SharedBlock::Open(argv[2], 8198);
    if (!block || !q.IsWindow(static_cast<Hwnd>(host))) return 3;
    uint8_t copy[8192];
    const Hwnd self = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t lp) -> LResult {
      if (msg == wm::Close) q.PostQuitMessage(0);
      if (msg != kPayload) return 0;
      const size_t n = lp > sizeof copy ? sizeof copy : lp;
      memcpy(copy, block->data() + 6, n);
      return copy[n - 1];
    });
    q.PostMessage(static_cast<Hwnd>(host), kReady, self, 0);
    Message m;
    while (q.GetMessage(m)) q.DispatchMessage(m);
  }
  return 0;
}
