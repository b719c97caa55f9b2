#include "shell/main/transfer_wiring.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/charset.h"
#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/ite_wiring.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/window_proc.h"
#include "shell/platform/beep.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/window.h"
#include "transfer/frontend/transfer_commands.h"
#include "transfer/frontend/zmodem_autostart.h"
#include "transfer/transfer_host.h"

namespace corvil::shell {

namespace {

constexpr int kFileNameControl = 301;
constexpr int kSizeControl = 303;
constexpr int kPercentControl = 304;
constexpr int kDoneControl = 305;
constexpr int kNoticeControl = 306;
constexpr int kCancelButton = 2;

// The name that prefixes a progress dialog's caption; none for the simple
// line protocol.
std::string ProtocolName(int protocol) {
  if (protocol == cmd::ProtoKermit) return "Kermit";
  if (protocol >= cmd::ProtoXModem && protocol <= cmd::ProtoXModem1K) return "XModem";
  if (protocol == cmd::ProtoYModem || protocol == cmd::ProtoYModemG) return "YModem";
  if (protocol == cmd::ProtoZModem) return "ZModem";
  if (protocol == cmd::ProtoDax) return "DAX";
  return "";
}

platform::LResult ProgressDialogProc(platform::Hwnd, uint16_t message, uint16_t wParam, uint32_t);

// The main window, its menu and dialogs as the transfer host sees them.
class WindowFrontEnd : public transfer::TransferFrontEnd {
 public:
  std::string Caption() override { return platform::GetWindowText(P().window); }
  void SetCaption(const std::string& text) override { platform::SetWindowText(P().window, text); }
  bool Iconic() override { return platform::IsIconic(P().window); }
  void Restore() override { platform::ShowWindow(P().window, platform::ShowCommand::Restore); }
  void Minimize() override { platform::ShowWindow(P().window, platform::ShowCommand::Minimize); }
  // The window seam has no stacking order: the icon stays where it is.
  void SetTopmost(bool) override {}
  void RepaintIcon() override { platform::InvalidateRect(P().window, nullptr, true); }
  void SetBusy(bool busy) override {
    if (busy) log_notice_ = false;  // a new transfer
    if (busy)
      commands::GreyBusyCommands();
    else
      commands::EnableBusyCommands();
  }

  void OpenProgressDialog(int templateId, int protocol) override {
    CloseProgressDialog();
    dialog_ = platform::CreateDialog(*P().library, templateId, P().window, ProgressDialogProc);
    if (dialog_ == 0) return;
    platform::SetWindowText(dialog_, ProtocolName(protocol) + platform::GetWindowText(dialog_));
    if (log_notice_)
      platform::SetDlgItemText(dialog_, kNoticeControl, Text(str::TransferLogUnwritable));
    automate::LogEvent("transfer dialog " + std::to_string(templateId) + ": " +
                       platform::ToUtf8(platform::FromAnsi(platform::GetWindowText(dialog_))));
  }
  void CloseProgressDialog() override {
    if (dialog_ != 0 && platform::IsWindow(dialog_)) platform::DestroyWindow(dialog_);
    dialog_ = 0;
  }
  void ShowProgress(const transfer::ProgressView& view) override {
    if (dialog_ == 0) return;
    platform::SetDlgItemText(dialog_, kFileNameControl, view.fileName);
    platform::SetDlgItemText(dialog_, kSizeControl, view.sizeText);
    platform::SetDlgItemText(dialog_, kDoneControl, view.doneText);
    platform::SetDlgItemText(dialog_, kPercentControl, view.percentText);
  }

  bool ChooseUploadFile(std::string& directory, std::string& name) override {
    platform::FileChooser c;
    c.owner = P().window;
    c.title = Text(str::TitleFileToSend);
    c.filter = Text(str::FilterArchives);  // every file, the archives
    c.directory = directory;
    c.mustExist = true;
    c.showHelp = true;
    c.acceptDrops = true;
    c.library = P().library.get();
    if (!platform::RunFileChooser(c)) return false;
    const std::string::size_type slash = c.path.rfind('/');
    directory = slash == std::string::npos ? std::string() : c.path.substr(0, slash);
    name = slash == std::string::npos ? c.path : c.path.substr(slash + 1);
    return !name.empty();
  }
  void CannotOpenFile() override { ErrorBox(str::CannotOpenFile); }
  void WorkerMissing() override {
    ErrorBox(str::WorkerMissing);
    platform::PostMessage(P().window, platform::wm::Close, 0, 0);
  }

