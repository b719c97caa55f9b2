// The host's side of a transfer: it starts the worker, answers its messages
// (bytes to send, progress, the file to send, the end), feeds it received
// bytes through the ring of the transfer block and forwards the clock tick.
// The main program hands over its window's messages and timer ticks, and
// implements TransferFrontEnd for the windows and dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/platform/program_start.h"
#include "shell/platform/window_messages.h"
#include "transfer/kermit_cancel.h"
#include "transfer/transfer_front_end.h"
#include "transfer/workerlink/command_line.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/transfer_block.h"

namespace corvil::platform {
class SerialPort;
class SharedBlock;
}  // namespace corvil::platform

namespace corvil::transfer {

// Posted to the main window when a DAX download in ITE mode reported a
// listing file: the ITE interface takes over.
constexpr std::uint16_t kIteListingMessage = platform::wm::User + 256;

class TransferHost {
 public:
  // `block` is the transfer block the host allocated (shared, so that the
  // workers can open it); the main window receives the workers' messages.
  TransferHost(platform::Hwnd mainWindow, platform::SharedBlock& block, TransferFrontEnd& front);
  ~TransferHost();
  TransferHost(const TransferHost&) = delete;
  TransferHost& operator=(const TransferHost&) = delete;

  // The port that received bytes come from and bytes to send go to; null
  // while none is open.
  void SetPort(platform::SerialPort* port);
  // A poll that left the ring full is followed by another once the worker
  // has taken from it (the worker then posts WM_NULL to the main window);
  // when that one leaves room, the host's loop is asked with `request` to
  // poll and watch the port again, as it does after data arrived.
  void SetPollRequest(std::function<void()> request) { pollRequest_ = std::move(request); }

  // How a worker's command line is started: platform::StartProgram unless
  // set otherwise (a test starts its own programs).
  using ProgramStarter = std::function<platform::StartedProgram(std::string_view commandLine)>;
  void SetProgramStarter(ProgramStarter starter) { starter_ = std::move(starter); }

  enum class StartResult {
    Started,
    Cancelled,   // the user chose no file to send
    CannotOpen,  // the chosen file cannot be read (the user was told)
    NoWorker,    // the worker could not start (the user was told; the program ends)
    Busy,        // a transfer already runs
  };
  // A receive or a send with the worker of `protocol`. A send asks for the
  // file first (the upload directory is where the chooser starts).
  StartResult StartReceive(int protocol);
  StartResult StartSend(int protocol);

  // Every message of the main window goes through here first; a result when
  // it was one of the transfer's.
  std::optional<platform::LResult> HandleMessage(std::uint16_t message, std::uint16_t wParam,
                                                 std::uint32_t lParam);

  // The 100 ms tick: forwarded to the worker; a worker that vanished without
  // saying so ends its transfer here.
  void OnTimer();
  // Reads what the port received into the ring (at each tick, in every wait
  // for a byte, and when the port signals data); wakes a waiting worker.
  // A caller that watches the port for data stops while this gives a full
  // ring (kRingCapacity): the port is then read on the worker's word.
  // Without a transfer, bytes waiting are announced to the main window with
  // WM_USER (wParam = bytes waiting). Gives the bytes waiting.
  std::size_t PollPort();
  // The user's cancel: the progress dialog's "Annuler" or Escape.
  void Cancel();
  // The main window was restored: the dialog owed since the start appears.
  void OnRestored();
  // The host's loop got WM_QUIT: the worker is told to stop.
  void OnQuit();

