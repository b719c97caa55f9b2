// The received-stream decoder: control codes, sequences and their waits.
#include <gtest/gtest.h>

#include "script_host.h"
#include "terminal/invariants.h"
#include "terminal/videotex_codes.h"

namespace corvil::terminal {
namespace {

using testing::Bytes;
using testing::Rig;
using namespace attr;

using namespace c0;

TEST(Positioning, UnitSeparatorCases) {
  struct Case {
    std::vector<uint8_t> in;
    int row, col;
  } cases[] = {
      {Bytes({US, 0x40, 0x41}), 0, 0}, {Bytes({US, 0x32, 0x33}), 23, 0},  // two digits: row 23
      {Bytes({US, 0x59, 0x41}), 5, 7},                                    // row 25: ignored
      {Bytes({US, 0x45, 0x40}), 5, 7},  // column 63 is beyond 40: ignored
      {Bytes({US, 0x45, 0x4A}), 5, 9}, {Bytes({US, 0x45, NUL, NUL, 0x4A}), 5, 9},  // NUL skipped
      {Bytes({US, 0x45, CR}), 5, 0},  // abandoned, CR done
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.page.MoveCursor(5, 7);
    rig.Feed(c.in);
    EXPECT_EQ(rig.page.cursor().row, c.row) << ::testing::PrintToString(c.in);
    EXPECT_EQ(rig.page.cursor().column, c.col) << ::testing::PrintToString(c.in);
  }
}

TEST(Positioning, RowZeroSavesTheReturnStateAndLineFeedRestoresIt) {
  Rig rig;
  rig.Feed(
      Bytes({US, 0x46, 0x45, ESC, attr_code::Foreground + 2, ESC, attr_code::DoubleWidth, 'a'}));
  rig.Feed(Bytes({US, 0x40, 0x41}));
  EXPECT_EQ(rig.page.cursor().row, 0);
  EXPECT_EQ(rig.page.rendition().foreground, 7);  // US resets the attributes
  rig.Feed(Bytes({'s', LF}));
  EXPECT_EQ(rig.page.Char(0, 0), 's');
  EXPECT_EQ(rig.page.cursor().row, 6);
  EXPECT_EQ(rig.page.cursor().column, 6);
  EXPECT_EQ(rig.page.rendition().foreground, 2);
  EXPECT_EQ(rig.page.rendition().form, kFormDoubleWidth);
}

TEST(Waits, ParameterWaitByModemTypeAndScrollLookAhead) {
  struct Case {
    int modem, wait;
  } cases[] = {{modem::Direct, 0}, {modem::Minitel1, 5}, {modem::Minitel2, 5}, {modem::Hayes, 5}};
  for (const auto& c : cases) {
    Rig rig;
    rig.host.line.modem_type = c.modem;
    rig.host.input = Bytes({});
    EXPECT_EQ(rig.decoder.DecodeByte(US), -1);  // nothing follows: dropped
    EXPECT_EQ(rig.host.timeouts, std::vector<int>{c.wait});
  }
  Rig rig;
  rig.page.modes().roll = true;
  rig.page.MoveCursor(24, 0);
  rig.host.timeouts.clear();
  rig.Feed(Bytes({LF}));
  EXPECT_EQ(rig.host.timeouts, std::vector<int>{3});
}

TEST(Repetition, CountByte) {
  struct Case {
    int count_byte;
    size_t copies;
  } cases[] = {{0x40, 0}, {0x41, 1}, {0x7F, 63}, {0xC5, 5}, {0x3F, 0}};
  for (const auto& c : cases) {
    Rig rig;
    rig.Feed(Bytes({'x', REP, c.count_byte}));
    size_t n = 0;
    for (int r = 1; r <= 3; ++r) {
      const std::string text = rig.Row(r);
      n += std::count(text.begin(), text.end(), 'x');
    }
    EXPECT_EQ(n, 1 + c.copies) << c.count_byte;
  }
}

// An escape that leaves the 40-column mode while REP waits for its count
// ends the repetition: the next byte is not a count of cells written in the
// new mode with the mosaic delimiter.
TEST(Repetition, AModeChangeEndsIt) {
  Rig rig;
  rig.host.line.modem_type = modem::Minitel2;
  rig.Feed(Bytes({REP, ESC, esc::PRO2, pro2::ToUnix, pro2::SwitchTo, 0xFF}));
  EXPECT_NE(rig.page.mode(), mode::Videotex40);
  EXPECT_EQ(CheckPageInvariants(rig.page), "");
  // Within the mode, an escape on the way leaves the count alone.
  Rig same;
  same.Feed(Bytes({'x', REP, ESC, attr_code::Foreground + 1, 0x43}));
  EXPECT_EQ(same.Row(1).substr(0, 4), "xxxx");
}

TEST(SupplementarySet, AccentsSymbolsAndOthers) {
  struct Case {
    std::vector<uint8_t> in;
    std::string row;
    int col;
  } cases[] = {
      {Bytes({SS2, 'B', 'e'}), "\xE9", 1},
      {Bytes({SS2, 'A', 'a', SS2, 'C', 'o', SS2, 'H', 'U', SS2, 'K', 'c'}), "\xE0\xF4\xDC\xE7", 4},
      {Bytes({SS2, 'B', 'x'}), "x", 1},
      {Bytes({SS2, 'Q', 'a'}), "_a", 2},
      {Bytes({'a', 'b', SS2, 'Q', CR}), "ab", 0},
      {Bytes({SS2, 0x23, SS2, 0x26, SS2, 0x2E, SS2, 0x30, SS2, 0x7B, SS2, 0x6A}),
       "\xA3#^\xB0\xDF\x8C", 6},
      {Bytes({SYN, 0x27}), "\xA7", 1},  // SYN as SS2
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Feed(c.in);
    EXPECT_EQ(rig.Row(1), c.row) << ::testing::PrintToString(c.in);
    EXPECT_EQ(rig.page.cursor().column, c.col) << ::testing::PrintToString(c.in);
  }
}

TEST(SupplementarySet, IgnoredInMosaicIn80ColumnsAndOverDownloadedSets) {
  Rig mosaic;
  mosaic.Feed(Bytes({SO, SS2, 'B', 'e'}));
  EXPECT_EQ(mosaic.page.Char(1, 0), 'B');
  EXPECT_EQ(mosaic.page.Char(1, 1), 'e');

  Rig v80(mode::Videotex80);
  v80.Feed(Bytes({SS2, 'B', 'e'}));
  EXPECT_EQ(v80.Row(1), "Be");

  Rig drcs;
  drcs.page.modes().g0_downloadable = true;
  drcs.Feed(Bytes({SS2, 'B', 'e', SS2, 0x23}));
  EXPECT_EQ(drcs.Row(1), "e#");
}

TEST(DownloadedCharacters, HeaderChoosesTheTargetSet) {
  Rig rig;
  rig.Feed(Bytes({US, 0x23, 0x20, 0x20, 0x20, 0x43, 0x49, 0x49, CR}));
  EXPECT_EQ(rig.page.modes().pattern_target, 1);
  rig.Feed(Bytes({US, 0x23, 0x20, 0x20, 0x20, 0x42, US, 0x45, 0x41}));
  EXPECT_EQ(rig.page.modes().pattern_target, 0);
  EXPECT_EQ(rig.page.cursor().row, 5);  // the control byte that ended it ran
}

TEST(DownloadedCharacters, TwoPatternsInARow) {
  Rig rig;
  rig.host.log_calls = true;
  std::vector<uint8_t> in = Bytes({US, 0x23, 0x41, 0x30});
  for (int i = 0; i < 14; ++i) in.push_back(0x7F);  // all lit
  in.push_back(0x30);
  for (int i = 0; i < 14; ++i) in.push_back(i == 0 ? 0x20 : 0x40);  // 0x20 < 0x28: value 0
  in.push_back(US);
  in.insert(in.end(), {0x42, 0x41});
  rig.Feed(in);
  const Glyph& a = rig.page.glyph(Page::GlyphSlot(0, 'A'));
  const Glyph& b = rig.page.glyph(Page::GlyphSlot(0, 'B'));
  ASSERT_TRUE(a.defined);
  ASSERT_TRUE(b.defined);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(a.rows[r], 0xFF) << r;
  EXPECT_EQ(a.rows[9], 0xFF);
  EXPECT_EQ(b.rows[0], 0x00);
  EXPECT_FALSE(rig.page.glyph(Page::GlyphSlot(0, 'C')).defined);
  EXPECT_EQ(rig.page.cursor().row, 2);  // the closing US positions
}

TEST(DownloadedCharacters, FifteenBytesEndACharacterAndTimeOutDropsThePartialOne) {
  Rig rig;
  std::vector<uint8_t> in = Bytes({US, 0x23, 0x61, 0x30});
  for (int i = 0; i < 15; ++i) in.push_back(0x7F);
  for (int i = 0; i < 5; ++i) in.push_back(0x7F);  // a partial 'b', then the line ends
  rig.Feed(in);
  EXPECT_TRUE(rig.page.glyph(Page::GlyphSlot(0, 'a')).defined);
  EXPECT_FALSE(rig.page.glyph(Page::GlyphSlot(0, 'b')).defined);
}

TEST(ScrollBatch, ThirtyLineFeedsScroll23ThenSeven) {
  Rig rig;
  rig.page.modes().roll = true;
  rig.page.MoveCursor(24, 0);
  rig.host.log_calls = true;
  rig.Feed(std::vector<uint8_t>(30, LF));
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"up 1 23", "up 1 7"}));
  EXPECT_EQ(rig.page.cursor().row, 24);
}

