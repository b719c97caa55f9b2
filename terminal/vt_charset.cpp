/*
 * Translates between DEC line-drawing bytes, Unicode characters and the one-byte codes the page
 * stores. The glyph table serves both directions: indexed by byte for display, searched by
 * character for incoming text. Incoming Unicode goes through a fixed order of attempts,
 * Windows-1252 first, then a marked drawing code, then a plain look-alike. The functions keep no
 * state, so they can be called in any order.
 */
#include "terminal/vt_charset.h"

#include "common/charset.h"

namespace corvil::terminal {

namespace {

// Bytes 0x60-0x7E of the set, as Unicode.
constexpr char32_t kGlyphs[31] = {
    0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1,  // ` a b c d e f g
    0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA,  // h i j k l m n o
    0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524, 0x2534, 0x252C,  // p q r s t u v w
    0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,          // x y z { | } ~
};

}  // namespace

// Four glyphs become unmarked Windows-1252 codes and '_' a blank; the rest of 0x60-0x7E keep their
// byte and get the mark. So 'q' gives {'q', true}, 'f' gives {0xB0, false}, and 'A' passes through
// unmarked.
DecGlyph DecGraphic(uint8_t byte) {
  switch (byte) {
    case '_':
      return {' ', false};
    case 'f':
      return {0xB0, false};
    case 'g':
      return {0xB1, false};
    case '}':
      return {0xA3, false};
    case '~':
      return {0xB7, false};
    default:
      break;
  }
  if (byte >= 0x60 && byte <= 0x7E) return {byte, true};
  return {byte, false};
}

// The table starts at 0x60: 'q' is 0x71, index 17, which is U+2500.
char32_t DecGraphicChar(uint8_t code) {
  return code >= 0x60 && code <= 0x7E ? kGlyphs[code - 0x60] : 0;
}

uint8_t DecGraphicAscii(uint8_t code) {
  if ((code >= 'j' && code <= 'n') || (code >= 't' && code <= 'w')) return '+';
  if (code >= 'o' && code <= 's') return '-';
  if (code == 'x') return '|';
  if (code == 'y') return '<';
  if (code == 'z') return '>';
  if (code == '|') return '#';
  return code == '{' ? 'n' : '#';
}

// Exact matches come first, by index: U+2500 sits at 17, so 0x60 + 17 gives 'q'. Entries up to
// 0xFF are passed over, because the page stores those as plain Windows-1252 codes. A double corner
// such as U+2554 misses the table and falls to the ranges, which give 'l'.
uint8_t DecGraphicOf(char32_t cp) {
  for (int i = 0; i < 31; ++i)
    if (kGlyphs[i] == cp && kGlyphs[i] > 0xFF) return static_cast<uint8_t>(0x60 + i);
  if (cp < 0x2500 || cp > 0x259F) return 0;
  // Heavy, double, dashed and rounded forms: the light line of the same
  // shape. Each entry is a range of the box-drawing block and its code.
  struct Range {
    char32_t first, last;
    uint8_t code;
  };
  static constexpr Range kRanges[] = {
      {0x2500, 0x2501, 'q'}, {0x2502, 0x2503, 'x'}, {0x2504, 0x2505, 'q'}, {0x2506, 0x2507, 'x'},
      {0x2508, 0x2509, 'q'}, {0x250A, 0x250B, 'x'}, {0x250C, 0x250F, 'l'}, {0x2510, 0x2513, 'k'},
      {0x2514, 0x2517, 'm'}, {0x2518, 0x251B, 'j'}, {0x251C, 0x2523, 't'}, {0x2524, 0x252B, 'u'},
      {0x252C, 0x2533, 'w'}, {0x2534, 0x253B, 'v'}, {0x253C, 0x254B, 'n'}, {0x254C, 0x254D, 'q'},
      {0x254E, 0x254F, 'x'}, {0x2550, 0x2550, 'q'}, {0x2551, 0x2551, 'x'}, {0x2552, 0x2554, 'l'},
      {0x2555, 0x2557, 'k'}, {0x2558, 0x255A, 'm'}, {0x255B, 0x255D, 'j'}, {0x255E, 0x2560, 't'},
      {0x2561, 0x2563, 'u'}, {0x2564, 0x2566, 'w'}, {0x2567, 0x2569, 'v'}, {0x256A, 0x256C, 'n'},
      {0x256D, 0x256D, 'l'}, {0x256E, 0x256E, 'k'}, {0x256F, 0x256F, 'j'}, {0x2570, 0x2570, 'm'},
      {0x2574, 0x2574, 'q'}, {0x2575, 0x2575, 'x'}, {0x2576, 0x2576, 'q'}, {0x2577, 0x2577, 'x'},
      {0x2578, 0x2578, 'q'}, {0x2579, 0x2579, 'x'}, {0x257A, 0x257A, 'q'}, {0x257B, 0x257B, 'x'},
      {0x257C, 0x257C, 'q'}, {0x257D, 0x257D, 'x'}, {0x257E, 0x257E, 'q'}, {0x257F, 0x257F, 'x'},
      {0x2588, 0x2588, 'a'}, {0x2591, 0x2593, 'a'},
  };
  // Both bounds are inclusive. Characters between the ranges, such as the diagonals U+2571-U+2573
  // and the half block U+2580, end as 0.
  for (const Range& r : kRanges)
    if (cp >= r.first && cp <= r.last) return r.code;
  return 0;
}

DecGlyph PageCharOf(char32_t cp) {
  if (CellWidth(cp) == 0) return {0, false};
  if (cp >= 0x80 && cp < 0xA0) return {0, false};  // C1 controls take no cell
  // The 0 passed here is the answer for a character without a code, so 0 means "go on to the next
  // attempt".
  const uint8_t plain = charset::ToCp1252(cp, 0);
  if (plain) return {plain, false};
  if (const uint8_t marked = DecGraphicOf(cp)) return {marked, true};
  switch (cp) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2015:
    case 0x2212:
      return {'-', false};
    case 0x2190:
    case 0x25C0:
    case 0x25C2:
    case 0x25C4:
      return {'<', false};
    case 0x2192:
    case 0x25B6:
    case 0x25B8:
    case 0x25BA:
      return {'>', false};
    case 0x2191:
    case 0x25B2:
    case 0x25B4:
      return {'^', false};
    case 0x2193:
    case 0x25BC:
    case 0x25BE:
      return {'v', false};
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2009:
      return {' ', false};
    default:
      return {'?', false};
  }
}

// Zero-width ranges are tested first. U+303F is left out of the wide block because it is a
// half-width character.
int CellWidth(char32_t cp) {
  if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) ||
      (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF)
    return 0;
  if ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
      (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD))
    return 2;
  return 1;
}

}  // namespace corvil::terminal
