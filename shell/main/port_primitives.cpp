#include "shell/main/port_primitives.h"

#include "shell/automate/runner.h"
#include "shell/main/ite_wiring.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/ring_fill.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_start.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/beep.h"
#include "shell/platform/clock.h"
#include "shell/platform/keyboard.h"

namespace corvil::shell {

namespace wm = platform::wm;

size_t BytesAvailable() { return P().returned.size() + (P().block ? P().block->Waiting() : 0); }

namespace {

void QuitArrived() {
  Program& p = P();
  p.quitting = true;
  p.cancel = true;
  if (p.worker != 0) StopWorker();
  TransferQuit();
}

// The accelerators, the replay window's keys, then the window procedure.
void Dispatch(platform::Message& msg) {
  Program& p = P();
  const bool key = msg.message >= wm::KeyDown && msg.message <= wm::SysChar;
  if (key && !p.ite_open && p.window != 0) {
    const int mode = CurrentMode();
    const platform::Haccel table =
        (mode == mode::Unix || mode == mode::Bbs) ? p.accel_teleinfo : p.accel_videotex;
    if (table && platform::TranslateAccelerator(p.window, table, msg)) return;
  }
  if (IteDialogMessage(msg)) return;
  if (ReplayDialogMessage(msg)) return;
  if (TextSendDialogMessage(msg)) return;
  platform::TranslateMessage(msg);
  p.queue->DispatchMessage(msg);
}

}  // namespace

int MessageStep() {
  Program& p = P();
  // A wait inside the decoding of a batch: the caret is where the cursor is,
  // and what was drawn is shown.
  if (p.caret_stale) SyncCaret();
  if (p.in_batch) ShowDrawn();
  platform::Message msg;
  if (!p.queue->GetMessage(msg)) {
    QuitArrived();
    return 1;
  }
  Dispatch(msg);
  return (msg.message == wm::Timer || msg.message == kPortReadable) ? 0 : 1;
}

void HandlePendingMessage() {
  Program& p = P();
  // A posted message is served at once; the descriptors and the window
  // system's events are looked at once a millisecond at most, as between
  // the receiving loop's batches, rather than with a system call each time.
  if (!p.queue->HasPostedMessage()) {
    const uint64_t now = platform::MonotonicMs();
    if (now == p.last_pump_ms) return;
    p.last_pump_ms = now;
  }
  platform::Message msg;
  if (!p.queue->PeekMessage(msg, true)) return;
  if (msg.message == wm::Quit) {
    QuitArrived();
    return;
  }
  Dispatch(msg);
}

void DisarmPortNotify() {
  Program& p = P();
  if (p.notify_fd >= 0) p.queue->CancelNotify(p.notify_fd);
  p.notify_fd = -1;
}

void ArmPortNotify() {
  Program& p = P();
  if (!p.port || !p.port->is_open() || p.notify_fd >= 0 || p.window == 0) return;
  if (BytesAvailable() >= transfer::kRingCapacity) return;  // the ring takes nothing now
  const int fd = p.port->notify_fd();
  if (fd >= 0 && p.queue->NotifyReadable(fd, p.window, kPortReadable)) p.notify_fd = fd;
}

size_t ReadPort() {
  Program& p = P();
  if (!p.block || !p.port) return 0;
  // A transfer worker takes the bytes: its host fills the ring and wakes it.
  if (TransferOwnsRing()) {
    // Nothing more will arrive on a line that went away: the transfer ends.
    const size_t waiting = PollTransferPort();
    if (p.port->lost()) {
      DisarmPortNotify();
      TransferLineLost();
    } else {
      ArmPortNotify();
    }
    return waiting;
  }
  const size_t room = transfer::kRingCapacity - p.block->Waiting();
  const platform::CommStatus status = p.port->Status();
  p.block->SetOutputQueued(status.outQueue);
  if (p.port->lost()) DisarmPortNotify();
  if (room > 0 && status.errors == 0 && status.inQueue > 0) {
    FillRing(
        *p.block, status.inQueue, [&](uint8_t* b, int max) { return p.port->Read(b, max); },
        [&](const uint8_t* b, size_t n) { PagesReceived(b, n); });
  }
  ArmPortNotify();
  return BytesAvailable();
}

void WriteBytes(const uint8_t* bytes, size_t n) {
  Program& p = P();
  if (p.replaying || n == 0 || !p.port) return;
  p.port->Write(bytes, static_cast<int>(n));
  p.block->SetOutputQueued(p.port->Status().outQueue);
}

void WriteByte(uint8_t byte) {
  Program& p = P();
  if (p.replaying) return;
  if (shell::TransferRunning()) {
    if (byte == 0x1B) {
      CancelTransfer();
    } else {
      platform::MessageBeep();
    }
    return;
  }
  WriteBytes(&byte, 1);
}

void Wait(int tenths) {
  Program& p = P();
  const uint64_t end = platform::MonotonicMs() + static_cast<uint64_t>(tenths) * 100;
  while (!p.quitting && platform::MonotonicMs() < end) {
    MessageStep();
    ReadPort();
  }
}

int TakeWaitingByte() {
  Program& p = P();
  if (!p.returned.empty()) {
    const int byte = p.returned.front();
    p.returned.pop_front();
    return byte;
  }
  const int byte = p.block ? p.block->Take() : -1;
  if (byte >= 0) ++p.bytes_decoded;
  return byte;
}

int NextByte(int tenths) {
  Program& p = P();
  if (!p.returned.empty()) return TakeWaitingByte();
  if (p.replaying) return ReplayNextByte();
  // The clock is read only when the byte is not in the ring already.
  uint64_t end = 0;
  for (;;) {
    if (const int byte = TakeWaitingByte(); byte >= 0) return byte;
    if (p.quitting) return -1;
    if (tenths > 0) {
      const uint64_t now = platform::MonotonicMs();
      if (end == 0) {
        end = now + static_cast<uint64_t>(tenths) * 100;
      } else if (now >= end) {
        return -1;
      }
    }
    if (ReadPort() > 0) continue;
    MessageStep();
  }
}

}  // namespace corvil::shell
