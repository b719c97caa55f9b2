// Escape and CSI sequences: attributes, protocol answers, CSI moves and
// renditions.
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

std::vector<uint8_t> Csi(const std::string& body) { return Bytes("\x1b[" + body); }
// ESC PRO1 x and ESC PRO2 y z: the requests, and the terminal's answers.
std::vector<uint8_t> Pro1(int x) { return Bytes({ESC, esc::PRO1, x}); }
std::vector<uint8_t> Pro2(int y, int z) { return Bytes({ESC, esc::PRO2, y, z}); }

TEST(Attributes, DoubleHeightNeedsRowTwo) {
  Rig rig;
  rig.page.MoveCursor(1, 0);
  rig.Feed(Bytes({ESC, attr_code::DoubleHeight}));
  EXPECT_EQ(rig.page.rendition().form, kFormNormal);
  rig.page.MoveCursor(2, 0);
  rig.Feed(Bytes({ESC, attr_code::DoubleHeight}));
  EXPECT_EQ(rig.page.rendition().form, kFormDoubleHeight);
  rig.Feed(Bytes({ESC, attr_code::DoubleWidth}));
  EXPECT_EQ(rig.page.rendition().form, kFormDoubleWidth);
  rig.Feed(Bytes({SO, ESC, attr_code::DoubleSize, ESC, attr_code::InverseVideo, ESC,
                  attr_code::NormalSize}));  // not in mosaic form
  EXPECT_EQ(rig.page.rendition().form, kFormMosaic);
  EXPECT_FALSE(rig.page.rendition().inverse);
}

