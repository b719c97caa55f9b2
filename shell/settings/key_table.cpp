#include "shell/settings/key_table.h"

#include <algorithm>
#include <array>

#include "resources/ids.h"
#include "shell/settings/profile.h"

namespace corvil::settings {
namespace {

using S = Scope;
using K = Kind;

KeySpec Int(int id, Scope scope, int16_t def) { return {id, scope, K::Int, def}; }
KeySpec Flag(int id, Scope scope, int16_t def = 0) { return {id, scope, K::Flag, def}; }
KeySpec Text(int id, Scope scope, size_t size, const char* def = "") {
  return {id, scope, K::Text, 0, def, size};
}
KeySpec Checked(int id, Scope scope, int16_t def, Check check, int16_t lo, int16_t hi,
                int16_t replacement, bool write_back) {
  return {id, scope, K::Int, def, "", 0, check, lo, hi, replacement, write_back};
}

// Text-sending texts hold at most 31 characters.
constexpr size_t kSendText = 32;

const std::array kTable = {
    // The default section.
    Checked(str::KeyFontSize, S::Default, 1, Check::NonZero, 0, 0, 1, true),
    Text(str::KeyWorkDir, S::Default, 256),
    Text(str::KeyIteWorkDir, S::Default, 256),
    Checked(str::KeyDecroche, S::Default, 11, Check::Range, 3, 20, 11, true),
    Checked(str::KeyRaccroche, S::Default, 7, Check::Range, 3, 20, 7, true),
    Flag(str::KeySoundEffects, S::Default),
    Flag(str::KeyGrayScreen, S::Default),
    Int(str::KeyIteSort, S::Default, 1),
    Int(str::KeyPcFontHeight, S::Default, 12),
    Int(str::KeyPcFontWeight, S::Default, 400),
    Int(str::KeyPcFontItalic, S::Default, 0),
    Text(str::KeyPcFaceName, S::Default, 32, "Terminal"),
    Int(str::KeyAnsiFontHeight, S::Default, 12),
    Int(str::KeyAnsiFontWeight, S::Default, 400),
    Int(str::KeyAnsiFontItalic, S::Default, 0),
    Text(str::KeyAnsiFaceName, S::Default, 32, "Courier New"),

    // The current section.
    Checked(str::KeyModeScreen, S::Server, mode::Videotex40, Check::Range, mode::Videotex40,
            mode::Bbs, mode::Videotex40, true),
    Text(str::KeyPort, S::Server, 40),
    Checked(str::KeyModemType, S::Server, modem::Minitel1, Check::ModemType, modem::Direct,
            modem::Hayes, modem::Minitel1, true),
    Text(str::KeyHayesInit1, S::Server, 41),
    Text(str::KeyHayesInit2, S::Server, 41),
    Text(str::KeyHayesInit3, S::Server, 41),
    Text(str::KeyHayesInit4, S::Server, 41),
    Text(str::KeyHayesInit5, S::Server, 41),
    Text(str::KeyHayesNumero, S::Server, 41),
    Checked(str::KeyHayesEndChar, S::Server, 13, Check::NonZero, 0, 0, 13, false),
    Checked(str::KeyHayesWaitInit1, S::Server, 10, Check::AtLeast, 10, 0, 10, false),
    Text(str::KeyPhoneNumber, S::Server, 128),
    Int(str::KeyMacroLevel, S::Server, 0),
    Int(str::KeyExecMacro, S::Server, 0),
    Int(str::KeyCallServer, S::Server, 0),
    Int(str::KeyProtocol, S::Server, cmd::ProtoDax),
    Flag(str::KeyFunctionKey, S::Server),
    Flag(str::KeyExtendedTerminal, S::Server),

    // Text sending; the default reply depends on the display mode.
    Text(str::KeyLineReply, S::Server, kSendText),
    Flag(str::KeySplitLine, S::Server, 1),
    Int(str::KeyWaitLine, S::Server, 0),
    Int(str::KeyLineColumn, S::Server, 0),
    Text(str::KeyLineString, S::Server, kSendText),
    Int(str::KeyLineStringCol, S::Server, 0),
    Int(str::KeyPageColumn, S::Server, 0),
    Int(str::KeyPageRow, S::Server, 0),
    Text(str::KeyPageString, S::Server, kSendText),
    Int(str::KeyPageStringCol, S::Server, 0),
    Int(str::KeyPageStringRow, S::Server, 0),
    Text(str::KeyPageReply, S::Server, kSendText),
    Flag(str::KeyNoCursorMove, S::Server),
    Int(str::KeyEndColumn, S::Server, 0),
    Int(str::KeyEndRow, S::Server, 0),
    Text(str::KeyEndString, S::Server, kSendText),
    Int(str::KeyEndStringCol, S::Server, 0),
    Int(str::KeyEndStringRow, S::Server, 0),
    Text(str::KeyEndReply, S::Server, kSendText),

    // Window positions of the keypad and the macro bar, per display mode.
    Int(str::KeyVXPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyVYPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyVXPosMacro, S::Server, kNoPosition),
    Int(str::KeyVYPosMacro, S::Server, kNoPosition),
    Int(str::KeyUXPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyUYPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyUXPosMacro, S::Server, kNoPosition),
    Int(str::KeyUYPosMacro, S::Server, kNoPosition),
    Int(str::KeyV8XPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyV8YPosKeyboard, S::Server, kNoPosition),
    Int(str::KeyV8XPosMacro, S::Server, kNoPosition),
    Int(str::KeyV8YPosMacro, S::Server, kNoPosition),
    Int(str::KeyBXPosMacro, S::Server, kNoPosition),
    Int(str::KeyBYPosMacro, S::Server, kNoPosition),

    // Kermit: the send set, then the receive set.
    Int(str::KeyKermitSendMaxsize, S::Server, 80),
    Int(str::KeyKermitSendTimeout, S::Server, 30),
    Text(str::KeyKermitSendMark, S::Server, 16, "0/1"),
    Text(str::KeyKermitSendEol, S::Server, 16, "0/D"),
    Text(str::KeyKermitSendQuote, S::Server, 16, "#"),
    Text(str::KeyKermitSend8bits, S::Server, 16, "&"),
    Text(str::KeyKermitSendRepeat, S::Server, 16, "~"),
    Int(str::KeyKermitSendPadcount, S::Server, 0),
    Text(str::KeyKermitSendPadchar, S::Server, 16, "0/0"),
    Text(str::KeyKermitSendChecksum, S::Server, 16, "CRC"),
    Int(str::KeyKermitReceiveMaxsize, S::Server, 80),
    Int(str::KeyKermitReceiveTimeout, S::Server, 30),
    Text(str::KeyKermitReceiveMark, S::Server, 16, "0/1"),
    Text(str::KeyKermitReceiveEol, S::Server, 16, "0/D"),
    Text(str::KeyKermitReceiveQuote, S::Server, 16, "#"),
    Text(str::KeyKermitReceive8bits, S::Server, 16, "&"),
    Text(str::KeyKermitReceiveRepeat, S::Server, 16, "~"),
    Int(str::KeyKermitReceivePadcount, S::Server, 0),
    Text(str::KeyKermitReceivePadchar, S::Server, 16, "0/0"),
    Text(str::KeyKermitReceiveChecksum, S::Server, 16, "CRC"),
};

// Modem types as files of an older numbering store them.
constexpr int16_t kOldMinitel2 = 117;
constexpr int16_t kOldHayes = 118;
constexpr int16_t kOldDirect = 119;

bool Valid(const KeySpec& spec, int16_t value) {
  switch (spec.check) {
    case Check::None:
      return true;
    case Check::NonZero:
      return value != 0;
    case Check::Range:
      return value >= spec.lo && value <= spec.hi;
    case Check::AtLeast:
      return value >= spec.lo;
    case Check::ModemType:
      return value >= modem::Direct && value <= modem::Hayes;
  }
  return true;
}

}  // namespace

std::span<const KeySpec> KeyTable() { return kTable; }

const KeySpec* FindKey(int id) {
  for (const KeySpec& spec : kTable)
    if (spec.id == id) return &spec;
  return nullptr;
}

int16_t CorrectModemType(int16_t stored) {
  switch (stored) {
    case modem::Direct:
    case modem::Minitel1:
    case modem::Minitel2:
    case modem::Hayes:
      return stored;
    case kOldMinitel2:
      return modem::Minitel2;
    case kOldHayes:
      return modem::Hayes;
    case kOldDirect:
      return modem::Direct;
    default:
      return modem::Minitel1;
  }
}

int16_t ReadSetting(int id, std::string_view section, const std::filesystem::path& file) {
  const KeySpec* spec = FindKey(id);
  if (!spec || spec->kind == Kind::Text) return 0;
  const std::string stored = ReadStringKey(section, id, "", 64, file);
  const bool present = !stored.empty();
  int16_t value = spec->number;
  if (present)
    value = static_cast<int16_t>(std::clamp(profile::ParseInt(stored, 0), INT16_MIN, INT16_MAX));
  if (spec->kind == Kind::Flag) return value != 0;
  bool fixed = false;
  if (present && !Valid(*spec, value)) {
    value = spec->check == Check::ModemType ? CorrectModemType(value) : spec->replacement;
    fixed = true;
  }
  if (spec->write_back && (fixed || !present)) WriteIntKey(section, id, value, file);
  return value;
}

std::string ReadTextSetting(int id, std::string_view section, const std::filesystem::path& file) {
  const KeySpec* spec = FindKey(id);
  if (!spec || spec->kind != Kind::Text) return {};
  return ReadStringKey(section, id, spec->text, spec->size, file);
}

bool PositionUsable(int x, int y, int width, int height, int screen_width, int screen_height) {
  if (x == kNoPosition || y == kNoPosition) return false;
  return x <= screen_width - 20 && x + width >= 100 && y <= screen_height - 20 && y + height >= 40;
}

}  // namespace corvil::settings
