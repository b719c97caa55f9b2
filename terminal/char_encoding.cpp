#include "terminal/char_encoding.h"

#include "common/charset.h"
#include "common/ids.h"
#include "terminal/accents.h"

namespace corvil::terminal {
namespace {

TypedBytes One(uint8_t a) { return {{a}, 1}; }
TypedBytes Two(uint8_t a, uint8_t b) { return {{a, b}, 2}; }
TypedBytes Three(uint8_t a, uint8_t b, uint8_t c) { return {{a, b, c}, 3}; }

// The G2 symbols of the Videotex set, by typed code.
struct Symbol {
  uint8_t typed, g2;
};
constexpr Symbol kG2Symbols[] = {
    {0x1C, '&'}, {0x1D, '$'}, {0x81, ','}, {0x82, '-'},  {0x83, '.'}, {0x84, '/'},
    {0x8C, 'j'}, {0x9C, 'z'}, {0xA3, '#'}, {0xA7, '\''}, {0xB0, '0'}, {0xB1, '1'},
    {0xBC, '<'}, {0xBD, '='}, {0xBE, '>'}, {0xDF, '{'},  {0xF7, '8'},
};

// The G2 accent of a Latin-1 letter (0xC0-0xFF), 0 when it has none: grave
// 'A', acute 'B', circumflex 'C', diaeresis 'H', cedilla 'K'.
uint8_t G2Accent(uint8_t c) {
  switch (c & 0xDF) {  // upper and lower case alike
    case 0xC0:
    case 0xC8:
    case 0xCC:
    case 0xD2:
    case 0xD9:
      return 'A';
    case 0xC1:
    case 0xC9:
    case 0xCD:
    case 0xD3:
    case 0xDA:
      return 'B';
    case 0xC2:
    case 0xCA:
    case 0xCE:
    case 0xD4:
    case 0xDB:
      return 'C';
    case 0xC4:
    case 0xCB:
    case 0xCF:
    case 0xD6:
    case 0xDC:
      return 'H';
    case 0xC7:
      return 'K';
    default:
      return 0;
  }
}

TypedBytes Videotex40(uint8_t c) {
  for (const Symbol& s : kG2Symbols)
    if (s.typed == c) return Two(kSs2, s.g2);
  if (c < 0x80) return One(c);
  if (c >= 0xC0) {
    const uint8_t accent = G2Accent(c);
    if (accent != 0) return Three(kSs2, accent, TypedBaseLetter(c));
  }
  return {};
}

// The French national variant of the 80-column Videotex mode.
struct National {
  uint8_t typed, sent;
};
constexpr National kFrench[] = {
    {0xA3, '#'},  {0xA7, ']'}, {0xB0, '['}, {0xE0, '@'},
    {0xE7, '\\'}, {0xE8, '}'}, {0xE9, '{'}, {0xF9, '|'},
};

TypedBytes Unaccented(uint8_t c) {
  const uint8_t base = TypedBaseLetter(c);
  if (base < 0x80) return One(base);
  return {};
}

TypedBytes Text(uint8_t c, int mode, int data_bits) {
  if (c == 0x8C) return Two('O', 'E');
  if (c == 0x9C) return Two('o', 'e');
  if (c < 0x80) return One(c);
  if (data_bits != 7) {
    if (mode != mode::Bbs) return One(c);
    // The PC code page has most accented letters; the others go without
    // their accent, and what has neither form is dropped.
    const uint8_t oem = charset::ToCp437(charset::FromCp1252(c), 0);
    if (oem != 0) return One(oem);
    return Unaccented(c);
  }
  if (mode == mode::Videotex80)
    for (const National& n : kFrench)
      if (n.typed == c) return Three(kShiftOut, n.sent, kShiftIn);
  return Unaccented(c);
}

}  // namespace

TypedBytes EncodeTyped(uint8_t c, int mode, int data_bits) {
  if (mode == mode::Videotex40) return Videotex40(c);
  return Text(c, mode, data_bits);
}

}  // namespace corvil::terminal
