#include "display/glyph_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "display/glyph_source.h"
#include "display/mosaic.h"
#include "display/videotex_faces.h"
#include "tests/display/glyph_test_util.h"

namespace corvil::glyphs {
namespace {

const std::string kBuiltFont = std::string(CORVIL_RUN_DIR) + "/CVILFONT.FON";

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteBytes(const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = std::string(CORVIL_TEST_TMP) + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Replaces the trailing checksum so that a deliberately altered body passes it.
void Reseal(std::vector<uint8_t>& bytes) {
  const uint32_t crc = GlyphFontChecksum(std::span(bytes).first(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

class BuiltFont : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new GlyphFont;
    status_ = font_->Load(kBuiltFont);
  }
  static void TearDownTestSuite() { delete font_; }
  static GlyphFont* font_;
  static FontStatus status_;
};
GlyphFont* BuiltFont::font_;
FontStatus BuiltFont::status_;

TEST_F(BuiltFont, EveryStoredCodeHasAGlyphInEveryFormAndSize) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  for (int size = 1; size <= 3; ++size) {
    for (int form = kNormal; form <= kDoubleSize; ++form)
      for (uint8_t code : TextCodes()) {
        const GlyphBitmap* g = font_->ForForm(form, code, size);
        ASSERT_NE(g, nullptr) << "form " << form << " code " << int(code) << " size " << size;
        EXPECT_EQ((CellSize{g->width, g->height}), FormGlyphSize(form, size));
        EXPECT_EQ(g->LitCount() == 0, code == 0x20) << "code " << int(code);
      }
    for (uint8_t code : MosaicCodes()) {
      const GlyphBitmap* g = font_->ForForm(kMosaic, code, size);
      ASSERT_NE(g, nullptr) << "mosaic " << int(code) << " size " << size;
      const CellSize c = VideotexCell(size);
      EXPECT_EQ(*g, MosaicGlyph(code, c.width, c.height));
    }
  }
  // Codes the decoder never stores have none.
  for (int code : {0x00, 0x1F, 0x80, 0x85, 0xA0, 0xFF})
    EXPECT_EQ(font_->ForForm(kNormal, static_cast<uint8_t>(code), 1), nullptr) << code;
  EXPECT_EQ(font_->ForForm(kMosaic, 0x1F, 1), nullptr);
  EXPECT_EQ(font_->ForForm(5, 'A', 1), nullptr);
  EXPECT_EQ(font_->ForForm(-1, 'A', 1), nullptr);
}

// The packed tables the renderer draws from hold the same glyphs, and a
// reload gives the tables a new generation.
TEST_F(BuiltFont, PackedFormsHoldEveryGlyphRowForRow) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  for (int size = 1; size <= 3; ++size)
    for (int form = kNormal; form <= kMosaic; ++form) {
      const GlyphFont::PackedForm p = font_->Packed(form, size);
      ASSERT_NE(p.rows, nullptr) << "form " << form << " size " << size;
      EXPECT_EQ((CellSize{p.width, p.height}), FormGlyphSize(form, size));
      int wrong = 0;
      for (int code = 0; code < 256; ++code) {
        const GlyphBitmap* g = font_->ForForm(form, static_cast<uint8_t>(code), size);
        wrong += (*p.present)[code] != (g != nullptr);
        wrong += (*p.lit)[code] != font_->HasLitPixels(form, static_cast<uint8_t>(code), size);
        for (int y = 0; y < p.height; ++y)
          wrong += p.rows[code * p.height + y] != (g ? g->rows[y] : 0u);
      }
      EXPECT_EQ(wrong, 0) << "form " << form << " size " << size;
    }
  EXPECT_EQ(GlyphFont().Packed(kNormal, 1).rows, nullptr);
  GlyphFont again;
  ASSERT_TRUE(again.Load(kBuiltFont).ok());
  const int first = again.generation();
  ASSERT_TRUE(again.Load(kBuiltFont).ok());
  EXPECT_NE(again.generation(), first);
}

TEST_F(BuiltFont, LargerSizesFollowTheScalingRulesExactly) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  for (uint8_t code : TextCodes()) {
    const GlyphBitmap& master = *font_->Stored(kTextFace, code, 8, 10);
    for (std::string_view face : {kTextFace, kDoubleFace}) {
      EXPECT_EQ(*font_->Stored(face, code, 12, 15), ScaleThreeHalves(master)) << int(code);
      EXPECT_EQ(*font_->Stored(face, code, 16, 20), DoubleSize(master)) << int(code);
    }
    for (int size = 1; size <= 3; ++size) {
      const GlyphBitmap& normal = *font_->ForForm(kNormal, code, size);
      EXPECT_EQ(*font_->ForForm(kDoubleWidth, code, size), DoubleWidth(normal));
      EXPECT_EQ(*font_->ForForm(kDoubleHeight, code, size), DoubleHeight(normal));
      EXPECT_EQ(*font_->ForForm(kDoubleSize, code, size), DoubleSize(normal));
    }
    // At 12 x 15 no stroke is a single pixel wide, across or down.
    const GlyphBitmap& mid = *font_->ForForm(kNormal, code, 2);
    for (int y = 0; y < mid.height; ++y)
      for (int x = 0; x < mid.width; ++x)
        if (mid.At(x, y)) {
          EXPECT_TRUE(mid.At(x - 1, y) || mid.At(x + 1, y)) << int(code) << " at " << x << "," << y;
          EXPECT_TRUE(mid.At(x, y - 1) || mid.At(x, y + 1)) << int(code) << " at " << x << "," << y;
        }
  }
}

TEST_F(BuiltFont, HoldsTheMastersOfTheSourcesAndEachGlyphIsDistinct) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  GlyphSource src;
  for (const char* name : {"g0.txt", "g2.txt"}) {
    const std::vector<uint8_t> text =
        ReadBytes(std::string(CORVIL_SOURCE_DIR) + "/display/glyphs/" + name);
    ASSERT_EQ(ParseGlyphSource(std::string(text.begin(), text.end()), name, src), "");
  }
  std::set<std::vector<uint32_t>> seen;
  for (uint8_t code : TextCodes()) {
    ASSERT_TRUE(src.glyphs.count(code)) << int(code);
    EXPECT_EQ(*font_->Stored(kTextFace, code, 8, 10), src.glyphs.at(code)) << int(code);
    EXPECT_TRUE(seen.insert(src.glyphs.at(code).rows).second)
        << "code " << int(code) << " looks like another:\n"
        << Show(src.glyphs.at(code));
  }
}

