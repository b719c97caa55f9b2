#include "display/mosaic.h"

#include <gtest/gtest.h>

#include "tests/display/glyph_test_util.h"

namespace corvil::glyphs {
namespace {

TEST(Mosaic, SixBlocksAtEightByTen) {
  // 0x35 = 0x20 | top-left 0x01 | middle-left 0x04 | bottom-left 0x10.
  EXPECT_EQ(Show(MosaicGlyph(0x35, 8, 10)),
            Show(Picture({"####....", "####....", "####....", "####....", "####....", "####....",
                          "####....", "####....", "####....", "####...."})));
  // 0x6A = 0x20 | top-right 0x02 | middle-right 0x08 | bottom-right 0x40.
  EXPECT_EQ(Show(MosaicGlyph(0x6A, 8, 10)),
            Show(Picture({"....####", "....####", "....####", "....####", "....####", "....####",
                          "....####", "....####", "....####", "....####"})));
  // Disjoint: each block keeps its right column and bottom row as background.
  EXPECT_EQ(Show(MosaicGlyph(0xB5 /* 0x35 | 0x80 */, 8, 10)),
            Show(Picture({"###.....", "###.....", "........", "###.....", "###.....", "###.....",
                          "........", "###.....", "###.....", "........"})));
  EXPECT_EQ(Show(MosaicGlyph(0xFF, 8, 10)),
            Show(Picture({"###.###.", "###.###.", "........", "###.###.", "###.###.", "###.###.",
                          "........", "###.###.", "###.###.", "........"})));
}

// Block spans and disjoint gap per size, written out rather than computed.
struct SizeCase {
  int width, height;
  int columnEnd;   // block column 0 is [0, columnEnd), column 1 [columnEnd, width)
  int rowEnds[3];  // block rows end there
  int gap;
};

void PrintTo(const SizeCase& s, std::ostream* os) { *os << s.width << 'x' << s.height; }

class MosaicSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(MosaicSizes, EveryCodeLightsExactlyItsBlocks) {
  const SizeCase& s = GetParam();
  static constexpr uint8_t kBit[3][2] = {{0x01, 0x02}, {0x04, 0x08}, {0x10, 0x40}};
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code >= 0x80 && code < 0xA0) continue;
    const bool disjoint = code & 0x80;
    const GlyphBitmap g = MosaicGlyph(static_cast<uint8_t>(code), s.width, s.height);
    ASSERT_EQ(g.width, s.width);
    ASSERT_EQ(g.height, s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const int column = x < s.columnEnd ? 0 : 1;
        const int row = y < s.rowEnds[0] ? 0 : y < s.rowEnds[1] ? 1 : 2;
        const int right = column == 0 ? s.columnEnd : s.width;
        bool lit = code & kBit[row][column];
        if (disjoint && (x >= right - s.gap || y >= s.rowEnds[row] - s.gap)) lit = false;
        ASSERT_EQ(g.At(x, y), lit)
            << std::hex << "code 0x" << code << std::dec << " pixel " << x << "," << y << "\n"
            << Show(g);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MosaicSizes,
                         testing::Values(SizeCase{8, 10, 4, {3, 7, 10}, 1},
                                         SizeCase{12, 15, 6, {5, 10, 15}, 2},
                                         SizeCase{16, 20, 8, {7, 13, 20}, 2}));

TEST(Mosaic, FullAndEmptyCells) {
  for (int w : {8, 12, 16}) {
    const int h = w * 10 / 8;
    EXPECT_EQ(MosaicGlyph(0x20, w, h).LitCount(), 0);
    EXPECT_EQ(MosaicGlyph(0x7F, w, h).LitCount(), w * h);
    // 0x40-0x5F draw as 0x60-0x7F: 0x5F is the full block.
    for (int c = 0x40; c <= 0x5F; ++c) {
      EXPECT_EQ(MosaicGlyph(static_cast<uint8_t>(c), w, h),
                MosaicGlyph(static_cast<uint8_t>(c | 0x20), w, h));
      EXPECT_EQ(MosaicGlyph(static_cast<uint8_t>(c | 0x80), w, h),
                MosaicGlyph(static_cast<uint8_t>(c | 0xA0), w, h));
    }
  }
}

}  // namespace
}  // namespace corvil::glyphs
