// A page laid out cell by cell, the renderer over it, and ways to read the
// pixels back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "display/glyph_font.h"
#include "display/page_reader.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "resources/ids.h"
#include "terminal/attributes.h"

namespace corvil::display::testing_support {

namespace attr = terminal::attr;

class FakePage : public PageReader {
 public:
  FakePage() { Blank(); }

  int mode() const override { return mode_; }
  int columns() const override { return mode_ == mode::Videotex40 ? 40 : 80; }
  bool extended() const override { return extended_; }
  void SetExtended(bool on) { extended_ = on; }
  const uint8_t* CharRow(int row) const override { return chars_[row]; }
  const uint32_t* AttrRow(int row) const override { return attrs_[row].data(); }
  int cursor_row() const override { return cursor_row_; }
  int cursor_column() const override { return cursor_col_; }
  bool cursor_visible() const override { return cursor_visible_; }
  const uint8_t* Glyph(int slot) const override {
    return glyphs_.at(slot) ? glyphs_[slot]->data() : nullptr;
  }

  void SetMode(int mode) {
    mode_ = mode;
    Blank();
  }
  void Blank() { Fill(' ', mode_ == mode::Videotex40 ? attr::kBlankVideotex : attr::kBlankText); }
  void Fill(uint8_t ch, uint32_t word) {
    std::memset(chars_, ch, sizeof chars_);
    for (auto& row : attrs_) row.fill(word);
  }
  void Set(int row, int col, uint8_t ch, uint32_t word) {
    chars_[row][col] = ch;
    attrs_[row][col] = word;
  }
  void SetGlyph(int slot, const std::array<uint8_t, 10>& rows) { glyphs_.at(slot) = rows; }
  void SetCursor(int row, int col, bool visible) {
    cursor_row_ = row, cursor_col_ = col, cursor_visible_ = visible;
  }

 private:
  int mode_ = mode::Videotex40;
  bool extended_ = false;
  uint8_t chars_[kPageRows][132];
  std::array<std::array<uint32_t, 132>, kPageRows> attrs_;
  int cursor_row_ = 1, cursor_col_ = 0;
  bool cursor_visible_ = false;
  std::array<std::optional<std::array<uint8_t, 10>>, kGlyphSlots> glyphs_;
};

// The glyph source of the build.
inline const glyphs::GlyphFont& BuildGlyphs() {
  static const glyphs::GlyphFont font = [] {
    glyphs::GlyphFont f;
    const glyphs::FontStatus s = f.Load(std::string(CORVIL_RUN_DIR) + "/CVILFONT.FON");
    EXPECT_TRUE(s.ok()) << s.detail;
    return f;
  }();
  return font;
}

// An attribute word: form, colours and other bits.
inline uint32_t Word(int form, int fg, int bg, uint32_t bits = 0) {
  return bits | static_cast<uint32_t>(form) << attr::kFormShift |
         static_cast<uint32_t>(fg) << attr::kForegroundShift |
         static_cast<uint32_t>(bg) << attr::kBackgroundShift;
}

inline constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000,
                      kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

// The pixels of a rectangle as text: '#' where the pixel is `lit`, '.' where
// it is `unlit`, '?' for any other colour.
inline std::string Pixels(const Surface& s, const QRect& r, QRgb lit, QRgb unlit) {
  std::string out;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = s.Pixel(x, y) | 0xFF000000;
      out += p == (lit | 0xFF000000) ? '#' : p == (unlit | 0xFF000000) ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

// A glyph bitmap's rows from `first` as the same text.
inline std::string Rows(const glyphs::GlyphBitmap& g, int first, int count) {
  std::string out;
  for (int y = first; y < first + count; ++y) {
    for (int x = 0; x < g.width; ++x) out += g.At(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// A rectangle of lit pixels in the same text.
inline std::string Solid(int width, int height) {
  std::string out;
  for (int y = 0; y < height; ++y) out += std::string(width, '#') + "\n";
  return out;
}

inline std::string Clear(int width, int height) {
  std::string out;
  for (int y = 0; y < height; ++y) out += std::string(width, '.') + "\n";
  return out;
}

class RenderTest : public testing::Test {
 protected:
  RenderTest() : renderer(page, BuildGlyphs(), surface) {
    renderer.DropSplash(false);
    renderer.FitSurface();
  }
  QRect CellRect(int row, int col, int width_cells = 1) const {
    const glyphs::CellSize c = renderer.cell();
    return QRect(col * c.width, row * c.height, width_cells * c.width, c.height);
  }
  void RepaintAll() { renderer.Repaint(surface.rect()); }

  FakePage page;
  Surface surface;
  Renderer renderer;
};

}  // namespace corvil::display::testing_support
