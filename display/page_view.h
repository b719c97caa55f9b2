// The renderer's reading of the terminal's page.
#pragma once

#include "display/page_reader.h"
#include "terminal/page.h"

namespace corvil::display {

class PageView : public PageReader {
 public:
  explicit PageView(const terminal::Page& page) : page_(page) {}

  int mode() const override { return page_.mode(); }
  int columns() const override { return page_.columns(); }
  bool extended() const override { return page_.extended(); }
  const uint8_t* CharRow(int row) const override {
    return page_.buffer().chars + row * terminal::Page::kStorageColumns;
  }
  const uint32_t* AttrRow(int row) const override {
    return page_.buffer().attrs + row * terminal::Page::kStorageColumns;
  }
  bool VideotexCellAt(int row, int col, uint32_t& word, uint8_t& code) const override {
    if (page_.mode() != mode::Videotex40 || row < 0 || row >= kPageRows || col < 0 ||
        col >= page_.columns())
      return false;
    const int at = row * terminal::Page::kStorageColumns + col;
    word = page_.buffer().attrs[at];
    code = page_.buffer().chars[at];
    return true;
  }
  int cursor_row() const override { return page_.cursor().row; }
  int cursor_column() const override { return page_.cursor().column; }
  bool cursor_visible() const override { return page_.modes().cursor_visible; }
  const uint8_t* Glyph(int slot) const override {
    if (slot < 0 || slot >= terminal::Page::kGlyphSlots) return nullptr;
    const terminal::Glyph& g = page_.glyph(slot);
    return g.defined ? g.rows.data() : nullptr;
  }

 private:
  const terminal::Page& page_;
};

}  // namespace corvil::display
