#include "workers/dax/crc.h"

#include <array>
#include <cstdio>

namespace corvil::dax {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t c = static_cast<std::uint16_t>(i << 8);
    for (int b = 0; b < 8; ++b)
      c = static_cast<std::uint16_t>(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int b = 0; b < 8; ++b) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kCrc16 = MakeCrc16Table();
constexpr auto kCrc32 = MakeCrc32Table();
constexpr std::size_t kFileBlock = 512;

}  // namespace

std::uint16_t Crc16Byte(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc << 8) ^ kCrc16[((crc >> 8) ^ byte) & 0xFF]);
}

std::uint16_t Crc16(const std::uint8_t* data, std::size_t n, std::uint16_t crc) {
  for (std::size_t i = 0; i < n; ++i) crc = Crc16Byte(crc, data[i]);
  return crc;
}

std::uint16_t Crc16(std::string_view text) {
  return Crc16(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::uint16_t SentCrc16(std::string_view text) { return text.size() < 4 ? 0 : Crc16(text); }

std::uint32_t FileCrc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc) {
  for (std::size_t i = 0; i < n; ++i) crc = kCrc32[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

std::string FileCrc32Text(const std::string& path) {
  std::uint32_t crc = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t block[kFileBlock];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
      crc = FileCrc32(block, n, crc);
    std::fclose(f);
  }
  char text[12];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", static_cast<unsigned>(crc >> 24),
                static_cast<unsigned>((crc >> 16) & 0xFF), static_cast<unsigned>((crc >> 8) & 0xFF),
                static_cast<unsigned>(crc & 0xFF));
  return text;
}

}  // namespace corvil::dax
