#include "tests/transfer/host_rig.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell/platform/clock.h"
#include "shell/settings/profile.h"
#include "transfer/workerlink/transfer_block.h"

extern char** environ;

namespace corvil::testing {
namespace fs = std::filesystem;
using platform::Hwnd;
using platform::LResult;

std::string MakeTestDir(const std::string& name) {
  const fs::path dir =
      fs::path(CORVIL_TEST_TMP) / ("transfer-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string TestBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

bool WaitForExit(pid_t pid, double seconds, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int st = 0;
    const pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      if (status) *status = st;
      return true;
    }
    if (r < 0) return true;  // already reaped elsewhere
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

HostRig::HostRig(const std::string& dir, const std::string& workDir) {
  home = dir + "/home";
  fs::create_directories(home);
  setenv("CORVIL_HOME", home.c_str(), 1);
  const std::string path =
      std::string(CORVIL_RUN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  profile::WriteText(
      "D\xE9"
      "faut",
      "WorkDir", workDir, home + "/CORVIL.INI");

  queue_ = std::make_unique<platform::MessageQueue>();
  block_ = platform::SharedBlock::Allocate(transfer::kBlockSize);
  portReady_ = platform::wm::User + 77;
  window = queue_->CreateWindow([this](Hwnd, uint16_t m, uint16_t w, uint32_t l) -> LResult {
    if (m == host_->Messages().start) ++starts;
    if (m == host_->Messages().stop) ++stops;
    if (auto r = host_->HandleMessage(m, w, l)) return *r;
    // As the main program does: the port is watched again after every read,
    // unless the ring is full; the host asks for the next read then.
    auto poll = [this] {
      if (host_->PollPort() < transfer::kRingCapacity && port_ && port_->notify_fd() >= 0)
        queue_->NotifyReadable(port_->notify_fd(), window, portReady_);
    };
    if (m == platform::wm::Timer) {
      poll();
      if (forwardTicks) host_->OnTimer();
    } else if (m == portReady_) {
      poll();
    } else if (m == platform::wm::User) {
      ++userMessages;
    }
    return 0;
  });
  host_ = std::make_unique<transfer::TransferHost>(window, *block_, front);
  host_->SetPollRequest([this] { queue_->PostMessage(window, portReady_, 0, 0); });
  transfer::TransferBlock(block_->data()).ResetRing();
  queue_->SetTimer(window, 1, 100);
}

HostRig::~HostRig() {
  StopPeer();
  if (workerPid > 0 || (host_ && host_->WorkerPid() > 0)) {
    const pid_t pid = host_ ? host_->WorkerPid() : workerPid;
    if (pid > 0 && !WaitForExit(pid, 0.01)) {
      kill(pid, SIGKILL);
      WaitForExit(pid, 2);
    }
  }
  CloseHost();
  if (master >= 0) close(master);
}

void HostRig::CloseHost() {
  if (host_ && workerPid < 0) workerPid = host_->WorkerPid();
  host_.reset();
  port_.reset();
  queue_.reset();
  block_.reset();
}

bool HostRig::ConnectPeer(const std::string& peer) {
  const std::string link = home + "/../line";
  unlink(link.c_str());
  const std::string a = "pty,raw,echo=0,link=" + link;
  // Through a script, so that the peer runs in the rig's folder and its
  // command line needs no quoting for socat.
  const std::string script = home + "/../peer.sh";
  WriteFile(script, "#!/bin/sh\ncd \"" + home + "/..\" || exit 1\nexec " + peer + " 2>peer.err\n");
  chmod(script.c_str(), 0755);
  const std::string b = "EXEC:" + script;
  const char* argv[] = {"socat", "-d", "-t", "0.05", a.c_str(), b.c_str(), nullptr};
  if (posix_spawnp(&socat_, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    socat_ = -1;
    return false;
  }
  for (int i = 0; i < 500 && access(link.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform::PortOpen o = platform::OpenPortTarget(link);
  if (!o.port) return false;
  port_ = std::move(o.port);
  port_->Configure(platform::LineSettings{9600, 8, platform::Parity::None, 1, false, false});
  host_->SetPort(port_.get());
  queue_->NotifyReadable(port_->notify_fd(), window, portReady_);
  return true;
}

bool HostRig::OpenPty() {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  termios t{};
  tcgetattr(master, &t);
  cfmakeraw(&t);
  tcsetattr(master, TCSANOW, &t);
  platform::PortOpen o = platform::OpenPortTarget(ptsname(master));
  if (!o.port) return false;
  port_ = std::move(o.port);
  port_->Configure(platform::LineSettings{9600, 8, platform::Parity::None, 1, false, false});
  host_->SetPort(port_.get());
  queue_->NotifyReadable(port_->notify_fd(), window, portReady_);
  return true;
}

void HostRig::StopPeer() {
  if (socat_ <= 0) return;
  if (!WaitForExit(socat_, 0)) {
    kill(socat_, SIGTERM);
    if (!WaitForExit(socat_, 2)) {
      kill(socat_, SIGKILL);
      WaitForExit(socat_, 2);
    }
  }
  socat_ = -1;
}

bool HostRig::RunUntil(const std::function<bool()>& done, double seconds) {
  const uint64_t deadline = platform::MonotonicMs() + static_cast<uint64_t>(seconds * 1000);
  platform::Message m;
  while (!done()) {
    if (platform::MonotonicMs() >= deadline) return done();
    if (!queue_->GetMessage(m)) return done();
    queue_->DispatchMessage(m);
  }
  return true;
}

bool HostRig::WorkerExited() {
  const pid_t pid = host_->WorkerPid();
  return pid > 0 && queue_->ChildExitStatus(pid).has_value();
}

std::string HostRig::LogText() const { return ReadFile(home + "/CORVIL.LOG"); }

}  // namespace corvil::testing
