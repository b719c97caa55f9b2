// The three Kermit block checks, computed over a packet's LEN, SEQ, TYPE and
// data characters and sent as characters + 32: type 1 the 6-bit folded sum
// (one character), type 2 the 12-bit sum (two), type 3 the CRC-16 with the
// reflected polynomial 0x8408 and initial value 0 (three).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::kermit {

int CheckLength(int type);  // characters of a block check of that type

// The value of the check (6, 12 or 16 bits) over `chars`.
unsigned CheckValue(int type, std::string_view chars);
// The characters that carry a check value.
std::string CheckChars(int type, unsigned value);

// The 16-bit CRC alone, and the 6-bit folded sum of the long packets' header.
std::uint16_t Crc16(std::string_view chars);
unsigned FoldedSum(std::string_view chars);

}  // namespace corvil::kermit
