#include "display/glyph_source.h"

#include <gtest/gtest.h>

#include "tests/display/glyph_test_util.h"

namespace corvil::glyphs {
namespace {

TEST(GlyphSource, ReadsGlyphsPixelByPixel) {
  GlyphSource src;
  const std::string err = ParseGlyphSource(
      "; two glyphs\n"
      "size 3 2\n"
      "\n"
      "0x41 A\n"
      "#.#\r\n"
      ".#.\n"
      "; between glyphs\n"
      "0xe9   e acute, label ignored\n"
      "...\n"
      "###",
      "t.txt", src);
  ASSERT_EQ(err, "");
  EXPECT_EQ(src.width, 3);
  EXPECT_EQ(src.height, 2);
  ASSERT_EQ(src.glyphs.size(), 2u);
  EXPECT_EQ(Show(src.glyphs.at(0x41)), Show(Picture({"#.#", ".#."})));
  EXPECT_EQ(Show(src.glyphs.at(0xE9)), Show(Picture({"...", "###"})));
}

struct BadSource {
  const char* text;
  const char* error;
};

void PrintTo(const BadSource& b, std::ostream* os) { *os << b.error; }

class GlyphSourceErrors : public testing::TestWithParam<BadSource> {};

TEST_P(GlyphSourceErrors, AreReportedWithTheirLine) {
  GlyphSource src;
  EXPECT_EQ(ParseGlyphSource(GetParam().text, "t.txt", src), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphSourceErrors,
    testing::Values(BadSource{"0x41\n#.\n", "t.txt:1: a glyph before the \"size\" line"},
                    BadSource{"size 2\n", "t.txt:1: expected \"size WIDTH HEIGHT\""},
                    BadSource{"size 40 10\n", "t.txt:1: expected \"size WIDTH HEIGHT\""},
                    BadSource{"size 2 1\nA\n", "t.txt:2: expected a glyph code such as 0x41"},
                    BadSource{"size 2 1\n0x100\n", "t.txt:2: expected a glyph code such as 0x41"},
                    BadSource{"size 2 1\n0x41\n#\n", "t.txt:3: expected a row of 2 '.' or '#'"},
                    BadSource{"size 2 1\n0x41\n#x\n", "t.txt:3: expected a row of 2 '.' or '#'"},
                    // A comment or blank line inside a glyph is a missing row.
                    BadSource{"size 2 2\n0x41\n##\n\n##\n",
                              "t.txt:4: expected a row of 2 '.' or '#'"},
                    BadSource{"size 2 2\n0x41\n##\n", "t.txt:2: the glyph has 1 rows of 2"},
                    BadSource{"size 2 1\n0x41\n##\n0x41\n..\n", "t.txt:4: the code is given twice"},
                    BadSource{"size 2 1\nsize 3 1\n", "t.txt:2: a second cell size"}));

}  // namespace
}  // namespace corvil::glyphs
