#include "display/mosaic.h"

namespace corvil::glyphs {

Span MosaicColumn(int column, int width) {
  const int mid = width / 2;
  return column == 0 ? Span{0, mid} : Span{mid, width};
}

Span MosaicRow(int row, int height) {
  const int first = (height + 1) / 3;       // height / 3 rounded
  const int second = (2 * height + 1) / 3;  // 2 x height / 3 rounded
  switch (row) {
    case 0:
      return {0, first};
    case 1:
      return {first, second};
    default:
      return {second, height};
  }
}

int DisjointGap(int width) { return width <= 8 ? 1 : 2; }

uint8_t MosaicBit(int column, int row) {
  static constexpr uint8_t kBits[3][2] = {{0x01, 0x02}, {0x04, 0x08}, {0x10, 0x40}};
  return kBits[row][column];
}

GlyphBitmap MosaicGlyph(uint8_t code, int width, int height) {
  GlyphBitmap g(width, height);
  const bool disjoint = code & 0x80;
  const int gap = disjoint ? DisjointGap(width) : 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column) {
      if (!(code & MosaicBit(column, row))) continue;
      const Span xs = MosaicColumn(column, width), ys = MosaicRow(row, height);
      for (int y = ys.begin; y < ys.end - gap; ++y)
        for (int x = xs.begin; x < xs.end - gap; ++x) g.Set(x, y);
    }
  return g;
}

}  // namespace corvil::glyphs
