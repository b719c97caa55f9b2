// Clicking words on pages built with the page's own writers.
#include <gtest/gtest.h>

#include "input_host.h"
#include "terminal/key_names.h"

namespace corvil::terminal {
namespace {

using testing::InputRig;
using Calls = std::vector<std::string>;

struct Look {
  int fg = 7;
  int form = kFormNormal;
  bool inverse = false;
};

// Writes `text` (Windows-1252) from (row, col) with the writer of the mode.
void Put(InputRig& rig, int row, int col, const std::string& text, Look look = {}) {
  Page& page = rig.page;
  page.MoveCursor(row, col);
  page.rendition().foreground = static_cast<uint8_t>(look.fg);
  page.rendition().form = static_cast<uint8_t>(look.form);
  page.rendition().inverse = look.inverse;
  for (unsigned char c : text) {
    if (page.videotex40())
      page.PutVideotexChar(c);
    else
      page.PutTextChar(c);
  }
}

// Press and release at the centre of a cell.
void Down(InputRig& rig, int row, int col) { rig.words.ButtonDown(col * 8 + 4, row * 10 + 5); }
void Up(InputRig& rig, int row, int col) { rig.words.ButtonUp(col * 8 + 4, row * 10 + 5); }
void Click(InputRig& rig, int row, int col) {
  Down(rig, row, col);
  Up(rig, row, col);
}

std::string Rect(int top, int left, int bottom_row, int end_col) {
  return std::to_string(left * 8) + "," + std::to_string(top * 10) + "," +
         std::to_string(end_col * 8) + "," + std::to_string((bottom_row + 1) * 10);
}

TEST(KeyNames, TheSixteenNamesInAnyCase) {
  struct Case {
    const char* word;
    int command;
  } cases[] = {
      {"ENVOI", 701},      {"GUIDE", 704},   {"SOMMAIRE", 706},   {"SOMMAI", 706},
      {"SOMM.", 706},      {"RETOUR", 702},  {"RTOUR", 702},      {"SUITE", 708},
      {"ANNULATION", 705}, {"ANNUL", 705},   {"REPETITION", 703}, {"CONNEXION", 709},
      {"CORRECTION", 707}, {"CORRECT", 707}, {"CORRECT.", 707},   {"CX/FIN", 709},
      {"suite", 708},      {"Cx/Fin", 709},  {"SUIT", 0},         {"SUITES", 0},
      {"SOMM", 0},         {"", 0},          {"ENVOI ", 0},
  };
  for (const Case& k : cases) EXPECT_EQ(KeyNameCommand(k.word), k.command) << k.word;
}

// A page as a service sends it.
TEST(ClickableWords, OnAPageReceivedFromTheLine) {
  const std::string page =
      "\x0c"
      "\x1f\x42\x41\x1b\x4dSOMMAIRE"  // row 2, double height
      "\x1f\x4a\x41Tapez *123 puis \x1b\x5d"
      "ENVOI"  // row 10, the key in inverse video
      "\x1f\x4c\x41"
      "ABC\x0ej\x0f"
      "DEF\x1b\x42GHI"             // row 12, a mosaic, then green
      "\x1f\x56\x41\x1b\x4eSUITE"  // row 22, double width
      "\x1f\x58\x41R35L";          // row 24
  struct Case {
    int row, col;
    const char* rect;  // highlighted, or "" for none
    const char* sent;
    const char* last;  // last call other than bytes
  } cases[] = {
      {1, 3, "0,10,64,30", "", "post 706"},
      {10, 8, "48,100,80,110", "*123", "post 701"},
      {10, 18, "128,100,168,110", "", "post 701"},
      {12, 1, "0,120,24,130", "ABC", "post 701"},
      {12, 5, "32,120,56,130", "DEF", "post 701"},
      {12, 8, "56,120,80,130", "GHI", "post 701"},
      {12, 3, "", "", ""},
      {22, 3, "0,220,80,230", "", "post 708"},
      {24, 1, "0,240,32,250", "RSDL", "post 701"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << k.row << "," << k.col);
    InputRig rig;
    rig.Feed(page);
    Down(rig, k.row, k.col);
    EXPECT_EQ(rig.words.highlighted() ? testing::InputHost::Rect(rig.words.highlight()) : "",
              k.rect);
    Up(rig, k.row, k.col);
    EXPECT_EQ(rig.host.sent, k.sent);
    const Calls events = rig.host.Events();
    EXPECT_EQ(events.empty() ? "" : events.back(), k.last);
  }
}

TEST(ClickableWords, KeyNamesSendTheKeyInVideotexAndAreTypedElsewhere) {
  struct Case {
    int mode;
    std::string word;
    int posted_key;     // 0: the word is typed and validated
    const char* typed;  // bytes on the line
  } cases[] = {
      {140, "SUITE", 708, ""},
      {140, "suite", 708, ""},
      {141, "Suite", 708, ""},
      {140, "R\xC9P\xC9TITION", 703, ""},  // accents removed for the look-up
      {140, "SOMM.", 706, ""},
      {140, "CX/FIN", 709, ""},
      {140, "HELLO", 0, "HELLO"},
      {141, "HELLO", 0, "HELLO"},
      {142, "SUITE", 0, "SUITE\r"},
      {143, "ENVOI", 0, "ENVOI\r"},
      {140, "caf\xE9", 0, "caf\x19\x42\x65"},  // typed through the encoder
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word + " mode " + std::to_string(k.mode));
    InputRig rig(k.mode);
    Put(rig, 12, 2, "Tapez " + k.word + " ici");
    const int end = 8 + static_cast<int>(k.word.size());
    Down(rig, 12, 10);
    EXPECT_EQ(rig.host.calls, (Calls{"show " + Rect(12, 8, 12, end), "confine"}));
    EXPECT_EQ(rig.words.word().raw, k.word);
    rig.host.Clear();
    Up(rig, 12, 9);
    Calls events{"hide " + Rect(12, 8, 12, end), "release"};
    if (k.posted_key != 0) events.push_back("post " + std::to_string(k.posted_key));
    if (k.posted_key == 0 && k.mode <= 141) events.push_back("post 701");
    EXPECT_EQ(rig.host.Events(), events);
    EXPECT_EQ(rig.host.sent, k.typed);
    EXPECT_FALSE(rig.words.highlighted());
  }
}

TEST(ClickableWords, AStarOrHashIsSentAtOnceThenTheRestIsTypedAndValidated) {
  for (int col : {8, 9, 11}) {  // the star, a digit, the last digit
    InputRig rig;
    Put(rig, 20, 2, "Tapez *123 puis ENVOI");
    Click(rig, 20, col);
    EXPECT_EQ(rig.host.calls,
              (Calls{"show " + Rect(20, 8, 20, 12), "confine", "hide " + Rect(20, 8, 20, 12),
                     "release", "b 2A", "b 31", "b 32", "b 33", "post 701"}))
        << col;
  }
  InputRig rig(142);
  Put(rig, 3, 0, "#42");
  Click(rig, 3, 1);
  EXPECT_EQ(rig.host.sent, "#42\r");
}

TEST(ClickableWords, ALoneStarOrHashHighlightsAndSendsNothing) {
  InputRig rig;
  Put(rig, 20, 2, "Tapez * ou #");
  Click(rig, 20, 8);
  Click(rig, 20, 13);
  EXPECT_TRUE(rig.host.calls.empty());
  EXPECT_FALSE(rig.words.highlighted());
}

TEST(ClickableWords, AReleaseOutsideTheWordOnlyRemovesTheHighlight) {
  struct Case {
    int x, y;
  } cases[] = {
      {44, 125}, {40, 125}, {20, 130}, {20, 119}, {-1, 125}};  // the word is 0-39 x 120-129
  for (const Case& k : cases) {
    InputRig rig;
    Put(rig, 12, 0, "SUITE");
    Down(rig, 12, 2);
    rig.host.Clear();
    rig.words.ButtonUp(k.x, k.y);
    EXPECT_EQ(rig.host.calls, (Calls{"hide " + Rect(12, 0, 12, 5), "release"}))
        << k.x << "," << k.y;
  }
}

TEST(ClickableWords, AColourChangeOrAMosaicEndsTheWord) {
  InputRig rig;
  Put(rig, 6, 0, "ABC");
  Put(rig, 6, 3, "DEF", {.fg = 3});
  Put(rig, 6, 6, "j", {.form = kFormMosaic});
  Put(rig, 6, 7, "GHI", {.fg = 3});
  struct Case {
    int col;
    const char* word;
    int start, end;
  } cases[] = {{1, "ABC", 0, 3}, {4, "DEF", 3, 6}, {5, "DEF", 3, 6}, {8, "GHI", 7, 10}};
  for (const Case& k : cases) {
    Down(rig, 6, k.col);
    EXPECT_EQ(rig.words.word().raw, k.word);
    EXPECT_EQ(rig.words.word().start_column, k.start);
    EXPECT_EQ(rig.words.word().end_column, k.end);
    rig.words.CancelHighlight();
  }
  rig.host.Clear();
  Click(rig, 6, 6);  // the mosaic itself
  EXPECT_TRUE(rig.host.calls.empty());
}

TEST(ClickableWords, InverseEndsAWordInTextModesAndDashesJoinOnlyThere) {
  InputRig text(141);
  Put(text, 4, 0, "A-B");
  Put(text, 4, 3, "CD", {.inverse = true});
  Down(text, 4, 0);
  EXPECT_EQ(text.words.word().raw, "A-B");
  Down(text, 4, 4);
  EXPECT_EQ(text.words.word().raw, "CD");

  InputRig videotex;
  Put(videotex, 4, 0, "A-B");
  Down(videotex, 4, 2);
  EXPECT_EQ(videotex.words.word().raw, "B");
  videotex.host.Clear();
  Down(videotex, 4, 1);  // "-" cannot be clicked in 40 columns
  EXPECT_TRUE(videotex.host.calls.empty());
}

TEST(ClickableWords, TheRightHalfOfADoubleWidthLetterStandsForTheLetter) {
  InputRig rig;
  Put(rig, 12, 5, "SUITE", {.form = kFormDoubleWidth});
  Put(rig, 12, 15, "X");
  Down(rig, 12, 8);  // right half of "U"
  EXPECT_EQ(rig.words.word().raw, "SUITEX");
  EXPECT_EQ(rig.words.highlight().left, 5 * 8);
  EXPECT_EQ(rig.words.highlight().right, 16 * 8);

  InputRig alone;
  Put(alone, 12, 5, "SUITE", {.form = kFormDoubleWidth});
  Click(alone, 12, 14);  // right half of the last "E"
  EXPECT_EQ(alone.host.calls, (Calls{"show " + Rect(12, 5, 12, 15), "confine",
                                     "hide " + Rect(12, 5, 12, 15), "release", "post 708"}));
}

TEST(ClickableWords, TheUpperHalfOfADoubleHeightWordSelectsItOverBothRows) {
  struct Case {
    int form, row, col;
  } cases[] = {
      {kFormDoubleHeight, 9, 5},   // upper half
      {kFormDoubleHeight, 10, 5},  // lower half
      {kFormDoubleSize, 9, 9},     // upper right half of double size
      {kFormDoubleSize, 10, 12},   // lower left half
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "form " << k.form << " at " << k.row << "," << k.col);
    InputRig rig;
    Put(rig, 10, 3, "GUIDE", {.form = k.form});
    const int end = k.form == kFormDoubleSize ? 13 : 8;
    Down(rig, k.row, k.col);
    Up(rig, 9, 4);
    EXPECT_EQ(rig.host.calls, (Calls{"show " + Rect(9, 3, 10, end), "confine",
                                     "hide " + Rect(9, 3, 10, end), "release", "post 704"}));
  }
}

