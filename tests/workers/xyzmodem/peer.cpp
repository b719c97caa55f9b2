#include "tests/workers/xyzmodem/peer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace corvil::testing {
namespace fs = std::filesystem;

Peer::Peer(const std::string& directory, const std::string& command)
    : Peer(directory, command, "pty,raw,echo=0,link=" + directory + "/PTY") {}

Peer::Peer(const std::string& directory, const std::string& command, const std::string& lineAddress)
    : dir_(directory), pty_(directory + "/PTY") {
  std::string script = directory + "/peer.sh";
  writeFile(script,
            "#!/bin/sh\ncd \"" + directory + "\" || exit 1\nexec " + command + " 2>peer.err\n");
  ::chmod(script.c_str(), 0755);
  const std::string& ptyAddress = lineAddress;
  std::string execAddress = "EXEC:" + script;
  std::string socatLog = directory + "/socat.err";
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    int err = ::open(socatLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::execlp("socat", "socat", "-d", "-t", "0.05", ptyAddress.c_str(), execAddress.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

Peer::~Peer() {
  if (pid_ <= 0) return;
  if (!waitExit(0)) {
    ::kill(-pid_, SIGTERM);
    if (!waitExit(1000)) {
      ::kill(-pid_, SIGKILL);
      waitExit(1000);
    }
  }
}

bool Peer::waitReady(int ms) {
  for (int waited = 0; waited <= ms; waited += 5) {
    if (fs::exists(pty_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool Peer::waitExit(int ms, int* status) {
  if (pid_ <= 0) return true;
  for (int waited = 0;; waited += 5) {
    int st = 0;
    pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      if (status) *status = st;
      return true;
    }
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Peer::errors() const { return readFile(dir_ + "/peer.err"); }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "got " + std::to_string(got.size()) + " bytes, want " + std::to_string(want.size()) +
         ", first difference at " + std::to_string(i);
}

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

std::string freshDir(const std::string& name) {
  std::string dir = std::string(CORVIL_TEST_TMP) + "/xyzmodem/" + name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace corvil::testing
