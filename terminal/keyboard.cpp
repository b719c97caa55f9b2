#include "terminal/keyboard.h"

#include "common/charset.h"
#include "common/ids.h"
#include "terminal/char_encoding.h"
#include "terminal/key_encoding.h"

namespace corvil::terminal {

void Keyboard::Write(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) host_.WriteByte(bytes[i]);
}

void Keyboard::EncodeChar(uint8_t c) {
  const TypedBytes typed = EncodeTyped(c, page_.mode(), host_.DataBits());
  Write(typed.bytes, typed.count);
  if (c == '\r') host_.WritePageMarker();
}

void Keyboard::TypeCodePoint(char32_t cp) {
  const uint8_t c = charset::ToCp1252(cp, 0);
  if (c == 0 && cp != 0) return;
  EncodeChar(c);
}

bool Keyboard::RunKey(int command) {
  if (FindMinitelKey(command) != nullptr) {
    RunMinitelKey(command);
    return true;
  }
  if (IsVtKey(command)) {
    RunVtKey(command);
    return true;
  }
  return false;
}

void Keyboard::RunMinitelKey(int command) {
  const MinitelKey& key = *FindMinitelKey(command);
  // The page is recorded and marked before the key leaves, so that the
  // recording and the capture end with the page the key answers.
  if (key.records_page) host_.RecordPage(command);
  if (key.writes_marker) host_.WritePageMarker();
  const int mode = page_.mode();
  const int modem_type = host_.ModemType();
  const bool needs_carrier = command == cmd::Envoi && modem_type == modem::Hayes &&
                             (mode == mode::Videotex40 || mode == mode::Videotex80);
  const bool carrier = needs_carrier ? host_.CarrierPresent() : true;
  const KeyBytes bytes = MinitelKeyBytes(key, mode, modem_type, carrier);
  Write(bytes.bytes, bytes.count);
  if (key.replay_command != 0 && host_.Replaying()) host_.ReplayCommand(key.replay_command);
}

void Keyboard::RunVtKey(int command) {
  if (command == cmd::VtBreak) {
    host_.SendBreak();
    return;
  }
  const int mode = page_.mode();
  bool& insert = page_.modes().keyboard_insert;
  KeyBytes bytes = VtKeyBytes(command, mode, insert);
  if (page_.extended() && page_.vt().app_cursor) UseApplicationCursorKeys(bytes);
  if (command == cmd::VtInsert && mode != mode::Bbs) insert = !insert;
  Write(bytes.bytes, bytes.count);
}

}  // namespace corvil::terminal
