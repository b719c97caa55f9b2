// What the extended VT102 / ANSI emulation keeps on the page: the modes the
// host set, the scroll region, the character-set designations and what
// DECSC saves. Only read when the extended emulation is on.
#pragma once

#include <bitset>
#include <cstdint>

namespace corvil::terminal {

struct VtModes {
  // The page row of the host's row 1: row 1 for 24 rows, row 0 once a BBS
  // asked for a 25th.
  int first = 1;
  // Scroll region, page rows.
  int top = 1;
  int bottom = 24;
  // Left and right margins (DECLRMM, CSI ? 69 h, then DECSLRM), columns
  // from 0; only the horizontal scrolls keep to them.
  bool lr_margins = false;
  int left = 0;
  int right = 79;
  // The last column was written and the next character wraps first.
  bool wrap_pending = false;
  bool origin = false;      // DECOM: positions count from the region's top
  bool autowrap = true;     // DECAWM
  bool newline = false;     // LNM: LF also returns the carriage
  bool app_cursor = false;  // DECCKM: the arrow keys send ESC O x
  bool app_keypad = false;  // DECKPAM
  // The sets designated to G0 and G1 ('B' ASCII, '0' line drawing, 'A' UK)
  // and the one shifted in (0 after SI, 1 after SO).
  uint8_t g[2] = {'B', 'B'};
  uint8_t shift = 0;
  // The foreground as set, before bold adds 8 to it.
  uint8_t fg = 7;
  std::bitset<132> tab_stops = DefaultTabs();

  // DECSC (ESC 7): position, renditions, origin mode and character sets.
  struct Saved {
    int row = 1, column = 0;
    uint8_t foreground = 7, background = 0, bold = 0;
    bool inverse = false, underline = false, origin = false;
    uint8_t g[2] = {'B', 'B'};
    uint8_t shift = 0;
  } saved;

  static std::bitset<132> DefaultTabs() {
    std::bitset<132> t;
    for (int c = 8; c < 132; c += 8) t.set(c);
    return t;
  }
};

}  // namespace corvil::terminal
