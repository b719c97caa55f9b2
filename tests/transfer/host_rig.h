// The host of the worker tests: a message queue, the transfer block, a main
// window whose procedure hands the transfer's messages to the transfer host,
// the 100 ms tick, and a line that is a pseudo-terminal made by socat, with
// a peer program on its far end. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/message_queue.h"
#include "shell/platform/serial_port.h"
#include "shell/platform/shared_memory.h"
#include "tests/transfer/recording_front_end.h"
#include "transfer/transfer_host.h"

namespace corvil::testing {

// A fresh folder under the tests' temporary folder.
std::string MakeTestDir(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Bytes that every test file is made of: not a repeated pattern.
std::string TestBytes(size_t n, unsigned seed);

class HostRig {
 public:
  // A settings folder of its own (CORVIL_HOME) with WorkDir set to `workDir`
  // in CORVIL.INI; programs are looked up in the run directory first.
  HostRig(const std::string& dir, const std::string& workDir);
  ~HostRig();

  // socat with a pseudo-terminal for the host and `peer` (a command line) on
  // the other end; the host's port opens on that terminal.
  bool ConnectPeer(const std::string& peer);
  // A pseudo-terminal of the rig's own as the host's port; the test writes
  // and reads the far end, `master`.
  bool OpenPty();
  int master = -1;
  // Ends the peer and socat; gives socat's exit status (-1 when killed).
  void StopPeer();

  // Runs the host's loop until `done` or `seconds` pass; gives `done()`.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // The worker process ended and was reaped by the host's queue.
  bool WorkerExited();
  // Destroys the host's queue and windows, as the host's exit does.
  void CloseHost();

  std::string LogText() const;

  platform::MessageQueue& queue() { return *queue_; }
  transfer::TransferHost& host() { return *host_; }
  platform::SerialPort* port() { return port_.get(); }
  RecordingFrontEnd front;
  std::string home;
  platform::Hwnd window = 0;
  pid_t workerPid = -1;
  int userMessages = 0;       // WM_USER posts seen: bytes with no transfer running
  int starts = 0, stops = 0;  // Corvil_Start and Corvil_Stop that reached the host
  bool forwardTicks = true;   // false: the worker gets no more WM_TIMER

 private:
  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<platform::SharedBlock> block_;
  std::unique_ptr<transfer::TransferHost> host_;
  std::unique_ptr<platform::SerialPort> port_;
  pid_t socat_ = -1;
  uint16_t portReady_ = 0;
};

// waitpid with a bound: true when `pid` ended within `seconds`.
bool WaitForExit(pid_t pid, double seconds, int* status = nullptr);

}  // namespace corvil::testing
