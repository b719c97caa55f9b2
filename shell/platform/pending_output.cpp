#include "shell/platform/pending_output.h"

#include <cerrno>

namespace corvil::platform {

void PendingOutput::Clear() {
  bytes_.clear();
  start_ = 0;
}

bool PendingOutput::Drain(const std::function<ssize_t(const uint8_t*, size_t)>& write) {
  while (start_ < bytes_.size()) {
    const ssize_t n = write(bytes_.data() + start_, bytes_.size() - start_);
    if (n > 0) {
      start_ += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      return false;
    }
  }
  // Written bytes are dropped at once when all is out, else now and then.
  if (start_ == bytes_.size()) {
    Clear();
  } else if (start_ > 65536) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(start_));
    start_ = 0;
  }
  return true;
}

}  // namespace corvil::platform
