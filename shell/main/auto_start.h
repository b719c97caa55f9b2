// The automatic transfer starts: the last seven non-zero bytes decoded, and
// the three signatures a server sends to start a transfer without the user.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvil::shell {

enum class AutoStart {
  None,
  DaxDownload,  // "\r@@!@@\r"
  DaxUpload,    // "\r!!@!!\r"
  IteDownload,  // "\r$$!$$\r"
};

class AutoStartHistory {
 public:
  static constexpr size_t kLength = 7;

  // Appends a decoded byte (0 is ignored). When the history then equals a
  // signature it is emptied and the signature returned.
  AutoStart Push(uint8_t byte);
  void Clear() { count_ = 0; }
  size_t size() const { return count_; }

 private:
  // The last bytes, the latest in the low byte: every decoded byte passes
  // here, and a signature can only end on its closing CR.
  uint64_t bytes_ = 0;
  size_t count_ = 0;
};

// The text of a signature for the logs ("dax-download", ...).
const char* AutoStartName(AutoStart start);

}  // namespace corvil::shell
