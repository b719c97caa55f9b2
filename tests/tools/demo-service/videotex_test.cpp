#include "tools/demo-service/videotex.h"

#include <gtest/gtest.h>

#include <random>

#include "tools/demo-service/pictures.h"

namespace corvil::demo {
namespace {

std::string Hex(std::string_view s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), out += b;
  return out;
}

TEST(VideotexText, FrenchLettersAndSignsGoOutAsTheTerminalShowsThem) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"é",
       "\x19"
       "Be"},
      {"à",
       "\x19"
       "Aa"},
      {"ê",
       "\x19"
       "Ce"},
      {"ï",
       "\x19"
       "Hi"},
      {"ç",
       "\x19"
       "Kc"},
      {"£", "\x19#"},
      {"§", "\x19'"},
      {"°",
       "\x19"
       "0"},
      {"Œ", "\x19j"},
      {"œ", "\x19z"},
      {"ß", "\x19{"},
      {"←", "\x19,"},
      {"↓", "\x19/"},
      {"É", "E"},  // capitals lose their accents
      {"Ç", "C"},
      {"…", "..."},
      {"«", "\""},
      {"’", "'"},
      {"\xC2\xA0", " "},
  };
  for (const Case& c : cases) {
    Vdt v;
    v.Pos(5, 1);
    const size_t start = v.Bytes().size();
    v.Text(c.text);
    EXPECT_EQ(Hex(v.Bytes().substr(start)), Hex(c.bytes)) << c.text;
    EXPECT_TRUE(v.errors().empty()) << c.text;
  }
}

TEST(VideotexText, CharactersWithoutAFormAreReported) {
  for (const char* text : {"ÿ", "\xFF", "日", "ñ"}) {
    Vdt v;
    v.Pos(5, 1).Text(text);
    EXPECT_FALSE(v.errors().empty()) << text;
  }
  // ... but the euro sign has a plain spelling.
  Vdt v;
  v.Pos(5, 1).Text("€");
  EXPECT_NE(v.Bytes().find("EUR"), std::string::npos);
}

TEST(Videotex, PositioningRepetitionAndMosaicCodes) {
  Vdt v;
  v.Pos(0, 1).Pos(24, 40);
  EXPECT_EQ(Hex(v.Bytes()), Hex("\x1f\x40\x41\x1f\x58\x68"));
  Vdt wide(80);  // beyond column 63 the positioning code has no room
  wide.Pos(12, 63).Pos(12, 64);
  EXPECT_EQ(wide.Bytes(), "\x1f\x4c\x7f\x1b[12;64H");

  Vdt r;
  r.Pos(3, 1).Repeat('-', 5);
  EXPECT_EQ(Hex(r.Bytes().substr(3)), Hex("-\x12\x44"));
  Vdt longer;  // the count byte holds 63 at most: 1 + 63 + 6
  longer.Pos(3, 1).Repeat('-', 70);
  EXPECT_EQ(Hex(longer.Bytes().substr(3)), Hex("-\x12\x7f\x12\x46"));
  Vdt two;
  two.Pos(3, 1).Repeat('x', 3);  // short runs are cheaper without REP
  EXPECT_EQ(two.Bytes().substr(3), "xxx");

  Vdt m;
  m.Pos(3, 1).Mosaic(0x3F).Mosaic(0x01).Mosaic(0x20).Text("a");
  EXPECT_EQ(Hex(m.Bytes().substr(3)), Hex("\x0e\x7f\x21\x60\x0f"
                                          "a"));
  EXPECT_TRUE(m.errors().empty());
}

TEST(Videotex, LayoutFaultsAreReportedWhenThePageIsBuilt) {
  struct Case {
    const char* what;
    void (*build)(Vdt&);
    bool fault;
  } cases[] = {
      {"a full row", [](Vdt& v) { v.Pos(5, 1).Repeat('x', 40); }, false},
      {"one column too many", [](Vdt& v) { v.Pos(5, 2).Repeat('x', 40); }, true},
      {"text after a full row", [](Vdt& v) { v.Pos(5, 1).Repeat('x', 40).Text("y"); }, true},
      {"double width past the margin", [](Vdt& v) { v.Pos(5, 36).DoubleWidth().Text("abc"); },
       true},
      {"double height on row 2", [](Vdt& v) { v.Pos(2, 1).DoubleHeight().Text("a"); }, false},
      {"double height on row 1", [](Vdt& v) { v.Pos(1, 1).DoubleHeight().Text("a"); }, true},
      {"off the page", [](Vdt& v) { v.Pos(25, 1); }, true},
      {"column 0", [](Vdt& v) { v.Pos(3, 0); }, true},
      {"status text of 39", [](Vdt& v) { v.Status(std::string(39, 's')); }, false},
      {"status text of 40", [](Vdt& v) { v.Status(std::string(40, 's')); }, true},
      {"colours in 80 columns", [](Vdt& v) { v.Columns80().Fg(Colour::Red); }, true},
      {"80 columns of text", [](Vdt& v) { v.Columns80().Pos(3, 1).Repeat('x', 80); }, false},
      {"glyphs then text",
       [](Vdt& v) {
         const GlyphBits g{};
         v.DefineGlyphs(CharSet::G0, 'a', std::span(&g, 1)).Text("a");
       },
       true},
      {"glyphs then positioning",
       [](Vdt& v) {
         const GlyphBits g{};
         v.DefineGlyphs(CharSet::G0, 'a', std::span(&g, 1)).Pos(3, 1).Text("a");
       },
       false},
      {"downloaded glyph without its set", [](Vdt& v) { v.Pos(3, 1).Glyph(CharSet::G1, 0x21); },
       true},
  };
  for (const Case& c : cases) {
    Vdt v;
    c.build(v);
    EXPECT_EQ(!v.errors().empty(), c.fault) << c.what;
  }
}