TEST(ClickableWords, UpperHalvesOnTheLastTwoRowsAreNotClickable) {
  InputRig rig;
  Put(rig, 24, 3, "GUIDE", {.form = kFormDoubleHeight});
  Down(rig, 23, 4);
  EXPECT_TRUE(rig.host.calls.empty());
  Click(rig, 24, 4);
  EXPECT_EQ(rig.host.Events().back(), "post 704");
}

TEST(ClickableWords, DuringATransferAClickOnlyBeeps) {
  InputRig rig;
  Put(rig, 12, 0, "SUITE");
  rig.host.transfer = true;
  Click(rig, 12, 2);
  EXPECT_EQ(rig.host.calls, (Calls{"beep"}));
}

TEST(ClickableWords, APictureOverThePageStopsTheClick) {
  InputRig rig;
  Put(rig, 12, 0, "SUITE");
  rig.host.picture = true;
  Click(rig, 12, 2);
  EXPECT_TRUE(rig.host.calls.empty());

  // A photograph that arrives while the button is held: the highlight goes,
  // nothing is sent.
  rig.host.picture = false;
  Down(rig, 12, 2);
  rig.host.picture = true;
  Up(rig, 12, 2);
  EXPECT_EQ(rig.host.calls, (Calls{"show " + Rect(12, 0, 12, 5), "confine",
                                   "hide " + Rect(12, 0, 12, 5), "release"}));
}

