#include "terminal/key_encoding.h"

#include <cstring>

#include "common/ids.h"

namespace corvil::terminal {
namespace {

constexpr MinitelKey kMinitelKeys[] = {
    {cmd::Envoi, 'A', true, true, 0},
    {cmd::Retour, 'B', true, true, cmd::ReplayPrevious},
    {cmd::Repetition, 'C', true, true, 0},
    {cmd::Guide, 'D', true, true, 0},
    {cmd::Annulation, 'E', false, false, cmd::Cancel},
    {cmd::Sommaire, 'F', true, true, cmd::Cancel},
    {cmd::Correction, 'G', false, false, 0},
    {cmd::Suite, 'H', true, true, cmd::ReplayNext},
    {cmd::ConnexionFin, 'I', false, true, 0},
};

KeyBytes Of(const char* text) {
  KeyBytes k;
  k.count = static_cast<int>(std::strlen(text));
  std::memcpy(k.bytes, text, k.count);
  return k;
}

}  // namespace

const MinitelKey* FindMinitelKey(int command) {
  for (const MinitelKey& key : kMinitelKeys)
    if (key.command == command) return &key;
  return nullptr;
}

KeyBytes MinitelKeyBytes(const MinitelKey& key, int mode, int modem_type, bool carrier) {
  KeyBytes k;
  if (key.command == cmd::Envoi) {
    const bool videotex = mode == mode::Videotex40 || mode == mode::Videotex80;
    if (!videotex || (modem_type == modem::Hayes && !carrier)) return Of("\r");
  }
  if (key.command == cmd::ConnexionFin &&
      (modem_type == modem::Minitel1 || modem_type == modem::Minitel2)) {
    k.bytes[k.count++] = kEsc;
    k.bytes[k.count++] = 0x39;
    k.bytes[k.count++] = 0x68;
  }
  k.bytes[k.count++] = kSep;
  k.bytes[k.count++] = key.sep_code;
  return k;
}

bool IsVtKey(int command) { return command >= cmd::VtUp && command <= cmd::VtBackspace; }

KeyBytes VtKeyBytes(int command, int mode, bool keyboard_insert) {
  if (mode == mode::Bbs) return {};
  switch (command) {
    case cmd::VtUp:
      return Of("\x1b[A");
    case cmd::VtDown:
      return Of("\x1b[B");
    case cmd::VtLeft:
      return Of("\x1b[D");
    case cmd::VtRight:
      return Of("\x1b[C");
    case cmd::VtHome:
      return Of("\x1b[H");
    case cmd::VtInsertLine:
      return Of("\x1b[L");
    case cmd::VtDeleteLine:
      return Of("\x1b[M");
    case cmd::VtDelete:
      return Of("\x1b[P");
    case cmd::VtClearScreen:
      return Of("\x1b[2J");
    case cmd::VtInsert:
      return Of(keyboard_insert ? "\x1b[4l" : "\x1b[4h");
    case cmd::VtPf1:
      return Of("\x1bOP");
    case cmd::VtPf2:
      return Of("\x1bOQ");
    case cmd::VtPf3:
      return Of("\x1bOR");
    case cmd::VtPf4:
      return Of("\x1bOS");
    case cmd::VtTab:
      return Of("\t");
    case cmd::VtReturn:
      return Of("\r");
    case cmd::VtBackspace:
      return Of("\b");
    default:
      return {};  // Break, and what is not a VT key
  }
}

void UseApplicationCursorKeys(KeyBytes& key) {
  if (key.count == 3 && key.bytes[0] == kEsc && key.bytes[1] == '[' && key.bytes[2] >= 'A' &&
      key.bytes[2] <= 'D')
    key.bytes[1] = 'O';
}

}  // namespace corvil::terminal
