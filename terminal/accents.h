// Accent removal on Windows-1252 letters. Typing and clickable words each
// have their own list: the keyboard also strips the tilde from Ã and ã,
// while a clicked word keeps Ã, ã, Õ and õ as they are (and so treats them
// as non-letters).
#pragma once

#include <cstdint>

namespace corvil::terminal {

// The base letter of an accented letter as the keyboard sends it on a 7-bit
// line (À-Ä, Ç, È-Ë, Ì-Ï, Ò-Ô, Ö, Ù-Ü and their lower-case forms); every
// other code is returned unchanged.
uint8_t TypedBaseLetter(uint8_t c);

// The base letter of an accented letter as clickable words compare it
// (À-Â, Ä, Ç, È-Ë, Ì-Ï, Ò-Ô, Ö, Ù-Ü and their lower-case forms); every other
// code is returned unchanged.
uint8_t WordBaseLetter(uint8_t c);

}  // namespace corvil::terminal
