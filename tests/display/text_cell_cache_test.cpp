// The kept cells of the terminal font against the same characters drawn as
// one run of text: a cell that is kept shows exactly what the run shows in
// that cell, and a glyph that reaches outside its cell is not kept.
#include <gtest/gtest.h>

#include <QPainter>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "display/terminal_font.h"
#include "display/text_cell_cache.h"

namespace corvil::display {
namespace {

// Letters, digits, punctuation, accented letters, box drawing and blocks.
std::u32string Sample() {
  std::u32string s = U"AMWgjy@%&|_~{}0123456789 éàçÉ€";
  for (char32_t c : {0x2500, 0x2502, 0x250C, 0x253C, 0x2550, 0x256C, 0x2588, 0x2591, 0x2592, 0x2593,
                     0x2580, 0x2584, 0x25A0, 0x263A, 0x2192})
    s.push_back(c);
  return s;
}

QImage RunAsText(const TerminalFont& f, const std::u32string& text, QRgb fg, QRgb bg) {
  const QRect rect(0, 0, static_cast<int>(text.size()) * f.cell.width, f.cell.height);
  QImage image(rect.size(), QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(rect, QColor(bg));
  p.setClipRect(rect);
  p.setFont(f.font);
  p.setPen(QColor(fg));
  p.drawText(QPoint(0, f.ascent),
             QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
  return image;
}

TEST(TextCellCache, KeptCellsShowWhatTheRunShows) {
  const std::u32string text = Sample();
  struct Case {
    FontRequest font;
    QRgb fg, bg;
  };
  const std::vector<Case> cases = {
      {{12, 400, false, "Courier New"}, 0xFFC0C0C0, 0xFF000000},
      {{12, 700, false, "Courier New"}, 0xFFFFFF55, 0xFF0000AA},
      {{16, 400, true, "Courier New"}, 0xFF000000, 0xFFAAAAAA},
      {{9, 400, false, "Terminal"}, 0xFF55FF55, 0xFFAA0000},
      {{20, 700, true, ""}, 0xFFFFFFFF, 0xFF00AAAA},
  };
  for (const Case& c : cases) {
    const TerminalFont f = MakeTerminalFont(c.font);
    TextCellCache cache;
    cache.Reset(f.font, f.ascent, f.cell);
    const QImage run = RunAsText(f, text, c.fg, c.bg);
    std::vector<const QRgb*> cells;
    for (char32_t ch : text) {
      cache.StartRun();
      cells.push_back(cache.Cell(ch, c.fg, c.bg));
    }
    // A run is copied from kept cells only when all of them are kept: a
    // glyph that spills inks its neighbours in the run.
    int kept = 0, compared = 0;
    for (size_t k = 0; k < text.size(); ++k) {
      if (cells[k] == nullptr) continue;
      ++kept;
      EXPECT_EQ(cache.Cell(text[k], c.fg, c.bg), cells[k]);  // asked again, the same cell
      if ((k > 0 && cells[k - 1] == nullptr) || (k + 1 < text.size() && cells[k + 1] == nullptr))
        continue;
      ++compared;
      const QImage in_run =
          run.copy(static_cast<int>(k) * f.cell.width, 0, f.cell.width, f.cell.height);
      const QImage kept_cell(reinterpret_cast<const uchar*>(cells[k]), f.cell.width, f.cell.height,
                             f.cell.width * 4, QImage::Format_RGB32);
      EXPECT_EQ(kept_cell, in_run)
          << "character U+" << std::hex << static_cast<uint32_t>(text[k]) << " size " << std::dec
          << c.font.height << " italic " << c.font.italic;
    }
    // A whole run gets the same cells, up to a glyph that spills, which
    // fails it; asked again (from the colours' table), the same once more.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<const QRgb*> run_cells(text.size());
      cache.StartRun();
      const bool all =
          cache.RunCells(text.data(), static_cast<int>(text.size()), c.fg, c.bg, run_cells.data());
      const auto spill = std::find(cells.begin(), cells.end(), nullptr);
      EXPECT_EQ(all, spill == cells.end());
      const size_t good = static_cast<size_t>(spill - cells.begin());
      EXPECT_TRUE(std::equal(cells.begin(), spill, run_cells.begin())) << "pass " << pass;
      if (good > 0) {
        // Each cell again through the table, in another pair of colours between.
        cache.StartRun();
        ASSERT_TRUE(cache.RunCells(text.data(), 1, c.bg, c.fg, run_cells.data()));
        EXPECT_NE(run_cells[0], cells[0]);
        ASSERT_TRUE(
            cache.RunCells(text.data(), static_cast<int>(good), c.fg, c.bg, run_cells.data()));
        EXPECT_TRUE(std::equal(cells.begin(), spill, run_cells.begin()));
      }
    }
    // Most glyphs of an upright face stay in their cells.
    if (!c.font.italic) {
      EXPECT_GT(kept, static_cast<int>(text.size()) / 2);
      EXPECT_GT(compared, static_cast<int>(text.size()) / 4);
    }
  }
}

}  // namespace
}  // namespace corvil::display
