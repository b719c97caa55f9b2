// What one typed character becomes on the line, by display mode and data
// bits: Videotex G2 sequences in 40 columns, the French national variant
// between SO and SI on 7-bit 80-column Videotex lines, the PC code page in
// BBS mode on 8-bit lines, accents removed elsewhere on 7-bit lines.
// Characters that have no form in the mode give no bytes.
#pragma once

#include <cstdint>

namespace corvil::terminal {

constexpr uint8_t kSs2 = 0x19;
constexpr uint8_t kShiftOut = 0x0E;
constexpr uint8_t kShiftIn = 0x0F;

struct TypedBytes {
  uint8_t bytes[3] = {};
  int count = 0;
};

// `c` is a Windows-1252 code, as the page stores it (0x81-0x84 are the
// Videotex arrows); `data_bits` is 7 or 8 (anything else counts as 8).
TypedBytes EncodeTyped(uint8_t c, int mode, int data_bits);

}  // namespace corvil::terminal
