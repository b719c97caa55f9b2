#include "shell/main/window_proc.h"

#include "shell/main/ite_wiring.h"
#include "shell/main/macro_wiring.h"
#include "shell/main/page_wiring.h"
#include "shell/main/photo_wiring.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_start.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/caret.h"
#include "shell/platform/clock.h"
#include "shell/platform/help.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"
#include "transfer/transfer_host.h"

namespace corvil::shell {

namespace wm = platform::wm;
using platform::LResult;

namespace {

int16_t SignedLow(uint32_t v) { return static_cast<int16_t>(platform::LowWord(v)); }
int16_t SignedHigh(uint32_t v) { return static_cast<int16_t>(platform::HighWord(v)); }

void FocusGained(platform::Hwnd hwnd) {
  Program& p = P();
  p.renderer->FocusGained();
  const display::Caret& c = p.renderer->caret();
  const glyphs::CellSize cell = p.renderer->cell();
  const int w = c.rect.width() > 0 ? c.rect.width() : cell.width;
  const int h = c.rect.height() > 0 ? c.rect.height() : cell.height;
  platform::CreateCaret(hwnd, w, h);
  platform::SetCaretBlinkTime(display::kCaretBlinkMs);
  p.caret_exists = true;
  p.caret_shown = false;
  SyncCaret();
}

void FocusLost() {
  Program& p = P();
  if (p.caret_exists) {
    platform::DestroyCaret();
    platform::SetCaretBlinkTime(p.saved_blink_ms);
    p.caret_exists = false;
    p.caret_shown = false;
  }
  p.renderer->FocusLost();
}

// The window goes: files closed, the port closed (with the Minitel's leave
// sequences), the caret and the timer released, the loop told to end.
void Destroy(platform::Hwnd hwnd) {
  Program& p = P();
  CloseIte();
  p.key_reminder.Release();
  if (p.words && p.words->highlighted()) p.words->CancelHighlight();
  ShutdownPagesNow();
  DisarmPortNotify();
  FinishTransferBeforeClose();
  if (p.port) p.port->ClosePort();
  if (p.caret_exists) FocusLost();
  p.queue->KillTimer(hwnd, kTimerId);
  platform::PostQuitMessage(0);
}

// The registered messages left: the file dialogs' help.
LResult RegisteredMessage(platform::Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  Program& p = P();
  if (message >= wm::FirstRegistered) {
    if (message == p.commdlg_help) {
      commands::ChooserHelp();
      return 0;
    }
  }
  return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// Bytes the decoder takes between two looks at the clock.
constexpr int kBytesPerClockRead = 64;
// How long one batch may hold the loop: about as often as the queue passes
// the window system's events to the program.
constexpr uint64_t kBatchMs = 1;

// One byte from the ring to the decoder, then to the start detectors.
void DecodeOne(int byte, uint64_t now) {
  Program& p = P();
  // The ITE browser reads a text the server sends (a description, an
  // archive's contents) before the terminal sees it.
  if (IteTakesReceivedBytes()) {
    IteReceivedByte(static_cast<uint8_t>(byte));
    return;
  }
  if (p.renderer && p.renderer->splash_shown()) {
    p.renderer->DropSplash();
    SyncCaret();
  }
  p.terminal->decoder.DecodeByte(static_cast<uint8_t>(byte));
  p.last_decode_ms = now;
  const AutoStart start = p.history.Push(static_cast<uint8_t>(byte));
  if (start != AutoStart::None) StartAutoTransfer(start);
  if (p.transfers && p.transfers->zmodem.Concerns(static_cast<uint8_t>(byte)))
    WatchForZmodemStart(static_cast<uint8_t>(byte));
}

// Decodes the ring's bytes one at a time while nothing else waits for the
// loop: a posted message (a key, a command a byte asked for), a started
// transfer or photograph, the quit message, or the end of the batch's time,
// after which the loop looks at its descriptors, timers and window events.
// `now` follows the clock read every few bytes.
void DecodeBatch(uint64_t& now) {
  Program& p = P();
  const uint64_t end = now + kBatchMs;
  for (int n = 1;; ++n) {
    // The ring drained ends the batch too.
    const int byte = TakeWaitingByte();
    if (byte < 0) return;
    DecodeOne(byte, now);
    if (p.queue->HasPostedMessage() || shell::TransferRunning() || p.jpeg_running || p.replaying ||
        p.quitting)
      return;
    if (n % kBytesPerClockRead == 0) {
      now = platform::MonotonicMs();
      if (now >= end) return;
    }
  }
}

}  // namespace

void ReceivedData(uint32_t replayStep) {
  Program& p = P();
  if (p.queue->InSendMessage()) p.queue->ReplyMessage(0);
  if (replayStep != 0) {
    p.in_batch = true;
    ReplayStepMessage(replayStep);
    p.in_batch = false;
    if (p.terminal) p.terminal->page.FlushText();
    if (p.caret_stale) SyncCaret();
    // As for the line: what was drawn is shown every few milliseconds while
    // the replay goes on, and at once when it pauses or ends.
    const uint64_t now = platform::MonotonicMs();
    if (!ReplayContinues() || now - p.last_shown_ms >= kShowEveryMs) {
      p.last_shown_ms = now;
      ShowDrawn();
    }
    return;
  }
  p.received_posted = false;
  if (p.replaying) return;
  // A handler re-entered from a wait inside DecodeByte leaves the byte to the
  // one that runs: it reposts when it is done.
  if (p.decoding || shell::TransferRunning() || p.jpeg_running) return;
  uint64_t now = platform::MonotonicMs();
  if (BytesAvailable() > 0) {
    p.decoding = true;
    p.in_batch = true;
    DecodeBatch(now);
    p.in_batch = false;
    if (p.caret_stale) SyncCaret();
    p.decoding = false;
  }
  // The ring drained: take what the port holds now rather than at the tick.
  // What was drawn is shown when the line pauses (the port had nothing
  // more either), and every few milliseconds of a long stream.
  if (BytesAvailable() == 0) ReadPort();
  if (BytesAvailable() == 0 || now - p.last_shown_ms >= kShowEveryMs) {
    p.last_shown_ms = now;
    ShowDrawn();
  }
  PostReceivedData();
}

void PostReceivedData() {
  Program& p = P();
  const size_t waiting = BytesAvailable();
  if (waiting == 0 || p.received_posted) return;
  p.received_posted = platform::PostMessage(p.window, wm::User, static_cast<uint16_t>(waiting), 0);
}

LResult MainWindowProc(platform::Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  Program& p = P();
  if (const std::optional<LResult> r = TransferMessage(message, wParam, lParam)) return *r;
  if (const std::optional<LResult> r = PhotoMessage(message, wParam, lParam)) return *r;
  switch (message) {
    case wm::Destroy:
      Destroy(hwnd);
      return 0;
    case wm::Size:
      if (p.renderer) p.renderer->SetMinimised(wParam == platform::size::Minimized);
      if (p.modes && wParam != platform::size::Minimized)
        p.modes->ClientResized(QSize(platform::LowWord(lParam), platform::HighWord(lParam)));
      // A keypad asked for while the window was an icon opens now.
      if (p.commands && wParam != platform::size::Minimized) p.commands->keypad().Restored();
      if (wParam != platform::size::Minimized) MainWindowRestoredForPages();
      if (wParam != platform::size::Minimized) TextSendWindowRestored();
      if (wParam != platform::size::Minimized) TransferWindowRestored();
      if (wParam != platform::size::Minimized) MainWindowRestoredForMacros();
      ShowDrawn();
      return 0;
    case wm::SetFocus:
      if (p.renderer) FocusGained(hwnd);
      return 0;
    case wm::KillFocus:
      if (p.renderer) FocusLost();
      return 0;
    case wm::NcMouseMove:
      if (p.words && p.words->highlighted()) p.words->CancelHighlight();
      return 0;
    case wm::MouseMove:
      if (p.words)
        p.words->PointerMoved(static_cast<int16_t>(platform::LowWord(lParam)),
                              static_cast<int16_t>(platform::HighWord(lParam)));
      return 0;
    case wm::Char:
      if (p.queue->InSendMessage()) p.queue->ReplyMessage(0);
      if (p.keyboard) p.keyboard->EncodeChar(static_cast<uint8_t>(wParam));
      return 0;
    case wm::Command:
      if (p.queue->InSendMessage()) p.queue->ReplyMessage(0);
      commands::RunCommand(wParam, lParam);
      return 0;
    case wm::Timer:
      TransferTick();
      PhotoTick();
      IteTick();
      if (p.worker != 0) platform::PostMessage(p.worker, wm::Timer, wParam, lParam);
      // Each tick reads the port, also when the tick comes through the loop
      // of a modal dialog: the page fills behind it.
      if (!p.quitting && ReadPort() > 0) PostReceivedData();
      ShowDrawn();
      return 0;
    case wm::InitMenu:
      commands::UpdateMenuStates();
      return 0;
    case wm::LButtonDown:
      if (p.words) p.words->ButtonDown(SignedLow(lParam), SignedHigh(lParam));
      return 0;
    case wm::LButtonUp:
      if (p.words) p.words->ButtonUp(SignedLow(lParam), SignedHigh(lParam));
      return 0;
    case wm::User:
      ReceivedData(lParam);
      return 0;
    case kPortReadable:
      p.notify_fd = -1;  // the notification is spent; the loop reads the port
      return 0;
    case wm::Close:
      if (HoldCloseForPages() || p.macro_running || p.text_sending) {
        p.cancel = true;
        p.quit_pending = true;
        return 0;
      }
      return platform::DefWindowProc(hwnd, message, wParam, lParam);
    case transfer::kIteListingMessage:  // the ITE interface opens on the listing
      OpenIteListing();
      return 0;
    default:
      return RegisteredMessage(hwnd, message, wParam, lParam);
  }
}

}  // namespace corvil::shell