  // A worker is expected, runs, or has not yet ended.
  // Also while the rest of the stream of a transfer whose worker died is
  // dropped.
  bool Running() const { return receiving_ || sending_ || worker_ != 0 || draining_; }
  bool Receiving() const { return receiving_; }
  bool Sending() const { return sending_; }
  platform::Hwnd Worker() const { return worker_; }
  // The process of the last worker started, -1 before the first.
  pid_t WorkerPid() const { return workerPid_; }
  long BytesDone() const { return bytesDone_; }
  long FileSize() const { return fileSize_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& Percent() const { return percent_; }
  const MessageNumbers& Messages() const { return msg_; }
  TransferBlock& Block() { return block_; }

  int Protocol() const { return protocol_; }
  void SetProtocol(int protocol) { protocol_ = protocol; }
  // The user's protocol while an automatically started DAX transfer runs;
  // it comes back when the transfer ends.
  int SavedProtocol() const { return savedProtocol_; }
  void SetSavedProtocol(int protocol) { savedProtocol_ = protocol; }

  const std::string& UploadDirectory() const { return uploadDir_; }
  const std::string& UploadName() const { return uploadName_; }
  void SetUploadDirectory(const std::string& dir) { uploadDir_ = dir; }

  bool IteMode() const { return iteMode_; }
  void SetIteMode(bool on) { iteMode_ = on; }
  const std::string& IteFileName() const { return iteFileName_; }
  void ClearIteFileName() { iteFileName_.clear(); }
  const std::string& IteTitle() const { return iteTitle_; }

 private:
  StartResult Launch(WorkerProgram program, bool receive);
  platform::LResult OnStart(platform::Hwnd worker);
  platform::LResult OnSetName();
  platform::LResult OnStop();
  platform::LResult OnGetUploadName();
  platform::LResult WriteForWorker(const std::uint8_t* bytes, std::size_t n);
  // Word 0 follows the port's queue as it drains, not only at the next
  // write or poll: the port says when it has room, the queue is written
  // then, and a worker waiting for room is woken.
  void WatchForRoom();
  void StopWatchingForRoom();
  void OnPortWritable();
  platform::LResult OwnMessage(std::uint16_t message);
  void PublishOutputQueued(std::uint32_t count);
  void WakeWorker();
  // Moves received bytes into the ring: those the port already holds, or
  // also what the device has; wakes a worker that may wait. The count moved.
  std::size_t FeedRing(bool fromDevice);
  void SetXonXoff(bool on);
  void WatchHeldOutput();
  bool WorkerVanished();
  // What the worker would have done at its end: the log's end line, the
  // protocol's cancel to the far end; then the rest of its stream is dropped.
  void WorkerDied();
  void WatchVanished();
  void DropDrained();

  platform::Hwnd main_;
  platform::SharedBlock& shared_;
  TransferBlock block_;
  TransferFrontEnd& front_;
  platform::SerialPort* port_ = nullptr;
  std::uint8_t outgoing_[kTextSize];
  ProgramStarter starter_;
  MessageNumbers msg_;

  platform::Hwnd worker_ = 0;
  bool receiving_ = false;
  bool sending_ = false;
  pid_t workerPid_ = -1;
  std::uint8_t workerProgram_ = 0;  // the program id of the started worker
  bool stopPosted_ = false;
  // A worker that went without its Corvil_Stop: its exit status tells
  // whether it died (killed, crashed) or was only ending.
  struct Vanished {
    pid_t pid = -1;
    std::uint32_t since = 0;
    bool started = false;  // it had taken the transfer
    bool receiving = false;
    long bytes = 0;
    int protocol = 0;
  } vanished_;
  // The worker died during its transfer: what the far end still sends is
  // dropped until the line has been silent for kSilenceMs.
  bool draining_ = false;
  std::uint32_t lastDrainedMs_ = 0;
  // What a Kermit worker wrote, for the error packets a dead one owes.
  KermitCancel kermitCancel_;
  int roomWatchFd_ = -1;    // the port descriptor watched for room, -1 when none
  platform::Hwnd own_ = 0;  // the host's own window: the port's room to write
  bool ringFull_ = false;   // the last poll left the ring full during a transfer
  std::function<void()> pollRequest_;

  long bytesDone_ = 0;
  long fileSize_ = 0;
  std::string fileName_;
  std::string percent_ = " ";
  std::string uploadDir_;
  std::string uploadName_;
  std::string savedCaption_;
  bool captionSaved_ = false;
  bool dialogOpen_ = false;
  bool dialogOwed_ = false;
  bool topmost_ = false;
  bool xonSwitched_ = false;
  bool xonBefore_ = false;
  // Since when the port's output queue has not gone down (XON/XOFF on).
  std::uint32_t heldSince_ = 0;
  std::uint32_t lastQueued_ = 0;

  int protocol_ = 330;
  int savedProtocol_ = 0;
  bool iteMode_ = false;
  std::string iteFileName_;
  std::string iteTitle_;
};

}  // namespace corvil::transfer