TEST(ClickableWords, NamesOnAFileListAreOnlyTypedUnlessInColourTwo) {
  struct Case {
    int mode;
    const char* title;
    int row, fg;
    bool validated;
  } cases[] = {
      {140, "Nom du fichier", 7, 7, false},  {140, "Nom du fichier", 5, 3, false},
      {140, "Nom du fichier", 18, 7, false}, {140, "Nom du fichier", 7, 2, true},
      {140, "Nom du fichier", 4, 7, true},   {140, "Nom du fichier", 19, 7, true},
      {140, "Nom du Fichier", 7, 7, true},   {141, "Nom du fichier", 7, 7, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message()
                 << k.mode << " " << k.title << " row " << k.row << " fg " << k.fg);
    InputRig rig(k.mode);
    Put(rig, 3, 4, k.title);
    Put(rig, k.row, 2, "RAPPORT.TXT", {.fg = k.fg});
    Click(rig, k.row, 6);
    EXPECT_EQ(rig.host.sent, "RAPPORT.TXT");
    EXPECT_EQ(rig.host.Events().back(), k.validated ? "post 701" : "release");
  }
  // A star word is validated in any case.
  InputRig rig;
  Put(rig, 3, 4, "Nom du fichier");
  Put(rig, 7, 2, "*12");
  Click(rig, 7, 3);
  EXPECT_EQ(rig.host.sent, "*12");
  EXPECT_EQ(rig.host.Events().back(), "post 701");
}

