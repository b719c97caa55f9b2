// The cells of the 80-column modes' terminal font, each character drawn once
// in its colours and kept: a run of cells is then copied from here instead
// of being shaped and drawn again. A character whose glyph reaches outside
// its cell is not kept (its ink lands on its neighbours): runs that hold one
// are drawn as text.
#pragma once

#include <QFont>
#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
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
    if (cells_.size() >= kMostCells) Forget();
  }
  // The pixels of the cell of `c` in these colours, row after row, or null
  // when its glyph spills.
  const QRgb* Cell(char32_t c, QRgb fg, QRgb bg);
  // The cells of a run of `count` characters in one pair of colours into
  // `out`, after StartRun; false when a glyph spills. The colours are looked
  // up once for the run, and a character below 256 in a table of theirs.
  bool RunCells(const char32_t* chars, int count, QRgb fg, QRgb bg, const QRgb** out);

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
  // The cells of the characters below 256 in one pair of colours, as far as
  // they were asked for: null for not yet, kSpills for a glyph that spills.
  struct Colouring {
    QRgb fg, bg;
    std::array<const QRgb*, 256> cells{};
  };
  static const QRgb kSpills[1];
  // Every pair of the terminal tables, inverse included.
  static constexpr size_t kMostColourings = 512;
  Colouring& ColouringOf(QRgb fg, QRgb bg);
  void Forget() {
    cells_.clear();
    colourings_.clear();
    last_ = nullptr;
  }
  // Enough for the colours and characters of many pages; emptied when full.
  static constexpr size_t kMostCells = 8192;

  QFont font_;
  int ascent_ = 0;
  glyphs::CellSize cell_{0, 0};
  // No pixels: the glyph spills.
  std::unordered_map<Key, std::vector<QRgb>, KeyHash> cells_;
  // The pairs of colours met, by foreground and background.
  std::unordered_map<uint64_t, std::unique_ptr<Colouring>> colourings_;
  Colouring* last_ = nullptr;
  QImage scratch_;  // three cells wide: the glyph in the middle one
};

}  // namespace corvil::display