TEST(Attributes, TableOfEffects) {
  struct Case {
    std::vector<uint8_t> in;
    int fg, bg;
    bool inverse, underline, bg_pending, ul_pending;
  } cases[] = {
      {Bytes({ESC, attr_code::Foreground + 3}), 3, 0, false, false, false, false},
      {Bytes({ESC, attr_code::Background + 5}), 7, 5, false, false, true, false},
      {Bytes({ESC, attr_code::Mask}), 7, 0, false, false, true, false},
      {Bytes({ESC, attr_code::Unmask}), 7, 0, false, false, true, false},
      {Bytes({ESC, attr_code::StartUnderline}), 7, 0, false, true, false, true},
      {Bytes({ESC, attr_code::StartUnderline, ESC, attr_code::StopUnderline}), 7, 0, false, false,
       false, true},
      {Bytes({SO, ESC, attr_code::StartUnderline}), 7, 0, false, true, false, false},
      {Bytes({ESC, attr_code::InverseVideo}), 7, 0, true, false, false, false},
      {Bytes({ESC, attr_code::InverseVideo, ESC, attr_code::NormalVideo}), 7, 0, false, false,
       false, false},
      {Bytes({ESC, attr_code::Blink, ESC, attr_code::Steady, ESC, 0x4A, ESC, 0x5E}), 7, 0, false,
       false, false, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Feed(c.in);
    const Rendition& r = rig.page.rendition();
    const std::string what = ::testing::PrintToString(c.in);
    EXPECT_EQ(r.foreground, c.fg) << what;
    EXPECT_EQ(r.background, c.bg) << what;
    EXPECT_EQ(r.inverse, c.inverse) << what;
    EXPECT_EQ(r.underline, c.underline) << what;
    EXPECT_EQ(r.background_pending, c.bg_pending) << what;
    EXPECT_EQ(r.underline_pending, c.ul_pending) << what;
  }
}

TEST(Attributes, BlinkingChangesNothingOnTheCell) {
  Rig plain, blink;
  plain.Feed("AB");
  blink.Feed(Bytes({ESC, attr_code::Blink, 'A', 'B'}));
  EXPECT_EQ(plain.page.Attr(1, 0), blink.page.Attr(1, 0));
  EXPECT_EQ(plain.page.Attr(1, 1), blink.page.Attr(1, 1));
}

TEST(Attributes, BackgroundWaitsForTheSpace) {
  Rig rig;
  rig.Feed(Bytes({ESC, attr_code::Background + 1, 'A', 'B', ' ', 'C', 'D'}));
  EXPECT_EQ(BackgroundOf(rig.page.Attr(1, 0)), 0);
  EXPECT_EQ(BackgroundOf(rig.page.Attr(1, 1)), 0);
  EXPECT_EQ(rig.page.Attr(1, 2) & kColourDelimiter, kColourDelimiter);
  EXPECT_EQ(BackgroundOf(rig.page.Attr(1, 2)), 1);
  EXPECT_EQ(BackgroundOf(rig.page.Attr(1, 3)), 1);
  EXPECT_EQ(BackgroundOf(rig.page.Attr(1, 4)), 1);
}

TEST(Protocol, AnswersByModemAndLine) {
  struct Case {
    int mode;
    int modem;
    long speed;
    Parity parity;
    bool roll;
    std::vector<uint8_t> in, answer;
  } cases[] = {
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(pro1::Identification),
       Bytes({SOH, 0x43, 0x76, 0x3B, EOT})},
      {140, modem::Hayes, 4800, Parity::None, false, Pro1(pro1::Identification),
       Bytes({SOH, 0x50, 0x76, 0x32, EOT})},
      {140, modem::Direct, 4800, Parity::Even, false, Pro1(pro1::Identification),
       Bytes({SOH, 0x43, 0x76, 0x3B, EOT})},
      {140, modem::Minitel1, 1200, Parity::Even, false, Pro1(pro1::Identification), {}},
      {140, modem::Minitel2, 1200, Parity::Even, false, Pro1(pro1::OperatingStatus), {}},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(pro1::OperatingStatus),
       Pro2(pro1::OperatingStatusAnswer, 0x48)},
      {141, modem::Hayes, 1200, Parity::Even, true, Pro1(pro1::OperatingStatus),
       Pro2(pro1::OperatingStatusAnswer, 0x4B)},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(pro1::TerminalStatus),
       Pro2(pro1::TerminalStatusAnswer, 0x4E)},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(pro1::SpeedStatus),
       Pro2(pro1::StatusAnswer, 0x61)},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(pro1::ProtocolStatus),
       Pro2(pro1::StatusAnswer, 0x43)},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro1(0x7A), {}},
      {140, modem::Hayes, 1200, Parity::Even, false, Pro2(pro2::Start, pro2::Roll),
       Pro2(pro1::OperatingStatusAnswer, 0x4A)},
      {140, modem::Hayes, 1200, Parity::Even, true, Pro2(pro2::Stop, pro2::Roll),
       Pro2(pro1::OperatingStatusAnswer, 0x48)},
      {140, modem::Hayes, 1200, Parity::Even, true, Pro2(pro2::Start, pro2::Procedure),
       Pro2(pro1::OperatingStatusAnswer, 0x4A)},
      {140, modem::Minitel1, 1200, Parity::Even, false, Pro1(pro1::Reset), Bytes({SEP, 0x5E})},
      {140, modem::Hayes, 1200, Parity::Even, false,
       Bytes({US, 0x45, 0x41, ESC, esc::CursorReport}), Bytes({US, 0x45, 0x40})},
      {140, modem::Minitel2, 1200, Parity::Even, false, Bytes({ESC, esc::CursorReport}), {}},
  };
  for (const auto& c : cases) {
    Rig rig(c.mode);
    rig.host.line = LineParams{c.modem, c.speed, c.parity};
    rig.page.modes().roll = c.roll;
    rig.Feed(c.in);
    EXPECT_EQ(rig.host.sent, c.answer)
        << c.mode << " " << c.modem << " " << ::testing::PrintToString(c.in);
  }
}

