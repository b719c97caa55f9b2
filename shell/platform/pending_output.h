// Bytes waiting for a non-blocking descriptor: queued whole, written as far
// as the descriptor takes them, the rest kept for the next try.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvil::platform {

class PendingOutput {
 public:
  void Append(const uint8_t* bytes, size_t n) { bytes_.insert(bytes_.end(), bytes, bytes + n); }
  size_t size() const { return bytes_.size() - start_; }
  bool empty() const { return size() == 0; }
  void Clear();

  // Writes with `write` (a write(2)-shaped call) until everything is out or
  // the descriptor would block. False when the descriptor failed: the
  // caller gives it up.
  bool Drain(const std::function<ssize_t(const uint8_t*, size_t)>& write);

 private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;  // the first byte not yet written
};

}  // namespace corvil::platform
