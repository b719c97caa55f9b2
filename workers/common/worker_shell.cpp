#include "workers/common/worker_shell.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/display_bell.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "shell/settings/directories.h"
#include "shell/settings/key_access.h"
#include "shell/settings/work_dirs.h"
#include "transfer/workerlink/command_line.h"
#include "transfer/workerlink/progress_text.h"
#include "workers/common/error_box.h"

namespace corvil::worker {
namespace {

using platform::Hwnd;
using platform::LResult;
using platform::Message;
namespace wm = platform::wm;

constexpr std::size_t kNameBuffer = 256;
// While bytes stream in, the next piece is a few tens of microseconds away:
// looking at the ring that long costs less than a sleep and the host's
// wake-up, which would otherwise pace every piece of a fast line.
constexpr auto kStreamLook = std::chrono::microseconds(200);

// The worker's own string table: the names of the settings it reads.
const settings::TableSource& WorkerStrings() {
  static const settings::TableSource table({
      {str::DefaultSection,
       "D\xE9"
       "faut"},
      {str::KeyWorkDir, "WorkDir"},
      {str::KeyIteWorkDir, "ITEWorkDir"},
  });
  return table;
}

std::string CurrentDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

// A NUL-terminated string of at most `max` bytes from `p`, cut to `keep`.
std::string CString(const std::uint8_t* p, std::size_t max, std::size_t keep) {
  const auto* c = reinterpret_cast<const char*>(p);
  return std::string(c, std::min(strnlen(c, max), keep));
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

WorkerShell::WorkerShell(WorkerTraits traits) : traits_(std::move(traits)) {
  params_.modemType = modem::Minitel1;
}

WorkerShell::~WorkerShell() = default;

int WorkerShell::Run(const std::vector<std::string>& arguments, Procedure receive, Procedure send) {
  receive_ = std::move(receive);
  send_ = std::move(send);
  queue_ = std::make_unique<platform::MessageQueue>();
  if (traits_.logBeforeCommandLine) OpenLog();

  std::string line;
  for (const std::string& w : arguments) line += (line.empty() ? "" : " ") + w;
  const transfer::WorkerArguments args = transfer::ParseWorkerArguments(line);
  host_ = args.hostWindow;
  // The block is named by its selector; the offset is always 0 here.
  if (args.selector != 0 && args.offset == 0)
    shared_ =
        platform::SharedBlock::Open(transfer::SelectorText(args.selector), transfer::kBlockSize);
  if (!line.empty() && queue_->IsWindow(host_) && shared_ != nullptr) {
    block_ = std::make_unique<transfer::TransferBlock>(shared_->data());
    if (!traits_.logBeforeCommandLine) OpenLog();
    msg_ = transfer::RegisterWorkerMessages(traits_.xyzMessages);
    ReadDirectories();
    window_ = queue_->CreateWindow([this](Hwnd h, std::uint16_t m, std::uint16_t w,
                                          std::uint32_t l) { return WindowProc(h, m, w, l); });
    if (window_ != 0) {
      queue_->PostMessage(host_, msg_.start, window_, 0);
      Message m;
      while (queue_->GetMessage(m)) queue_->DispatchMessage(m);
      quit_ = true;
    }
  }
  if (queue_->IsWindow(host_)) {
    if (msg_.stop == 0) msg_.stop = transfer::RegisterTransferMessage("Stop");
    queue_->SendMessage(host_, msg_.stop, 0, 0);
  }
  log_.Close();
  return 0;
}

void WorkerShell::OpenLog() {
  settings::MakeWindowsDirectory();
  log_.Open(LogFilePath());
}

void WorkerShell::ReadDirectories() {
  settings::UseStringSource(&WorkerStrings());
  const std::string def = settings::DefaultSection();
  // Folder names, whatever their characters, as the file system holds them.
  const std::string stored = settings::ReadPathKey(def, str::KeyWorkDir);
  std::error_code ec;
  if (!stored.empty()) std::filesystem::current_path(stored, ec);
  if (stored.empty() || ec) {
    workDir_ = CurrentDirectory();
    if (traits_.writesBackWorkDir) settings::WritePathKey(def, str::KeyWorkDir, workDir_);
  } else {
    workDir_ = stored;
  }
  if (!traits_.readsIteWorkDir) return;
  iteWorkDir_ =
      settings::CompleteIteWorkDir(settings::ReadPathKey(def, str::KeyIteWorkDir), workDir_);
}

// MAINWNDPROC.
LResult WorkerShell::WindowProc(Hwnd hwnd, std::uint16_t message, std::uint16_t wParam,
                                std::uint32_t lParam) {
  if (message == wm::Destroy) {
    queue_->PostQuitMessage(0);
    return 0;
  }
  if (message == wm::Timer) return 0;
  if (message == msg_.setUploadName) {
    const std::size_t total = std::min<std::size_t>(lParam, transfer::kTextSize);
    const std::uint8_t* t = block_->text();
    uploadDir_ = CString(t, total, kNameBuffer - 1);
    const std::size_t first = strnlen(reinterpret_cast<const char*>(t), total);
    uploadName_ =
        first + 1 < total ? CString(t + first + 1, total - first - 1, kNameBuffer - 1) : "";
    // Kept as chosen, also by the X/Y/ZModem worker: here the case of a
    // letter is part of a file's name, and a lower-cased path opens nothing.
    nameReceived_ = true;
    return 0;
  }
  if (message == msg_.start) {
    // One transfer per start: a second Corvil_Start during it changes nothing.
    if (started_) return 0;
    started_ = true;
    const std::string text = CString(block_->text(), transfer::kTextSize, transfer::kTextSize);
    params_ = transfer::ParseStartParams(text, traits_.textParameter);
    ReportLogFailure();
    if (params_.receive) {
      if (receive_) receive_(*this);
    } else if (send_) {
      send_(*this);
    }
    queue_->DestroyWindow(window_);
    return 0;
  }
  if (message == msg_.stop) {
    abort_ = true;
    return 0;
  }
  return queue_->DefWindowProc(hwnd, message, wParam, lParam);
}

bool WorkerShell::PumpOne(Message& m) {
  if (!queue_->GetMessage(m)) {
    quit_ = true;
    return false;
  }
  queue_->DispatchMessage(m);
  return true;
}

bool WorkerShell::HostAlive() {
  if (queue_->IsWindow(host_)) return true;
  abort_ = true;
  return false;
}

int WorkerShell::getLinkByte(int tenths) {
  const std::uint32_t start = platform::TickCount();
  for (;;) {
    if (!HostAlive()) return -1;
    transfer::TransferBlock::Fence();  // the host may be deciding whether to wake us
    const int byte = TakeByte();
    if (byte >= 0) return byte;
    if (quit_ || abort_) return -1;
    if (AwaitStreamedByte()) continue;
    Message m;
    if (!PumpOne(m)) continue;
    // Only the host's tick ends a wait by time; a wrap of the clock ends it too.
    if (m.message == wm::Timer && tenths != 0 &&
        platform::TickCount() - start >= static_cast<std::uint32_t>(tenths) * 100u)
      return -1;
  }
}

bool WorkerShell::AwaitStreamedByte() {
  if (!streaming_) return false;
  streaming_ = false;  // a stream that pauses longer is waited for asleep
  // A message that waits (the host's Corvil_Stop) is handled first: a fast
  // stream must not hold back the user's cancel.
  Message m;
  if (queue_->PeekMessage(m, false)) return false;
  const auto end = std::chrono::steady_clock::now() + kStreamLook;
  do {
    if (block_->Waiting() > 0) return true;
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// The host stops reading the port while the ring is full: taking from a full
// ring tells it that there is room again.
int WorkerShell::TakeByte() {
  const bool full = block_->Waiting() >= transfer::kRingCapacity;
  const int byte = block_->Take();
  if (full && byte >= 0) queue_->PostMessage(host_, wm::Null, 0, 0);
  if (byte >= 0) streaming_ = true;
  return byte;
}

int WorkerShell::pollLinkByte() { return block_ != nullptr ? TakeByte() : -1; }

std::size_t WorkerShell::readLinkBytes(std::uint8_t* buffer, std::size_t max) {
  if (block_ == nullptr) return 0;
  const bool full = block_->Waiting() >= transfer::kRingCapacity;
  const std::size_t n = block_->Take(buffer, max);
  if (full && n > 0) queue_->PostMessage(host_, wm::Null, 0, 0);
  if (n > 0) streaming_ = true;
  return n;
}

std::size_t WorkerShell::readLinkBytesThrough(std::uint8_t* buffer, std::size_t max,
                                              std::uint8_t stop) {
  if (block_ == nullptr) return 0;
  const bool full = block_->Waiting() >= transfer::kRingCapacity;
  const std::size_t n = block_->TakeThrough(buffer, max, stop);
  if (full && n > 0) queue_->PostMessage(host_, wm::Null, 0, 0);
  if (n > 0) streaming_ = true;
  return n;
}

void WorkerShell::sendBytes(const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const std::size_t piece = std::min(n, transfer::kTextSize);
    if (traits_.pacesOutput) {
      Message m;
      while (block_->OutputQueued() + piece + 1024u > kOutputQueueSize && HostAlive() && !abort_ &&
             !quit_)
        PumpOne(m);
    }
    if (!HostAlive()) return;
    std::memcpy(block_->text(), data, piece);
    queue_->SendMessage(host_, msg_.putString, 0, static_cast<std::uint32_t>(piece));
    data += piece;
    n -= piece;
  }
}

void WorkerShell::sendByte(std::uint8_t byte) {
  if (msg_.putByte == 0) {
    sendBytes(&byte, 1);
    return;
  }
  if (traits_.pacesOutput) {
    Message m;
    while (block_->OutputQueued() + 1024u > kOutputQueueSize && HostAlive() && !abort_ && !quit_)
      PumpOne(m);
  }
  if (!HostAlive()) return;
  queue_->SendMessage(host_, msg_.putByte, byte, 0);
}

void WorkerShell::reportProgress(long done, long total, const std::string& name) {
  if (!HostAlive()) return;
  const std::string text = transfer::FormatProgressText(done, total, name);
  std::memcpy(block_->progress(), text.c_str(), text.size() + 1);
  queue_->SendMessage(host_, msg_.setName, static_cast<std::uint16_t>(text.size() + 1), 0);
}

bool WorkerShell::askUploadName(std::string& directory, std::string& name) {
  uploadName_.clear();
  nameReceived_ = false;
  if (!HostAlive()) return false;
  queue_->PostMessage(host_, msg_.getUploadName, 0, 0);
  Message m;
  while (!nameReceived_) {
    if (abort_ || quit_ || !HostAlive()) return false;
    PumpOne(m);
  }
  directory = uploadDir_;
  name = uploadName_;
  return true;
}

bool WorkerShell::askDownloadName(std::string& name) {
  return downloadNameDialog ? downloadNameDialog(name) : false;
}

void WorkerShell::writeLog(const std::string& line) {
  log_.Write(line);
  if (started_) ReportLogFailure();
}

void WorkerShell::ReportLogFailure() {
  if (!log_.failed() || logFailureReported_) return;
  logFailureReported_ = true;
  std::fprintf(stderr, "%s: the transfer log %s cannot be written: %s\n", traits_.name.c_str(),
               LogFilePath().c_str(), log_.why().c_str());
  if (msg_.logFailed != 0 && queue_->IsWindow(host_))
    queue_->PostMessage(host_, msg_.logFailed, 0, 0);
}

void WorkerShell::pauseTenths(int tenths) {
  const std::uint32_t start = platform::TickCount();
  Message m;
  while (!quit_ && HostAlive()) {
    if (!PumpOne(m) || tenths <= 0) return;
    if (m.message == wm::Timer &&
        platform::TickCount() - start >= static_cast<std::uint32_t>(tenths) * 100u)
      return;
  }
}

void WorkerShell::showMessage(const std::string& text) {
  if (params_.sound) beep(Beep::Hand);
  ShowErrorBox(traits_.name, text, log_);
}

void WorkerShell::beep(Beep kind) {
  // Every worker is heard (the end of a transfer, its error boxes) without
  // loading a window toolkit.
  if (beeper)
    beeper(kind);
  else
    platform::RingDisplayBell();
}

// Until workers have message boxes, a question is answered with its default
// button and its text is written to the log.
bool WorkerShell::askYesNo(const std::string& text, bool defaultYes) {
  log_.Write("\t" + text + "\r\n");
  return defaultYes;
}

void WorkerShell::publishText(const std::string& text) {
  if (block_ == nullptr) return;
  const std::size_t n = std::min(text.size(), transfer::kTextSize - 1);
  std::memcpy(block_->text(), text.data(), n);
  block_->text()[n] = 0;
}

void WorkerShell::cutLog(long length) {
  log_.CutTo(length);
  log_.Close();
}

unsigned WorkerShell::outputQueued() { return block_ != nullptr ? block_->OutputQueued() : 0; }

bool WorkerShell::cancelRequested() { return abort_ || quit_ || !queue_->IsWindow(host_); }

std::uint32_t WorkerShell::milliseconds() { return platform::TickCount(); }

}  // namespace corvil::worker
