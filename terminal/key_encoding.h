// The function keys as bytes: the Minitel keys (commands 701-709) and the
// VT keys (711-728). What the keys do besides sending (page recording, the
// capture marker, the replay window, the Insert toggle) is the keyboard's.
#pragma once

#include <cstdint>

namespace corvil::terminal {

constexpr uint8_t kSep = 0x13;
constexpr uint8_t kEsc = 0x1B;

struct KeyBytes {
  uint8_t bytes[5] = {};
  int count = 0;
};

// A Minitel key: its SEP code, whether it ends a page for page recording
// and for the capture, and what it asks of a running capture replay (0:
// nothing).
struct MinitelKey {
  int command;
  uint8_t sep_code;
  bool records_page;
  bool writes_marker;
  int replay_command;
};

// The key of a command 701-709, or nullptr.
const MinitelKey* FindMinitelKey(int command);

// What a Minitel key sends. ENVOI sends CR instead of SEP 'A' in the Unix
// and BBS modes, and on a Hayes modem before the connection (no carrier),
// so that modem commands typed on the screen run. CONNEXION/FIN first
// tells a Minitel used as the modem to leave (ESC 9 h).
KeyBytes MinitelKeyBytes(const MinitelKey& key, int mode, int modem_type, bool carrier);

// True for the commands 711-728.
bool IsVtKey(int command);

// What a VT key sends; nothing in BBS mode, nothing for Break (a line
// state, not bytes). The Insert key sends CSI 4 l when `keyboard_insert`
// is on (turning it off) and CSI 4 h when it is off.
KeyBytes VtKeyBytes(int command, int mode, bool keyboard_insert);

// The arrows as a VT102 sends them once the host set the application cursor
// keys (DECCKM, in the extended emulation): ESC O x instead of ESC [ x.
void UseApplicationCursorKeys(KeyBytes& key);

}  // namespace corvil::terminal
