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
  const uint8_t* CharRow(int row) const override {
    return page_.buffer().chars + row * terminal::Page::kStorageColumns;
  }
  const uint32_t* AttrRow(int row) const override {
    return page_.buffer().attrs + row * terminal::Page::kStorageColumns;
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
