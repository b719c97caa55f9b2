// The data field of Kermit packets: control characters quoted (the quote
// followed by the character XOR 0x40), bytes with bit 7 set preceded by the
// 8-bit prefix on lines that carry 7 bits, runs of a byte as the repeat
// prefix, a count + 32 and the byte; the prefix characters themselves are
// quoted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::kermit {

// The prefixes in use on one side of a transfer; 0 when there is none.
struct Prefixes {
  char quote = '#';
  char eightBit = 0;
  char repeat = 0;
};

// Encodes bytes from `data` (up to `n`) into `out` while the field stays
// within `room` characters; gives how many bytes it took. It always takes at
// least one byte when `n` is not 0 and `room` holds the longest encoding (5).
std::size_t EncodeData(const Prefixes& p, const std::uint8_t* data, std::size_t n, std::size_t room,
                       std::string& out);

// The bytes a data field stands for; a prefix left without its character at
// the end of the field is dropped.
void DecodeData(const Prefixes& p, std::string_view field, std::vector<std::uint8_t>& out);

}  // namespace corvil::kermit
