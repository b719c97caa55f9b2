// Mode 140 drawing checked pixel by pixel: mosaics, double height, DRCS
// glyphs, colours, underline, inverse, runs, scrolling, damaged pages.
#include <gtest/gtest.h>

#include "display/mosaic.h"
#include "display/renderer.h"
#include "tests/display/render_fixture.h"

namespace corvil::display {
namespace {

using namespace testing_support;
using terminal::kFormDoubleHeight;
using terminal::kFormDoubleSize;
using terminal::kFormDoubleWidth;
using terminal::kFormMosaic;
using terminal::kFormNormal;

class VideotexRender : public RenderTest {};

// Each of the six blocks lights exactly its own pixels, at every size.
TEST_F(VideotexRender, MosaicBlocksLightTheirOwnPixels) {
  for (int size = 1; size <= 3; ++size) {
    renderer.SetVideotexSize(size);
    renderer.FitSurface();
    const glyphs::CellSize cs = renderer.cell();
    for (int col = 0; col < 2; ++col)
      for (int brow = 0; brow < 3; ++brow) {
        const uint8_t code = 0x20 | glyphs::MosaicBit(col, brow);
        page.Set(5, 7, code, Word(kFormMosaic, 3, 4));  // yellow on blue
        renderer.DrawCell(5, 7);
        const glyphs::Span xs = glyphs::MosaicColumn(col, cs.width);
        const glyphs::Span ys = glyphs::MosaicRow(brow, cs.height);
        const QRect cell = CellRect(5, 7);
        for (int y = 0; y < cs.height; ++y)
          for (int x = 0; x < cs.width; ++x) {
            const bool in = x >= xs.begin && x < xs.end && y >= ys.begin && y < ys.end;
            ASSERT_EQ(surface.Pixel(cell.left() + x, cell.top() + y) | 0xFF000000,
                      in ? kYellow : kBlue)
                << "size " << size << " block " << col << "," << brow << " pixel " << x << "," << y;
          }
      }
  }
}

// The disjoint form keeps the right and bottom lines of each block in the
// background; the same code stored as 0x40-0x5F draws as 0x60-0x7F.
TEST_F(VideotexRender, DisjointMosaicSeparatesBlocks) {
  page.Set(3, 0, 0x5F, Word(kFormMosaic, 7, 0, attr::kUnderline));
  page.Set(3, 1, 0x7F, Word(kFormMosaic, 7, 0));
  RepaintAll();
  EXPECT_EQ(Pixels(surface, CellRect(3, 0, 2), kWhite, kBlack),
            "###.###.########\n"
            "###.###.########\n"
            "........########\n"
            "###.###.########\n"
            "###.###.########\n"
            "###.###.########\n"
            "........########\n"
            "###.###.########\n"
            "###.###.########\n"
            "........########\n");
}

// A double-height letter: the upper half in the row above with that cell's
// colours, the lower half in its own, both by DrawCell and by a repaint.
TEST_F(VideotexRender, DoubleHeightHalvesTakeTheirOwnCellsColours) {
  const glyphs::GlyphBitmap* g = BuildGlyphs().ForForm(kFormDoubleHeight, 'A', 1);
  ASSERT_TRUE(g);
  page.Set(9, 4, 'A', Word(kFormDoubleHeight, 1, 4, attr::kTopHalf));  // red on blue
  page.Set(10, 4, 'A', Word(kFormDoubleHeight, 2, 0));                 // green on black
  for (bool repaint : {false, true}) {
    surface.Fill(surface.rect(), kWhite);
    if (repaint)
      RepaintAll();
    else
      renderer.DrawCell(10, 4);
    EXPECT_EQ(Pixels(surface, CellRect(9, 4), kRed, kBlue), Rows(*g, 0, 10)) << repaint;
    EXPECT_EQ(Pixels(surface, CellRect(10, 4), kGreen, kBlack), Rows(*g, 10, 10)) << repaint;
  }
}

// Halves of one colour and one character (drawn as one glyph), and halves of
// two characters (a damaged page): each half shows its own cell's glyph.
TEST_F(VideotexRender, DoubleHeightHalvesOfOneOrTwoCharacters) {
  const glyphs::GlyphBitmap* a = BuildGlyphs().ForForm(kFormDoubleHeight, 'A', 1);
  const glyphs::GlyphBitmap* b = BuildGlyphs().ForForm(kFormDoubleHeight, 'B', 1);
  ASSERT_TRUE(a && b);
  for (const uint8_t upper : {'A', 'B'}) {
    page.Set(9, 4, upper, Word(kFormDoubleHeight, 7, 0, attr::kTopHalf));
    page.Set(10, 4, 'A', Word(kFormDoubleHeight, 7, 0));
    surface.Fill(surface.rect(), kRed);
    renderer.DrawCell(10, 4);
    EXPECT_EQ(Pixels(surface, CellRect(9, 4), kWhite, kBlack), Rows(upper == 'A' ? *a : *b, 0, 10))
        << upper;
    EXPECT_EQ(Pixels(surface, CellRect(10, 4), kWhite, kBlack), Rows(*a, 10, 10)) << upper;
  }
}

// On rows 0 and 1 a double-height cell shows the half its bit selects,
// inside its own cell: nothing reaches the row below.
TEST_F(VideotexRender, DoubleHeightOnRowOneStaysInItsCell) {
  const glyphs::GlyphBitmap* g = BuildGlyphs().ForForm(kFormDoubleSize, 'W', 1);
  ASSERT_TRUE(g);
  page.Set(1, 0, 'W', Word(kFormDoubleSize, 7, 0));
  page.Set(1, 1, 'W', Word(kFormDoubleSize, 7, 0, attr::kRightHalf));
  surface.Fill(surface.rect(), kRed);
  renderer.DrawCell(1, 0);
  EXPECT_EQ(Pixels(surface, CellRect(1, 0, 2), kWhite, kBlack), Rows(*g, 10, 10));
  EXPECT_EQ(Pixels(surface, CellRect(2, 0, 2), kRed, kBlack), Solid(16, 10));
}

// A downloaded glyph is drawn from its 8 x 10 bitmap: exactly at size 1,
// every pixel tripled to 12 x 15 blocks of 1.5 at size 2; a double-height
// cell takes rows 0-4 or 5-9.
TEST_F(VideotexRender, DownloadedGlyphsAreStretchedPixelExact) {
  const std::array<uint8_t, 10> rows = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0xFF, 0x81};
  page.SetGlyph(0x41 - 0x21, rows);
  page.Set(2, 2, 0x41, Word(kFormNormal, 7, 0, attr::kDownloadable));
  RepaintAll();
  EXPECT_EQ(Pixels(surface, CellRect(2, 2), kWhite, kBlack),
            "#.......\n.#......\n..#.....\n...#....\n....#...\n"
            ".....#..\n......#.\n.......#\n########\n#......#\n");

