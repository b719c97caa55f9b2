// The extended VT102 / ANSI emulation of modes 142 and 143: sequences to
// cells, cursor and answers, each beside what the same bytes do with the
// setting off (the specified behaviour, which must not change).
#include <gtest/gtest.h>

#include <string>

#include "script_host.h"
#include "terminal/invariants.h"

namespace corvil::terminal {
namespace {

using testing::Rig;

// Row `row` as text, then the cursor (row, column) and what was answered.
std::string Screen(int mode, bool extended, const std::string& input, int row) {
  // A new rig for each call, so no mode, region or character set carries over from one case to the
  // next.
  Rig rig(mode);
  rig.page.SetExtended(extended);
  rig.Feed(input);
  // Checked for every case and both settings, so a sequence that leaves the page inconsistent
  // fails even when the row and the cursor look right.
  EXPECT_EQ(CheckPageInvariants(rig.page), "") << input;
  std::string answer;
  // ESC is written as the two characters ^[ to keep the expected answers readable; the other bytes
  // stay as they are.
  for (char c : rig.Sent()) answer += c == '\x1b' ? std::string("^[") : std::string(1, c);
  // The cursor row counts from 1 and the column from 0: after "ab" on the first row the text is
  // "ab|1,2". The answer and its bar are left out when nothing was sent.
  return rig.Row(row) + "|" + std::to_string(rig.page.cursor().row) + "," +
         std::to_string(rig.page.cursor().column) + (answer.empty() ? "" : "|" + answer);
}

// One input and the result of Screen for it under both settings; where the two are equal, the
// setting must make no difference.
struct Case {
  const char* what;
  int mode;
  std::string input;
  // The row to show, counted from 1 for the text; 0 is the row above it, which "BBS row 25" looks
  // at.
  int row;
  std::string on;   // with ExtendedTerminal=1
  std::string off;  // without
};

// Kept apart from the text that follows because a hex escape takes in every hex digit after it:
// "\x1b" and "Ecd" in one literal would be a single escape. Both strings must stand before kCases,
// which is built from them at start-up in the order of definition.
const std::string E = "\x1b";
const std::string Csi = "\x1b[";

// In "deferred wrap" the 80th character leaves the cursor on row 1, so CR LF leads to row 2;
// without the setting it has wrapped already and CR LF leads to row 3. In "origin mode" the region
// starts at row 5, so row 2 of it is row 6. The SAUCE record is 5 + 2 + 121 = 128 bytes and
// vanishes whole; without the setting "art", SUB and the record make 132 characters, 80 on row 1
// and 52 on row 2. "ab\x0c" and "c" are separate literals because c is a hex digit.
const Case kCases[] = {
    // Modes: DEC private modes are not insert mode; CSI 4h is.
    {"?25h is not insert", 142, "ab\b\b" + Csi + "?25hX", 1, "Xb|1,1", "Xab|1,1"},
    {"?1h is not insert", 142, "ab\b\b" + Csi + "?1hX", 1, "Xb|1,1", "Xab|1,1"},
    {"4h inserts", 142, "ab\b\b" + Csi + "4hX", 1, "Xab|1,1", "Xab|1,1"},
    {"4l ends it", 142, "ab" + Csi + "4h" + Csi + "4l\b\bX", 1, "Xb|1,1", "Xb|1,1"},
    // Deferred wrap: the 80th character leaves the cursor on it.
    {"deferred wrap", 142, std::string(80, 'a') + "\r\nb", 2, "b|2,1", "|3,1"},
    {"wrap on the next character", 142, std::string(81, 'a'), 2, "a|2,1", "a|2,1"},
    {"?7l: no wrap", 142, Csi + "?7l" + std::string(79, 'a') + "XY", 1,
     std::string(79, 'a') + "Y|1,79", std::string(79, 'a') + "X|2,1"},
    // Scroll region: LF, IND, RI, NEL, IL and DL stay inside it.
    {"LF scrolls the region", 142, "top" + Csi + "2;4r" + Csi + "4Hlast\n", 1, "top|4,4",
     "top|5,4"},
    {"LF: the row under the region stays", 142, Csi + "5Hfive" + Csi + "2;4r" + Csi + "4Hx\n", 5,
     "five|4,1", "five|5,1"},
    {"RI at the region's top", 142, Csi + "2Htwo" + Csi + "2;4r" + Csi + "2H" + E + "M", 3,
     "two|2,0", "|2,0"},
    {"NEL", 142, "ab" + E + "Ecd", 2, "cd|2,2", "|1,4"},
    {"IND keeps the column", 142, "ab" + E + "Dcd", 2, "  cd|2,4", "|1,4"},
    {"IL inside the region", 142, Csi + "3;5r" + Csi + "5Hfive" + Csi + "4H" + Csi + "L", 5, "|4,0",
     "|4,0"},
    {"DL inside the region", 142, Csi + "3;5r" + Csi + "5Hfive" + Csi + "4H" + Csi + "M", 4,
     "five|4,0", "five|4,0"},
    {"origin mode", 142, Csi + "5;10r" + Csi + "?6h" + Csi + "2;3Hx", 6, "  x|6,3", "|2,3"},
    // Character sets.
    {"G0 line drawing", 142, E + "(0lqk" + E + "(Bq", 1, "+-+q|1,4", "+-+q|1,4"},
    {"G1 with SO and SI", 142, E + ")0a\x0eqx\x0fq", 1, "a-|q|1,4", "0aqxq|1,5"},
    {"UK set", 142, E + "(A#", 1, "\xA3|1,1", "#|1,1"},
    // Strings and two-byte escapes are consumed whole.
    {"OSC title", 142, E + "]0;a title\x07" + "A", 1, "A|1,1", "0;a titleA|1,10"},
    {"OSC ended by ST", 142, E + "]2;t" + E + "\\B", 1, "B|1,1", "2;tB|1,4"},
    {"DCS", 142, E + "Pq#0;1;2" + E + "\\C", 1, "C|1,1", "q#0;1;2C|1,8"},
    {"DECALN", 142, E + "#8", 24, std::string(80, 'E') + "|1,0", "|1,1"},
    {"DECSC and DECRC", 142, Csi + "5;6H" + E + "7" + Csi + "H" + E + "8x", 5, "     x|5,6",
     "     x|5,6"},
    // Cursor moves and erasing.
    {"CHA", 142, "abc" + Csi + "2GX", 1, "aXc|1,2", "abcX|1,4"},
    {"VPA", 142, "ab" + Csi + "7dX", 7, "  X|7,3", "|1,3"},
    {"CNL and CPL", 142, Csi + "3;5H" + Csi + "2EX" + Csi + "FY", 4, "Y|4,1", "|3,6"},
    {"ECH", 142, "abcdef" + Csi + "2G" + Csi + "3X", 1, "a   ef|1,1", "abcdef|1,6"},
    {"SU and SD", 142, "one\r\ntwo" + Csi + "S", 1, "two|2,3", "one|2,3"},
    {"SD", 142, "one" + Csi + "T", 2, "one|1,3", "|1,3"},
    {"HVP", 142, Csi + "3;4fx", 3, "   x|3,4", "|1,1"},
    // Answers.
    {"DA", 142, Csi + "c", 1, "|1,0|^[[?6c", "|1,0"},
    {"DECID", 142, E + "Z", 1, "|1,0|^[[?6c", "|1,0"},
    {"DSR 5", 142, Csi + "5n", 1, "|1,0|^[[0n", "|1,0"},
    {"DSR 6", 142, Csi + "5;10H" + Csi + "6n", 1, "|5,9|^[[5;10R", "|5,9"},
    {"DSR 6 in origin mode", 142, Csi + "4;9r" + Csi + "?6h" + Csi + "2;3H" + Csi + "6n", 1,
     "|5,2|^[[2;3R", "|2,2"},
    // UTF-8.
    {"accented letter", 142, "\xC3\xA9t\xC3\xA9", 1, "\xE9t\xE9|1,3", "\xC3\xA9t\xC3\xA9|1,5"},
    {"euro and box drawing", 142, "\xE2\x82\xAC\xE2\x94\x80\xE2\x95\x90", 1, "\x80--|1,3",
     "\xE2^\xAC\xE2\x94\x80\xE2\x95\x90|1,9"},
    {"wide and unknown", 142, "\xE4\xB8\xAD|\xE2\x88\x9A", 1, "? |?|1,4",
     "\xE4\xB8\xAD|\xE2\x88\x9A|1,7"},
    {"Latin-1 kept", 142, "caf\xE9!", 1, "caf\xE9!|1,5", "caf\xE9!|1,5"},
    {"combining mark", 142, "e\xCC\x81x", 1, "ex|1,2", "e\xCC^x|1,4"},
    // Mode 143: BBS screens.
    {"BBS HVP", 143, Csi + "5;10fx", 5, "         x|5,10", "|1,1"},
    {"BBS HVP with zeros", 143, "ab" + Csi + "0;0fx", 1, "xb|1,1", "abx|1,3"},
    {"BBS CUP", 143, Csi + "3;2Hx", 3, " x|3,2", " x|3,2"},
    {"BBS FF", 143,
     "ab\x0c"
     "c",
     1, "c|1,1",
     "ab\x0c"
     "c|1,4"},
    {"BBS SAUCE", 143, "art\x1aSAUCE00" + std::string(121, 'z') + "\r\nmore", 2, "more|2,4",
     std::string(52, 'z') + "|3,4"},
    {"BBS SUB then text", 143, "art\x1aXY", 1, "artXY|1,5", "art\x1aXY|1,6"},
    {"BBS comment and SAUCE", 143,
     "a\x1a"
     "COMNTsome words SAUCE00" +
         std::string(121, 'z') + "b",
     1, "ab|1,2",
     "a\x1A"
     "COMNTsome words SAUCE00" +
         std::string(55, 'z') + "|2,67"},
    {"BBS region", 143, "top" + Csi + "2;3r" + Csi + "3Hx\n", 1, "top|3,1", "top|4,1"},
    {"BBS 6n", 143, Csi + "2;3H" + Csi + "6n", 1, "|2,2|^[[2;3R", "|2,2"},
    {"BBS left and right margins", 143, Csi + "?69h" + Csi + "3;6sabcdefgh" + Csi + "1 A", 1,
     "ab cdegh|1,8", "abcdefgh|1,8"},
    {"BBS row 25", 143, "top" + Csi + "25;1Hlast", 0, "top|24,4", "|24,4"},
    {"BBS 2J homes", 143, Csi + "5;5Hab" + Csi + "2J", 5, "|1,0", "|1,0"},
};

TEST(VtDecoder, SequencesWithAndWithoutTheSetting) {
  // EXPECT inside Screen and here, not ASSERT, so one failing case does not hide the ones after
  // it.
  for (const Case& c : kCases) {
    EXPECT_EQ(Screen(c.mode, true, c.input, c.row), c.on) << c.what << " (on)";
    // The same bytes with the setting off. A change to the extended emulation that alters one of
    // these results has leaked into the specified behaviour, so the expected string is not the
    // thing to adapt.
    EXPECT_EQ(Screen(c.mode, false, c.input, c.row), c.off) << c.what << " (off)";
  }
}

}  // namespace
}  // namespace corvil::terminal
