// What the renderer reads of the page: cells, cursor, mode and the
// downloadable glyphs. The renderer never writes the page; keeping the read
// side this narrow lets tests lay out any cell, well formed or not.
#pragma once

#include <cstdint>

#include "resources/ids.h"

namespace corvil::display {

class PageReader {
 public:
  virtual ~PageReader() = default;

  // The display mode (resources/ids.h, corvil::mode) and its columns; the
  // page always shows 25 rows.
  virtual int mode() const = 0;
  virtual int columns() const = 0;
  // The server's extended emulation of modes 142 and 143: line-drawing
  // glyphs in 142, the PC's brown in 143.
  virtual bool extended() const { return false; }

  // A row of the visible page (0 <= row < 25): columns() characters and
  // attribute words, read through pointers in the loops that walk a row.
  virtual const uint8_t* CharRow(int row) const = 0;
  virtual const uint32_t* AttrRow(int row) const = 0;
  uint8_t Char(int row, int col) const { return CharRow(row)[col]; }
  uint32_t Attr(int row, int col) const { return AttrRow(row)[col]; }

  // The word and character of cell (row, col) in mode 140; false, with
  // nothing read, in the other modes or outside the page. A cell drawn as it
  // arrives takes this one call rather than four.
  virtual bool VideotexCellAt(int row, int col, uint32_t& word, uint8_t& code) const;

  virtual int cursor_row() const = 0;
  virtual int cursor_column() const = 0;
  virtual bool cursor_visible() const = 0;

  // The 8 x 10 downloadable glyph of slot 0..191 (one byte a row, the most
  // significant bit leftmost), or nullptr when the slot is empty.
  virtual const uint8_t* Glyph(int slot) const = 0;
};

constexpr int kPageRows = 25;
constexpr int kGlyphSlots = 192;

inline bool PageReader::VideotexCellAt(int row, int col, uint32_t& word, uint8_t& code) const {
  if (mode() != mode::Videotex40 || row < 0 || row >= kPageRows || col < 0 || col >= columns())
    return false;
  word = AttrRow(row)[col];
  code = CharRow(row)[col];
  return true;
}

}  // namespace corvil::display
