// The cells of the 80-column modes' terminal font, each character drawn once
// in its colours and kept: a run of cells is then copied from here instead
// of being shaped and drawn again. A character whose glyph reaches outside
// its cell is not kept (its ink lands on its neighbours): runs that hold one
// are drawn as text.
#pragma once

#include <QFont>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "display/videotex_faces.h"

namespace corvil::display {

class TextCellCache {
 public:
  // Forgets every cell: the font or the cell size changed.
  void Reset(const QFont& font, int ascent, glyphs::CellSize cell);
  // Before the cells of a run are asked for: the cells they get stay valid
  // until the next run.
  void StartRun() {
    if (cells_.size() >= kMostCells) cells_.clear();
  }
  // The pixels of the cell of `c` in these colours, row after row, or null
  // when its glyph spills.
  const QRgb* Cell(char32_t c, QRgb fg, QRgb bg);

 private:
  struct Key {
    char32_t c;
    QRgb fg, bg;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()((uint64_t{k.fg} << 32 | k.bg) ^
                                   (uint64_t{k.c} * 0x9E3779B97F4A7C15u));
    }
  };
  // Enough for the colours and characters of many pages; emptied when full.
  static constexpr size_t kMostCells = 8192;

  QFont font_;
  int ascent_ = 0;
  glyphs::CellSize cell_{0, 0};
  // No pixels: the glyph spills.
  std::unordered_map<Key, std::vector<QRgb>, KeyHash> cells_;
  QImage scratch_;  // three cells wide: the glyph in the middle one
};

}  // namespace corvil::display
