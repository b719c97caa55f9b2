// The page model: storage, the two writers, and the operations on cells.
#include <gtest/gtest.h>

#include <cstring>

#include "script_host.h"
#include "terminal/invariants.h"

namespace corvil::terminal {
namespace {

using testing::Rig;
using namespace attr;

constexpr uint32_t Word(int form, int fg, int bg, uint32_t extra = 0) {
  return (static_cast<uint32_t>(form) << kFormShift) |
         (static_cast<uint32_t>(fg) << kForegroundShift) |
         (static_cast<uint32_t>(bg) << kBackgroundShift) | extra;
}

void Write(Page& page, const std::string& text) {
  for (unsigned char c : text) page.PutVideotexChar(c);
}

TEST(PageStorage, BufferIsTheTwoPlanesRowMajor) {
  Rig rig;
  Page& page = rig.page;
  EXPECT_EQ(sizeof(Page::Buffer), 33660u);
  page.MoveCursor(3, 7);
  page.PutVideotexChar('Q');
  const uint8_t* bytes = page.bytes();
  EXPECT_EQ(bytes[3 * 132 + 7], 'Q');
  uint32_t word;
  std::memcpy(&word, bytes + 51 * 132 + 4 * (3 * 132 + 7), 4);
  EXPECT_EQ(word, page.Attr(3, 7));
  EXPECT_EQ(word, Word(0, 7, 0));
}

TEST(PageStorage, FreshPagesOfEachMode) {
  struct Case {
    int mode, columns;
    uint32_t blank;
    bool visible, roll;
  } cases[] = {{140, 40, 0x80C0, false, false},
               {141, 80, 0, true, true},
               {142, 80, 0, true, true},
               {143, 80, 0, true, true}};
  for (const Case& c : cases) {
    Rig rig(c.mode);
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(rig.page.columns(), c.columns);
    EXPECT_EQ(rig.page.Attr(0, 0), c.blank);
    EXPECT_EQ(rig.page.Attr(24, c.columns - 1), c.blank);
    EXPECT_EQ(rig.page.Char(12, 5), ' ');
    EXPECT_EQ(rig.page.cursor().row, 1);
    EXPECT_EQ(rig.page.cursor().column, 0);
    EXPECT_EQ(rig.page.modes().cursor_visible, c.visible);
    EXPECT_EQ(rig.page.modes().roll, c.roll);
    EXPECT_EQ(CheckPageInvariants(rig.page), "");
  }
}

// ---- PutVideotexChar -------------------------------------------------------

TEST(PutVideotexChar, DoubleWidthOnTheLastColumnIsStoredNormalAndDoesNotSpill) {
  struct Case {
    int form, stored;
  } cases[] = {{kFormDoubleWidth, kFormNormal}, {kFormDoubleSize, kFormDoubleHeight}};
  for (const Case& c : cases) {
    Rig rig;
    Page& page = rig.page;
    page.MoveCursor(5, 39);
    page.rendition().form = static_cast<uint8_t>(c.form);
    page.PutVideotexChar('A');
    EXPECT_EQ(FormOf(page.Attr(5, 39)), c.stored);
    EXPECT_EQ(page.Char(6, 0), ' ');
    EXPECT_EQ(page.Attr(6, 0), kBlankVideotex);
    EXPECT_EQ(page.cursor().column, 0);
    EXPECT_EQ(CheckPageInvariants(page), "");
  }
}

TEST(PutVideotexChar, RowZeroKeepsTheCursorOnTheLastColumn) {
  for (int mode : {140, 141, 142, 143}) {
    Rig rig(mode);
    Page& page = rig.page;
    const int last = page.columns() - 1;
    page.MoveCursor(0, last - 1);
    for (char c : std::string("ABC")) {
      if (mode == 140)
        page.PutVideotexChar(c);
      else
        page.PutTextChar(c);
    }
    EXPECT_EQ(page.Char(0, last - 1), 'A') << mode;
    EXPECT_EQ(page.Char(0, last), 'C') << mode;
    EXPECT_EQ(page.cursor().row, 0) << mode;
    EXPECT_EQ(page.cursor().column, last) << mode;
  }
}

TEST(PutVideotexChar, DoubleWidthOnRowZeroBeforeTheLastColumnWrapsToRowOne) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(0, 38);
  page.rendition().form = kFormDoubleWidth;
  page.PutVideotexChar('W');
  EXPECT_EQ(page.Attr(0, 39) & kRightHalf, kRightHalf);
  EXPECT_EQ(page.cursor().row, 1);
  EXPECT_EQ(page.cursor().column, 0);
}

TEST(PutVideotexChar, DoubleHeightStoresAnUpperHalfExceptOnRowOne) {
  Rig rig;
  Page& page = rig.page;
  page.rendition().form = kFormDoubleHeight;
  page.MoveCursor(1, 0);
  page.PutVideotexChar('H');
  EXPECT_EQ(page.Char(0, 0), ' ');
  EXPECT_EQ(page.Attr(0, 0), kBlankVideotex);
  EXPECT_EQ(page.Char(1, 0), 'H');

  page.MoveCursor(5, 3);
  page.PutVideotexChar('H');
  EXPECT_EQ(page.Char(4, 3), 'H');
  EXPECT_EQ(page.Attr(4, 3), Word(2, 7, 0, kTopHalf));
  EXPECT_EQ(page.Attr(5, 3), Word(2, 7, 0));
  EXPECT_EQ(page.cursor().column, 4);
}

TEST(PutVideotexChar, DoubleSizeFillsFourCells) {
  Rig rig;
  Page& page = rig.page;
  page.rendition().form = kFormDoubleSize;
  page.MoveCursor(10, 4);
  page.PutVideotexChar('S');
  EXPECT_EQ(page.Attr(9, 4), Word(3, 7, 0, kTopHalf));
  EXPECT_EQ(page.Attr(9, 5), Word(3, 7, 0, kTopHalf | kRightHalf));
  EXPECT_EQ(page.Attr(10, 4), Word(3, 7, 0));
  EXPECT_EQ(page.Attr(10, 5), Word(3, 7, 0, kRightHalf));
  EXPECT_EQ(page.cursor().column, 6);
}

TEST(PutVideotexChar, PendingBackgroundTakesEffectAtASpaceAndSpreads) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(3, 0);
  Write(page, "ABCDEFGH");
  page.MoveCursor(3, 1);
  page.rendition().background = 1;
  page.rendition().background_pending = true;
  Write(page, "x");  // not a delimiter: inherits black from its left
  EXPECT_EQ(BackgroundOf(page.Attr(3, 1)), 0);
  page.PutVideotexChar(' ');
  EXPECT_EQ(page.Attr(3, 2), Word(0, 7, 1, kColourDelimiter));
  for (int c = 3; c < 8; ++c) EXPECT_EQ(BackgroundOf(page.Attr(3, c)), 1) << c;
  EXPECT_FALSE(page.rendition().background_pending);
  Write(page, "y");
  EXPECT_EQ(page.Attr(3, 3), Word(0, 7, 1));
}

