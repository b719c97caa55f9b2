#include "transfer/workerlink/photo_bitmap.h"

namespace corvil::transfer {
namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Get16(const uint8_t* b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::vector<uint8_t> BitmapHeader(const BitmapInfo& info, const std::vector<uint8_t>& greys) {
  std::vector<uint8_t> b(kBitmapHeaderBytes + 4 * info.colours_used, 0);
  Put32(b, 0, kBitmapHeaderBytes);
  Put32(b, 4, static_cast<uint32_t>(info.width));
  Put32(b, 8, static_cast<uint32_t>(info.height));
  Put16(b, 12, 1);
  Put16(b, 14, static_cast<uint16_t>(info.bit_count));
  Put32(b, 24, static_cast<uint32_t>(info.x_pels_per_metre));
  Put32(b, 28, static_cast<uint32_t>(info.y_pels_per_metre));
  Put32(b, 32, info.colours_used);
  for (size_t i = 0; i < greys.size() && i < info.colours_used; ++i) {
    const size_t at = kBitmapHeaderBytes + 4 * i;
    b[at] = b[at + 1] = b[at + 2] = greys[i];  // blue, green, red, 0
  }
  return b;
}

bool ParseBitmapHeader(const uint8_t* bytes, size_t n, BitmapInfo& info) {
  if (n < kBitmapHeaderBytes || Get32(bytes, 0) != kBitmapHeaderBytes || Get16(bytes, 12) != 1)
    return false;
  info.width = static_cast<int32_t>(Get32(bytes, 4));
  info.height = static_cast<int32_t>(Get32(bytes, 8));
  info.bit_count = Get16(bytes, 14);
  info.colours_used = Get32(bytes, 32);
  info.x_pels_per_metre = static_cast<int32_t>(Get32(bytes, 24));
  info.y_pels_per_metre = static_cast<int32_t>(Get32(bytes, 28));
  if (info.bit_count != 8 && info.bit_count != 4) return false;
  if (info.colours_used != (info.bit_count == 8 ? 256u : 16u)) return false;
  if (n < kBitmapHeaderBytes + 4 * info.colours_used) return false;
  if (info.width <= 0 || info.height <= 0 || info.width % 8 != 0) return false;
  return info.row_bytes() <= kMaxRowBytes;
}

uint32_t HeaderColour(const uint8_t* bytes, int index) {
  const uint8_t* q = bytes + kBitmapHeaderBytes + 4 * index;
  return static_cast<uint32_t>(q[2]) << 16 | q[1] << 8 | q[0];
}

}  // namespace corvil::transfer
