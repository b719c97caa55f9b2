// Typed characters and function keys to bytes on the line, with the hooks
// of capture, page recording and replay.
#include <gtest/gtest.h>

#include "input_host.h"
#include "terminal/char_encoding.h"
#include "terminal/videotex_codes.h"

namespace corvil::terminal {
namespace {

using testing::InputRig;

std::string Hex(const std::string& bytes) {
  std::string out;
  char text[4];
  for (unsigned char b : bytes) {
    std::snprintf(text, sizeof text, "%02X ", b);
    out += text;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Encoded(uint8_t c, int mode, int bits) {
  const TypedBytes t = EncodeTyped(c, mode, bits);
  return Hex(std::string(t.bytes, t.bytes + t.count));
}

TEST(EncodeTyped, ByModeAndLineWidth) {
  struct Case {
    int c, mode, bits;
    const char* sent;
  } cases[] = {
      // ASCII goes as it is everywhere.
      {'A', 140, 7, "41"},
      {'A', 141, 7, "41"},
      {'A', 142, 8, "41"},
      {'A', 143, 7, "41"},
      {0x0D, 140, 7, "0D"},
      {0x1B, 142, 8, "1B"},
      {0x7F, 143, 8, "7F"},
      // é in every mode and width.
      {0xE9, 140, 7, "19 42 65"},
      {0xE9, 140, 8, "19 42 65"},
      {0xE9, 141, 7, "0E 7B 0F"},
      {0xE9, 141, 8, "E9"},
      {0xE9, 142, 7, "65"},
      {0xE9, 142, 8, "E9"},
      {0xE9, 143, 7, "65"},
      {0xE9, 143, 8, "82"},  // CP437 é
      // The other accents of the G2 set.
      {0xC0, 140, 7, "19 41 41"},
      {0xF9, 140, 7, "19 41 75"},
      {0xDA, 140, 7, "19 42 55"},
      {0xEE, 140, 7, "19 43 69"},
      {0xC4, 140, 7, "19 48 41"},
      {0xFC, 140, 7, "19 48 75"},
      {0xC7, 140, 7, "19 4B 43"},
      {0xE7, 140, 7, "19 4B 63"},
      // No G2 form: dropped in 40 columns.
      {0xE3, 140, 8, ""},
      {0xF1, 140, 8, ""},
      {0xFF, 140, 8, ""},
      {0x80, 140, 8, ""},
      {0xA9, 140, 8, ""},
      // G2 symbols, the two C0 codes among them.
      {0x1C, 140, 7, "19 26"},
      {0x1D, 140, 7, "19 24"},
      {0x81, 140, 7, "19 2C"},
      {0x84, 140, 7, "19 2F"},
      {0x8C, 140, 7, "19 6A"},
      {0x9C, 140, 7, "19 7A"},
      {0xA3, 140, 7, "19 23"},
      {0xA7, 140, 7, "19 27"},
      {0xB0, 140, 7, "19 30"},
      {0xB1, 140, 7, "19 31"},
      {0xBC, 140, 7, "19 3C"},
      {0xBE, 140, 7, "19 3E"},
      {0xDF, 140, 7, "19 7B"},
      {0xF7, 140, 7, "19 38"},
      {0x1C, 142, 8, "1C"},
      // Œ and œ spelled out in the 80-column modes, at either width.
      {0x8C, 141, 7, "4F 45"},
      {0x8C, 142, 8, "4F 45"},
      {0x9C, 143, 8, "6F 65"},
      {0x9C, 143, 7, "6F 65"},
      // The French national variant of 80-column Videotex on 7 bits.
      {0xA3, 141, 7, "0E 23 0F"},
      {0xA7, 141, 7, "0E 5D 0F"},
      {0xB0, 141, 7, "0E 5B 0F"},
      {0xE0, 141, 7, "0E 40 0F"},
      {0xE7, 141, 7, "0E 5C 0F"},
      {0xE8, 141, 7, "0E 7D 0F"},
      {0xF9, 141, 7, "0E 7C 0F"},
      // Other accents removed on 7 bits; the keyboard strips the tilde too.
      {0xE2, 141, 7, "61"},
      {0xC9, 141, 7, "45"},
      {0xE3, 142, 7, "61"},
      {0xC3, 143, 7, "41"},
      {0xD6, 142, 7, "4F"},
      {
          0xF5,
          142,
          7,
          "",
      },
      {0xF1, 142, 7, ""},
      {0xA3, 142, 7, ""},
      {0xE0, 142, 7, "61"},
      {0xB0, 143, 7, ""},
      // 8 bits: as it is in 141 and 142, the PC code page in 143.
      {0x80, 141, 8, "80"},
      {0xA3, 142, 8, "A3"},
      {0xA3, 143, 8, "9C"},
      {0xB0, 143, 8, "F8"},
      {0xDF, 143, 8, "E1"},
      {0xC7, 143, 8, "80"},
      {0xC3, 143, 8, "41"},  // no CP437 form: the base letter
      {0x80, 143, 8, ""},    // neither
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::hex << k.c << std::dec << " mode " << k.mode << " bits " << k.bits);
    EXPECT_EQ(Encoded(static_cast<uint8_t>(k.c), k.mode, k.bits), k.sent);
  }
}

TEST(EncodeTyped, VideotexSendsEveryCodeBelow0x80AndOnlyTheG2FormsAbove) {
  int sent_high = 0;
  for (int c = 0; c < 256; ++c) {
    const TypedBytes t = EncodeTyped(static_cast<uint8_t>(c), 140, 7);
    if (c < 0x80 && c != 0x1C && c != 0x1D) {
      ASSERT_EQ(t.count, 1) << c;
      EXPECT_EQ(t.bytes[0], c);
    } else if (t.count > 0) {
      if (c >= 0x80) ++sent_high;
      EXPECT_EQ(t.bytes[0], c0::SS2) << c;
      for (int i = 1; i < t.count; ++i) EXPECT_LT(t.bytes[i], 0x80) << c;
    }
  }
  // 15 symbols above 0x7F, 42 accented letters (10 for each of four accents, Ç and ç).
  EXPECT_EQ(sent_high, 15 + 42);
}

// What the keyboard sends, received by a terminal of the same mode, shows
// the character typed.
TEST(EncodeTyped, TheDecoderShowsWhatWasTyped) {
  struct Case {
    int mode, bits;
  } cases[] = {{140, 7}, {141, 7}, {141, 8}, {142, 8}};
  for (const Case& k : cases) {
    for (int c = 0x20; c < 0x100; ++c) {
      if (c == 0x7F || c == 0x8C || c == 0x9C) continue;  // DEL is not shown; Œ œ are spelled out
      if (c == 0xFF && k.mode == 141) continue;           // starts a photograph in Videotex
      const TypedBytes t = EncodeTyped(static_cast<uint8_t>(c), k.mode, k.bits);
      if (t.count == 0 || (t.count == 1 && t.bytes[0] != c)) continue;  // dropped or unaccented
      InputRig rig(k.mode);
      rig.page.MoveCursor(5, 0);
      rig.Feed(std::string(t.bytes, t.bytes + t.count));
      EXPECT_EQ(rig.page.Char(5, 0), c) << "mode " << k.mode << " bits " << k.bits << " code " << c;
    }
  }
}

TEST(Keyboard, CarriageReturnIsFollowedByThePageMarkerInEveryMode) {
  for (int mode : {140, 141, 142, 143}) {
    InputRig rig(mode);
    rig.keyboard.EncodeChar('\r');
    rig.keyboard.EncodeChar('a');
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"b 0D", "marker", "b 61"})) << mode;
  }
}