TEST(PutVideotexChar, PropagationStopsAtTheNextDelimiter) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(2, 0);
  Write(page, "ABCD");
  page.rendition().background = 4;
  page.rendition().background_pending = true;
  Write(page, " EF");  // blue from column 4
  page.MoveCursor(2, 1);
  page.rendition().background = 2;
  page.rendition().background_pending = true;
  page.PutVideotexChar(' ');  // green from column 1 up to the blue delimiter
  EXPECT_EQ(BackgroundOf(page.Attr(2, 3)), 2);
  EXPECT_EQ(BackgroundOf(page.Attr(2, 4)), 4);
  EXPECT_EQ(BackgroundOf(page.Attr(2, 6)), 4);
}

TEST(PutVideotexChar, MosaicAfterUnderlinedTextRemovesTheUnderlineToItsRight) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(4, 0);
  page.rendition().underline = true;
  page.rendition().underline_pending = true;
  Write(page, " abcdef");
  for (int c = 1; c < 7; ++c) ASSERT_TRUE(page.Attr(4, c) & kUnderline) << c;
  // An underline stop further right is the end of the walk.
  page.MoveCursor(4, 5);
  page.rendition().underline = false;
  page.rendition().underline_pending = true;
  page.PutVideotexChar(' ');
  page.rendition().underline = true;
  page.rendition().underline_pending = true;
  page.MoveCursor(4, 5);
  page.PutVideotexChar(' ');  // back on, delimiter at 5
  page.MoveCursor(4, 1);
  page.rendition().form = kFormMosaic;
  page.rendition().underline = false;
  page.PutVideotexChar(0x7F);
  EXPECT_EQ(page.Attr(4, 1) & 0x8080u, 0x8080u);
  for (int c = 2; c < 5; ++c) EXPECT_FALSE(page.Attr(4, c) & kUnderline) << c;
  EXPECT_TRUE(page.Attr(4, 5) & kUnderline);
  EXPECT_EQ(CheckPageInvariants(page), "");
}

