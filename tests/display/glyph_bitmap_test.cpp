#include "display/glyph_bitmap.h"

#include <gtest/gtest.h>

#include "tests/display/glyph_test_util.h"

namespace corvil::glyphs {
namespace {

TEST(GlyphBitmap, SizesOutsideTheLimitsGiveAnEmptyBitmap) {
  EXPECT_TRUE(GlyphBitmap(0, 10).empty());
  EXPECT_TRUE(GlyphBitmap(33, 10).empty());
  EXPECT_TRUE(GlyphBitmap(8, 65).empty());
  GlyphBitmap g(32, 64);
  g.Set(31, 63);
  g.Set(32, 0);  // outside: ignored
  EXPECT_TRUE(g.At(31, 63));
  EXPECT_FALSE(g.At(32, 0));
  EXPECT_FALSE(g.At(-1, 0));
  EXPECT_EQ(g.LitCount(), 1);
}

TEST(GlyphBitmap, DoublingRepeatsEveryPixel) {
  const GlyphBitmap g = Picture({"#..", ".##"});
  EXPECT_EQ(Show(DoubleWidth(g)), Show(Picture({"##....", "..####"})));
  EXPECT_EQ(Show(DoubleHeight(g)), Show(Picture({"#..", "#..", ".##", ".##"})));
  EXPECT_EQ(Show(DoubleSize(g)), Show(Picture({"##....", "##....", "..####", "..####"})));
  // The largest double-width glyph still fits a row word.
  GlyphBitmap wide(16, 1);
  wide.Set(15, 0);
  EXPECT_TRUE(DoubleWidth(wide).At(31, 0));
}

struct ThreeHalvesCase {
  std::vector<std::string> in, out;
};

void PrintTo(const ThreeHalvesCase& c, std::ostream* os) {
  for (const std::string& row : c.in) *os << row << '/';
}

class ThreeHalves : public testing::TestWithParam<ThreeHalvesCase> {};

TEST_P(ThreeHalves, EveryPixelLightsItsTwoByTwoBlock) {
  EXPECT_EQ(Show(ScaleThreeHalves(Picture(GetParam().in))), Show(Picture(GetParam().out)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeHalves,
    testing::Values(
        // One pixel at an even and at an odd position: a 2 x 2 block either way.
        ThreeHalvesCase{{"#.", ".."}, {"##.", "##.", "..."}},
        ThreeHalvesCase{{"..", ".#"}, {"...", ".##", ".##"}},
        // 1-pixel strokes become 2 pixels wherever they lie; 1-pixel gaps stay open.
        ThreeHalvesCase{{"#.#.", "...."}, {"##.##.", "##.##.", "......"}},
        ThreeHalvesCase{{".#.#", "...."}, {".##.##", ".##.##", "......"}},
        // Neighbours stay joined, a diagonal stays connected.
        ThreeHalvesCase{{"##", ".."}, {"###", "###", "..."}},
        ThreeHalvesCase{{"#.", ".#"}, {"##.", "###", ".##"}}));

TEST(GlyphBitmap, ThreeHalvesOfAMasterIsTwelveByFifteen) {
  GlyphBitmap master(8, 10);
  master.Set(7, 9);  // the last pixel: its block ends on the cell edge
  const GlyphBitmap g = ScaleThreeHalves(master);
  EXPECT_EQ(g.width, 12);
  EXPECT_EQ(g.height, 15);
  EXPECT_EQ(g.LitCount(), 4);
  EXPECT_TRUE(g.At(10, 13) && g.At(11, 13) && g.At(10, 14) && g.At(11, 14));
}

}  // namespace
}  // namespace corvil::glyphs