TEST(Videotex, StatusRowTripComesBackWhereTheCursorWas) {
  Vdt v;
  v.Pos(11, 5).Text("abc").Status("note");
  EXPECT_EQ(v.row(), 11);
  EXPECT_EQ(v.col(), 8);
  EXPECT_EQ(v.Bytes().substr(6), std::string("\x1f\x40\x41note\x18\x0a"));
}

// Reads a glyph definition back as the terminal does: after US 0x23 code
// 0x30, values byte & 0x3F until 0x30 ends each glyph, unpacked six bits at
// a time, most significant first, into rows of eight pixels.
std::vector<GlyphBits> DecodeDefinitions(std::string_view bytes, char& first) {
  std::vector<GlyphBits> out;
  const size_t at = bytes.rfind("\x1f\x23");
  first = bytes[at + 2];
  size_t i = at + 4;
  while (i < bytes.size()) {
    std::vector<int> values;
    while (i < bytes.size() && bytes[i] != 0x30) values.push_back(bytes[i++] & 0x3F);
    if (i >= bytes.size()) break;
    ++i;
    values.resize(14, 0);
    GlyphBits g{};
    for (int bit = 0; bit < 80; ++bit)
      if (values[bit / 6] & (0x20 >> (bit % 6)))
        g[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    out.push_back(g);
  }
  return out;
}

TEST(Videotex, DownloadedGlyphsDecodeBackToTheirPixels) {
  std::mt19937 random(7);
  std::vector<GlyphBits> glyphs(5);
  for (auto& g : glyphs)
    for (auto& row : g) row = static_cast<uint8_t>(random());
  glyphs[1] = {};                                    // empty: nothing but the terminating 0x30
  glyphs[2] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};  // the last pixel is in the 14th byte
  for (CharSet set : {CharSet::G0, CharSet::G1}) {
    Vdt v;
    v.DefineGlyphs(set, 'A', glyphs).Pos(1, 1);
    const std::string bytes = v.Bytes();
    EXPECT_EQ(bytes.substr(0, 7), std::string("\x1f\x23\x20\x20\x20") +
                                      (set == CharSet::G0 ? "\x42" : "\x43") + "\x49");
    char first = 0;
    const auto decoded = DecodeDefinitions(bytes.substr(0, bytes.size() - 3), first);
    EXPECT_EQ(first, 'A');
    EXPECT_EQ(decoded, glyphs);
    for (size_t i = 7; i < bytes.size() - 3; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      EXPECT_TRUE(b == 0x1f || b == 0x23 || b == 0x30 || b == 'A' || (b >= 0x40 && b <= 0x7f))
          << "byte " << i;
    }
  }
}

TEST(Pictures, MosaicCellsTakeInkAndBackgroundFromTheirPixels) {
  Vdt v;
  // Two cells red over blue (REP is not worth it for two), then a blue one.
  DrawMosaic(v, 5, 1, {"rrrrbb", "rrrrbb", "bbbbbb"});
  const std::string b = v.Bytes();
  // Ink red, background blue, blocks 0 to 3 (0x2F); the blue cell is then
  // an empty one on the background already in force, with no colour code.
  EXPECT_EQ(Hex(b), Hex("\x1f\x45\x41\x1b\x41\x1b\x54\x0e\x2f\x2f\x20"));
  EXPECT_TRUE(v.errors().empty());

  Vdt three;
  DrawMosaic(three, 5, 1, {"rg", "bb", "bb"});
  EXPECT_FALSE(three.errors().empty());
  Vdt unknown;
  DrawMosaic(unknown, 5, 1, {"rx"});
  EXPECT_FALSE(unknown.errors().empty());
}

TEST(Pictures, DisjointMosaicsAndBlackEnds) {
  Vdt v;
  DrawMosaic(v, 5, 1, {"..ww..", "..ww..", "..ww.."}, {.disjoint = true});
  // The black cells at both ends are skipped; disjoint is set after SO.
  EXPECT_EQ(Hex(v.Bytes()), Hex("\x1f\x45\x42\x0e\x1b\x5a\x7f"));
}

}  // namespace
}  // namespace corvil::demo
