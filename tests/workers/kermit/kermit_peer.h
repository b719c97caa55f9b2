// The real Kermit programs as peers of the engine: gkermit behind socat (its
// standard input and output on a pty), C-Kermit opening the far end of a
// socat pty pair by name. The near end is `dir`/PTY, unless the peer joins a
// line that exists.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "tests/workers/xyzmodem/peer.h"

namespace corvil::testing {

enum class PeerKind { GKermit, CKermit };

// The options of the far end beyond its defaults.
struct PeerOptions {
  bool evenParity = false;
  // C-Kermit commands run before the transfer (comma-separated).
  std::string ckermitSettings;
  // An existing pty to join (the far end of corvil's line) instead of a
  // pty pair of the peer's own.
  std::string line;
};

class KermitPeer {
 public:
  // `send` names the file in `dir` the peer sends; empty: the peer receives.
  KermitPeer(PeerKind kind, const std::string& dir, const std::string& send,
             const PeerOptions& options = {});
  ~KermitPeer();
  KermitPeer(const KermitPeer&) = delete;
  KermitPeer& operator=(const KermitPeer&) = delete;

  const std::string& ptyPath() const { return pty_; }
  bool waitReady(int ms = 5000);
  bool waitExit(int ms, int* status = nullptr);
  // What C-Kermit printed: its statistics and protocol parameters.
  std::string output() const;

 private:
  std::string dir_, pty_;
  std::unique_ptr<Peer> gkermit_;
  pid_t socat_ = -1, kermit_ = -1;
  std::string command_;
};

// The C-Kermit line of "statistics /verbose" that starts with `label`.
std::string StatisticsLine(const std::string& output, const std::string& label);

}  // namespace corvil::testing