TEST(Protocol, RollModeAndModeSwitches) {
  Rig rig;
  rig.Feed(Pro2(pro2::RollSet, 0x42));
  EXPECT_TRUE(rig.page.modes().roll);
  rig.Feed(Pro2(pro2::RollSet, 0x41));
  EXPECT_FALSE(rig.page.modes().roll);
  rig.Feed(Pro2(pro2::ToVideotex, pro2::SwitchTo));
  EXPECT_EQ(rig.page.mode(), mode::Videotex80);
  rig.Feed(Pro2(pro2::ToVideotex, pro2::SwitchBack));
  EXPECT_EQ(rig.page.mode(), mode::Videotex40);
  rig.Feed(Pro2(pro2::ToUnix, pro2::SwitchTo));
  EXPECT_EQ(rig.page.mode(), mode::Unix);
  EXPECT_EQ(rig.host.modes, (std::vector<int>{141, 140, 142}));
}

TEST(Protocol, DisconnectPulsesDtrOnAHayesModemOnly) {
  for (int modem : {modem::Direct, modem::Minitel1, modem::Hayes}) {
    Rig rig;
    rig.host.line.modem_type = modem;
    rig.Feed(Pro1(pro1::Disconnect));
    EXPECT_EQ(rig.host.dtr_pulses, modem == modem::Hayes) << modem;
  }
  Rig replay;
  replay.host.replaying = true;
  replay.Feed(Pro1(pro1::Disconnect));
  EXPECT_EQ(replay.host.dtr_pulses, 0);
}

TEST(Protocol, ResetFromAnotherMode) {
  Rig rig(mode::Videotex80);
  rig.page.modes().insert = true;
  rig.Feed(Pro1(pro1::Reset));
  EXPECT_EQ(rig.page.mode(), mode::Videotex40);
  EXPECT_FALSE(rig.page.modes().insert);
  EXPECT_FALSE(rig.page.modes().cursor_visible);
  EXPECT_EQ(rig.host.sent, Bytes({SEP, 0x5E}));
}

TEST(Protocol, DroppedBytesDesignationsAndTransparency) {
  Rig rig;
  rig.Feed(Bytes({ESC, 0x21, 'a',  'b', 'c', ESC,       0x22, 'd', ESC, 0x23, 'e',
                  'f', ESC,  0x36, 'g', ESC, esc::PRO3, 'h',  'i', 'j', 'X'}));
  EXPECT_EQ(rig.Row(1), "X");
  rig.Feed(Bytes({ESC, esc::G0Designation, 0x20, 0x42}));
  EXPECT_TRUE(rig.page.modes().g0_downloadable);
  rig.Feed(Bytes({ESC, esc::G1Designation, 0x20, 0x43, ESC, esc::G0Designation, 0x42}));
  EXPECT_FALSE(rig.page.modes().g0_downloadable);
  EXPECT_TRUE(rig.page.modes().g1_downloadable);
  rig.Feed(Bytes({ESC, 0x25, 0x41, 'h', 'i', ESC, 0x2F, 0x3F, 'Y'}));
  EXPECT_EQ(rig.Row(1), "XY");
  rig.Feed(Bytes({ESC, 0x25, 0x3F, 'Z'}));
  EXPECT_EQ(rig.Row(1), "XYZ");
}

TEST(Protocol, ControlByteAbandonsTheSequence) {
  Rig rig;
  rig.page.MoveCursor(3, 5);
  rig.Feed(Bytes({ESC, esc::PRO1, CR, 'a'}));
  EXPECT_EQ(rig.page.Char(3, 0), 'a');
  rig.Feed(Bytes({ESC, ESC, attr_code::Foreground + 1, 'b'}));  // ESC inside ESC starts again
  EXPECT_EQ(ForegroundOf(rig.page.Attr(3, 1)), 1);
}

