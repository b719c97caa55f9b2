// The picture of Corvil_Bitmap and Corvil_PutRow: a device-independent
// bitmap header (BITMAPINFOHEADER, 16- and 32-bit fields little-endian)
// followed by its colour table, then rows of 8-bit indexes, or of 4-bit
// indexes two to a byte (the first pixel in the high nibble).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvil::transfer {

constexpr size_t kBitmapHeaderBytes = 40;
// A row travels in the 8192-byte text area of the transfer block.
constexpr size_t kMaxRowBytes = 8192;

struct BitmapInfo {
  int32_t width = 0;   // pixels, a multiple of 8
  int32_t height = 0;  // pixels, a multiple of 10
  int bit_count = 8;   // 8, or 4 when 16 colours or fewer are used
  uint32_t colours_used = 256;
  int32_t x_pels_per_metre = 0, y_pels_per_metre = 0;
  size_t row_bytes() const {
    return bit_count == 8 ? static_cast<size_t>(width) : static_cast<size_t>(width) / 2;
  }
};

// The header and colour table; `greys` are the grey levels of the used
// colours in order (the other entries stay zero).
std::vector<uint8_t> BitmapHeader(const BitmapInfo& info, const std::vector<uint8_t>& greys);
// Reads a header back from `n` bytes; false when it is not one a worker
// makes (size, planes, bit count, colour count, dimensions, a row that
// does not fit the text area, a colour table beyond `n`).
bool ParseBitmapHeader(const uint8_t* bytes, size_t n, BitmapInfo& info);
// Entry `index` of the colour table as 0xRRGGBB.
uint32_t HeaderColour(const uint8_t* bytes, int index);

}  // namespace corvil::transfer
