// A real lrzsz program behind socat, reachable through a pty link in its
// directory: lrzsz straight on a pty loses the end of its transfers.
#pragma once

#include <sys/types.h>

#include <string>

namespace corvil::testing {

class Peer {
 public:
  // Runs `command` (a shell command line) in `directory`, its stdio joined
  // to the pty `directory`/PTY.
  Peer(const std::string& directory, const std::string& command);
  // The same with the line given as a socat address, e.g. joining another
  // peer's pty: "OPEN:/path/PTY,raw,echo=0".
  Peer(const std::string& directory, const std::string& command, const std::string& lineAddress);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  const std::string& ptyPath() const { return pty_; }
  // The pty exists (bounded wait).
  bool waitReady(int ms = 5000);
  // The peer ended within `ms`; its exit status in `status`.
  bool waitExit(int ms, int* status = nullptr);
  // What the peer wrote on its standard error.
  std::string errors() const;

 private:
  std::string dir_, pty_;
  pid_t pid_ = -1;
};

// The whole content of a file ("" when there is none).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);
// "" when equal, else where they differ (binary data is never printed whole).
std::string difference(const std::string& got, const std::string& want);
// Deterministic pseudo-random bytes.
std::string randomBytes(std::size_t n, unsigned seed);
// A fresh, empty directory under the test tree.
std::string freshDir(const std::string& name);

}  // namespace corvil::testing
