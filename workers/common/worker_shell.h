// The shell every transfer worker runs in: start-up, the hidden window and
// its message loop, and the link primitives over the transfer block and the
// host's messages. The protocol runs inside the handling of Corvil_Start;
// every wait is a nested message loop, so the host's Corvil_Stop, the file
// name it answers and its clock ticks keep arriving during a transfer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/window_messages.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/start_params.h"
#include "transfer/workerlink/transfer_block.h"
#include "workers/common/worker_log.h"
#include "workers/engine/engine_link.h"

namespace corvil::platform {
class MessageQueue;
class SharedBlock;
}  // namespace corvil::platform

namespace corvil::worker {

// How the workers differ.
struct WorkerTraits {
  std::string name = "cviltrns";       // the executable, for messages
  std::string className = "CvilTrns";  // also the window's caption
  bool logBeforeCommandLine = false;   // CVILXYZM opens its log first
  bool readsIteWorkDir = true;
  bool writesBackWorkDir = false;  // a replaced work directory is stored
  bool pacesOutput = false;        // waits while the port's queue is full
  bool xyzMessages = false;        // PutByte and the download-name messages
  bool textParameter = false;      // Corvil_Start carries the quoted text
};

class WorkerShell final : public EngineLink {
 public:
  using Procedure = std::function<void(WorkerShell&)>;

  explicit WorkerShell(WorkerTraits traits);
  ~WorkerShell() override;
  WorkerShell(const WorkerShell&) = delete;
  WorkerShell& operator=(const WorkerShell&) = delete;

  // The whole life of the worker: `arguments` are the words after the
  // program's name; `receive` or `send` runs when Corvil_Start says which.
  // Gives the exit code.
  int Run(const std::vector<std::string>& arguments, Procedure receive, Procedure send);

  // EngineLink.
  int getLinkByte(int tenths) override;
  int pollLinkByte() override;
  std::size_t readLinkBytes(std::uint8_t* buffer, std::size_t max) override;
  std::size_t readLinkBytesThrough(std::uint8_t* buffer, std::size_t max,
                                   std::uint8_t stop) override;
  void sendBytes(const std::uint8_t* data, std::size_t n) override;
  void sendByte(std::uint8_t byte) override;
  void reportProgress(long done, long total, const std::string& name) override;
  bool askUploadName(std::string& directory, std::string& name) override;
  bool askDownloadName(std::string& name) override;
  void writeLog(const std::string& line) override;
  void pauseTenths(int tenths) override;
  void showMessage(const std::string& text) override;
  void beep(Beep kind) override;
  bool askYesNo(const std::string& text, bool defaultYes) override;
  std::string iteWorkDirectory() override { return iteWorkDir_; }
  void publishText(const std::string& text) override;
  long logLength() override { return log_.Length(); }
  void cutLog(long length) override;
  void closeLog() override { log_.Close(); }
  unsigned outputQueued() override;
  bool cancelRequested() override;
  std::string workDirectory() override { return workDir_; }
  std::uint32_t milliseconds() override;

  const transfer::StartParams& params() const { return params_; }
  const std::string& iteWorkDirectory() const { return iteWorkDir_; }
  const WorkerTraits& traits() const { return traits_; }
  bool aborted() const { return abort_; }
  platform::Hwnd hostWindow() const { return host_; }

  // Until the windowed dialogs arrive, the programs give this: the name of
  // a file whose protocol carries none.
  std::function<bool(std::string&)> downloadNameDialog;
  // The sound of a beep; without one, the display's bell rings.
  std::function<void(Beep)> beeper;

 private:
  platform::LResult WindowProc(platform::Hwnd hwnd, std::uint16_t message, std::uint16_t wParam,
                               std::uint32_t lParam);
  void OpenLog();
  // Once per run, when the log failed: said on the error output and to the
  // host, which tells the user.
  void ReportLogFailure();
  void ReadDirectories();
  // One message fetched and dispatched; false (and the quit flag) on WM_QUIT.
  bool PumpOne(platform::Message& m);
  bool HostAlive();
  int TakeByte();
  // Right after bytes were taken, looks at the ring a moment before the
  // caller goes to sleep: true when a byte came meanwhile.
  bool AwaitStreamedByte();

  WorkerTraits traits_;
  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<platform::SharedBlock> shared_;
  std::unique_ptr<transfer::TransferBlock> block_;
  transfer::MessageNumbers msg_;
  platform::Hwnd host_ = 0;
  platform::Hwnd window_ = 0;
  Procedure receive_, send_;
  bool started_ = false;
  bool abort_ = false;
  bool quit_ = false;
  bool nameReceived_ = false;
  bool streaming_ = false;  // bytes were taken since the last wait asleep
  std::string uploadDir_, uploadName_;
  transfer::StartParams params_;
  std::string workDir_, iteWorkDir_;
  WorkerLog log_;
  bool logFailureReported_ = false;
};

// The words after the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace corvil::worker