TEST(ClickableWords, R35LOnTheLastRowIsTypedAsRSDL) {
  for (int row : {24, 10}) {
    InputRig rig;
    Put(rig, row, 30, "R35L");
    Click(rig, row, 31);
    EXPECT_EQ(rig.host.sent, row == 24 ? "RSDL" : "R35L");
    EXPECT_EQ(rig.host.Events().back(), "post 701");
  }
}

TEST(ClickableWords, LeadingPlusAndUnderscoresAreTrimmed) {
  struct Case {
    const char* text;
    int click;
    const char* word;
    int start, end;
  } cases[] = {
      {"+_ABC__", 3, "ABC", 2, 5},
      {"+12", 1, "12", 1, 3},
      {"__", 0, "_", 1, 2},
      {"A_B", 0, "A_B", 0, 3},
  };
  for (const Case& k : cases) {
    InputRig rig(141);
    Put(rig, 5, 0, k.text);
    Down(rig, 5, k.click);
    EXPECT_EQ(rig.words.word().raw, k.word) << k.text;
    EXPECT_EQ(rig.words.word().start_column, k.start) << k.text;
    EXPECT_EQ(rig.words.word().end_column, k.end) << k.text;
  }
}

// Pressed on SUITE, the pointer leaves the page and comes back: the
// highlight went when it left, and the release sends nothing.
TEST(ClickableWords, LeavingThePageWithTheButtonHeldCancelsTheWord) {
  const struct { int x, y; } outside[] = {{-1, 125}, {320, 125}, {20, -1}, {20, 250}};
  for (const auto& o : outside) {
    InputRig rig;
    Put(rig, 12, 0, "SUITE");
    Down(rig, 12, 2);
    rig.words.PointerMoved(30, 125);  // still on the page: kept
    EXPECT_TRUE(rig.words.highlighted());
    rig.words.PointerMoved(o.x, o.y);
    EXPECT_FALSE(rig.words.highlighted()) << o.x << "," << o.y;
    rig.words.PointerMoved(20, 125);
    rig.host.Clear();
    Up(rig, 12, 2);
    EXPECT_TRUE(rig.host.calls.empty()) << o.x << "," << o.y;
  }
}

TEST(ClickableWords, ANewPressReplacesTheHighlightAndCancelRemovesIt) {
  InputRig rig;
  Put(rig, 12, 0, "SUITE GUIDE");
  Down(rig, 12, 1);
  Down(rig, 12, 7);
  rig.words.CancelHighlight();
  Up(rig, 12, 7);
  rig.words.CancelHighlight();
  EXPECT_EQ(
      rig.host.calls,
      (Calls{"show " + Rect(12, 0, 12, 5), "confine", "hide " + Rect(12, 0, 12, 5), "release",
             "show " + Rect(12, 6, 12, 11), "confine", "hide " + Rect(12, 6, 12, 11), "release"}));
}

TEST(ClickableWords, CellsThatHoldNoWordAndPointsOffThePage) {
  InputRig rig;
  Put(rig, 12, 0, "SUITE !");
  Down(rig, 12, 5);  // a space
  Down(rig, 12, 6);  // "!"
  Down(rig, 13, 0);  // blank Videotex cell (mosaic)
  rig.words.ButtonDown(40 * 8 + 1, 125);
  rig.words.ButtonDown(8, 25 * 10);
  rig.words.ButtonDown(-3, 125);
  rig.host.cell_width = 0;
  Down(rig, 12, 1);
  EXPECT_TRUE(rig.host.calls.empty());
}

}  // namespace
}  // namespace corvil::terminal
