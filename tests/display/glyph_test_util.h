// Bitmaps written as pictures: one string per row, '#' lit, '.' clear.
#pragma once

#include <string>
#include <vector>

#include "display/glyph_bitmap.h"

namespace corvil::glyphs {

inline GlyphBitmap Picture(const std::vector<std::string>& rows) {
  GlyphBitmap g(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.Set(x, y, rows[y].at(x) == '#');
  return g;
}

inline std::string Show(const GlyphBitmap& g) {
  std::string s;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) s += g.At(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

}  // namespace corvil::glyphs
