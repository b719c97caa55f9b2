/*
 * Computes a packet's check as a number and turns it into printable characters. CheckValue picks
 * the sum or the CRC, and CheckChars splits the result into groups of up to six bits. Both, like
 * CheckLength, treat a type other than 2 or 3 as type 1, so length, value and characters agree.
 */
#include "workers/kermit/block_check.h"

#include <array>

namespace corvil::kermit {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0x8408 : crc >> 1;
    table[i] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

unsigned Sum(std::string_view chars) {
  unsigned sum = 0;
  for (char c : chars) sum += static_cast<unsigned char>(c);
  return sum;
}

char ToChar(unsigned v) { return static_cast<char>(v + 32); }

}  // namespace

int CheckLength(int type) { return type == 2 ? 2 : type == 3 ? 3 : 1; }

std::uint16_t Crc16(std::string_view chars) {
  unsigned crc = 0;
  for (char c : chars) crc = (crc >> 8) ^ kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
  return static_cast<std::uint16_t>(crc);
}

unsigned FoldedSum(std::string_view chars) {
  const unsigned sum = Sum(chars);
  // Adds bits 6 and 7 to the low six: a sum of 453 (0x1C5) becomes 453 + 3 = 456, whose low six
  // bits are 8.
  return (sum + ((sum & 0xC0) >> 6)) & 0x3F;
}

unsigned CheckValue(int type, std::string_view chars) {
  if (type == 2) return Sum(chars) & 0xFFF;
  if (type == 3) return Crc16(chars);
  return FoldedSum(chars);
}

std::string CheckChars(int type, unsigned value) {
  if (type == 2) return {ToChar((value >> 6) & 0x3F), ToChar(value & 0x3F)};
  // The 16 bits split as 4 + 6 + 6.
  if (type == 3)
    return {ToChar((value >> 12) & 0x0F), ToChar((value >> 6) & 0x3F), ToChar(value & 0x3F)};
  return {ToChar(value & 0x3F)};
}

}  // namespace corvil::kermit