TEST_F(BuiltFont, FontSizeOutsideOneToThreeIsClamped) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  EXPECT_EQ(font_->ForForm(kNormal, 'A', 7), font_->ForForm(kNormal, 'A', 3));
  EXPECT_EQ(font_->ForForm(kNormal, 'A', 0), font_->ForForm(kNormal, 'A', 1));
  EXPECT_EQ(font_->ForForm(kNormal, 'A', 7)->height, 20);
}

// A small font for the reader's own tests.
std::vector<Strike> SmallStrikes() {
  Strike a{"Corvil_VDTX", 8, 10, {}};
  a.glyphs['A'] = Picture({"..##....", ".#..#...", "#....#..", "######..", "#....#..", "#....#..",
                           "#....#..", "........", "........", "#......#"});
  a.glyphs[0x20] = GlyphBitmap(8, 10);
  Strike b{"Wide", 20, 3, {}};
  b.glyphs[0xFF] =
      Picture({"#..................#", "....................", "####################"});
  return {a, b};
}

TEST(GlyphFontReader, RoundTripsWhatItWrites) {
  GlyphFont font;
  const std::vector<uint8_t> bytes = EncodeGlyphFont(SmallStrikes());
  ASSERT_TRUE(font.Parse(bytes).ok());
  ASSERT_EQ(font.strikes().size(), 2u);
  EXPECT_EQ(*font.Stored("Corvil_VDTX", 'A', 8, 10), SmallStrikes()[0].glyphs['A']);
  EXPECT_EQ(*font.Stored("Wide", 0xFF, 20, 3), SmallStrikes()[1].glyphs[0xFF]);
  EXPECT_EQ(font.Stored("Wide", 0xFF, 20, 4), nullptr);
  EXPECT_EQ(font.Stored("Corvil_VDTX", 'B', 8, 10), nullptr);
  // Only the faces and sizes present answer for forms.
  EXPECT_NE(font.ForForm(kNormal, 'A', 1), nullptr);
  EXPECT_EQ(font.ForForm(kNormal, 'A', 2), nullptr);
  EXPECT_EQ(font.ForForm(kDoubleWidth, 'A', 1), nullptr);
}

TEST(GlyphFontReader, BitsBeyondTheCellWidthAreIgnored) {
  std::vector<uint8_t> bytes = EncodeGlyphFont(SmallStrikes());
  // Strike "Wide" comes last: 1 + 4 + 1 + 1 + 2, then code 0xFF and 3 rows of 3
  // bytes. Light the 4 unused bits of its first row.
  const size_t row0 = bytes.size() - 4 - 9;
  bytes[row0 + 2] |= 0x0F;
  Reseal(bytes);
  GlyphFont font;
  ASSERT_TRUE(font.Parse(bytes).ok());
  EXPECT_EQ(*font.Stored("Wide", 0xFF, 20, 3), SmallStrikes()[1].glyphs[0xFF]);
}

