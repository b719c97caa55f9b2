// Glyph pixels written into the surface, against a pixel-by-pixel reading of
// the bitmap: every width the row writers know, clipped on every side.
#include <gtest/gtest.h>

#include <random>

#include "display/glyph_bitmap.h"
#include "display/surface.h"

namespace corvil::display {
namespace {

constexpr QRgb kFg = 0xFF10E020, kBg = 0xFF2030C0, kOld = 0xFF777777;

glyphs::GlyphBitmap RandomGlyph(std::mt19937& rng, int width, int height) {
  glyphs::GlyphBitmap g(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g.Set(x, y, rng() & 1);
  return g;
}

// What PutGlyph (opaque) or PutGlyphLit should leave at (x, y).
QRgb Expected(const glyphs::GlyphBitmap& g, QPoint at, int first_row, const QRect& clip, int x, int y,
              bool opaque) {
  const QRect cell(at, QSize(g.width, g.height - first_row));
  if (!cell.contains(x, y) || !clip.contains(x, y)) return kOld;
  if (g.At(x - at.x(), y - at.y() + first_row)) return kFg;
  return opaque ? kBg : kOld;
}

TEST(SurfaceGlyphs, EveryWidthAndClipMatchesTheBitmap) {
  std::mt19937 rng(7);
  Surface surface(QSize(48, 30));
  for (int width = 1; width <= 32; ++width) {
    const glyphs::GlyphBitmap g = RandomGlyph(rng, width, 20);
    // Unclipped, half a glyph cut at each side, and off the surface's edges.
    const struct {
      QPoint at;
      int first_row;
      QRect clip;
    } cases[] = {
        {{4, 2}, 0, QRect(0, 0, 48, 30)},
        {{4, 2}, 10, QRect(4, 2, width, 10)},
        {{4, 2}, 0, QRect(4 + width / 2, 0, 48, 30)},
        {{4, 2}, 3, QRect(0, 5, 4 + (width + 1) / 2, 9)},
        {{-width / 2, -5}, 0, QRect(-10, -10, 100, 100)},
        {{48 - width / 2, 25}, 0, QRect(0, 0, 48, 30)},
    };
    for (const auto& c : cases) {
      for (const bool opaque : {true, false}) {
        surface.Fill(surface.rect(), kOld);
        if (opaque)
          surface.PutGlyph(g, c.at, c.first_row, c.clip, kFg, kBg);
        else
          surface.PutGlyphLit(g, c.at, c.first_row, c.clip, kFg);
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 48; ++x)
            wrong += surface.Pixel(x, y) != Expected(g, c.at, c.first_row, c.clip, x, y, opaque);
        EXPECT_EQ(wrong, 0) << "width " << width << " at " << c.at.x() << "," << c.at.y() << " from row "
                            << c.first_row << (opaque ? " opaque" : " lit only");
      }
    }
  }
}

TEST(SurfaceGlyphs, FillsOfEveryLength) {
  Surface surface(QSize(100, 3));
  for (int length = 0; length <= 100; ++length) {
    surface.Fill(surface.rect(), kOld);
    surface.Fill(QRect(0, 1, length, 1), kFg);
    int wrong = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 100; ++x) wrong += surface.Pixel(x, y) != (y == 1 && x < length ? kFg : kOld);
    EXPECT_EQ(wrong, 0) << length;
  }
}

}  // namespace
}  // namespace corvil::display
