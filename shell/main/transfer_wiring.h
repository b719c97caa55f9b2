// The transfer host of corvil: created at start-up over the shared transfer
// block, fed the main window's messages, the tick and the port reads, and
// shown through the main window, its menu, the progress dialogs and the
// file chooser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/platform/window_messages.h"
#include "transfer/frontend/zmodem_autostart.h"

namespace corvil::transfer {
class TransferFrontEnd;
class TransferHost;
}  // namespace corvil::transfer

namespace corvil::shell {

// The transfer host as the program holds it: shown through the main window,
// fed the port, watching the received bytes for a ZModem start.
struct TransferWiring {
  TransferWiring();
  // The progress dialog closes before the host goes.
  ~TransferWiring();
  TransferWiring(const TransferWiring&) = delete;
  TransferWiring& operator=(const TransferWiring&) = delete;

  std::unique_ptr<transfer::TransferFrontEnd> front;
  std::unique_ptr<transfer::TransferHost> host;
  transfer::ZmodemStartDetector zmodem;
  bool cancelledForLoss = false;
  bool running = false;  // as the host was last seen: its end is told once
};

// After the main window and the port exist.
void CreateTransferHost();
// Null before start-up and after shutdown.
transfer::TransferHost* Transfers();
// From the launch of a worker to its end: the received-data handler leaves
// the ring to it.
bool TransferRunning();

// Every message of the main window, before anything else sees it; a result
// when it was the transfer's.
std::optional<platform::LResult> TransferMessage(uint16_t message, uint16_t wParam,
                                                 uint32_t lParam);
void TransferTick();
// True while a worker owns the receive ring: the port is read for it.
bool TransferOwnsRing();
size_t PollTransferPort();
void CancelRunningTransfer();
// The line went away while a transfer ran: it is cancelled and the user
// told, once (the host took the port's report of the loss).
void TransferLineLost();
void TransferWindowRestored();
void TransferQuit();
// The main window closes while a transfer runs: it is cancelled, and its
// worker given a moment to send the cancel sequence and end (bounded).
void FinishTransferBeforeClose();

// Where the chooser of the file to send starts (a native path): the work
// directory at start-up and each time it is chosen again.
void SetUploadDirectory(const std::string& directory);

// Commands 108 and 114 with the chosen protocol.
void RunTransferSend(int protocol);
void RunTransferReceive(int protocol);
// A byte decoded while no transfer runs, one that begins the ZModem start
// signature or follows a part of it (the caller passes over the others):
// true when it completed the start of a download, which has then begun.
bool WatchForZmodemStart(uint8_t byte);
// The server sent a DAX signature: a DAX receive or send starts.
void StartDaxFromSignature(bool receive);
// "\r$$!$$\r": a DAX receive in ITE mode, whose listing opens the browser.
void StartIteFromSignature();

}  // namespace corvil::shell
