#include "shell/main/page_wiring.h"

#include "automation/page_commands.h"
#include "common/charset.h"
#include "resources/ids.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/terminal_host.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_queue.h"
#include "shell/settings/directories.h"

namespace corvil::shell {

namespace {

PageWiring* Pages() { return P().pages.get(); }

}  // namespace

int ProgramPageHost::ScreenRows() const { return P().terminal ? P().terminal->page.rows() : 0; }

std::string ProgramPageHost::RowText(int row) const { return PageRowText(row); }

int ProgramPageHost::DisplayMode() const { return CurrentMode(); }
bool ProgramPageHost::TransferRunning() const { return shell::TransferRunning(); }
bool ProgramPageHost::PhotoRunning() const { return P().jpeg_running; }
bool ProgramPageHost::CancelRequested() const { return P().cancel; }
void ProgramPageHost::SetCancel(bool on) { P().cancel = on; }
bool ProgramPageHost::QuitPending() const { return P().quit_pending; }

void ProgramPageHost::PostCommand(int id) {
  platform::PostMessage(P().window, platform::wm::Command, static_cast<uint16_t>(id), 0);
}

int ProgramPageHost::NextByte(int tenths) { return shell::NextByte(tenths); }

void ProgramPageHost::DecodeByte(int byte) { DecodeReceivedByte(byte); }

void ProgramPageHost::FlushText() {
  if (P().terminal) P().terminal->page.FlushText();
  ShowDrawn();
}

void ProgramPageHost::Wait(int tenths) { shell::Wait(tenths); }

bool ProgramPageHost::MessageWaiting() const { return !P().queue || P().queue->HasPostedMessage(); }

void ProgramPageHost::ResetPage() { P().command_host.ClearScreen(); }

void ProgramPageHost::GreyBusyCommands() {
  P().replaying = true;
  commands::GreyBusyCommands();
}

void ProgramPageHost::EnableBusyCommands() {
  P().replaying = false;
  commands::EnableBusyCommands();
}

void ProgramPageHost::PostReplayStep(uint32_t token) {
  platform::PostMessage(P().window, platform::wm::User, 0, token);
}

void StartPages() {
  Program& p = P();
  automation::WindowContext context;
  context.main = p.window;
  context.library = p.library.get();
  context.helpFile = (settings::ProgramDirectory() / "CORVIL.HLP").string();
  p.pages = std::make_unique<PageWiring>(std::move(context));
  p.pages->keeper.SetStartFolder(p.startup.work_dir);
}

void PageCommand(int command) {
  if (PageWiring* w = Pages()) automation::RunPageCommand(w->keeper, w->host.context(), command);
}

void PagesReceived(const uint8_t* bytes, size_t n) {
  if (PageWiring* w = Pages()) w->keeper.Received(bytes, n);
}

void RecordPageForKey(int command) {
  if (PageWiring* w = Pages()) w->keeper.RecordForKey(command);
}

void WritePageMarkerNow() {
  if (PageWiring* w = Pages()) w->keeper.AfterCarriageReturn();
}

void ReplayWindowRequest(int command) {
  PageWiring* w = Pages();
  if (w && w->keeper.replay().Running()) w->host.replayWindow().Request(command);
}

// One pending message every 128th byte keeps the window alive while the
// decoder pulls a long sequence, except while a picture is decoded.
int ReplayNextByte() {
  PageWiring* w = Pages();
  if (!w) return -1;
  const automation::ReplayByte b = w->keeper.replay().NextByte();
  if (b.messageDue && !P().jpeg_running) HandlePendingMessage();
  return b.value;
}

bool ReplayStepMessage(uint32_t lParam) {
  if (lParam == 0) return false;
  if (PageWiring* w = Pages()) w->keeper.replay().Step(lParam);
  return true;
}

bool ReplayContinues() {
  PageWiring* w = Pages();
  return w && w->keeper.replay().Running() && w->keeper.replay().StepPosted();
}

bool ReplayDialogMessage(const platform::Message& msg) {
  PageWiring* w = Pages();
  if (!w) return false;
  const platform::Hwnd dialog = w->host.replayWindow().hwnd();
  return dialog != 0 && platform::IsDialogMessage(dialog, msg);
}

bool HoldCloseForPages() {
  PageWiring* w = Pages();
  return w && automation::HoldCloseForReplay(w->keeper, w->host);
}

void MainWindowRestoredForPages() {
  if (PageWiring* w = Pages()) w->host.replayWindow().MainWindowRestored();
}

void ShutdownPagesNow() {
  Program& p = P();
  if (PageWiring* w = Pages()) automation::ShutdownPages(w->keeper, w->host);
  p.replaying = false;
}

}  // namespace corvil::shell