TEST(PhotoHeader, PositionFromTheTwoNumbers) {
  Rig rig;
  rig.page.MoveCursor(4, 6);
  // X1 = 0x1640 = 5696: column (5696 + 100) / 200 = 28; X2 = 1000: row -(1125 / 250) = -4.
  rig.Feed(Bytes({ESC,  0x70, 0x23, 0x40, 0x7F, 0x61, 0x01, 0x00, 0x21, 0x32, 0x42,
                  0x02, 0x16, 0x40, 0x42, 0x02, 0x03, 0xE8, 0x21, 0x33, 0x01, 0x02}));
  EXPECT_EQ(rig.page.photo_column(), 28);
  EXPECT_EQ(rig.page.photo_row(), -4);
  EXPECT_EQ(rig.host.photo_starts, 0);
  rig.Feed(Bytes({ESC, esc::PhotoHeader, 0x52, 0xFF, 0x41, 0xFF, 0xD8, 'j'}));
  EXPECT_EQ(rig.host.photo_starts, 1);
  EXPECT_EQ(rig.page.photo_column(), 6);
  EXPECT_EQ(rig.page.photo_row(), 4);
  EXPECT_EQ(rig.page.Char(4, 6), 'j');
}

// A header that gives its length ends with its payload: what follows is the
// page again, control bytes and all.
TEST(PhotoHeader, AHeaderWithItsLengthEndsWithItsPayload) {
  Rig rig;
  // Length 1 (0x41), payload 'S': the end of a picture.
  rig.Feed(Bytes({ESC, esc::PhotoHeader, 0x23, 0x40, 0x7F, 0x41, 0x53, US, 0x45, 0x41, 'o', 'k'}));
  EXPECT_EQ(rig.host.photo_starts, 0);
  EXPECT_EQ(rig.page.Char(5, 0), 'o');
  // Length 2 * 32 + 6 = 70 (0x62 0x46) with NUL bytes in the numbers of its
  // payload, which count.
  std::vector<uint8_t> header = {ESC, esc::PhotoHeader, 0x23, 0x40, 0x7F, 0x62, 0x46, 0x51};
  for (int i = 0; i < 69; ++i) header.push_back(i % 3 == 0 ? 0x00 : 0x40);
  header.insert(header.end(), {US, 0x46, 0x41, 'x'});
  rig.Feed(header);
  EXPECT_EQ(rig.page.Char(6, 0), 'x');
  // The JPEG start inside a data entity: the bytes of the entity still to
  // come go with the photograph.
  rig.Feed(Bytes({ESC, esc::PhotoHeader, 0x23, 0x40, 0x7F, 0x61, 0x44, 0x52, 0xFF, 0xD8}));
  EXPECT_EQ(rig.host.photo_starts, 1);
  EXPECT_EQ(rig.host.photo_length, 36 - 3);
  // Without a length only the JPEG start (or a time-out) ends the header.
  rig.Feed(Bytes({ESC, esc::PhotoHeader, 0x52, US, 0x47, 0x41, 'y', 0xFF, 0xD8}));
  EXPECT_EQ(rig.host.photo_starts, 2);
  EXPECT_EQ(rig.host.photo_length, -1);
  EXPECT_NE(rig.page.Char(7, 0), 'y');
}