TEST(PutVideotexChar, DoubleHeightWrapAtTheBottom) {
  // Roll mode: each of the two row advances scrolls 2 lines.
  Rig roll;
  roll.page.modes().roll = true;
  roll.page.MoveCursor(24, 39);
  roll.page.rendition().form = kFormDoubleHeight;
  roll.host.log_calls = true;
  roll.page.PutVideotexChar('D');
  std::vector<std::string> scrolls;
  for (const auto& c : roll.host.calls)
    if (c.rfind("up", 0) == 0) scrolls.push_back(c);
  EXPECT_EQ(scrolls, (std::vector<std::string>{"up 1 2", "up 1 2"}));
  EXPECT_EQ(roll.page.cursor().row, 24);
  EXPECT_EQ(roll.page.Char(20, 39), 'D');  // moved up by 4

  // Page mode: back to the top, then one more row.
  Rig page_mode;
  page_mode.page.MoveCursor(24, 39);
  page_mode.page.rendition().form = kFormDoubleHeight;
  page_mode.page.PutVideotexChar('D');
  EXPECT_EQ(page_mode.page.cursor().row, 2);
  EXPECT_EQ(page_mode.page.cursor().column, 0);
}

TEST(PutVideotexChar, OverwritingTheLeftHalfLeavesAnOrdinaryCell) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(6, 0);
  page.rendition().form = kFormDoubleWidth;
  page.PutVideotexChar('W');
  page.rendition().form = kFormNormal;
  page.MoveCursor(6, 0);
  page.PutVideotexChar('x');
  EXPECT_EQ(page.Char(6, 1), 'W');
  EXPECT_EQ(page.Attr(6, 1) & kRightHalf, 0u);
  EXPECT_EQ(FormOf(page.Attr(6, 1)), kFormNormal);
  EXPECT_EQ(CheckPageInvariants(page), "");
}

TEST(PutVideotexChar, DownloadableSetsMarkTheCell) {
  Rig rig;
  Page& page = rig.page;
  page.modes().g0_downloadable = true;
  Write(page, "A ");
  EXPECT_TRUE(page.Attr(1, 0) & kDownloadable);
  EXPECT_FALSE(page.Attr(1, 1) & kDownloadable);  // the space is never downloaded
  page.rendition().form = kFormMosaic;
  page.PutVideotexChar('A');
  EXPECT_FALSE(page.Attr(1, 2) & kDownloadable);  // G1 is not designated
  page.modes().g1_downloadable = true;
  page.PutVideotexChar('A');
  // The cells a new glyph of each set is drawn in.
  EXPECT_TRUE(page.ShowsGlyph(1, 0, 0, 'A'));
  EXPECT_FALSE(page.ShowsGlyph(1, 0, 1, 'A'));
  EXPECT_FALSE(page.ShowsGlyph(1, 2, 1, 'A'));
  EXPECT_TRUE(page.ShowsGlyph(1, 3, 1, 'A'));
  EXPECT_FALSE(page.ShowsGlyph(1, 3, 1, 'B'));
}

TEST(PutVideotexChar, TransparencyWritesNothing) {
  Rig rig;
  rig.page.modes().transparency = true;
  rig.page.PutVideotexChar('Z');
  rig.page.PutTextChar('Z');
  EXPECT_EQ(rig.page.Char(1, 0), ' ');
  EXPECT_EQ(rig.page.cursor().column, 0);
}

TEST(PutVideotexChar, InsertModeShiftsTheRowFirst) {
  Rig rig;
  Page& page = rig.page;
  Write(page, "abc");
  page.MoveCursor(1, 0);
  page.modes().insert = true;
  page.PutVideotexChar('X');
  EXPECT_EQ(rig.Row(1), "Xabc");
}

TEST(RepeatLastChar, RepeatsWithTheWrapOfTheWriter) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(1, 37);
  page.PutVideotexChar('r');
  page.RepeatLastChar(5);
  EXPECT_EQ(rig.Row(1).substr(37), "rrr");
  EXPECT_EQ(rig.Row(2), "rrr");
  EXPECT_EQ(page.cursor().row, 2);
  EXPECT_EQ(page.cursor().column, 3);
}

