#include "workers/xyzmodem/crc.h"

#include <array>

namespace corvil::xyzmodem {
namespace {

constexpr std::array<std::uint16_t, 256> makeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t c = static_cast<std::uint16_t>(i << 8);
    for (int k = 0; k < 8; ++k)
      c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<std::uint32_t, 256> makeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}

// Eight tables, so that eight bytes are folded in at once.
constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrc32Slices() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  t[0] = makeCrc32Table();
  for (int k = 1; k < 8; ++k)
    for (int i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr auto kCrc16Table = makeCrc16Table();
constexpr auto kCrc32Slices = makeCrc32Slices();
constexpr const auto& kCrc32Table = kCrc32Slices[0];

}  // namespace

std::uint16_t crc16Byte(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc << 8) ^ kCrc16Table[((crc >> 8) ^ byte) & 0xFF]);
}

std::uint16_t crc16(const std::uint8_t* data, std::size_t n, std::uint16_t crc) {
  for (std::size_t i = 0; i < n; ++i) crc = crc16Byte(crc, data[i]);
  return crc;
}

std::uint32_t crc32Byte(std::uint32_t crc, std::uint8_t byte) {
  return kCrc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
  const auto& t = kCrc32Slices;
  for (; n >= 8; n -= 8, data += 8) {
    std::uint32_t lo =
        crc ^ (data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
  }
  for (; n; --n) crc = crc32Byte(crc, *data++);
  return crc;
}

std::uint8_t checksum8(const std::uint8_t* data, std::size_t n) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += data[i];
  return static_cast<std::uint8_t>(sum);
}

}  // namespace corvil::xyzmodem
