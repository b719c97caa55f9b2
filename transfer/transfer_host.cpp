#include "transfer/transfer_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/serial_port.h"
#include "shell/platform/shared_memory.h"
#include "transfer/workerlink/progress_text.h"
#include "transfer/workerlink/start_params.h"
#include "workers/common/worker_log.h"

namespace corvil::transfer {
namespace {

using platform::Hwnd;
using platform::LResult;

constexpr int kReceiveDialog = dlg::ReceiveProgress;
constexpr int kSendDialog = dlg::SendProgress;
constexpr std::size_t kCaptionMax = 128;
constexpr std::size_t kFileNameMax = 259;
// Posted to the host's own window when the port has room to write.
constexpr std::uint16_t kPortWritable = platform::wm::User + 1;
// The longest an XOFF from the line may hold the output of a transfer (the
// worker's own sender waits as long for the XON).
constexpr std::uint32_t kXoffHoldMs = 10000;
// How long the line must be silent before the stream of a transfer whose
// worker died is over.
constexpr std::uint32_t kSilenceMs = 1000;

// Puts a NUL-terminated text into the text area, cut to fit.
void WriteText(TransferBlock& block, const std::string& text) {
  const std::size_t n = std::min(text.size(), kTextSize - 1);
  std::memcpy(block.text(), text.data(), n);
  block.text()[n] = 0;
}

}  // namespace

TransferHost::TransferHost(Hwnd mainWindow, platform::SharedBlock& block, TransferFrontEnd& front)
    : main_(mainWindow),
      shared_(block),
      block_(block.data()),
      front_(front),
      msg_(RegisterAllMessages()) {
  if (platform::MessageQueue* q = platform::MessageQueue::Current())
    own_ = q->CreateWindow(
        [this](Hwnd, std::uint16_t m, std::uint16_t, std::uint32_t) { return OwnMessage(m); });
}

TransferHost::~TransferHost() {
  StopWatchingForRoom();
  if (platform::MessageQueue* q = platform::MessageQueue::Current(); q != nullptr && own_ != 0)
    q->DestroyWindow(own_);
}

LResult TransferHost::OwnMessage(std::uint16_t message) {
  if (message == kPortWritable) OnPortWritable();
  return 0;
}

void TransferHost::SetPort(platform::SerialPort* port) {
  if (port != port_) StopWatchingForRoom();
  port_ = port;
}

TransferHost::StartResult TransferHost::StartReceive(int protocol) {
  if (Running()) return StartResult::Busy;
  const std::optional<WorkerProgram> program = ProgramForProtocol(protocol);
  if (!program) {
    front_.WorkerMissing();
    return StartResult::NoWorker;
  }
  protocol_ = protocol;
  bytesDone_ = fileSize_ = 0;
  // XModem and YModem-g carry no name: the last one stays shown until the
  // worker reports one.
  const bool keepName = *program == WorkerProgram::XyzModem && protocol != cmd::ProtoYModem &&
                        protocol != cmd::ProtoZModem;
  if (!keepName) fileName_.clear();
  receiving_ = true;
  return Launch(*program, true);
}

TransferHost::StartResult TransferHost::StartSend(int protocol) {
  if (Running()) return StartResult::Busy;
  const std::optional<WorkerProgram> program = ProgramForProtocol(protocol);
  if (!program) {
    front_.WorkerMissing();
    return StartResult::NoWorker;
  }
  const bool wasIconic = front_.Iconic();
  if (wasIconic) front_.Restore();
  std::string dir = uploadDir_, name;
  const bool chosen = front_.ChooseUploadFile(dir, name);
  if (wasIconic) front_.Minimize();
  if (!chosen) return StartResult::Cancelled;
  const std::string path = dir.empty() ? name : dir + "/" + name;
  // Only a regular file: opening a named pipe without a writer would hang
  // the whole program, and a device or a folder is nothing to send.
  std::error_code error;
  std::FILE* f =
      std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (f == nullptr) {
    front_.CannotOpenFile();
    return StartResult::CannotOpen;
  }
  std::fclose(f);
  uploadDir_ = dir;
  uploadName_ = name;
  protocol_ = protocol;
  bytesDone_ = fileSize_ = 0;
  fileName_ = name.substr(0, kFileNameMax);
  sending_ = true;
  return Launch(*program, false);
}

TransferHost::StartResult TransferHost::Launch(WorkerProgram program, bool receive) {
  stopPosted_ = false;
  kermitCancel_.Reset();
  const std::string line = TransferCommandLine(program, main_, receive, shared_.selector());
  const platform::StartedProgram started = starter_ ? starter_(line) : platform::StartProgram(line);
  if (started.result < 32) {
    receiving_ = sending_ = false;
    front_.WorkerMissing();
    return StartResult::NoWorker;
  }
  workerPid_ = started.pid;
  workerProgram_ = started.programId;
  return StartResult::Started;
}

std::optional<LResult> TransferHost::HandleMessage(std::uint16_t message, std::uint16_t wParam,
                                                   std::uint32_t lParam) {
  if (message == platform::wm::Null && ringFull_) {
    // The worker took from the full ring: the bytes the port held go now.
    ringFull_ = false;
    PollPort();
    if (pollRequest_ && !ringFull_) pollRequest_();
    return 0;
  }
  if (message < platform::wm::FirstRegistered) return std::nullopt;
  if (message == msg_.start) return OnStart(wParam);
  if (message == msg_.setName) return OnSetName();
  if (message == msg_.putString) {
    const std::size_t n = lParam & 0xFFFF;
    if (n > kTextSize) return 0;  // beyond the text area: nothing sensible to send
    return WriteForWorker(block_.text(), n);
  }
  if (message == msg_.putByte) {
    const std::uint8_t byte = static_cast<std::uint8_t>(wParam & 0xFF);
    return WriteForWorker(&byte, 1);
  }
  if (message == msg_.getUploadName) return OnGetUploadName();
  if (message == msg_.logFailed) {
    if (worker_ != 0) front_.LogUnwritable();
    return 1;
  }
  if (message == msg_.stop) return OnStop();
  if (message == msg_.getDownloadName || message == msg_.setDownloadName) return 0;
  return std::nullopt;
}

LResult TransferHost::OnStart(Hwnd worker) {
  // Only the worker this host started may take the slot, and only once.
  if (worker_ != 0 && platform::IsWindow(worker_)) return 0;
  if (workerProgram_ != 0 && (worker >> 8) != workerProgram_) return 0;
  savedCaption_ = front_.Caption().substr(0, kCaptionMax);
  captionSaved_ = true;
  worker_ = worker;
  if (worker == 0 || !platform::IsWindow(worker)) {
    receiving_ = sending_ = false;
    worker_ = 0;
    return 1;
  }
  front_.SetBusy(true);
  percent_ = " ";
  bool openDialog = false;
  if (!iteMode_) {
    if (front_.Iconic()) {
      dialogOwed_ = true;
      topmost_ = true;
      front_.SetTopmost(true);
    } else {
      openDialog = true;
    }
  }
  StartParams p;
  p.protocol = protocol_;
  p.receive = receiving_;
  if (port_ != nullptr) {
    p.speed = port_->settings().baud;
    p.eightBit = port_->settings().dataBits == 8;
  }
  p.modemType = front_.ModemType();
  p.sound = front_.SoundOn();
  p.entryName = front_.EntryName();
  WriteText(block_, FormatStartParams(p));
  if (protocol_ == cmd::ProtoZModem) SetXonXoff(true);
  heldSince_ = platform::TickCount();
  lastQueued_ = 0;
  // The worker is answered now, not when the dialog is built: it prepares
  // its transfer (log, files, the first frames) meanwhile. What it sends
  // next is served once this handler is done, with the dialog there.
  platform::ReplyMessage(1);
  platform::PostMessage(worker_, msg_.start, 0, 0);
  if (openDialog) {
    front_.OpenProgressDialog(receiving_ ? kReceiveDialog : kSendDialog, protocol_);
    dialogOpen_ = true;
  }
  return 1;
}

LResult TransferHost::OnSetName() {
  if (worker_ == 0 || !platform::IsWindow(worker_)) {
    platform::PostMessage(main_, msg_.stop, 0, 0);
    return 1;
  }
  const auto* area = reinterpret_cast<const char*>(block_.progress());
  const Progress p = ParseProgressText(std::string_view(area, strnlen(area, kProgressSize)));
  if (iteMode_ && block_.text()[0] == ':') {
    const auto* text = reinterpret_cast<const char*>(block_.text());
    iteTitle_.assign(text + 1, strnlen(text + 1, kTextSize - 1));
  }
  platform::ReplyMessage(0);  // the worker goes on while the host shows it

  if (!p.name.empty()) {
    fileName_ = p.name.substr(0, kFileNameMax);
    if (iteMode_)
      iteFileName_ = fileName_;
    else
      front_.SetCaption(front_.Text(receiving_ ? str::Receiving : str::Sending) + fileName_);
  }
  bytesDone_ = p.done;
  fileSize_ = p.total;
  if (bytesDone_ > 0 && fileSize_ > 0 && bytesDone_ > fileSize_) bytesDone_ = fileSize_;
  percent_ = PercentText(bytesDone_, fileSize_);
  front_.IteProgress(bytesDone_, fileSize_);
  if (dialogOpen_) {
    ProgressView v;
    v.fileName = fileName_;
    v.sizeText = fileSize_ == 0 ? "?" : std::to_string(fileSize_);
    v.doneText = std::to_string(bytesDone_);
    v.percentText = percent_;
    front_.ShowProgress(v);
  }
  if (front_.Iconic()) front_.RepaintIcon();
  return 1;
}

LResult TransferHost::OnStop() {
  if (captionSaved_) front_.SetCaption(savedCaption_);
  captionSaved_ = false;
  front_.SetCancelFlag(false);
  receiving_ = sending_ = false;
  if (dialogOpen_) front_.CloseProgressDialog();
  dialogOpen_ = dialogOwed_ = false;
  if (xonSwitched_) SetXonXoff(false);
  if (topmost_) front_.SetTopmost(false);
  topmost_ = false;
  worker_ = 0;
  workerProgram_ = 0;
  stopPosted_ = false;
  if (savedProtocol_ != 0) {
    protocol_ = savedProtocol_;
    savedProtocol_ = 0;
  }
  front_.SetBusy(false);
  if (front_.Iconic()) front_.RepaintIcon();
  if (iteMode_ && !iteFileName_.empty())
    platform::PostMessage(main_, kIteListingMessage, 0, 0);
  else if (iteMode_)
    front_.IteTransferEnded();
  return 1;
}

LResult TransferHost::OnGetUploadName() {
  if (worker_ == 0 || !platform::IsWindow(worker_)) return 1;
  const std::string dir = uploadDir_.substr(0, 255), name = uploadName_.substr(0, kFileNameMax);
  std::uint8_t* t = block_.text();
  std::memcpy(t, dir.data(), dir.size());
  t[dir.size()] = 0;
  std::memcpy(t + dir.size() + 1, name.data(), name.size());
  t[dir.size() + 1 + name.size()] = 0;
  platform::PostMessage(worker_, msg_.setUploadName, 0,
                        static_cast<std::uint32_t>(dir.size() + name.size() + 2));
  return 1;
}

LResult TransferHost::WriteForWorker(const std::uint8_t* bytes, std::size_t n) {
  if (port_ == nullptr) return 1;
  // Taken out of the text area, the bytes are the host's: the worker may go
  // on while they are written, and nothing else reaches the port before them.
  std::memcpy(outgoing_, bytes, n);
  platform::ReplyMessage(1);
  if (!front_.Replaying() && n > 0) port_->Write(outgoing_, static_cast<int>(n));
  if (protocol_ == cmd::ProtoKermit) kermitCancel_.Feed(outgoing_, n);
  PublishOutputQueued(port_->Status().outQueue);
  if (port_->OutputHeld() > 0) WatchForRoom();
  return 1;
}

void TransferHost::PublishOutputQueued(std::uint32_t count) {
  const std::uint16_t before = block_.OutputQueued();
  block_.SetOutputQueued(count);
  // The worker may be waiting for room, on the count it read before: it
  // looks again now rather than at the next tick.
  if (block_.OutputQueued() < before) WakeWorker();
}

void TransferHost::WatchForRoom() {
  if (roomWatchFd_ >= 0 || port_ == nullptr || port_->notify_fd() < 0) return;
  platform::MessageQueue* q = platform::MessageQueue::Current();
  if (q != nullptr && own_ != 0 && q->NotifyWritable(port_->notify_fd(), own_, kPortWritable))
    roomWatchFd_ = port_->notify_fd();
}

void TransferHost::StopWatchingForRoom() {
  if (roomWatchFd_ < 0) return;
  if (platform::MessageQueue* q = platform::MessageQueue::Current())
    q->CancelWriteNotify(roomWatchFd_);
  roomWatchFd_ = -1;
}

void TransferHost::OnPortWritable() {
  roomWatchFd_ = -1;  // the notification is spent
  if (port_ == nullptr) return;
  const platform::CommStatus status = port_->Status();  // writes what the port takes now
  PublishOutputQueued(status.outQueue);
  if (port_->OutputHeld() > 0) WatchForRoom();
}

void TransferHost::WakeWorker() {
  if (worker_ != 0 && (receiving_ || sending_))
    platform::PostMessage(worker_, platform::wm::Null, 0, 0);
}

void TransferHost::SetXonXoff(bool on) {
  if (port_ == nullptr) return;
  platform::LineSettings s = port_->settings();
  if (on) {
    xonBefore_ = s.xonXoff;
    s.xonXoff = true;
    xonSwitched_ = port_->Configure(s);
  } else {
    // What the line had before the transfer, rather than plainly off.
    s.xonXoff = xonBefore_;
    port_->Configure(s);
    xonSwitched_ = false;
  }
}

std::size_t TransferHost::FeedRing(bool fromDevice) {
  const bool transfer = worker_ != 0 && (receiving_ || sending_);
  // Where the ring ended before each piece was published: a worker that
  // emptied the ring up to one of them may have gone to wait since.
  std::uint16_t ends[2];
  int pieces = 0;
  std::size_t stored = 0;
  // Straight into the ring, in two pieces when the data wrap past its end.
  for (int piece = 0; piece < 2; ++piece) {
    std::size_t room = 0;
    std::uint8_t* span = block_.FreeSpan(&room);
    if (room == 0) break;
    const int max = static_cast<int>(room);
    const int got = fromDevice ? port_->Read(span, max) : port_->ReadBuffered(span, max);
    if (got <= 0) break;
    ends[pieces++] = block_.WriteIndex();
    block_.Publish(static_cast<std::size_t>(got));
    stored += static_cast<std::size_t>(got);
    if (got < max) break;
  }
  if (stored > 0 && transfer) {
    // A message wakes a waiting worker now rather than at the next tick.
    TransferBlock::Fence();
    const std::uint16_t r = block_.ReadIndex();
    for (int i = 0; i < pieces; ++i)
      if (r == ends[i]) {
        WakeWorker();
        break;
      }
  }
  return stored;
}

std::size_t TransferHost::PollPort() {
  if (port_ == nullptr) return block_.Waiting();
  const bool transfer = worker_ != 0 && (receiving_ || sending_);
  // During a transfer what the driver already holds goes first: reading the
  // device can take a while (a pseudo-terminal hands over 4 KB at a time,
  // each when the kernel has moved it), and the worker works meanwhile.
  if (transfer) FeedRing(false);
  const platform::CommStatus status = port_->Status();
  PublishOutputQueued(status.outQueue);
  if (status.errors == 0) FeedRing(true);
  if (draining_) {
    DropDrained();
    return 0;
  }
  const std::size_t waiting = block_.Waiting();
  // What a full ring could not take waits in the port; the worker says when
  // it has taken from a full ring, and the port is read again then.
  ringFull_ = transfer && waiting >= kRingCapacity;
  if (waiting > 0 && !Running())
    platform::PostMessage(main_, platform::wm::User,
                          static_cast<std::uint16_t>(std::min<std::size_t>(waiting, 0xFFFF)), 0);
  return waiting;
}

bool TransferHost::WorkerVanished() {
  if (worker_ != 0) return !platform::IsWindow(worker_);
  if ((receiving_ || sending_) && workerPid_ > 0) {
    platform::MessageQueue* q = platform::MessageQueue::Current();
    return q != nullptr && q->ChildExitStatus(workerPid_).has_value();
  }
  return false;
}

// A byte damaged into an XOFF stops the output until an XON that a peer
// waiting for our answer never sends: past the limit the output resumes.
void TransferHost::WatchHeldOutput() {
  if (!xonSwitched_ || port_ == nullptr) return;
  const std::uint32_t queued = port_->Status().outQueue;
  const std::uint32_t now = platform::TickCount();
  if (queued == 0 || queued < lastQueued_) heldSince_ = now;
  lastQueued_ = queued;
  if (now - heldSince_ >= kXoffHoldMs) {
    port_->ResumeOutput();
    heldSince_ = now;
  }
}

void TransferHost::OnTimer() {
  if (worker_ != 0) platform::PostMessage(worker_, platform::wm::Timer, 0, 0);
  WatchHeldOutput();
  // A worker that was killed or crashed never sends Corvil_Stop: end its
  // transfer as if it had.
  if (!stopPosted_ && !draining_ && Running() && WorkerVanished()) {
    stopPosted_ = true;
    vanished_ = {workerPid_, platform::TickCount(), worker_ != 0, receiving_, bytesDone_,
                 protocol_};
    platform::PostMessage(main_, msg_.stop, 0, 0);
  }
  if (vanished_.pid > 0) WatchVanished();
  if (draining_) {
    PollPort();
    if (platform::TickCount() - lastDrainedMs_ >= kSilenceMs) {
      draining_ = false;
      front_.WorkerEndedAbnormally();
    }
  }
}

// A worker ends with status 0, its Corvil_Stop sent: one that went without
// it and ended otherwise was killed or crashed. Its window may close a moment
// before its process is reaped.
void TransferHost::WatchVanished() {
  platform::MessageQueue* q = platform::MessageQueue::Current();
  const std::optional<int> status = q != nullptr ? q->ChildExitStatus(vanished_.pid) : std::nullopt;
  if (!status) {
    if (platform::TickCount() - vanished_.since >= kSilenceMs) vanished_.pid = -1;
    return;
  }
  vanished_.pid = -1;
  if (!platform::EndedNormally(*status)) WorkerDied();
}

void TransferHost::WorkerDied() {
  if (vanished_.started) {
    worker::WorkerLog log;
    if (log.Open(worker::LogFilePath())) {
      char line[96];
      std::snprintf(line, sizeof line, "\tWorker ended unexpectedly, %ld bytes %s\r\n",
                    vanished_.bytes, vanished_.receiving ? "received" : "sent");
      log.Write(line);
      log.Write("Abnormally terminated at " + worker::TimeNow() + "\r\n");
    }
  }
  if (port_ != nullptr) {
    port_->FlushOutput();  // what the worker queued is moot now
    const int protocol = vanished_.protocol;
    if (protocol >= cmd::ProtoXModem && protocol <= cmd::ProtoZModem && !front_.Replaying()) {
      // Ten CAN then ten BS, as the worker ends a failed transfer.
      std::uint8_t cancel[20];
      std::memset(cancel, 0x18, 10);
      std::memset(cancel + 10, 0x08, 10);
      port_->Write(cancel, sizeof cancel);
    } else if (protocol == cmd::ProtoDax && !front_.Replaying()) {
      // The line that ends a DAX transfer either way; the first CR ends
      // whatever line the worker had begun.
      static constexpr std::uint8_t kBreak[] = {'\r', '#', 'B', 'R', 'E', 'A', 'K', '#', '\r'};
      port_->Write(kBreak, sizeof kBreak);
    } else if (protocol == cmd::ProtoKermit && !front_.Replaying()) {
      // The error packet the worker sends when it gives up, in the far
      // end's framing, sequence and check as read from the worker's packets.
      const std::string packets = kermitCancel_.ErrorPackets("ABNORMALLY TERMINATED");
      port_->Write(reinterpret_cast<const std::uint8_t*>(packets.data()),
                   static_cast<int>(packets.size()));
    }
  }
  draining_ = true;
  lastDrainedMs_ = platform::TickCount();
  DropDrained();
}

void TransferHost::DropDrained() {
  std::uint8_t sink[1024];
  std::size_t dropped = 0;
  for (std::size_t n; (n = block_.Take(sink, sizeof sink)) > 0;) dropped += n;
  if (dropped > 0) lastDrainedMs_ = platform::TickCount();
}

void TransferHost::Cancel() {
  front_.SetCancelFlag(true);
  if (worker_ == 0) return;
  // What the port still holds belongs to the cancelled transfer: dropped, so
  // that the cancel sequence the worker sends next is not held behind it.
  if (port_ != nullptr) {
    port_->FlushOutput();
    block_.SetOutputQueued(port_->Status().outQueue);
  }
  platform::PostMessage(platform::IsWindow(worker_) ? worker_ : main_, msg_.stop, 0, 0);
}

void TransferHost::OnRestored() {
  if (!dialogOwed_) return;
  dialogOwed_ = false;
  front_.OpenProgressDialog(receiving_ ? kReceiveDialog : kSendDialog, protocol_);
  dialogOpen_ = true;
}

void TransferHost::OnQuit() {
  if (worker_ == 0) return;
  platform::PostMessage(worker_, msg_.stop, 0, 0);
  platform::PostMessage(worker_, msg_.stopJpeg, 0, 0);
}

}  // namespace corvil::transfer
