// Capture, page recording and replay in the main program: the program's side
// of the page host (the screen, the decoder, the flags, the busy commands),
// the keeper of the files, and the hooks the port primitives, the window
// procedure and the keyboard host call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "automation/page_keeper.h"
#include "automation/page_windows.h"
#include "shell/platform/window_messages.h"

namespace corvil::shell {

class ProgramPageHost : public automation::WindowPageHost {
 public:
  using WindowPageHost::WindowPageHost;

  int ScreenRows() const override;
  std::string RowText(int row) const override;
  int DisplayMode() const override;
  bool TransferRunning() const override;
  bool PhotoRunning() const override;
  bool CancelRequested() const override;
  void SetCancel(bool on) override;
  bool QuitPending() const override;
  void PostCommand(int id) override;
  int NextByte(int tenths) override;
  void DecodeByte(int byte) override;
  void FlushText() override;
  void Wait(int tenths) override;
  bool MessageWaiting() const override;
  void ResetPage() override;
  // The replay holds the line: P().replaying follows these two.
  void GreyBusyCommands() override;
  void EnableBusyCommands() override;
  void PostReplayStep(uint32_t token) override;
};

// The host and its keeper, created once the main window exists.
struct PageWiring {
  explicit PageWiring(automation::WindowContext context) : host(std::move(context)), keeper(host) {
    host.Attach(keeper.replay());
  }
  ProgramPageHost host;
  automation::PageKeeper keeper;
};

void StartPages();
// Commands 107, 109, 112 and 113.
void PageCommand(int command);
// The port reader's bytes, before the ring.
void PagesReceived(const uint8_t* bytes, size_t n);
// The keyboard host's hooks.
void RecordPageForKey(int command);
void WritePageMarkerNow();
void ReplayWindowRequest(int command);
// NextByte's replay path: the next byte of the replayed file, -1 at its end.
int ReplayNextByte();
// The received-data message: true when it was a replay step (lParam != 0).
bool ReplayStepMessage(uint32_t lParam);
// The replay goes on with a step already posted.
bool ReplayContinues();
// The replay window's keyboard handling in the main loop.
bool ReplayDialogMessage(const platform::Message& msg);
// WM_CLOSE: true when a replay runs and was asked to stop.
bool HoldCloseForPages();
void MainWindowRestoredForPages();
void ShutdownPagesNow();

}  // namespace corvil::shell