  int ModemType() override { return P().startup.server.modem_type; }
  bool SoundOn() override { return P().commands && P().commands->sound_effects(); }
  std::string EntryName() override { return P().current_section; }
  std::string Text(int stringId) override { return shell::Text(stringId); }
  void SetCancelFlag(bool on) override { P().cancel = on; }
  bool Replaying() override { return P().replaying; }
  // The ITE browser follows every transfer's end (SyncRunning), not only
  // those of ITE mode: the téléliste's downloads are ordinary ones.
  void IteProgress(long done, long size) override { shell::IteProgress(done, size); }
  void IteTransferEnded() override {}
  void WorkerEndedAbnormally() override {
    automate::LogEvent("transfer: the worker ended abnormally");
    ErrorBox(str::WorkerEndedAbnormally);
  }
  void LogUnwritable() override {
    automate::LogEvent("transfer log cannot be written");
    log_notice_ = true;
    if (dialog_ != 0)
      platform::SetDlgItemText(dialog_, kNoticeControl, Text(str::TransferLogUnwritable));
  }

  platform::Hwnd dialog() const { return dialog_; }

 private:
  platform::Hwnd dialog_ = 0;
  bool log_notice_ = false;  // the transfer log failed: the dialog says so
};

// The end of a transfer, told once: after a message, a tick or a start.
void SyncRunning() {
  TransferWiring* w = P().transfers.get();
  if (!w) return;
  const bool was = w->running;
  w->running = w->host->Running();
  if (was && !w->running) {
    w->cancelledForLoss = false;
    automate::LogEvent("transfer ended");
    IteTransferEnded();
    // What arrived after the worker's end is the terminal's again.
    PostReceivedData();
  }
}

void LogStart(const char* what, int protocol, transfer::TransferHost::StartResult r) {
  using R = transfer::TransferHost::StartResult;
  const char* result = r == R::Started      ? "started"
                       : r == R::Cancelled  ? "cancelled"
                       : r == R::CannotOpen ? "cannot open the file"
                       : r == R::NoWorker   ? "no worker"
                                            : "busy";
  automate::LogEvent(std::string("transfer ") + what + " " + std::to_string(protocol) + ": " +
                     result);
}

platform::LResult ProgressDialogProc(platform::Hwnd, uint16_t message, uint16_t wParam, uint32_t) {
  if (message == platform::wm::InitDialog) return 1;
  if (message == platform::wm::Command && wParam == kCancelButton) {
    CancelRunningTransfer();
    return 1;
  }
  return 0;
}

// The photograph's worker takes the received bytes until its picture ends:
// a transfer started meanwhile would share them.
bool PhotoHoldsTheRing() {
  if (!P().jpeg_running) return false;
  automate::LogEvent("transfer refused: a photograph is being received");
  platform::MessageBeep();
  return true;
}

}  // namespace

TransferWiring::TransferWiring() : front(std::make_unique<WindowFrontEnd>()) {}

TransferWiring::~TransferWiring() { front->CloseProgressDialog(); }

void CreateTransferHost() {
  Program& p = P();
  if (p.transfers || !p.transfer_memory) return;
  p.transfers = std::make_unique<TransferWiring>();
  p.transfers->host =
      std::make_unique<transfer::TransferHost>(p.window, *p.transfer_memory, *p.transfers->front);
  p.transfers->host->SetPort(p.port ? p.port->serial() : nullptr);
  p.transfers->host->SetProtocol(p.startup.server.protocol);
  p.transfers->host->SetUploadDirectory(p.startup.work_dir);
  // The main loop reads the port (and watches it again) after this message.
  p.transfers->host->SetPollRequest([] { platform::PostMessage(P().window, kPortReadable, 0, 0); });
}

void SetUploadDirectory(const std::string& directory) {
  if (P().transfers) P().transfers->host->SetUploadDirectory(directory);
}

transfer::TransferHost* Transfers() {
  TransferWiring* w = P().transfers.get();
  return w ? w->host.get() : nullptr;
}

bool TransferRunning() {
  const transfer::TransferHost* host = Transfers();
  return host && host->Running();
}

std::optional<platform::LResult> TransferMessage(uint16_t message, uint16_t wParam,
                                                 uint32_t lParam) {
  if (!P().transfers) return std::nullopt;
  const std::optional<platform::LResult> r =
      P().transfers->host->HandleMessage(message, wParam, lParam);
  if (r) SyncRunning();
  return r;
}

void TransferTick() {
  if (!P().transfers) return;
  P().transfers->host->OnTimer();
  SyncRunning();
}

bool TransferOwnsRing() { return TransferRunning(); }

size_t PollTransferPort() {
  if (!P().transfers) return 0;
  // The port may have been reopened since the last poll.
  P().transfers->host->SetPort(P().port ? P().port->serial() : nullptr);
  return P().transfers->host->PollPort();
}

void CancelRunningTransfer() {
  automate::LogEvent("transfer cancelled");
  if (P().transfers) P().transfers->host->Cancel();
}

void TransferLineLost() {
  if (!P().transfers || !P().transfers->host->Running() || P().transfers->cancelledForLoss) return;
  P().transfers->cancelledForLoss = true;
  automate::LogEvent("transfer: the line went away");
  CancelRunningTransfer();
  ErrorBox(str::LineLost);
}

void TransferWindowRestored() {
  if (P().transfers) P().transfers->host->OnRestored();
}

void TransferQuit() {
  if (P().transfers) P().transfers->host->OnQuit();
}

void FinishTransferBeforeClose() {
  if (!P().transfers || !P().transfers->host->Running()) return;
  // Long enough for a worker to notice and write; short beside a user's wait.
  constexpr uint64_t kWorkerEndMs = 2000, kOutputMs = 1000, kTickMs = 100;
  CancelRunningTransfer();
  Program& p = P();
  uint64_t now = platform::MonotonicMs();
  const uint64_t end = now + kWorkerEndMs;
  uint64_t tick = now + kTickMs;
  platform::Message m;
  while (P().transfers->host->Running() && (now = platform::MonotonicMs()) < end) {
    // The worker's writes and its end come as sent messages, which the
    // peek answers; posted ones wait: the window is going.
    p.queue->PeekMessage(m, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (now >= tick) {
      TransferTick();
      tick = now + kTickMs;
    }
  }
  platform::SerialPort* port = p.port ? p.port->serial() : nullptr;
  const uint64_t drained = platform::MonotonicMs() + kOutputMs;
  while (port && port->Status().outQueue > 0 && platform::MonotonicMs() < drained)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void RunTransferSend(int protocol) {
  if (!P().transfers) return;
  if (PhotoHoldsTheRing()) return;
  P().transfers->host->SetPort(P().port ? P().port->serial() : nullptr);
  const auto r = transfer::RunSendCommand(*P().transfers->host, protocol);
  if (r) LogStart("send", protocol, *r);
  SyncRunning();
}

void RunTransferReceive(int protocol) {
  if (!P().transfers) return;
  if (PhotoHoldsTheRing()) return;
  P().transfers->host->SetPort(P().port ? P().port->serial() : nullptr);
  const auto r = transfer::RunReceiveCommand(*P().transfers->host, protocol);
  if (r) LogStart("receive", protocol, *r);
  SyncRunning();
}

bool WatchForZmodemStart(uint8_t byte) {
  Program& p = P();
  if (!P().transfers || TransferRunning() || p.jpeg_running) return false;
  if (!P().transfers->zmodem.Push(byte, p.replaying)) return false;
  if (p.pages) p.pages->keeper.BeforeAutomaticTransfer();
  P().transfers->host->SetPort(p.port ? p.port->serial() : nullptr);
  const auto r = transfer::StartZmodemAutoReceive(*P().transfers->host);
  LogStart("auto-receive", cmd::ProtoZModem, r);
  SyncRunning();
  return r == transfer::TransferHost::StartResult::Started;
}

void StartDaxFromSignature(bool receive) {
  if (!P().transfers) return;
  P().transfers->host->SetPort(P().port ? P().port->serial() : nullptr);
  const auto r = transfer::StartDaxAutoTransfer(*P().transfers->host, receive);
  LogStart(receive ? "auto-receive" : "auto-send", cmd::ProtoDax, r);
  // The server waits for a file that will not come: it is told so.
  using R = transfer::TransferHost::StartResult;
  if (!receive && (r == R::Cancelled || r == R::CannotOpen)) {
    static constexpr uint8_t kBreak[] = "\r#BREAK#\r";
    if (platform::SerialPort* port = P().port ? P().port->serial() : nullptr)
      port->Write(kBreak, static_cast<int>(sizeof kBreak - 1));
  }
  SyncRunning();
}

void StartIteFromSignature() {
  if (!P().transfers) return;
  P().transfers->host->SetPort(P().port ? P().port->serial() : nullptr);
  const auto r = transfer::StartIteAutoReceive(*P().transfers->host);
  LogStart("auto-receive", cmd::ProtoDax, r);
  SyncRunning();
}

}  // namespace corvil::shell