TEST(ScrollBatch, ShiftsGoOnOtherBytesEndAndRun) {
  Rig rig;
  rig.page.modes().roll = true;
  rig.page.MoveCursor(24, 3);
  rig.host.log_calls = true;
  rig.Feed(Bytes({LF, SO, LF, 'q'}));
  EXPECT_EQ(rig.host.calls.front(), "up 1 2");
  EXPECT_EQ(rig.page.Char(24, 3), 'q');
  EXPECT_EQ(FormOf(rig.page.Attr(24, 3)), kFormMosaic);

  Rig up;
  up.page.modes().roll = true;
  up.host.log_calls = true;
  up.Feed(Bytes({VT, VT, VT}));
  EXPECT_EQ(up.host.calls, std::vector<std::string>{"down 1 3"});
  EXPECT_EQ(up.page.cursor().row, 1);
}

TEST(CursorMoves, VideotexTable) {
  struct Case {
    bool roll;
    int row, col;
    int byte;
    int to_row, to_col;
  } cases[] = {
      {false, 3, 0, BS, 2, 39}, {false, 1, 0, BS, 24, 39}, {true, 1, 0, BS, 1, 39},
      {false, 0, 0, BS, 0, 39}, {false, 3, 5, HT, 3, 6},   {false, 24, 39, HT, 1, 0},
      {true, 24, 39, HT, 1, 0}, {false, 0, 39, HT, 0, 39}, {false, 24, 5, LF, 1, 5},
      {false, 1, 5, VT, 24, 5}, {false, 0, 5, VT, 0, 5},   {false, 9, 5, RS, 1, 0},
      {false, 9, 5, CR, 9, 0},  {false, 9, 5, FF, 1, 0},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.page.modes().roll = c.roll;
    rig.page.MoveCursor(c.row, c.col);
    rig.Feed(Bytes({c.byte}));
    EXPECT_EQ(rig.page.cursor().row, c.to_row) << c.byte << " from " << c.row << "," << c.col;
    EXPECT_EQ(rig.page.cursor().column, c.to_col) << c.byte << " from " << c.row << "," << c.col;
  }
  Rig v80(mode::Videotex80);
  v80.page.MoveCursor(4, 75);
  v80.Feed(Bytes({HT}));
  EXPECT_EQ(v80.page.cursor().column, 79);
  v80.page.MoveCursor(4, 9);
  v80.Feed(Bytes({HT}));
  EXPECT_EQ(v80.page.cursor().column, 16);
}