// ---- PutTextChar -----------------------------------------------------------

TEST(PutTextChar, CharacterSets) {
  struct Case {
    bool line_drawing, french;
    char in;
    uint8_t out;
  } cases[] = {
      {true, false, 'a', 0x80}, {true, false, '~', 0x80},  {true, false, 'j', '+'},
      {true, false, 'n', '+'},  {true, false, 't', '+'},   {true, false, 'w', '+'},
      {true, false, 'q', '-'},  {true, false, 'x', '|'},   {true, false, 'o', 'o'},
      {true, true, '#', '#'},   {false, true, '#', 0xA3},  {false, true, '@', 0xE0},
      {false, true, '[', 0xB0}, {false, true, '\\', 0xE7}, {false, true, ']', 0xA7},
      {false, true, '{', 0xE9}, {false, true, '}', 0xE8},  {false, true, '|', 0xF9},
      {false, true, '~', '"'},  {false, false, '#', '#'},
  };
  for (const Case& c : cases) {
    Rig rig(mode::Unix);
    rig.page.modes().line_drawing = c.line_drawing;
    rig.page.modes().french = c.french;
    rig.page.PutTextChar(c.in);
    EXPECT_EQ(rig.page.Char(1, 0), c.out) << c.in;
  }
}

TEST(PutTextChar, WordAndMargins) {
  Rig rig(mode::Unix);
  Page& page = rig.page;
  page.rendition().foreground = 9;
  page.rendition().background = 2;
  page.rendition().inverse = true;
  page.rendition().underline = true;
  page.PutTextChar('a');
  EXPECT_EQ(page.Attr(1, 0), Word(0, 9, 2, kInverse | kUnderline));
  EXPECT_FALSE(page.rendition().background_pending);

  // 80-column Videotex stays on the last column; the text modes wrap.
  Rig v80(mode::Videotex80);
  v80.page.MoveCursor(3, 79);
  v80.page.PutTextChar('a');
  v80.page.PutTextChar('b');
  EXPECT_EQ(v80.page.Char(3, 79), 'b');
  EXPECT_EQ(v80.page.cursor().column, 79);
  EXPECT_EQ(v80.page.cursor().row, 3);

  Rig unix(mode::Unix);
  unix.page.MoveCursor(24, 79);
  unix.page.PutTextChar('a');
  unix.page.PutTextChar('b');
  EXPECT_EQ(unix.page.Char(23, 79), 'a');
  EXPECT_EQ(unix.page.Char(24, 0), 'b');
  EXPECT_EQ(unix.page.cursor().row, 24);
}

TEST(PutTextChar, ARunIsDrawnOnceWhileInputWaits) {
  Rig rig(mode::Unix);
  rig.host.log_calls = true;
  rig.host.waiting = true;
  for (char c : std::string("hello")) rig.page.PutTextChar(c);
  EXPECT_TRUE(rig.host.calls.empty());
  rig.page.rendition().foreground = 1;
  rig.page.PutTextChar('!');  // another word: the run is drawn first
  rig.page.MoveCursor(2, 0);
  rig.page.PutTextChar('?');  // another row
  rig.page.FlushText();
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"text 1 0 5", "text 1 5 1", "text 2 0 1"}));
}

// ---- Erasing, clearing, scrolling --------------------------------------------

TEST(EraseRowFromCursor, WordByModeAndForm) {
  {
    Rig rig;
    Page& page = rig.page;
    page.MoveCursor(2, 0);
    page.rendition().background = 3;
    page.rendition().background_pending = true;
    Write(page, " ab");
    page.MoveCursor(2, 2);
    page.EraseRowFromCursor();  // alphanumeric: from the left neighbour
    EXPECT_EQ(page.Attr(2, 2), Word(0, 7, 3));
    EXPECT_EQ(page.Attr(2, 39), Word(0, 7, 3));
    EXPECT_EQ(page.Char(2, 2), ' ');
    EXPECT_EQ(page.cursor().column, 2);
    page.rendition().form = kFormMosaic;
    page.rendition().background = 5;
    page.EraseRowFromCursor();  // mosaic: current colours, both delimiters
    EXPECT_EQ(page.Attr(2, 2), Word(4, 7, 5, 0x8080));
    EXPECT_EQ(CheckPageInvariants(page), "");
  }
  {
    Rig rig(mode::Unix);
    rig.page.rendition().background = 4;
    rig.page.rendition().underline = true;
    rig.page.EraseRowFromCursor();
    EXPECT_EQ(rig.page.Attr(1, 0), Word(0, 7, 4));
  }
}

