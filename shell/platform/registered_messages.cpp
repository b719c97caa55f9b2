#include "shell/platform/registered_messages.h"

#include "shell/platform/window_messages.h"

namespace corvil::platform {

// FNV-1a over the upper-cased name, folded into the 14-bit registered range.
// The names the programs use are checked for collisions by the tests.
uint16_t RegisterWindowMessage(std::string_view name) {
  if (name.empty()) return 0;
  uint32_t h = 2166136261u;
  for (char c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    h ^= b;
    h *= 16777619u;
  }
  const uint32_t folded = (h >> 14) ^ h;
  return static_cast<uint16_t>(wm::FirstRegistered | (folded & 0x3FFFu));
}

}  // namespace corvil::platform
