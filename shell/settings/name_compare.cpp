#include "shell/settings/name_compare.h"

namespace corvil::settings {

uint8_t LowerCp1252(uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
  // À-Þ pair with à-þ; × (0xD7) has no lower-case form.
  if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return byte + 0x20;
  switch (byte) {
    case 0x8A:
      return 0x9A;  // Š
    case 0x8C:
      return 0x9C;  // Œ
    case 0x8E:
      return 0x9E;  // Ž
    case 0x9F:
      return 0xFF;  // Ÿ
    default:
      return byte;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerCp1252(static_cast<uint8_t>(a[i])) != LowerCp1252(static_cast<uint8_t>(b[i])))
      return false;
  return true;
}

}  // namespace corvil::settings