TEST(Keyboard, TypedUnicodeGoesThroughWindows1252) {
  struct Case {
    char32_t cp;
    int mode, bits;
    const char* sent;
  } cases[] = {
      {U'é', 140, 7, "19 42 65"}, {U'Œ', 142, 8, "4F 45"},   {U'€', 141, 8, "80"},
      {U'\u4E2D', 141, 8, ""},    {U'\u00A0', 143, 8, "FF"}, {U'\x01', 142, 8, "01"},
      {0, 142, 8, "00"},
  };
  for (const Case& k : cases) {
    InputRig rig(k.mode);
    rig.host.data_bits = k.bits;
    rig.keyboard.TypeCodePoint(k.cp);
    EXPECT_EQ(Hex(rig.host.sent), k.sent) << static_cast<uint32_t>(k.cp);
  }
}

TEST(Keyboard, MinitelKeysRecordMarkSendAndDriveTheReplay) {
  struct Case {
    int command;
    bool record, marker;
    const char* sent;
    int replay;
  } cases[] = {
      {701, true, true, "13 41", 0},   {702, true, true, "13 42", 350},
      {703, true, true, "13 43", 0},   {704, true, true, "13 44", 0},
      {705, false, false, "13 45", 2}, {706, true, true, "13 46", 2},
      {707, false, false, "13 47", 0}, {708, true, true, "13 48", 351},
      {709, false, true, "13 49", 0},
  };
  for (bool replaying : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << k.command << (replaying ? " replaying" : ""));
      InputRig rig(140);
      rig.host.replaying = replaying;
      EXPECT_TRUE(rig.keyboard.RunKey(k.command));
      std::vector<std::string> expected;
      if (k.record) expected.push_back("record " + std::to_string(k.command));
      if (k.marker) expected.push_back("marker");
      expected.push_back(std::string("b ") + std::string(k.sent).substr(0, 2));
      expected.push_back(std::string("b ") + std::string(k.sent).substr(3, 2));
      if (replaying && k.replay) expected.push_back("replay " + std::to_string(k.replay));
      EXPECT_EQ(rig.host.calls, expected);
    }
  }
}