TEST(EraseRowFromCursor, DoubleWidthPairsStopAtTheLastColumn) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(3, 1);
  page.rendition().form = kFormDoubleWidth;
  page.EraseRowFromCursor();  // 39 cells: the last one alone, single width
  EXPECT_EQ(page.Attr(3, 2) & kRightHalf, kRightHalf);
  EXPECT_EQ(FormOf(page.Attr(3, 39)), kFormNormal);
  EXPECT_EQ(page.Char(3, 40), ' ');
  EXPECT_EQ(CheckPageInvariants(page), "");
}

TEST(ClearAndReset, Videotex) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(0, 3);
  page.PutVideotexChar('s');
  page.MoveCursor(7, 3);
  page.rendition().foreground = 2;
  page.rendition().background_pending = true;
  page.PutVideotexChar('t');
  page.ClearPage();
  EXPECT_EQ(page.Char(0, 3), 's');  // row 0 stays
  EXPECT_EQ(page.Char(7, 3), ' ');
  EXPECT_EQ(page.Attr(7, 3), kBlankVideotex);
  EXPECT_EQ(page.rendition().foreground, 7);
  EXPECT_FALSE(page.rendition().background_pending);
  EXPECT_EQ(page.return_state().cursor.row, 1);
  page.ResetPage();
  EXPECT_EQ(page.Char(0, 3), ' ');
  EXPECT_EQ(page.Attr(0, 3), kBlankVideotex);
}

TEST(ClearAndReset, TextModesKeepBackgroundPendingAndRoll) {
  Rig rig(mode::Bbs);
  Page& page = rig.page;
  page.modes().roll = false;
  page.modes().bold = 8;
  page.ClearPage();
  EXPECT_TRUE(page.rendition().background_pending);
  EXPECT_TRUE(page.modes().roll);
  EXPECT_EQ(page.modes().bold, 0);
}

TEST(Scroll, RowZeroNeverMovesAndLargeCountsBlankTheRegion) {
  Rig rig;
  Page& page = rig.page;
  page.MoveCursor(0, 0);
  page.PutVideotexChar('0');
  for (int r = 1; r <= 24; ++r) {
    page.MoveCursor(r, 0);
    page.PutVideotexChar(static_cast<uint8_t>('A' + r - 1));
  }
  page.ScrollUp(1, 2);
  EXPECT_EQ(page.Char(0, 0), '0');
  EXPECT_EQ(page.Char(1, 0), 'C');
  EXPECT_EQ(page.Char(22, 0), 'X');
  EXPECT_EQ(page.Attr(23, 0), kBlankVideotex);
  page.ScrollDown(5, 1);
  EXPECT_EQ(page.Char(5, 0), ' ');
  EXPECT_EQ(page.Char(6, 0), 'G');
  page.ScrollUp(1, 30);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(page.Char(r, 0), ' ') << r;
  EXPECT_EQ(page.Char(0, 0), '0');
}

TEST(InsertDelete, LimitsAndKeptWords) {
  Rig rig(mode::Unix);
  Page& page = rig.page;
  for (char c : std::string("abcdef")) page.PutTextChar(c);
  page.MoveCursor(1, 79);
  page.PutTextChar('z');
  page.MoveCursor(1, 79);
  page.InsertChars(3);  // on the last column: nothing
  EXPECT_EQ(page.Char(1, 79), 'z');
  page.MoveCursor(1, 1);
  page.InsertChars(2);
  EXPECT_EQ(rig.Row(1).substr(0, 8), "a  bcdef");
  EXPECT_EQ(page.Attr(1, 1), Word(0, 7, 0));  // the vacated cells keep their words
  page.DeleteChars(3);
  EXPECT_EQ(rig.Row(1).substr(0, 5), "acdef");
  page.DeleteChars(500);
  EXPECT_EQ(rig.Row(1), "a");
}

