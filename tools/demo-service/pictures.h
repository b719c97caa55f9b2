// Pictures drawn in the page source as pixel art. A mosaic picture is rows
// of colour letters, two pixels wide and three high to a character cell:
//   '.' or ' ' black, 'r' red, 'g' green, 'y' yellow, 'b' blue,
//   'm' magenta, 'c' cyan, 'w' white.
// A cell may hold two colours at most (the ink and the background of its
// mosaic character). A downloaded glyph is ten rows of eight pixels, '#' lit.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-service/videotex.h"

namespace corvil::demo {

struct MosaicOptions {
  bool disjoint = false;
  // Black cells at the ends of a row are left alone (the page is black
  // there already); false draws them, over a coloured area.
  bool skip_black_ends = true;
};

// Draws the picture with its top left cell at row, col.
void DrawMosaic(Vdt& v, int row, int col, std::span<const std::string_view> pixels,
                MosaicOptions options = {});
void DrawMosaic(Vdt& v, int row, int col, std::initializer_list<std::string_view> pixels,
                MosaicOptions options = {});

// A picture put together from pieces (a title made of letters).
class Canvas {
 public:
  Canvas(int width, int height, char fill = '.');
  // The '#' pixels of `art`, top left at x, y, in colour letter `colour`.
  void Stamp(int x, int y, std::span<const std::string_view> art, char colour);
  void Fill(int x, int y, int width, int height, char colour);
  std::vector<std::string_view> rows() const;
  int width() const { return width_; }

 private:
  int width_;
  std::vector<std::string> rows_;
};

// Cuts a picture of 8 x 10 pixel cells into glyphs, row by row, left to right.
std::vector<GlyphBits> SliceGlyphs(Vdt& v, std::span<const std::string_view> art);

// Glyph art, one glyph to an entry; a malformed row is reported in the
// page's errors.
using GlyphArt = std::array<std::string_view, 10>;
std::vector<GlyphBits> ParseGlyphs(Vdt& v, std::span<const GlyphArt> glyphs);

}  // namespace corvil::demo
