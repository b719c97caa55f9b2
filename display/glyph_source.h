// The readable text form of our glyph masters (display/glyphs/*.txt):
//
//   ; a comment line
//   size 8 10            cell width and height of the glyphs that follow
//   0x41 A               a glyph: its code in hexadecimal, then any label
//   ..###...             then one line per pixel row, '#' lit, '.' clear
//   ...
//
// Blank lines and comments may stand between glyphs, not inside one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "display/glyph_bitmap.h"

namespace corvil::glyphs {

struct GlyphSource {
  int width = 0;
  int height = 0;
  std::map<uint8_t, GlyphBitmap> glyphs;
};

// Adds the glyphs of `text` to `out` (whose size, once set, every file must
// share). Returns an empty string, or "name:line: what is wrong".
std::string ParseGlyphSource(std::string_view text, std::string_view name, GlyphSource& out);

}  // namespace corvil::glyphs