TEST(EraseInDisplayAndLine, Ranges) {
  auto filled = [](int mode) {
    auto rig = std::make_unique<Rig>(mode);
    for (int r = 0; r <= 24; ++r) {
      rig->page.MoveCursor(r, 0);
      for (int c = 0; c < 79; ++c) rig->page.PutTextChar('x');
    }
    return rig;
  };
  {
    auto rig = filled(mode::Unix);
    rig->page.MoveCursor(24, 78);
    rig->page.EraseInDisplay(0);
    EXPECT_EQ(rig->page.Char(24, 78), ' ');
    EXPECT_EQ(rig->page.Char(24, 77), 'x');
  }
  {
    auto rig = filled(mode::Unix);
    rig->page.MoveCursor(3, 4);
    rig->page.EraseInDisplay(1);
    EXPECT_EQ(rig->Row(0).size(), 79u);
    EXPECT_EQ(rig->Row(2), "");
    EXPECT_EQ(rig->Row(3).substr(0, 6), "     x");
    rig->page.EraseInDisplay(7);  // not a valid k
    EXPECT_EQ(rig->page.Char(5, 0), 'x');
    rig->page.EraseInDisplay(2);
    EXPECT_EQ(rig->Row(24), "");
    EXPECT_EQ(rig->page.cursor().row, 3);  // only the BBS mode homes
  }
  {
    auto rig = filled(mode::Bbs);
    rig->page.MoveCursor(9, 9);
    rig->page.EraseInDisplay(2);
    EXPECT_EQ(rig->page.cursor().row, 1);
    EXPECT_EQ(rig->page.cursor().column, 0);
    EXPECT_EQ(rig->Row(0).size(), 79u);
  }
  {
    auto rig = filled(mode::Unix);
    rig->page.MoveCursor(4, 10);
    rig->page.EraseInLine(0);
    EXPECT_EQ(rig->Row(4), std::string(10, 'x'));
    rig->page.MoveCursor(5, 10);
    rig->page.EraseInLine(1);
    EXPECT_EQ(rig->Row(5), std::string(11, ' ') + std::string(68, 'x'));
    rig->page.MoveCursor(6, 10);
    rig->page.EraseInLine(2);
    EXPECT_EQ(rig->Row(6), "");
  }
}

TEST(DefineGlyph, PatternBitsToRows) {
  Rig rig;
  rig.host.log_calls = true;
  // Values chosen so that every row is distinct.
  const uint8_t p[14] = {0x3F, 0x00, 0x2A, 0x15, 0x01, 0x20, 0x0F,
                         0x30, 0x3F, 0x3F, 0x00, 0x00, 0x33, 0x2F};
  rig.page.DefineGlyph(1, 'A', p);
  const Glyph& g = rig.page.glyph(Page::GlyphSlot(1, 'A'));
  ASSERT_TRUE(g.defined);
  const uint8_t expected[10] = {0xFC, 0x0A, 0x95, 0x06, 0x03, 0xF0, 0xFF, 0xF0, 0x00, 0xCE};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.rows[i], expected[i]) << i;
  EXPECT_EQ(Page::GlyphSlot(1, 'A'), 0x20 + 96);
  EXPECT_EQ(rig.host.calls, std::vector<std::string>{"glyph 1 65"});
  rig.page.DefineGlyph(0, 0x20, p);  // outside 0x21-0x7E: ignored
  EXPECT_EQ(rig.host.calls.size(), 1u);
}

TEST(SwitchMode, ModeChangeState) {
  Rig rig;
  Page& page = rig.page;
  page.modes().g0_downloadable = true;
  page.modes().pattern_target = 1;
  page.modes().insert = true;
  page.SwitchMode(mode::Unix);
  EXPECT_EQ(page.columns(), 80);
  EXPECT_TRUE(page.modes().roll);
  EXPECT_TRUE(page.modes().cursor_visible);
  EXPECT_FALSE(page.modes().g0_downloadable);
  EXPECT_EQ(page.modes().pattern_target, 0);
  EXPECT_FALSE(page.modes().insert);
  EXPECT_EQ(page.Attr(0, 0), 0u);
  EXPECT_EQ(page.Attr(10, 50), 0u);
  EXPECT_EQ(rig.host.modes, std::vector<int>{142});
  page.modes().line_drawing = true;
  page.SwitchMode(mode::Videotex40);
  EXPECT_FALSE(page.modes().roll);
  EXPECT_FALSE(page.modes().cursor_visible);
  EXPECT_EQ(page.Attr(0, 0), kBlankVideotex);
  EXPECT_EQ(page.Attr(24, 39), kBlankVideotex);
  EXPECT_EQ(CheckPageInvariants(page), "");
}

}  // namespace
}  // namespace corvil::terminal
