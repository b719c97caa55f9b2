#include "transfer/frontend/zmodem_autostart.h"

namespace corvil::transfer {

bool ZmodemStartDetector::Push(std::uint8_t byte, bool replaying) {
  if (replaying) {
    matched_ = 0;
    return false;
  }
  const std::string_view sig = kZmodemStartSignature;
  // The longest start of the signature that the bytes seen, `byte` last,
  // end with ("***" still ends with "**").
  std::size_t k = matched_ + 1;
  while (k > 0) {
    const std::size_t prefix = k - 1;  // bytes kept before `byte`
    if (sig[prefix] == static_cast<char>(byte) &&
        sig.substr(0, prefix) == sig.substr(matched_ - prefix, prefix))
      break;
    --k;
  }
  matched_ = k;
  if (matched_ < sig.size()) return false;
  matched_ = 0;
  return true;
}

}  // namespace corvil::transfer
