// The Videotex G1 block mosaics, generated as exact 2 x 3 blocks.
//
// Bit layout of a mosaic code (bit 5, 0x20, is always set in the set and
// draws nothing, which makes 0x5F and 0x7F the full block):
//   0x01 0x02   top row, left and right
//   0x04 0x08   middle row
//   0x10 0x40   bottom row
// Bit 7 (0x80) asks for the disjoint (separated) form: every block gives up
// its rightmost and bottom pixel lines (one line at 8 x 10, two at the larger
// sizes) to the background, so that neighbouring blocks, also across cells,
// stand apart.
#pragma once

#include <cstdint>

#include "display/glyph_bitmap.h"

namespace corvil::glyphs {

// The pixel span [begin, end) of block column (0, 1) or block row (0..2) in
// a cell of the given size. Rows are 3/4/3 pixels at a height of 10, 5/5/5 at
// 15 and 7/6/7 at 20: the boundaries are height/3 and 2 x height/3 rounded.
struct Span {
  int begin;
  int end;
};
Span MosaicColumn(int column, int width);
Span MosaicRow(int row, int height);

// The background lines kept at the right and bottom of each disjoint block.
int DisjointGap(int width);

// The mask bit of block (column, row) in a mosaic code.
uint8_t MosaicBit(int column, int row);

GlyphBitmap MosaicGlyph(uint8_t code, int width, int height);

}  // namespace corvil::glyphs