TEST(GlyphFontReader, MissingOrUnreadableFile) {
  GlyphFont font;
  FontStatus st = font.Load(std::string(CORVIL_TEST_TMP) + "/no-such-dir/CVILFONT.FON");
  EXPECT_EQ(st.error, FontError::Missing);
  EXPECT_NE(st.detail.find("no-such-dir/CVILFONT.FON"), std::string::npos) << st.detail;
  std::filesystem::create_directories(std::string(CORVIL_TEST_TMP) + "/a-directory.FON");
  st = font.Load(std::string(CORVIL_TEST_TMP) + "/a-directory.FON");
  EXPECT_EQ(st.error, FontError::Unreadable);
  EXPECT_TRUE(font.empty());
}

TEST(GlyphFontReader, TruncatedFileIsDamagedAndTheLoadedFontIsKept) {
  const std::vector<uint8_t> whole = ReadBytes(kBuiltFont);
  ASSERT_GT(whole.size(), 1000u);
  GlyphFont font;
  ASSERT_TRUE(font.Load(kBuiltFont).ok());
  const GlyphBitmap before = *font.ForForm(kNormal, 'A', 1);
  for (size_t n :
       {size_t{0}, size_t{3}, size_t{8}, size_t{11}, size_t{12}, size_t{15}, size_t{16},
        size_t{100}, whole.size() / 2, whole.size() - 5, whole.size() - 4, whole.size() - 1}) {
    const std::string path = WriteBytes("truncated.FON", std::span(whole).first(n));
    const FontStatus st = font.Load(path);
    EXPECT_EQ(st.error, FontError::Damaged) << n << " bytes: " << st.detail;
    EXPECT_NE(st.detail.find("truncated.FON"), std::string::npos) << st.detail;
    ASSERT_NE(font.ForForm(kNormal, 'A', 1), nullptr);
    EXPECT_EQ(*font.ForForm(kNormal, 'A', 1), before);
  }
}

TEST(GlyphFontReader, AlteredOrForeignFiles) {
  const std::vector<uint8_t> good = EncodeGlyphFont(SmallStrikes());
  GlyphFont font;

  std::vector<uint8_t> bytes = good;
  bytes[40] ^= 0x10;  // a pixel flipped, checksum left alone
  EXPECT_EQ(font.Parse(bytes).error, FontError::Damaged);

  bytes = good;
  bytes[0] = 'X';
  EXPECT_EQ(font.Parse(bytes).error, FontError::NotAFont);
  const std::string png = "\x89PNG\r\n\x1a\n";
  EXPECT_EQ(font.Parse(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size())).error,
            FontError::NotAFont);

  bytes = good;
  bytes[8] = 2;  // a later version
  Reseal(bytes);
  EXPECT_EQ(font.Parse(bytes).error, FontError::NotAFont);

  // Inconsistent contents under a valid checksum.
  struct Patch {
    size_t offset;
    uint8_t value;
  };
  for (const Patch p : {Patch{10, 3},     // one strike more than there are
                        Patch{10, 1},     // one fewer: bytes left over
                        Patch{12, 0},     // empty face name
                        Patch{12, 200},   // face name longer than the file
                        Patch{24, 0},     // cell width 0
                        Patch{24, 33},    // cell width beyond 32
                        Patch{26, 3},     // more glyphs than stored
                        Patch{28, 'A'}})  // the second glyph has the first one's code
  {
    bytes = good;
    bytes[p.offset] = p.value;
    Reseal(bytes);
    EXPECT_EQ(font.Parse(bytes).error, FontError::Damaged) << "offset " << p.offset;
  }

  std::vector<Strike> twice = SmallStrikes();
  twice.push_back(twice[0]);
  EXPECT_EQ(font.Parse(EncodeGlyphFont(twice)).error, FontError::Damaged);
  EXPECT_TRUE(font.empty());
}

TEST(GlyphFontReader, RandomCorruptionNeverCrashes) {
  const std::vector<uint8_t> good = EncodeGlyphFont(SmallStrikes());
  std::mt19937 rng(1234);
  GlyphFont font;
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 1 + i % 4; ++k)
      bytes[8 + rng() % (bytes.size() - 12)] = static_cast<uint8_t>(rng());
    if (i % 3 == 0) bytes.resize(12 + rng() % (bytes.size() - 12));
    if (bytes.size() >= 16) Reseal(bytes);
    const FontStatus st = font.Parse(bytes);
    if (st.ok()) {
      for (const Strike& s : font.strikes())
        for (const auto& [code, g] : s.glyphs) ASSERT_EQ(g.width, s.width);
    }
  }
}

}  // namespace
}  // namespace corvil::glyphs