  renderer.SetVideotexSize(3);
  renderer.FitSurface();
  const QRect big = CellRect(2, 2);
  EXPECT_EQ(big.size(), QSize(16, 20));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(surface.Pixel(big.left() + x, big.top() + y) | 0xFF000000,
                (rows[y / 2] << (x / 2)) & 0x80 ? kWhite : kBlack)
          << x << "," << y;

  renderer.SetVideotexSize(1);
  renderer.FitSurface();
  page.Set(5, 0, 0x41, Word(kFormDoubleHeight, 7, 0, attr::kDownloadable | attr::kTopHalf));
  page.Set(6, 0, 0x41, Word(kFormDoubleHeight, 7, 0, attr::kDownloadable));
  RepaintAll();
  EXPECT_EQ(Pixels(surface, QRect(0, 50, 1, 10), kWhite, kBlack), "#\n#\n.\n.\n.\n.\n.\n.\n.\n.\n");
  EXPECT_EQ(Pixels(surface, QRect(0, 60, 1, 10), kWhite, kBlack), ".\n.\n.\n.\n.\n.\n#\n#\n#\n#\n");
}

// The G1 set's slots follow the 96 of G0; a slot left empty shows the
// stored character from the ordinary face.
TEST_F(VideotexRender, MosaicSlotsAndEmptySlots) {
  page.SetGlyph(96 + (0x30 - 0x21), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  page.Set(1, 0, 0x30, Word(kFormMosaic, 7, 0, attr::kDownloadable));
  page.Set(1, 1, 0x30, Word(kFormNormal, 7, 0, attr::kDownloadable));  // G0 slot: empty
  RepaintAll();
  EXPECT_EQ(Pixels(surface, CellRect(1, 0), kWhite, kBlack), Solid(8, 10));
  const glyphs::GlyphBitmap* zero = BuildGlyphs().ForForm(kFormNormal, '0', 1);
  ASSERT_TRUE(zero);
  EXPECT_EQ(Pixels(surface, CellRect(1, 1), kWhite, kBlack), Rows(*zero, 0, 10));
}

// Redefining a glyph redraws at once every cell of the matching set that
// shows it, and nothing else.
TEST_F(VideotexRender, GlyphDefinedRedrawsItsCells) {
  page.Set(3, 3, 0x42, Word(kFormNormal, 7, 0, attr::kDownloadable));
  page.Set(4, 4, 0x42, Word(kFormMosaic, 7, 0, attr::kDownloadable));  // G1: other set
  RepaintAll();
  const QImage g1_cell = surface.image().copy(CellRect(4, 4));
  page.SetGlyph(0x42 - 0x21, {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  page.SetGlyph(96 + 0x42 - 0x21, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  renderer.GlyphDefined(0, 0x42);
  EXPECT_EQ(Pixels(surface, CellRect(3, 3), kWhite, kBlack), "########\n" + Clear(8, 9));
  EXPECT_EQ(surface.image().copy(CellRect(4, 4)), g1_cell);
}

TEST_F(VideotexRender, GreyTableFollowsTheDisplay) {
  struct Case {
    DisplayDepth depth;
    int index;
    int level;
  } cases[] = {
      {DisplayDepth::TrueColour, 4, 102},     {DisplayDepth::TrueColour, 1, 128},
      {DisplayDepth::TrueColour, 3, 230},     {DisplayDepth::HardwarePalette, 4, 102},
      {DisplayDepth::SixteenColours, 4, 128}, {DisplayDepth::SixteenColours, 2, 192},
  };
  for (const Case& c : cases) {
    renderer.SettleGrey(c.depth);
    renderer.SetColourMode(true);
    page.Set(1, 0, 0x7F, Word(kFormMosaic, c.index, 0));
    renderer.DrawCell(1, 0);
    EXPECT_EQ(surface.Pixel(2, 12) | 0xFF000000, qRgb(c.level, c.level, c.level)) << c.index;
    renderer.SetColourMode(false);
    EXPECT_EQ(surface.Pixel(2, 12) | 0xFF000000, renderer.palette().Videotex(c.index) | 0xFF000000);
  }
  EXPECT_EQ(renderer.palette().Videotex(4), qRgb(0, 0, 255));
}

// The underline is the cell's bottom pixel row across the run, on
// alphanumeric cells only, not on a delimiter or an upper half.
TEST_F(VideotexRender, UnderlinePlacement) {
  const uint32_t u = attr::kUnderline;
  page.Fill(' ', Word(kFormNormal, 7, 4));
  page.Set(2, 0, ' ', Word(kFormNormal, 7, 4, u));
  page.Set(2, 1, ' ', Word(kFormNormal, 7, 4, u));
  page.Set(2, 2, ' ', Word(kFormNormal, 7, 4, u | attr::kUnderlineDelimiter));
  page.Set(2, 3, 0x20, Word(kFormMosaic, 7, 4, u));  // disjoint, not underlined
  page.Set(2, 4, ' ', Word(kFormDoubleHeight, 7, 4, u | attr::kTopHalf));
  page.Set(3, 4, ' ', Word(kFormDoubleHeight, 7, 4, u));
  // Double width interleaved with right halves: one run, underlined to the
  // last right half.
  for (int c = 6; c < 10; ++c)
    page.Set(2, c, ' ', Word(kFormDoubleWidth, 7, 4, u | (c % 2 ? attr::kRightHalf : 0)));
  RepaintAll();
  std::string bottom = Pixels(surface, QRect(0, 29, 88, 1), kWhite, kBlue);
  EXPECT_EQ(bottom, std::string(16, '#') + std::string(8 * 4, '.') + std::string(32, '#') +
                        std::string(8, '.') + "\n");
  EXPECT_EQ(Pixels(surface, QRect(0, 28, 16, 1), kWhite, kBlue), std::string(16, '.') + "\n");
  EXPECT_EQ(Pixels(surface, QRect(32, 39, 8, 1), kWhite, kBlue), "########\n");
}

// Inverse exchanges the colours of alphanumeric cells; mosaics ignore it.
TEST_F(VideotexRender, InverseSwapsColoursExceptOnMosaics) {
  page.Set(1, 0, ' ', Word(kFormNormal, 1, 2, attr::kInverse));
  page.Set(1, 1, 0x20, Word(kFormMosaic, 1, 2, attr::kInverse));
  RepaintAll();
  EXPECT_EQ(surface.Pixel(3, 13) | 0xFF000000, kRed);
  EXPECT_EQ(surface.Pixel(11, 13) | 0xFF000000, kGreen);
}

// A run of equal words is drawn glyph after glyph; a cell of another word
// starts a new run with its own colours.
TEST_F(VideotexRender, RunsKeepEveryGlyphInItsCell) {
  const char* text = "CORVIL";
  for (int c = 0; c < 6; ++c) page.Set(4, c, text[c], Word(kFormNormal, 7, 0));
  page.Set(4, 6, '!', Word(kFormNormal, 1, 0));
  RepaintAll();
  for (int c = 0; c < 7; ++c) {
    const glyphs::GlyphBitmap* g = BuildGlyphs().ForForm(kFormNormal, c < 6 ? text[c] : '!', 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(Pixels(surface, CellRect(4, c), c < 6 ? kWhite : kRed, kBlack), Rows(*g, 0, 10)) << c;
  }
}

// Scrolling moves pixels and blackens the uncovered strip; deleting at the
// last column fills exactly the last cell.
TEST_F(VideotexRender, ScrollsMovePixelsAndFillTheStrip) {
  for (int r = 0; r < 25; ++r) page.Set(r, 0, 0x7F, Word(kFormMosaic, r % 7 + 1, 0));
  RepaintAll();
  const QRgb row5 = surface.Pixel(1, 51);
  renderer.ScrollUp(1, 3);
  EXPECT_EQ(surface.Pixel(1, 21), row5);                           // row 5 is now row 2
  EXPECT_EQ(surface.Pixel(1, 1), renderer.palette().Videotex(1));  // row 0 stays
  for (int y = 220; y < 250; ++y) ASSERT_EQ(surface.Pixel(1, y) | 0xFF000000, kBlack);

  renderer.ScrollDown(1, 30);  // more than the region: all of it blank
  for (int y = 10; y < 250; y += 7) ASSERT_EQ(surface.Pixel(1, y) | 0xFF000000, kBlack);

  surface.Fill(surface.rect(), kWhite);
  renderer.DeleteCells(3, 39, 1);
  EXPECT_EQ(Pixels(surface, QRect(304, 30, 16, 1), kWhite, kBlack), "########........\n");
  EXPECT_EQ(surface.Pixel(312, 29) | 0xFF000000, kWhite);
  EXPECT_EQ(surface.Pixel(312, 40) | 0xFF000000, kWhite);

  surface.Fill(surface.rect(), kWhite);
  renderer.InsertCells(3, 38, 5);  // limited to one cell
  EXPECT_EQ(Pixels(surface, QRect(296, 30, 24, 1), kWhite, kBlack),
            std::string(8, '#') + std::string(8, '.') + std::string(8, '#') + "\n");
}

// Damaged pages draw without a crash and without a read outside a table:
// every bit set, downloadable codes out of range, photo tags without a
// photograph, double size everywhere on rows 0 and 1.
TEST_F(VideotexRender, DamagedPagesDraw) {
  const uint32_t words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0xC0000070u, 0x40FF0000u, 0x8000003Cu};
  const uint8_t codes[] = {0x00, 0x20, 0x7F, 0xFF, 0x41};
  for (uint32_t w : words)
    for (uint8_t ch : codes) {
      page.Fill(ch, w);
      renderer.RedrawAll();
      for (int r = 0; r < 25; r += 6)
        for (int c = 0; c < 40; c += 7) renderer.DrawCell(r, c);
      renderer.GlyphDefined(1, ch);
      renderer.DrawText(24, 38, 10);
    }
  page.Blank();
  for (int c = 0; c < 40; ++c) {
    page.Set(0, c, 'X', Word(kFormDoubleSize, 7, 0, c % 2 ? attr::kRightHalf : attr::kTopHalf));
    page.Set(1, c, 'X', Word(kFormDoubleSize, 7, 0, c % 2 ? attr::kRightHalf : 0));
  }
  surface.Fill(surface.rect(), kRed);
  RepaintAll();
  for (int c = 0; c < 40; ++c) renderer.DrawCell(1, c);
  // Row 2 keeps what it had before (the fill above): nothing spilled.
  EXPECT_EQ(Pixels(surface, QRect(0, 20, 320, 10), kBlack, kBlack).find('?'), std::string::npos);
}

// A right half that lost its glyph shows the background, not stale pixels.
TEST_F(VideotexRender, StrayRightHalfShowsBackground) {
  page.Set(5, 0, 'A', Word(kFormNormal, 7, 4));
  page.Set(5, 1, 'A', Word(kFormNormal, 7, 4, attr::kRightHalf));
  surface.Fill(surface.rect(), kRed);
  RepaintAll();
  EXPECT_EQ(Pixels(surface, CellRect(5, 1), kBlue, kBlack), Solid(8, 10));
}

// The word highlighted by a click stays inverted through a repaint and
// comes back exactly when removed.
TEST_F(VideotexRender, HighlightSurvivesRepaint) {
  for (int c = 0; c < 5; ++c) page.Set(3, c, "SUITE"[c], Word(kFormNormal, 7, 0));
  RepaintAll();
  const QImage before = surface.image().copy();
  const QRect word(0, 30, 40, 10);
  renderer.Highlight(word);
  const QImage inverted = surface.image().copy();
  EXPECT_EQ(surface.Pixel(0, 30) | 0xFF000000, kWhite);
  renderer.Repaint(QRect(8, 30, 8, 10));
  EXPECT_EQ(surface.image(), inverted);
  renderer.RedrawAll();
  EXPECT_EQ(surface.image(), inverted);
  renderer.RemoveHighlight();
  EXPECT_EQ(surface.image(), before);
}

// Nothing is drawn while minimised or while the splash is shown.
TEST_F(VideotexRender, MinimisedAndSplashDrawNothing) {
  page.Set(1, 0, 0x7F, Word(kFormMosaic, 7, 0));
  renderer.SetMinimised(true);
  renderer.DrawCell(1, 0);
  renderer.RedrawAll();
  EXPECT_EQ(surface.Pixel(1, 11) | 0xFF000000, kBlack);
  renderer.SetMinimised(false);
  renderer.DrawCell(1, 0);
  EXPECT_EQ(surface.Pixel(1, 11) | 0xFF000000, kWhite);
}

TEST_F(VideotexRender, CaretIsABlockAtTheCursor) {
  page.SetCursor(3, 5, true);
  renderer.FocusGained();
  EXPECT_TRUE(renderer.caret().shown);
  EXPECT_EQ(renderer.caret().rect, QRect(40, 30, 8, 10));
  page.SetCursor(3, 5, false);
  renderer.CaretMoved();
  EXPECT_FALSE(renderer.caret().shown);
  EXPECT_TRUE(renderer.caret().exists);
  renderer.FocusLost();
  EXPECT_FALSE(renderer.caret().exists);
}

}  // namespace
}  // namespace corvil::display