TEST(ServiceCode, SentFromTheNumberToCall) {
  struct Case {
    std::string number;
    std::string sent;
    bool envoi;
  } cases[] = {
      {"3615 ULLA", "ULLA", true},
      {"3615&  ULLA", "ULLA", true},
      {"0836&", "", false},
      {"36150000", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.host.armed_number = c.number;
    rig.Feed(Bytes({ESC, esc::ServiceCode, 'x', NUL, 'y', 0x30}));
    EXPECT_EQ(rig.Sent(), c.sent) << c.number;
    EXPECT_EQ(rig.host.commands, c.envoi ? std::vector<int>{cmd::Envoi} : std::vector<int>{})
        << c.number;
    EXPECT_EQ(rig.host.disarmed, 1) << c.number;
  }
  Rig abandoned;
  abandoned.host.armed_number = "3615 ULLA";
  abandoned.Feed(Bytes({ESC, esc::ServiceCode, 'x', CR}));
  EXPECT_EQ(abandoned.Sent(), "");
  EXPECT_EQ(abandoned.host.disarmed, 0);
}

TEST(Csi, CursorMoves) {
  struct Case {
    int mode;
    std::string body;
    int row, col;
  } cases[] = {
      {142, "5;200H", 5, 79}, {142, "30;1H", 24, 0},
      {142, "H", 1, 0},       {142, "0;0H", 0, 0},
      {142, "-3;-7H", 0, 0},  {142, "7H", 7, 0},
      {142, ";9H", 1, 0},     {142, "99999999999;5H", 24, 4},
      {140, "5;200H", 5, 39}, {142, "A", 9, 10},
      {142, "20A", 1, 10},    {142, "B", 11, 10},
      {142, "40B", 24, 10},   {142, "C", 10, 11},
      {142, "0C", 10, 11},    {142, "100C", 10, 79},
      {142, "4D", 10, 6},     {142, "-4D", 10, 9},
      {142, "99D", 10, 0},    {143, " 3;+4H", 3, 3},
  };
  for (const auto& c : cases) {
    Rig rig(c.mode);
    rig.page.MoveCursor(10, 10);
    rig.Feed(Csi(c.body));
    EXPECT_EQ(rig.page.cursor().row, c.row) << c.mode << " " << c.body;
    EXPECT_EQ(rig.page.cursor().column, c.col) << c.mode << " " << c.body;
  }
}

TEST(Csi, IgnoredOnRowZero) {
  Rig rig(mode::Unix);
  rig.page.MoveCursor(0, 5);
  rig.Feed(Csi("10;10H"));
  EXPECT_EQ(rig.page.cursor().row, 0);
  EXPECT_EQ(rig.page.cursor().column, 5);
}

TEST(Csi, EraseInDisplayHomesOnlyInBbs) {
  for (int mode : {mode::Unix, mode::Bbs}) {
    Rig rig(mode);
    rig.Feed("hello");
    rig.page.MoveCursor(5, 5);
    rig.Feed(Csi("2J"));
    EXPECT_EQ(rig.Row(1), "") << mode;
    EXPECT_EQ(rig.page.cursor().row, mode == mode::Bbs ? 1 : 5);
    EXPECT_EQ(rig.page.cursor().column, mode == mode::Bbs ? 0 : 5);
  }
}

TEST(Csi, EditingAndModes) {
  Rig rig(mode::Unix);
  rig.Feed("abcdef");
  rig.Feed(Bytes({'\r'}));
  rig.Feed(Csi("2@"));
  EXPECT_EQ(rig.Row(1), "  abcdef");
  rig.Feed(Csi("3P"));
  EXPECT_EQ(rig.Row(1), "bcdef");
  rig.Feed(Csi("?25h"));
  EXPECT_TRUE(rig.page.modes().insert);
  EXPECT_TRUE(rig.page.modes().keyboard_insert);
  rig.Feed("X");
  EXPECT_EQ(rig.Row(1), "Xbcdef");
  rig.Feed(Csi("4l"));
  EXPECT_FALSE(rig.page.modes().insert);
  rig.Feed(Csi("K"));
  EXPECT_EQ(rig.Row(1), "X");
  rig.page.MoveCursor(3, 7);
  rig.Feed(Csi("s"));
  rig.page.MoveCursor(9, 1);
  rig.Feed(Csi("u"));
  EXPECT_EQ(rig.page.cursor().row, 3);
  EXPECT_EQ(rig.page.cursor().column, 7);
  rig.Feed("Z");
  rig.Feed(Csi("2L"));
  EXPECT_EQ(rig.page.cursor().column, 0);
  EXPECT_EQ(rig.page.Char(5, 7), 'Z');
  rig.Feed(Csi("M"));
  EXPECT_EQ(rig.page.Char(4, 7), 'Z');
  rig.Feed(Csi("{"));
  EXPECT_EQ(rig.page.mode(), mode::Videotex40);
  rig.Feed(Csi("z"));
  EXPECT_EQ(rig.page.mode(), mode::Unix);
}

TEST(Csi, LongSequenceEndsAt254Bytes) {
  Rig rig(mode::Unix);
  rig.host.line.modem_type = modem::Direct;
  rig.Feed(Csi(std::string(300, '1') + "H"));
  // The first 254 digits were the sequence; the rest is text.
  EXPECT_EQ(rig.Row(1), std::string(46, '1') + "H");
  EXPECT_EQ(CheckPageInvariants(rig.page), "");
}

TEST(Csi, TimeOutIsAFinalByte) {
  Rig rig(mode::Unix);
  rig.page.MoveCursor(4, 4);
  rig.Feed(Csi("2"));
  EXPECT_EQ(rig.page.cursor().row, 4);
  EXPECT_EQ(rig.host.timeouts.back(), 5);
}

TEST(Renditions, Values) {
  struct Case {
    int mode;
    std::string body;
    int fg, bg;
    bool inverse, underline;
  } cases[] = {
      {142, "1;31;42m", 9, 2, false, false},     {142, "31;1m", 9, 0, false, false},
      {142, "1;31;22m", 1, 0, false, false},     {142, "4m", 7, 0, false, true},
      {142, "4;24m", 7, 0, false, false},        {142, "7m", 7, 0, true, false},
      {141, "7;27m", 7, 0, false, false},        {143, "34;41;7m", 1, 4, false, false},
      {143, "1;34;41;7m", 9, 4, false, false},   {142, "33;44;m", 3, 4, false, false},
      {142, "33;45;4;7;0m", 7, 0, false, false}, {142, "35;99m", 5, 0, false, false},
      {140, "31;42m", 7, 0, false, false},
  };
  for (const auto& c : cases) {
    Rig rig(c.mode);
    rig.Feed(Csi(c.body));
    const Rendition& r = rig.page.rendition();
    EXPECT_EQ(r.foreground, c.fg) << c.mode << " " << c.body;
    EXPECT_EQ(r.background, c.bg) << c.mode << " " << c.body;
    EXPECT_EQ(r.inverse, c.inverse) << c.body;
    EXPECT_EQ(r.underline, c.underline) << c.body;
    // Written to the status-row return state too.
    EXPECT_EQ(rig.page.return_state().rendition.foreground, c.fg) << c.body;
    EXPECT_EQ(rig.page.return_state().rendition.background, c.bg) << c.body;
  }
}

TEST(TextModeEscapes, SaveRestoreReinitialiseLineDrawing) {
  Rig rig(mode::Unix);
  rig.page.MoveCursor(6, 70);
  rig.Feed(Bytes({ESC, '7'}));
  rig.page.MoveCursor(2, 2);
  rig.Feed(Bytes({ESC, '8'}));
  EXPECT_EQ(rig.page.cursor().row, 6);
  EXPECT_EQ(rig.page.cursor().column, 70);
  rig.Feed(Bytes({ESC, '(', '0', 'q', 'x', ESC, '(', 'B', 'q'}));
  EXPECT_EQ(rig.Row(6).substr(70), "-|q");
  rig.Feed(Bytes({ESC, 'c'}));
  EXPECT_EQ(rig.Row(6), "");
  EXPECT_EQ(rig.host.modes, std::vector<int>{142});

  // A saved column beyond 40 comes back on the page after a change to 40 columns.
  rig.Feed(Bytes({ESC, '7'}));
  rig.page.MoveCursor(6, 70);
  rig.Feed(Bytes({ESC, '7'}));
  rig.Feed(Csi("{"));
  rig.Feed(Csi("u"));
  EXPECT_EQ(rig.page.cursor().column, 39);
  EXPECT_EQ(CheckPageInvariants(rig.page), "");

  Rig bbs(mode::Bbs);
  bbs.page.MoveCursor(6, 9);
  bbs.Feed(Bytes({ESC, '7', ESC, 'c', 'a'}));
  EXPECT_EQ(bbs.Row(6), std::string(9, ' ') + "a");  // both ignored, 'a' written
}

}  // namespace
}  // namespace corvil::terminal
