/*
 * Runs a real Kermit program as a child process at the far end of a pty and gives access to its
 * exit and its printed output. The gkermit side is left to a Peer object, while for C-Kermit the
 * code starts socat and kermit itself and polls for them every 5 ms. The constructor only prepares
 * the C-Kermit command; waitReady starts it once the ptys exist, so it must be called before the
 * transfer and before waitExit.
 */
#include "tests/workers/kermit/kermit_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace corvil::testing {
namespace {

// Returns true once the child is reaped, or at once if there is none, and then leaves `status`
// alone. With `ms` 0 it looks a single time without waiting.
bool WaitChild(pid_t& pid, int ms, int* status) {
  if (pid <= 0) return true;
  for (int waited = 0;; waited += 5) {
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) == pid) {
      // The caller's variable is cleared, since the system may give a reaped pid to another
      // process that must not be signalled.
      pid = -1;
      if (status) *status = st;
      return true;
    }
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Asks the whole process group to end, gives it a second, then kills it. The negative pid
// addresses the group that Spawn creates, so children of the shell go too.
void Stop(pid_t& pid) {
  if (pid <= 0 || WaitChild(pid, 0, nullptr)) return;
  ::kill(-pid, SIGTERM);
  if (!WaitChild(pid, 1000, nullptr)) {
    ::kill(-pid, SIGKILL);
    WaitChild(pid, 1000, nullptr);
  }
}

// The child leads a group of its own and runs in `dir`, so relative names such as PTY and LINE
// land there. Both output streams go to `out`, emptied first.
pid_t Spawn(const std::string& dir, const std::string& command, const std::string& out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

}  // namespace

KermitPeer::KermitPeer(PeerKind kind, const std::string& dir, const std::string& send,
                       const PeerOptions& options)
    : dir_(dir), pty_(dir + "/PTY") {
  if (kind == PeerKind::GKermit) {
    const std::string parity = options.evenParity ? " -p e" : "";
    const std::string command = send.empty() ? "gkermit -q -r -i -w -P" + parity
                                             : "gkermit -q -P -i" + parity + " -s '" + send + "'";
    if (!options.line.empty()) pty_ = options.line;
    gkermit_ = options.line.empty()
                   ? std::make_unique<Peer>(dir, command)
                   : std::make_unique<Peer>(dir, command, "GOPEN:" + options.line + ",raw,echo=0");
    return;
  }
  std::string line = options.line;
  if (line.empty()) {
    // The test talks to PTY, C-Kermit to LINE, and socat passes bytes between the two.
    socat_ = Spawn(dir, "exec socat -d -t 0.05 pty,raw,echo=0,link=PTY pty,raw,echo=0,link=LINE",
                   dir + "/socat.err");
    line = dir + "/LINE";
  } else {
    pty_ = line;
  }
  std::string commands =
      "set line " + line +
      ", set speed 38400, set file type binary, set transfer mode manual, set file names literal";
  if (options.evenParity) commands += ", set parity even";
  if (!options.ckermitSettings.empty()) commands += ", " + options.ckermitSettings;
  // The list runs from left to right: the settings must precede the transfer, and the statistics
  // can only follow it. The braces keep a name with spaces in one piece.
  commands += send.empty() ? ", receive" : ", send {" + send + "}";
  commands += ", statistics /verbose, show protocol, exit";
  command_ = "exec kermit -Y -C \"" + commands + "\"";
}

KermitPeer::~KermitPeer() {
  // kermit goes first, while socat still holds its line open.
  Stop(kermit_);
  Stop(socat_);
}

// A joined line counts as ready at once for gkermit. Otherwise C-Kermit is started when both links
// are there; a call after waitExit has reaped it would start it again.
bool KermitPeer::waitReady(int ms) {
  if (gkermit_) return pty_ != dir_ + "/PTY" || gkermit_->waitReady(ms);
  for (int waited = 0; waited <= ms; waited += 5) {
    if (std::filesystem::exists(pty_) && (socat_ < 0 || std::filesystem::exists(dir_ + "/LINE"))) {
      if (kermit_ < 0) kermit_ = Spawn(dir_, command_, dir_ + "/peer.out");
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool KermitPeer::waitExit(int ms, int* status) {
  if (gkermit_) return gkermit_->waitExit(ms, status);
  return WaitChild(kermit_, ms, status);
}

std::string KermitPeer::output() const {
  return gkermit_ ? gkermit_->errors() : readFile(dir_ + "/peer.out");
}

// The label must follow a line break and one space. The result keeps that space but not the line
// end: in "x\n foo: 3\n", "foo" gives " foo: 3". Without a match it is empty.
std::string StatisticsLine(const std::string& output, const std::string& label) {
  const std::size_t at = output.find("\n " + label);
  if (at == std::string::npos) return "";
  const std::size_t end = output.find('\n', at + 1);
  return output.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

}  // namespace corvil::testing
