// The characters of the extended emulation in mode 142: the DEC special
// graphics set (ESC ( 0), and what the page stores for a Unicode character.
//
// In the extended emulation a cell showing one of its glyphs keeps the
// designating byte ('q', 'x', ...) and is marked with the attribute bit that
// mode 140 uses for downloaded glyphs; the glyphs Windows-1252 has (degree,
// plus-minus, pound, middle dot, blank) are stored as those codes instead.
#pragma once

#include <cstdint>

namespace corvil::terminal {

// What a byte of the set shows: `marked` tells whether the cell needs the
// mark, `code` is what it stores.
struct DecGlyph {
  uint8_t code;
  bool marked;
};
DecGlyph DecGraphic(uint8_t byte);

// The Unicode character of a marked cell's code (0 when it is none).
char32_t DecGraphicChar(uint8_t code);

// A plain-text stand-in for a marked cell: '+' for corners and crossings,
// '-' and '|' for lines.
uint8_t DecGraphicAscii(uint8_t code);

// The marked code of a Unicode line-drawing or block character that
// Windows-1252 lacks (heavy, double and rounded lines fall back on the
// light ones), or 0.
uint8_t DecGraphicOf(char32_t cp);

// What a Unicode character received in UTF-8 is stored as: its
// Windows-1252 code; a marked line-drawing code; the nearest plain
// character for a few arrows and dashes; else '?'. Code 0 for a character
// that takes no cell of its own (combining marks, joiners).
DecGlyph PageCharOf(char32_t cp);

// The cells a character takes on a terminal: 0, 1, or 2 for the wide
// characters of East Asian scripts and the emoji.
int CellWidth(char32_t cp);

}  // namespace corvil::terminal
