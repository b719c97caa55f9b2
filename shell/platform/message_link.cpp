#include "shell/platform/message_link.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvil::platform {
namespace {
// About 65000 frames: a peer that stops reading for that long is stuck.
constexpr size_t kMaxOutgoing = 1u << 20;
}  // namespace

MessageLink::MessageLink(int fd, uint8_t peer) : fd_(fd), peer_(peer) {
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) alive_ = false;
}

MessageLink::~MessageLink() {
  if (fd_ >= 0) close(fd_);
}

void MessageLink::Die() {
  alive_ = false;
  out_.Clear();
}

bool MessageLink::Queue(const LinkFrame& f) {
  if (!alive_) return false;
  if (out_.size() + kFrameSize > kMaxOutgoing) return false;
  const auto bytes = EncodeFrame(f);
  out_.Append(bytes.data(), bytes.size());
  Flush();
  return alive_;
}

void MessageLink::Flush() {
  if (!alive_) return;
  const bool ok = out_.Drain(
      [this](const uint8_t* bytes, size_t n) { return send(fd_, bytes, n, MSG_NOSIGNAL); });
  if (!ok) Die();
}

void MessageLink::Read(std::deque<LinkFrame>& frames) {
  uint8_t buf[4096];
  while (alive_) {
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      in_.insert(in_.end(), buf, buf + n);
      size_t used = 0;
      while (in_.size() - used >= kFrameSize) {
        LinkFrame f;
        if (!DecodeFrame(in_.data() + used, f)) {
          Die();
          return;
        }
        frames.push_back(f);
        used += kFrameSize;
      }
      in_.erase(in_.begin(), in_.begin() + static_cast<ptrdiff_t>(used));
      if (static_cast<size_t>(n) < sizeof buf) return;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      Die();
      return;
    }
  }
}

}  // namespace corvil::platform
