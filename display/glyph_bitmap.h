// A monochrome glyph bitmap and the pixel-exact rules that derive the
// larger and doubled glyphs from a master. No smoothing anywhere: every
// derived pixel is a function of master pixels only, so tests can check them.
#pragma once

#include <cstdint>
#include <vector>

namespace corvil::glyphs {

// Up to 32 pixels wide (a double-width glyph of the largest size); one
// 32-bit word per row, the most significant bit is the leftmost pixel.
struct GlyphBitmap {
  static constexpr int kMaxWidth = 32;
  static constexpr int kMaxHeight = 64;

  int width = 0;
  int height = 0;
  std::vector<uint32_t> rows;

  GlyphBitmap() = default;
  // A blank bitmap; sizes outside 1..kMaxWidth, 1..kMaxHeight give an empty one.
  GlyphBitmap(int w, int h);

  bool empty() const { return width == 0 || height == 0; }
  // Pixels outside the bitmap read as clear.
  bool At(int x, int y) const;
  void Set(int x, int y, bool lit = true);
  int LitCount() const;

  bool operator==(const GlyphBitmap&) const = default;
};

// Each pixel becomes two side by side: the double-width form.
GlyphBitmap DoubleWidth(const GlyphBitmap& g);
// Each row is shown twice: the double-height form.
GlyphBitmap DoubleHeight(const GlyphBitmap& g);
// Both: the double-size form, and the 16 x 20 size from an 8 x 10 master.
GlyphBitmap DoubleSize(const GlyphBitmap& g);

// The 3/2 size (8 x 10 to 12 x 15). Master pixel (x, y) lights the 2 x 2
// block whose top-left corner is (3x/2, 3y/2), rounded down. A 1-pixel stroke
// thus becomes exactly 2 pixels wide wherever it lies (plain nearest-neighbour
// scaling would give strokes of 1 or 2 by column parity), adjacent pixels stay
// joined and a 1-pixel gap stays open.
GlyphBitmap ScaleThreeHalves(const GlyphBitmap& g);

}  // namespace corvil::glyphs
