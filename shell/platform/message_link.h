// One program's end of the socket to another program: frames out through a
// buffer that never blocks the writer, frames in as they arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "shell/platform/link_frame.h"
#include "shell/platform/pending_output.h"

namespace corvil::platform {

class MessageLink {
 public:
  // Takes ownership of `fd` (a connected stream socket) and makes it non-blocking.
  MessageLink(int fd, uint8_t peer);
  ~MessageLink();
  MessageLink(const MessageLink&) = delete;
  MessageLink& operator=(const MessageLink&) = delete;

  int fd() const { return fd_; }
  uint8_t peer() const { return peer_; }
  void set_peer(uint8_t peer) { peer_ = peer; }
  bool alive() const { return alive_; }

  // Queues a frame and writes what the socket takes now. False when the link
  // is dead or its outgoing buffer is full (the peer stopped reading).
  bool Queue(const LinkFrame& f);
  // Writes buffered frames; marks the link dead on a write error.
  void Flush();
  bool WantsWrite() const { return alive_ && !out_.empty(); }

  // Reads what the socket holds and appends the complete frames to `frames`.
  // End of stream, a read error or a malformed frame mark the link dead.
  void Read(std::deque<LinkFrame>& frames);

 private:
  void Die();

  int fd_;
  uint8_t peer_;
  bool alive_ = true;
  std::vector<uint8_t> in_;
  PendingOutput out_;
};

}  // namespace corvil::platform
