// The start of a ZModem download announced by the far end: a sender begins
// with the hex ZRQINIT header, "**" ZDLE "B00". The received-data handler
// hands every byte it decodes while no transfer or photo runs to Push, which
// recognises the signature byte by byte, so that a signature split across
// two reads of the port still matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvil::transfer {

inline constexpr std::string_view kZmodemStartSignature{
    "**\x18"
    "B00",
    6};

class ZmodemStartDetector {
 public:
  // True when `byte` completes the signature; the detector then starts
  // over. Bytes replayed from a capture never start a transfer and make it
  // forget what it had seen.
  bool Push(std::uint8_t byte, bool replaying);
  void Reset() { matched_ = 0; }
  // How many bytes of the signature the last bytes received match.
  std::size_t matched() const { return matched_; }
  // Whether Push could change anything for `byte`: only the signature's
  // first byte begins a match. The receiving loop asks at every byte.
  bool Concerns(std::uint8_t byte) const {
    return matched_ > 0 || byte == static_cast<std::uint8_t>(kZmodemStartSignature[0]);
  }

 private:
  std::size_t matched_ = 0;
};

}  // namespace corvil::transfer
