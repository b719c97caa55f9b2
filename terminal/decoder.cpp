// The C0 controls, printable bytes, repetition, positioning, downloaded
// patterns, the G2 set and the photograph start.
#include "terminal/decoder.h"

#include <algorithm>

#include "terminal/videotex_codes.h"

namespace corvil::terminal {

namespace {

constexpr uint8_t kEsc = c0::ESC;
constexpr uint8_t kUs = c0::US;

// G2 symbols: the code stored for SS2 x, 0 where x is not a symbol.
uint8_t G2Symbol(int x) {
  switch (x) {
    case 0x23:
    case 0x2A:
      return 0xA3;
    case 0x24:
      return 0x24;
    case 0x26:
      return 0x23;
    case 0x27:
      return 0xA7;
    case 0x2C:
      return 0x81;
    case 0x2D:
      return 0x82;
    case 0x2E:
      return 0x83;
    case 0x2F:
      return 0x84;
    case 0x30:
      return 0xB0;
    case 0x31:
      return 0xB1;
    case 0x38:
      return 0xF7;
    case 0x3C:
      return 0xBC;
    case 0x3D:
      return 0xBD;
    case 0x3E:
      return 0xBE;
    case 0x6A:
      return 0x8C;
    case 0x7A:
      return 0x9C;
    case 0x7B:
      return 0xDF;
    default:
      return 0;
  }
}

bool IsAccent(int x) { return x == 'A' || x == 'B' || x == 'C' || x == 'H' || x == 'K'; }

// The accented letter, or the letter itself when the accent does not apply.
uint8_t Accented(int accent, int letter) {
  static constexpr char kVowels[] = "AEIOUaeiou";
  static constexpr uint8_t kTable[4][10] = {
      {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9},  // grave
      {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xE1, 0xE9, 0xED, 0xF3, 0xFA},  // acute
      {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB},  // circumflex
      {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC},  // diaeresis
  };
  if (accent == 'K') {
    if (letter == 'C') return 0xC7;
    if (letter == 'c') return 0xE7;
    return static_cast<uint8_t>(letter);
  }
  const int a = accent == 'A' ? 0 : accent == 'B' ? 1 : accent == 'C' ? 2 : 3;
  for (int i = 0; i < 10; ++i)
    if (kVowels[i] == letter) return kTable[a][i];
  return static_cast<uint8_t>(letter);
}

}  // namespace

int Decoder::DecodeByte(uint8_t byte) {
  // The common case first: a character in 40 columns.
  if (byte >= 0x20 && byte < 0xFF && page_.videotex40()) {
    page_.PutVideotexChar(byte);
    page_.SyncCaret();
    return 0;
  }
  return DecodeOther(byte);
}

int Decoder::DecodeOther(uint8_t byte) {
  if (page_.extended() && page_.mode() >= mode::Unix) {
    DecodeExtended(byte);
    return 0;
  }
  wait_ = -1;
  int next = byte;
  int result = 0;
  while (next >= 0) {
    next = Dispatch(next);
    if (next == kTimedOut) result = -1;
  }
  if (!page_.videotex40() && page_.run_length() && !host_.InputWaiting()) page_.FlushText();
  page_.SyncCaret();
  return result;
}

void Decoder::DecodeExtended(uint8_t byte) {
  vt_.Feed(byte);
  if (page_.run_length() && !host_.InputWaiting()) page_.FlushText();
  page_.SyncCaret();
}

int Decoder::Dispatch(int byte) {
  const uint8_t b = static_cast<uint8_t>(byte);
  const int mode = page_.mode();
  if (mode == mode::Videotex40) {
    if (b >= 0x20 && b < 0xFF) {
      page_.PutVideotexChar(b);
      return kDone;
    }
    return DispatchVideotex(b);
  }
  if (mode == mode::Videotex80) {
    if (b >= 0x20 && b < 0xFF) {
      page_.PutTextChar(b);
      return kDone;
    }
    return DispatchVideotex(b);
  }
  if (b >= 0x20) {
    page_.PutTextChar(b);
    return kDone;
  }
  return DispatchText(b);
}

void Decoder::SetWait() { wait_ = host_.Line().modem_type == modem::Direct ? 0 : 5; }

int Decoder::Next(int tenths) {
  page_.SyncCaret();  // the caret is current while the host waits
  const int b = host_.NextByte(tenths);
  return b > 255 ? 255 : b;
}

int Decoder::NextNonNul() {
  if (wait_ < 0) SetWait();
  int b;
  do b = Next(wait_);
  while (b == 0);
  return b;
}

int Decoder::ReadParam(bool mode_ends) {
  const int mode = page_.mode();
  for (;;) {
    int b = NextNonNul();
    // An escape sequence inside a sequence is executed and the wait goes on;
    // a control byte that ends it is handled as if it came here.
    while (b == kEsc) {
      b = DecodeEscape();
      if (mode_ends && page_.mode() != mode) return b == 0 ? kDone : b;
      if (b == 0) break;
    }
    if (b == 0) continue;
    return b < 0 ? kTimedOut : b;
  }
}

// ---- Videotex table (modes 140, 141) ----------------------------------------

int Decoder::DispatchVideotex(uint8_t b) {
  const bool v40 = page_.videotex40();
  Modes& m = page_.modes();
  switch (b) {
    case c0::STX:
    case c0::ACK:
      host_.IteControl(b);
      return kDone;
    case c0::BEL:
      host_.Beep();
      return kDone;
    case c0::BS:
      Backspace();
      return kDone;
    case c0::HT:
      Tab();
      return kDone;
    case c0::LF:
      return LineFeed();
    case c0::VT:
      return LineUp();
    case c0::FF:
      page_.ClearPage();
      return kDone;
    case c0::CR:
      page_.MoveCursor(page_.cursor().row, 0);
      return kDone;
    case c0::SO:
    case c0::SI:
      ShiftIn(b == c0::SO);
      return kDone;
    case c0::CON:
      m.cursor_visible = true;
      return kDone;
    case c0::REP:
      return v40 ? Repetition() : kDone;
    case c0::SEP:
      return Sep();
    case c0::COFF:
      m.cursor_visible = false;
      return kDone;
    case c0::SYN:
    case c0::SS2:
      if (v40 && page_.rendition().form != kFormMosaic) return SupplementarySet();
      return kDone;
    case c0::CAN:
      page_.EraseRowFromCursor();
      return kDone;
    case c0::ESC: {
      const int r = DecodeEscape();
      return r == 0 ? kDone : r;
    }
    case c0::SS3: {
      const int x = ReadParam();
      return x < 0x20 ? x : kDone;
    }
    case c0::RS:
      page_.Home();
      return kDone;
    case c0::US:
      return UnitSeparator();
    case 0xFF:
      return PhotoStart();
    default:
      return kDone;  // NUL, SOH, ETX, EOT, ENQ, DLE, NAK, ETB, SUB, FS
  }
}

// SO and SI: the mosaic set and back in 40 columns, the French set in 80.
void Decoder::ShiftIn(bool so) {
  if (!page_.videotex40()) {
    page_.modes().french = so;
    return;
  }
  Rendition& r = page_.rendition();
  r.form = so ? kFormMosaic : kFormNormal;
  r.inverse = false;
  r.underline = false;
  r.underline_pending = false;
}

void Decoder::Backspace() {
  const Cursor c = page_.cursor();
  const int last = page_.columns() - 1;
  if (c.column > 0) {
    page_.MoveCursor(c.row, c.column - 1);
  } else if (c.row == 0) {
    page_.MoveCursor(0, last);
  } else if (c.row > 1) {
    page_.MoveCursor(c.row - 1, last);
  } else if (page_.modes().roll) {
    page_.ScrollDown(1, 1);
    page_.MoveCursor(1, last);
  } else {
    page_.MoveCursor(Page::kLastRow, last);
  }
}

void Decoder::Tab() {
  const Cursor c = page_.cursor();
  const int cols = page_.columns();
  if (!page_.videotex40()) {
    page_.MoveCursor(c.row, std::min((c.column / 8 + 1) * 8, cols - 1));
    return;
  }
  if (c.row == 0 && c.column == cols - 1) return;
  if (c.column + 1 < cols) {
    page_.MoveCursor(c.row, c.column + 1);
  } else {
    // A tab never scrolls.
    page_.MoveCursor(c.row < Page::kLastRow ? c.row + 1 : 1, 0);
  }
}

int Decoder::LineFeed() {
  const Cursor c = page_.cursor();
  if (c.row == 0) {
    page_.RestoreReturnState();
    return kDone;
  }
  if (c.row < Page::kLastRow) {
    page_.MoveCursor(c.row + 1, c.column);
    return kDone;
  }
  if (!page_.modes().roll) {
    page_.MoveCursor(1, c.column);
    return kDone;
  }
  return ScrollBatch(0x0A, true, true);
}

int Decoder::LineUp() {
  const Cursor c = page_.cursor();
  if (c.row == 0) return kDone;
  if (c.row > 1) {
    page_.MoveCursor(c.row - 1, c.column);
    return kDone;
  }
  if (!page_.modes().roll) {
    page_.MoveCursor(Page::kLastRow, c.column);
    return kDone;
  }
  return ScrollBatch(0x0B, false, true);
}

// Line feeds (or line ups) that follow within 0.3 s are counted and scrolled
// with one move, at most 23 lines. Returns the byte that ended the batch.
int Decoder::ScrollBatch(uint8_t counted, bool up, bool shifts_continue) {
  constexpr int kMaxBatch = 23;
  int count = 1;
  int next = kDone;
  for (;;) {
    const int x = Next(3);
    if (x < 0) break;
    if (count < kMaxBatch && x == counted) {
      ++count;
      continue;
    }
    if (count < kMaxBatch && shifts_continue && (x == 0x0E || x == 0x0F)) {
      ShiftIn(x == 0x0E);
      continue;
    }
    next = x;
    break;
  }
  const int col = page_.cursor().column;
  if (up) {
    page_.ScrollUp(1, count);
    page_.MoveCursor(Page::kLastRow, col);
  } else {
    page_.ScrollDown(1, count);
    page_.MoveCursor(1, col);
  }
  return next;
}

// A mode change on the way ends the repetition: the next byte belongs to
// the new mode, not to a count.
int Decoder::Repetition() {
  const int c = ReadParam(true);
  if (c < 0x20) return c;
  const int n = (c & 0x7F) - 0x40;
  if (n > 0) page_.RepeatLastChar(n);
  return kDone;
}

void Decoder::SwitchIfOther(int mode) {
  if (page_.mode() != mode) page_.SwitchMode(mode);
}

int Decoder::Sep() {
  const int x = ReadParam();
  if (x < 0x20) return x;
  const int modem = host_.Line().modem_type;
  const bool minitel = (modem == modem::Minitel1 || modem == modem::Minitel2) && !host_.Replaying();
  switch (x) {
    case 0x53:
      if (minitel) {
        static constexpr uint8_t kAsk[] = {kEsc, 0x39, 0x70};
        Send(kAsk, sizeof kAsk);
      }
      break;
    case 0x56:
      if (minitel) {
        static constexpr uint8_t kAsk[] = {kEsc, 0x39, 0x72};
        Send(kAsk, sizeof kAsk);
        page_.modes().roll = !page_.modes().roll;
      }
      break;
    case 0x5E:
      page_.TerminalReset();
      break;
    case 0x70:
      SwitchIfOther(mode::Videotex80);
      break;
    case 0x71:
      SwitchIfOther(mode::Videotex40);
      break;
    default:
      break;
  }
  return kDone;
}

int Decoder::UnitSeparator() {
  const int r = ReadParam();
  if (r < 0x20) return r;
  const int c = ReadParam();
  if (c < 0x20) return c;
  if (r == 0x23) {
    if (c == 0x20) {
      // Downloaded-character header: the third byte names the target set.
      int x = 0;
      for (int i = 0; i < 3; ++i) {
        x = ReadParam();
        if (x < 0x20) return x;
      }
      if (x == 0x42) page_.modes().pattern_target = 0;
      if (x == 0x43) page_.modes().pattern_target = 1;
      for (;;) {
        x = ReadParam();
        if (x < 0x20) return x;
      }
    }
    return DownloadPatterns(c);
  }
  int row, col;
  if (r >= '0' && r <= '9' && c >= '0' && c <= '9') {
    row = 10 * (r - '0') + (c - '0');
    col = 0;
  } else {
    row = r % 64;
    col = (c >= 1 ? c - 1 : 1 - c) % 64;
  }
  if (row >= Page::kRows || col >= page_.columns()) return kDone;
  if (row == 0 && page_.cursor().row != 0) page_.SaveReturnState();
  page_.MoveCursor(row, col);
  if (page_.videotex40()) page_.ResetRendition(page_.rendition());
  return kDone;
}

// Patterns of 14 six-bit values, one character after another, from
// `first_code` on. Here NUL is data and ESC is not interpreted.
int Decoder::DownloadPatterns(int first_code) {
  const int x = ReadParam();  // normally 0x30
  if (x < 0x20) return x;
  constexpr int kValues = 14;
  constexpr int kMaxBytes = 15;
  int code = first_code;
  uint8_t values[kValues] = {};
  int count = 0;  // values collected
  int read = 0;   // bytes read for this character
  auto define = [&] {
    if (code > 0x20 && code < 0x7F) page_.DefineGlyph(page_.modes().pattern_target, code, values);
    if (code < 0x100) ++code;
    std::fill(values, values + kValues, 0);
    count = read = 0;
  };
  for (;;) {
    const int b = Next(wait_);
    if (b < 0) return kTimedOut;  // the partial character is dropped
    if (b == kUs) {
      if (read > 0) define();
      return kUs;
    }
    ++read;
    if (b == 0x30 || read == kMaxBytes) {
      define();
      continue;
    }
    if (count < kValues) values[count++] = b < 0x28 ? 0 : static_cast<uint8_t>(b & 0x3F);
  }
}

int Decoder::SupplementarySet() {
  const int x = ReadParam();
  if (x < 0x20) return x;
  const Modes& m = page_.modes();
  if (m.g0_downloadable || m.g1_downloadable) {
    // No accents or symbols over downloaded glyphs.
    if (IsAccent(x)) return ReadParam();
    return x;
  }
  if (const uint8_t symbol = G2Symbol(x)) {
    page_.PutVideotexChar(symbol);
    return kDone;
  }
  const int y = ReadParam();
  if (y < 0x20) return y;
  if (IsAccent(x)) {
    page_.PutVideotexChar(Accented(x, y));
    return kDone;
  }
  page_.PutVideotexChar('_');
  return y;
}

int Decoder::PhotoStart() {
  const int x = ReadParam();
  if (x < 0x20) return x;
  // 0xFF 0xFF is a capture's page marker during a replay; outside a replay it
  // is dropped the same way.
  if (x == 0xFF && host_.Replaying()) return kDone;
  if (x == 0xD8) {
    page_.SetPhotoPosition(page_.cursor().column, page_.cursor().row);
    host_.PhotoStart(-1);
  }
  return kDone;
}

// ---- Text table (modes 142, 143) --------------------------------------------

int Decoder::DispatchText(uint8_t b) {
  const bool bbs = page_.mode() == mode::Bbs;
  const Cursor c = page_.cursor();
  switch (b) {
    case 0x00:
      return kDone;
    case 0x07:
      host_.Beep();
      return kDone;
    case 0x08:
      page_.MoveCursor(c.row, c.column - 1);
      return kDone;
    case 0x09:
      page_.MoveCursor(c.row, std::min((c.column / 8 + 1) * 8, page_.columns() - 1));
      return kDone;
    case 0x0B:
    case 0x0C:
      if (bbs) break;
      [[fallthrough]];
    case 0x0A:
      if (c.row < Page::kLastRow) {
        page_.MoveCursor(c.row + 1, c.column);
        return kDone;
      }
      return ScrollBatch(0x0A, true, false);
    case 0x0D:
      page_.MoveCursor(c.row, 0);
      return kDone;
    case 0x13:
      if (bbs) break;
      {
        const int x = ReadParam();
        if (x < 0x20) return x;
        if (x == 0x5E) {
          SwitchIfOther(mode::Videotex40);
          page_.modes().cursor_visible = false;
        }
      }
      return kDone;
    case kEsc: {
      const int r = DecodeEscape();
      return r == 0 ? kDone : r;
    }
    default:
      break;
  }
  // The PC font shows the other controls as glyphs.
  if (bbs) page_.PutTextChar(b);
  return kDone;
}

}  // namespace corvil::terminal
