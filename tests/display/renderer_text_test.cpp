// The 80-column modes: text runs through the terminal font on the cell
// grid, their colours, underline and caret; the font's fallback.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "display/renderer.h"
#include "display/terminal_font.h"
#include "tests/display/render_fixture.h"

namespace corvil::display {
namespace {

using namespace testing_support;

class TextRender : public RenderTest {
 protected:
  void Use(int mode, const char* face = "Courier New") {
    page.SetMode(mode);
    renderer.SetTerminalFont(MakeTerminalFont({12, 400, false, face}));
    renderer.FitSurface();
  }
  // How many pixels of a rectangle are not the background.
  int Inked(const QRect& r, QRgb background) const {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        n += (surface.Pixel(x, y) | 0xFF000000) != (background | 0xFF000000);
    return n;
  }
};

// A face that is not installed falls back to a monospace face with the
// box-drawing characters; the cell follows the font obtained.
TEST_F(TextRender, MissingFaceFallsBack) {
  const TerminalFont f = MakeTerminalFont({12, 400, false, "No Such Face 12345"});
  EXPECT_TRUE(f.substituted);
  EXPECT_TRUE(QFontInfo(f.font).fixedPitch());
  EXPECT_GT(f.cell.width, 3);
  EXPECT_GE(f.cell.height, 12);
  const TerminalFont empty = MakeTerminalFont({-16, 700, true, ""});
  EXPECT_TRUE(empty.substituted);
  EXPECT_GE(empty.cell.height, 16);
}

// Every character of a run lands in its own cell: a run of full blocks
// inks every cell of the run and nothing beyond it.
TEST_F(TextRender, RunsStayOnTheCellGrid) {
  Use(mode::Bbs, "Terminal");
  for (int c = 0; c < 80; ++c)
    page.Set(3, c, c < 60 ? 0xDB : ' ', Word(0, 7, 4));  // CP437 full block
  renderer.DrawText(3, 0, 80);
  const QRgb grey = renderer.palette().Terminal(7), blue = renderer.palette().Terminal(4);
  for (int c = 0; c < 60; c += 7) {
    const QRect cell = CellRect(3, c);
    EXPECT_GT(Inked(cell, blue), cell.width() * cell.height() / 2) << c;
    EXPECT_EQ(surface.Pixel(cell.center().x(), cell.center().y()) | 0xFF000000, grey | 0xFF000000);
  }
  // At most the antialiased edge of the last block touches the next cell.
  EXPECT_EQ(Inked(CellRect(3, 60, 20).adjusted(1, 0, 0, 0), blue), 0);
  EXPECT_EQ(Inked(CellRect(2, 0, 80), renderer.palette().Black()), 0);  // nothing above
}

TEST_F(TextRender, ColoursInverseAndUnderline) {
  Use(mode::Unix);
  page.Set(5, 10, 'H', Word(0, 9, 1));                  // bold red on dark red
  page.Set(5, 11, ' ', Word(0, 2, 6, attr::kInverse));  // inverse: green background
  page.Set(5, 12, ' ', Word(0, 3, 0, attr::kUnderline));
  RepaintAll();
  const Palette& p = renderer.palette();
  const QRect h = CellRect(5, 10);
  EXPECT_EQ(surface.Pixel(h.left(), h.top()) | 0xFF000000, p.Terminal(1) | 0xFF000000);
  EXPECT_GT(Inked(h, p.Terminal(1)), 5);
  const QRect inv = CellRect(5, 11);
  EXPECT_EQ(surface.Pixel(inv.center().x(), inv.center().y()) | 0xFF000000,
            p.Terminal(2) | 0xFF000000);
  const QRect u = CellRect(5, 12);
  EXPECT_EQ(
      Pixels(surface, QRect(u.left(), u.bottom(), u.width(), 1), p.Terminal(3), p.Terminal(0)),
      std::string(u.width(), '#') + "\n");
  EXPECT_EQ(Inked(QRect(u.left(), u.top(), u.width(), u.height() - 1), p.Terminal(0)), 0);
}

// The extended emulation: a marked 'q' is a line across its cell, not the
// letter; mode 143 shows colour 3 as the PC's brown.
TEST_F(TextRender, ExtendedEmulationLineDrawingAndBrown) {
  Use(mode::Unix, "DejaVu Sans Mono");
  page.SetExtended(true);
  page.Set(4, 10, 'q', Word(0, 7, 0, attr::kDownloadable));
  page.Set(4, 12, 'q', Word(0, 7, 0));
  RepaintAll();
  const QRgb black = renderer.palette().Black();
  const QRect line = CellRect(4, 10), letter = CellRect(4, 12);
  // The line touches both edges of its cell and is not the letter.
  EXPECT_GT(Inked(QRect(line.left(), line.top(), 1, line.height()), black), 0);
  EXPECT_GT(Inked(QRect(line.right(), line.top(), 1, line.height()), black), 0);
  EXPECT_NE(surface.image().copy(line), surface.image().copy(letter));

  Use(mode::Bbs, "Terminal");
  page.Set(2, 0, ' ', Word(0, 7, 3));
  RepaintAll();
  EXPECT_EQ(surface.Pixel(CellRect(2, 0).center().x(), CellRect(2, 0).center().y()) | 0xFF000000,
            qRgb(170, 85, 0) | 0xFF000000);
  page.SetExtended(false);
  RepaintAll();
  EXPECT_EQ(surface.Pixel(CellRect(2, 0).center().x(), CellRect(2, 0).center().y()) | 0xFF000000,
            renderer.palette().Terminal(3) | 0xFF000000);
}

// A text run's cells show exactly what a repaint of the page shows.
TEST_F(TextRender, DrawTextMatchesRepaint) {
  Use(mode::Videotex80);
  const char* text = "Bonjour, \xE9t\xE9 \xE0 la plage";
  for (int c = 0; text[c]; ++c) page.Set(7, 20 + c, static_cast<uint8_t>(text[c]), Word(0, 7, 0));
  RepaintAll();
  const QImage repainted = surface.image().copy();
  surface.Fill(surface.rect(), kBlack);
  renderer.DrawText(7, 20, static_cast<int>(strlen(text)));
  EXPECT_EQ(surface.image(), repainted);
}

TEST_F(TextRender, CaretIsABarAtTheCellBottom) {
  Use(mode::Unix);
  page.SetCursor(4, 10, true);
  renderer.SetBorder(1);
  renderer.FocusGained();
  const glyphs::CellSize c = renderer.cell();
  EXPECT_EQ(renderer.caret().rect, QRect(10 * c.width, 4 * c.height + c.height - 2, c.width, 1));
  EXPECT_TRUE(renderer.caret().shown);
}

// Damaged words and every byte draw in the text modes too.
TEST_F(TextRender, EveryByteAndDamagedWordsDraw) {
  for (int mode : {mode::Videotex80, mode::Unix, mode::Bbs}) {
    Use(mode);
    for (int i = 0; i < 25 * 80; ++i)
      page.Set(i / 80, i % 80, static_cast<uint8_t>(i),
               i % 3 ? 0xFFFFFFFFu : static_cast<uint32_t>(i * 0x01010101u));
    RepaintAll();
    const QImage repainted = surface.image().copy();
    // Something of every row was drawn.
    for (int row = 0; row < 25; ++row) {
      const QRect band = CellRect(row, 0).united(CellRect(row, 79));
      bool inked = false;
      const QRgb first = repainted.pixel(band.topLeft());
      for (int y = band.top(); y <= band.bottom() && !inked; ++y)
        for (int x = band.left(); x <= band.right() && !inked; ++x)
          inked = repainted.pixel(x, y) != first;
      EXPECT_TRUE(inked) << "mode " << mode << ", row " << row;
    }
    // Runs past the row's end and moves at and past the edges stay inside
    // the surface.
    renderer.DrawText(24, 70, 30);
    renderer.DrawCell(0, 79);
    renderer.ScrollUp(1, 24);
    renderer.InsertCells(24, 0, 200);
    renderer.DeleteCells(24, 79, 5);
    EXPECT_EQ(surface.image().size(), repainted.size());
  }
}

}  // namespace
}  // namespace corvil::display
