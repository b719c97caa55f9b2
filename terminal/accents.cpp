#include "terminal/accents.h"

namespace corvil::terminal {
namespace {

// The base of the Latin-1 letters 0xC0-0xDF; '\0' where there is none. The
// lower-case letters 0xE0-0xFF are the same table plus 0x20.
constexpr char kTypedBase[32] = {'A', 'A', 'A', 'A', 'A', 0,   0,   'C',  // À Á Â Ã Ä Å Æ Ç
                                 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // È É Ê Ë Ì Í Î Ï
                                 0,   0,   'O', 'O', 'O', 0,   'O', 0,    // Ð Ñ Ò Ó Ô Õ Ö ×
                                 0,   'U', 'U', 'U', 'U', 0,   0,   0};   // Ø Ù Ú Û Ü Ý Þ ß

uint8_t Base(uint8_t c, bool keep_tilde) {
  if (c < 0xC0) return c;
  const int k = c & 0x1F;
  if (keep_tilde && k == 0x03) return c;  // Ã ã
  const char base = kTypedBase[k];
  if (base == 0) return c;
  return static_cast<uint8_t>(c >= 0xE0 ? base + 0x20 : base);
}

}  // namespace

uint8_t TypedBaseLetter(uint8_t c) { return Base(c, false); }

uint8_t WordBaseLetter(uint8_t c) { return Base(c, true); }

}  // namespace corvil::terminal