TEST(Keyboard, EnvoiSendsCrOutsideVideotexAndOnAHayesModemWithoutCarrier) {
  struct Case {
    int mode, modem;
    bool carrier;
    const char* sent;
  } cases[] = {
      {140, 504, true, "13 41"}, {140, 504, false, "0D"},    {141, 504, false, "0D"},
      {141, 504, true, "13 41"}, {140, 501, false, "13 41"}, {140, 502, false, "13 41"},
      {142, 504, true, "0D"},    {143, 501, true, "0D"},
  };
  for (const Case& k : cases) {
    InputRig rig(k.mode);
    rig.host.modem_type = k.modem;
    rig.host.carrier = k.carrier;
    rig.keyboard.RunKey(cmd::Envoi);
    EXPECT_EQ(Hex(rig.host.sent), k.sent) << k.mode << " " << k.modem << " " << k.carrier;
    EXPECT_EQ(rig.host.Events(), (std::vector<std::string>{"record 701", "marker"}));
  }
}

TEST(Keyboard, ConnexionFinTellsAMinitelModemToLeaveFirst) {
  struct Case {
    int modem;
    const char* sent;
  } cases[] = {{501, "13 49"}, {502, "1B 39 68 13 49"}, {503, "1B 39 68 13 49"}, {504, "13 49"}};
  for (const Case& k : cases) {
    InputRig rig(141);
    rig.host.modem_type = k.modem;
    rig.keyboard.RunKey(cmd::ConnexionFin);
    EXPECT_EQ(Hex(rig.host.sent), k.sent) << k.modem;
  }
}

TEST(Keyboard, VtKeysByMode) {
  struct Case {
    int command;
    const char* sent;
  } cases[] = {
      {711, "\x1b[A"},  {712, "\x1b[B"}, {713, "\x1b[D"}, {714, "\x1b[C"},
      {715, "\x1b[H"},  {716, "\x1b[L"}, {717, "\x1b[M"}, {718, "\x1b[P"},
      {719, "\x1b[2J"}, {721, "\x1bOP"}, {722, "\x1bOQ"}, {723, "\x1bOR"},
      {724, "\x1bOS"},  {726, "\t"},     {727, "\r"},     {728, "\b"},
  };
  for (int mode : {140, 141, 142, 143}) {
    for (const Case& k : cases) {
      InputRig rig(mode);
      EXPECT_TRUE(rig.keyboard.RunKey(k.command));
      EXPECT_EQ(rig.host.sent, mode == 143 ? "" : k.sent) << mode << " " << k.command;
      EXPECT_TRUE(rig.host.Events().empty()) << "VT keys end no page";
    }
  }
}

// With the extended emulation the host's DECCKM chooses the arrows' form.
TEST(Keyboard, ApplicationCursorKeysOfTheExtendedEmulation) {
  for (bool extended : {false, true}) {
    InputRig rig(142);
    rig.page.SetExtended(extended);
    rig.page.vt().app_cursor = true;
    for (int command : {711, 712, 713, 714, 715, 721}) rig.keyboard.RunKey(command);
    EXPECT_EQ(rig.host.sent, extended ? "\x1bOA\x1bOB\x1bOD\x1bOC\x1b[H\x1bOP"
                                      : "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1bOP");
  }
}

TEST(Keyboard, InsertKeyTogglesTheKeyboardInsertStateExceptInBbsMode) {
  InputRig rig(142);
  rig.keyboard.RunKey(cmd::VtInsert);
  EXPECT_EQ(rig.host.sent, "\x1b[4h");
  EXPECT_TRUE(rig.page.modes().keyboard_insert);
  rig.keyboard.RunKey(cmd::VtInsert);
  EXPECT_EQ(rig.host.sent, "\x1b[4h\x1b[4l");
  EXPECT_FALSE(rig.page.modes().keyboard_insert);

  InputRig bbs(143);
  bbs.keyboard.RunKey(cmd::VtInsert);
  EXPECT_EQ(bbs.host.sent, "");
  EXPECT_FALSE(bbs.page.modes().keyboard_insert);
}

TEST(Keyboard, BreakInEveryModeAndOtherCommandsAreNotKeys) {
  for (int mode : {140, 141, 142, 143}) {
    InputRig rig(mode);
    EXPECT_TRUE(rig.keyboard.RunKey(cmd::VtBreak));
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"break"})) << mode;
  }
  InputRig rig;
  for (int command : {0, 600, 700, 710, 729, cmd::ClearScreen})
    EXPECT_FALSE(rig.keyboard.RunKey(command));
  EXPECT_TRUE(rig.host.calls.empty());
}

}  // namespace
}  // namespace corvil::terminal