TEST(Controls, ShiftsCursorSwitchesAndHooks) {
  Rig rig;
  rig.Feed(Bytes({ESC, attr_code::InverseVideo, SO}));
  EXPECT_EQ(rig.page.rendition().form, kFormMosaic);
  EXPECT_FALSE(rig.page.rendition().inverse);
  rig.Feed(Bytes({SI, CON}));
  EXPECT_EQ(rig.page.rendition().form, kFormNormal);
  EXPECT_TRUE(rig.page.modes().cursor_visible);
  rig.Feed(Bytes({COFF, BEL, STX, ACK, SS3, 'z', 'a'}));
  EXPECT_FALSE(rig.page.modes().cursor_visible);
  EXPECT_EQ(rig.host.beeps, 1);
  EXPECT_EQ(rig.host.ite_controls, (std::vector<int>{2, 6}));
  EXPECT_EQ(rig.Row(1), "a");  // SS3 dropped its parameter

  Rig v80(mode::Videotex80);
  v80.Feed(Bytes({SO, '@', SI, '@', REP, 0x41}));
  EXPECT_EQ(v80.Row(1), "\xE0@A");  // French set; REP is not one in 80 columns
}

TEST(Sep, CodesByModemType) {
  struct Case {
    int modem;
    bool replay;
    int x;
    std::vector<uint8_t> sent;
    bool roll;
  } cases[] = {
      {modem::Minitel1, false, 'S', Bytes({ESC, esc::PRO1, pro1::TerminalStatus}), false},
      {modem::Minitel2, false, 'V', Bytes({ESC, esc::PRO1, pro1::OperatingStatus}), true},
      {modem::Minitel2, true, 'V', {}, false},
      {modem::Hayes, false, 'S', {}, false},
      {modem::Direct, false, 'V', {}, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.host.line.modem_type = c.modem;
    rig.host.replaying = c.replay;
    rig.Feed(Bytes({SEP, c.x}));
    EXPECT_EQ(rig.host.sent, c.sent) << c.modem << " " << char(c.x);
    EXPECT_EQ(rig.page.modes().roll, c.roll) << c.modem << " " << char(c.x);
  }
}

TEST(Sep, ResetAndModeSwitches) {
  Rig rig;
  rig.Feed(Bytes({SEP, 'p'}));
  EXPECT_EQ(rig.page.mode(), mode::Videotex80);
  rig.Feed(Bytes({SEP, 'p'}));
  EXPECT_EQ(rig.host.modes, std::vector<int>{141});  // already there
  rig.page.modes().insert = true;
  rig.page.modes().pattern_target = 1;
  rig.page.modes().g1_downloadable = true;
  rig.Feed(Bytes({SEP, '^'}));
  EXPECT_EQ(rig.page.mode(), mode::Videotex40);
  EXPECT_FALSE(rig.page.modes().insert);
  EXPECT_FALSE(rig.page.modes().roll);
  EXPECT_EQ(rig.page.modes().pattern_target, 0);
  EXPECT_FALSE(rig.page.modes().g1_downloadable);
  rig.Feed(Bytes({SEP, 'q', SEP, 'p', SEP, 'q'}));
  EXPECT_EQ(rig.host.modes, (std::vector<int>{141, 140, 141, 140}));
}

TEST(PhotographStart, Cases) {
  struct Case {
    std::vector<uint8_t> in;
    bool replay;
    int starts;
    std::string row;
  } cases[] = {
      {Bytes({'a', 0xFF, 0xD8}), false, 1, "a"},
      {Bytes({'a', 0xFF, NUL, NUL, 0xD8}), false, 1, "a"},
      {Bytes({0xFF, ESC, attr_code::Foreground + 1, 0xD8, 'b'}), false, 1, "b"},
      {Bytes({0xFF, 0x41, 'c'}), false, 0, "c"},
      {Bytes({0xFF, 0xFF, 0xD8, 'd'}), true, 0,
       "\xD8"
       "d"},
      {Bytes({0xFF, CR, 'e'}), false, 0, "e"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.host.replaying = c.replay;
    rig.page.MoveCursor(7, 0);
    rig.Feed(c.in);
    EXPECT_EQ(rig.host.photo_starts, c.starts) << ::testing::PrintToString(c.in);
    EXPECT_EQ(rig.Row(7), c.row) << ::testing::PrintToString(c.in);
    if (c.starts) {
      EXPECT_EQ(rig.page.photo_row(), 7);
      EXPECT_EQ(rig.page.photo_column(), 1 - (c.in[0] == 0xFF));
    }
  }
  Rig bbs(mode::Bbs);
  bbs.Feed(Bytes({0xFF, 0xD8}));
  EXPECT_EQ(bbs.host.photo_starts, 0);
  EXPECT_EQ(bbs.page.Char(1, 0), 0xFF);
}

TEST(ParameterRule, EscapeOnTheWayAndControlsRedispatched) {
  Rig rig;
  rig.Feed(Bytes({US, 0x43, ESC, attr_code::Foreground + 1, 0x45, 'x'}));  // red, then the position
  EXPECT_EQ(rig.page.cursor().row, 3);
  // US resets the attributes after its move; the colour came before it.
  EXPECT_EQ(rig.page.Char(3, 4), 'x');
  Rig again;
  again.Feed(Bytes({REP, US, 0x43, 0x41, 'y'}));
  EXPECT_EQ(again.page.Char(3, 0), 'y');
}

TEST(TextTable, UnixAndBbs) {
  struct Case {
    int mode;
    std::vector<uint8_t> in;
    int row, col;
    std::string row1;
  } cases[] = {
      {mode::Unix, Bytes({'a', VT, 'b'}), 2, 2, "a"},
      {mode::Unix, Bytes({'a', FF, 'b'}), 2, 2, "a"},
      {mode::Bbs, Bytes({'a', VT, FF, 'b'}), 1, 4,
       "a\x0B\x0C"
       "b"},
      {mode::Unix, Bytes({'a', SO, 0x01, 'b'}), 1, 2, "ab"},
      {mode::Bbs, Bytes({'a', SO, 0x01, SEP, 'b'}), 1, 5,
       "a\x0E\x01\x13"
       "b"},
      {mode::Unix, Bytes({'a', 'b', BS, BS, BS, 'c'}), 1, 1, "cb"},
      {mode::Unix, Bytes({'a', HT, 'b'}), 1, 9, "a       b"},
      {mode::Unix, Bytes({'a', BEL, CR, 'b'}), 1, 1, "b"},
  };
  for (const auto& c : cases) {
    Rig rig(c.mode);
    rig.Feed(c.in);
    EXPECT_EQ(rig.page.cursor().row, c.row) << ::testing::PrintToString(c.in);
    EXPECT_EQ(rig.page.cursor().column, c.col) << ::testing::PrintToString(c.in);
    EXPECT_EQ(rig.Row(1), c.row1) << ::testing::PrintToString(c.in);
  }
}

TEST(TextTable, LineFeedBatchesWhateverTheRollMode) {
  Rig rig(mode::Unix);
  rig.page.modes().roll = false;
  rig.page.MoveCursor(24, 0);
  rig.host.log_calls = true;
  rig.Feed(Bytes({LF, LF, SO, LF}));
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"up 1 2", "up 1 1"}));
}

TEST(TextTable, SepCaretReturnsToVideotex) {
  Rig rig(mode::Unix);
  rig.Feed(Bytes({SEP, 'x', SEP, '^'}));
  EXPECT_EQ(rig.page.mode(), mode::Videotex40);
  EXPECT_FALSE(rig.page.modes().cursor_visible);
}

TEST(TextRun, DrawnWhenTheInputPauses) {
  Rig rig(mode::Unix);
  rig.host.log_calls = true;
  rig.host.waiting = true;
  for (char c : std::string("abc")) rig.decoder.DecodeByte(c);
  EXPECT_TRUE(rig.host.calls.empty());
  rig.host.waiting = false;
  rig.decoder.DecodeByte('d');
  EXPECT_EQ(rig.host.calls, std::vector<std::string>{"text 1 0 4"});
}

}  // namespace
}  // namespace corvil::terminal
