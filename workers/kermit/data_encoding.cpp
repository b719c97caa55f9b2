#include "workers/kermit/data_encoding.h"

namespace corvil::kermit {
namespace {

// The characters that stand for one byte, without a repeat count: up to
// three (8-bit prefix, quote, character). Gives how many.
int EncodeByte(const Prefixes& p, std::uint8_t b, char* out) {
  int n = 0;
  if (p.eightBit != 0 && (b & 0x80) != 0) {
    out[n++] = p.eightBit;
    b &= 0x7F;
  }
  const std::uint8_t low = b & 0x7F;
  if (low < 0x20 || low == 0x7F) {
    out[n++] = p.quote;
    b ^= 0x40;
  } else if (low == static_cast<std::uint8_t>(p.quote) ||
             (p.eightBit != 0 && low == static_cast<std::uint8_t>(p.eightBit)) ||
             (p.repeat != 0 && low == static_cast<std::uint8_t>(p.repeat))) {
    out[n++] = p.quote;
  }
  out[n++] = static_cast<char>(b);
  return n;
}

constexpr std::size_t kMaxRepeat = 94;

}  // namespace

std::size_t EncodeData(const Prefixes& p, const std::uint8_t* data, std::size_t n, std::size_t room,
                       std::string& out) {
  std::size_t taken = 0;
  char piece[5];
  while (taken < n) {
    std::size_t run = 1;
    if (p.repeat != 0)
      while (taken + run < n && run < kMaxRepeat && data[taken + run] == data[taken]) ++run;
    const int length = EncodeByte(p, data[taken], piece + 2);
    // A run is worth its two characters from three bytes on, or from two
    // when the byte takes more than one character.
    const char* encoded = piece + 2;
    std::size_t size = static_cast<std::size_t>(length);
    if (run >= 3 || (run == 2 && length > 1)) {
      piece[0] = p.repeat;
      piece[1] = static_cast<char>(run + 32);
      encoded = piece;
      size += 2;
    } else {
      run = 1;
    }
    if (out.size() + size > room) break;
    out.append(encoded, size);
    taken += run;
  }
  return taken;
}

void DecodeData(const Prefixes& p, std::string_view field, std::vector<std::uint8_t>& out) {
  const std::size_t n = field.size();
  for (std::size_t i = 0; i < n;) {
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(field[k]); };
    std::size_t count = 1;
    if (p.repeat != 0 && field[i] == p.repeat) {
      if (i + 1 >= n) return;
      count = static_cast<std::size_t>((at(i + 1) - 32) & 0x7F);
      i += 2;
      if (i >= n) return;
    }
    std::uint8_t high = 0;
    if (p.eightBit != 0 && field[i] == p.eightBit) {
      high = 0x80;
      if (++i >= n) return;
    }
    std::uint8_t b = at(i);
    if (field[i] == p.quote) {
      if (++i >= n) return;
      b = at(i);
      const std::uint8_t low = b & 0x7F;
      // A quoted control character; anything else quoted stands for itself.
      if ((low >= 0x40 && low <= 0x5F) || low == 0x3F) b ^= 0x40;
    }
    ++i;
    b |= high;
    out.insert(out.end(), count, b);
  }
}

}  // namespace corvil::kermit
