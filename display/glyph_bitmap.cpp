#include "display/glyph_bitmap.h"

#include <bit>

namespace corvil::glyphs {

GlyphBitmap::GlyphBitmap(int w, int h) {
  if (w < 1 || w > kMaxWidth || h < 1 || h > kMaxHeight) return;
  width = w;
  height = h;
  rows.assign(h, 0);
}

bool GlyphBitmap::At(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return false;
  return (rows[y] >> (31 - x)) & 1u;
}

void GlyphBitmap::Set(int x, int y, bool lit) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  const uint32_t bit = 1u << (31 - x);
  rows[y] = lit ? rows[y] | bit : rows[y] & ~bit;
}

int GlyphBitmap::LitCount() const {
  int n = 0;
  for (uint32_t r : rows) n += std::popcount(r);
  return n;
}

GlyphBitmap DoubleWidth(const GlyphBitmap& g) {
  GlyphBitmap out(g.width * 2, g.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Set(x, y, g.At(x / 2, y));
  return out;
}

GlyphBitmap DoubleHeight(const GlyphBitmap& g) {
  GlyphBitmap out(g.width, g.height * 2);
  for (int y = 0; y < out.height; ++y)
    if (!out.empty()) out.rows[y] = g.rows[y / 2];
  return out;
}

GlyphBitmap DoubleSize(const GlyphBitmap& g) { return DoubleHeight(DoubleWidth(g)); }

GlyphBitmap ScaleThreeHalves(const GlyphBitmap& g) {
  GlyphBitmap out(g.width * 3 / 2, g.height * 3 / 2);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      if (!g.At(x, y)) continue;
      const int X = x * 3 / 2, Y = y * 3 / 2;
      // Set() ignores the pixels that would fall outside an odd-sized result.
      out.Set(X, Y);
      out.Set(X + 1, Y);
      out.Set(X, Y + 1);
      out.Set(X + 1, Y + 1);
    }
  return out;
}

}  // namespace corvil::glyphs
