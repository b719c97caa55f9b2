#include "display/text_cell_cache.h"

#include <QPainter>
#include <QString>

#include <algorithm>

namespace corvil::display {

const QRgb TextCellCache::kSpills[1] = {0};

void TextCellCache::Reset(const QFont& font, int ascent, glyphs::CellSize cell) {
  font_ = font;
  ascent_ = ascent;
  cell_ = cell;
  Forget();
  scratch_ = QImage(3 * cell.width, cell.height, QImage::Format_RGB32);
}

const QRgb* TextCellCache::Cell(char32_t c, QRgb fg, QRgb bg) {
  const Key key{c, fg, bg};
  if (auto it = cells_.find(key); it != cells_.end())
    return it->second.empty() ? nullptr : it->second.data();
  const int w = cell_.width, h = cell_.height;
  if (w <= 0 || h <= 0) return nullptr;
  // Drawn as a run of one cell is drawn, with room on both sides to see
  // whether any ink falls outside the cell.
  scratch_.fill(QColor(bg));  // as a run's background is filled
  const QRgb blank = scratch_.pixel(0, 0);
  {
    QPainter p(&scratch_);
    p.setFont(font_);
    p.setPen(QColor(fg));
    p.drawText(QPoint(w, ascent_), QString::fromUcs4(&c, 1));
  }
  bool spills = false;
  for (int y = 0; y < h && !spills; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
    for (int x = 0; x < w && !spills; ++x) spills = line[x] != blank || line[2 * w + x] != blank;
  }
  std::vector<QRgb>& kept = cells_[key];
  if (spills) return nullptr;
  kept.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
    std::copy(line + w, line + 2 * w, kept.begin() + static_cast<ptrdiff_t>(y) * w);
  }
  return kept.data();
}

TextCellCache::Colouring& TextCellCache::ColouringOf(QRgb fg, QRgb bg) {
  if (last_ && last_->fg == fg && last_->bg == bg) return *last_;
  // The tables only save look-ups: when there are too many, they start again.
  if (colourings_.size() >= kMostColourings) colourings_.clear();
  std::unique_ptr<Colouring>& c = colourings_[uint64_t{fg} << 32 | bg];
  if (!c) c = std::make_unique<Colouring>(Colouring{fg, bg});
  last_ = c.get();
  return *c;
}

bool TextCellCache::RunCells(const char32_t* chars, int count, QRgb fg, QRgb bg, const QRgb** out) {
  Colouring& colouring = ColouringOf(fg, bg);
  for (int k = 0; k < count; ++k) {
    const char32_t c = chars[k];
    const QRgb* cell;
    if (c < colouring.cells.size()) {
      const QRgb*& known = colouring.cells[c];
      if (!known) {
        const QRgb* drawn = Cell(c, fg, bg);
        known = drawn ? drawn : kSpills;
      }
      cell = known == kSpills ? nullptr : known;
    } else {
      cell = Cell(c, fg, bg);
    }
    if (!cell) return false;
    out[k] = cell;
  }
  return true;
}

}  // namespace corvil::display
