#include "comm/dial_number.h"

#include <cstdint>

namespace corvil::comm {
namespace {

bool IsLetter(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Windows-1252: Š Œ Ž š œ ž Ÿ ª µ º and the Latin-1 letters.
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      break;
  }
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

}  // namespace

std::string DialingPart(std::string_view number) {
  const size_t amp = number.find('&');
  if (amp != std::string_view::npos) return std::string(number.substr(0, amp));
  size_t end = 0;
  while (end < number.size() && !IsLetter(static_cast<uint8_t>(number[end]))) ++end;
  return std::string(number.substr(0, end));
}

}  // namespace corvil::comm
