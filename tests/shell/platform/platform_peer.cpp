// The other program of the platform tests: started by the tests the way the
// workers are, with a host window and a shared block selector.
#include <stdio.h>
#include <unistd.h>

#include <memory>

#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "tests/shell/platform/peer_protocol.h"

using namespace corvil::platform;

int main(int argc, char** argv) {
  unsigned host = 0;
  if (argc < 3 || sscanf(argv[1], "%x", &host) != 1) return 2;
  MessageQueue q;
  if (!q.IsWindow(static_cast<Hwnd>(host))) return 3;
  std::unique_ptr<SharedBlock> block = SharedBlock::Open(argv[2]);
  const Hwnd self = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
    switch (msg) {
      case peer::kAdd:
        return wp + static_cast<LResult>(lp);
      case peer::kEarly: {
        q.ReplyMessage(wp + 1);
        Message m;
        while (q.GetMessage(m) && m.message != peer::kGo) q.DispatchMessage(m);
        q.PostMessage(static_cast<Hwnd>(host), peer::kDone, 0, 77);
        return 0;
      }
      case peer::kCallBack:
        return q.SendMessage(static_cast<Hwnd>(host), peer::kAsk, wp, 0) + 1;
      case peer::kPeek:
        if (!block || wp + 1u >= block->size()) return -1;
        block->data()[wp + 1] = 0xA5;
        return block->data()[wp];
      case peer::kDie:
        _exit(9);
      case wm::Close:
        q.PostQuitMessage(0);
        return 0;
    }
    return 0;
  });
  q.PostMessage(static_cast<Hwnd>(host), peer::kHello, self, block ? 1 : 0);
  Message m;
  while (q.GetMessage(m)) q.DispatchMessage(m);
  return 0;
}
