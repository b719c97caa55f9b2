/*
 * Decodes the host's byte stream one byte at a time and turns it into operations on the page. Feed
 * picks a handler from state_: ground bytes are printed, executed or gathered as UTF-8, while ESC
 * opens a sequence whose parameters and marker bytes collect in members until a final byte
 * dispatches it. When bbs() holds, bytes are shown as PC glyphs instead of UTF-8, and SUB starts a
 * check for a SAUCE record. Reports go back through host_. State survives between calls, so a
 * sequence may be split at any byte.
 */
#include "terminal/vt_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/charset.h"
#include "terminal/vt_charset.h"

namespace corvil::terminal {

namespace {

// CAN and SUB abandon a sequence in progress. In ground state on a BBS, CAN is shown as a glyph
// and SUB opens the SAUCE check.
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;

// The 16 colours that 256-colour and direct-colour renditions are brought
// to: the PC's, which both 80-column palettes follow closely.
constexpr uint8_t kColours16[16][3] = {
    {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},   {0, 0, 170},   {170, 0, 170},
    {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},  {85, 255, 85}, {255, 255, 85},
    {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255}};

// Compares squared distances. The strict < lets the lowest index win a tie: (85, 85, 255) among 8
// choices is 21675 away from colours 4, 5, 6 and 7 alike, and 4 is returned. `choices` must be
// from 1 to 16.
int Nearest(int r, int g, int b, int choices) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < choices; ++i) {
    const long dr = r - kColours16[i][0], dg = g - kColours16[i][1], db = b - kColours16[i][2];
    const long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// Colour n of the 256-colour table as red, green and blue.
void Rgb256(int n, int& r, int& g, int& b) {
  if (n < 16) {
    r = kColours16[n][0], g = kColours16[n][1], b = kColours16[n][2];
  } else if (n < 232) {
    // Entries 16-231 are a 6x6x6 cube with red slowest. For 208: 208 - 16 = 192, 192 / 36 = 5,
    // (192 / 6) % 6 = 2 and 192 % 6 = 0, which gives (255, 135, 0).
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    n -= 16;
    r = kLevels[n / 36], g = kLevels[(n / 6) % 6], b = kLevels[n % 6];
  } else {
    // 24 greys in steps of 10, from 8 at 232 to 238 at 255.
    r = g = b = 8 + 10 * (n - 232);
  }
}

}  // namespace

// Drops an unfinished sequence or UTF-8 character without showing it. Parameters are not cleared
// here; the '[' that opens a control sequence does that.
void VtDecoder::Reset() {
  state_ = State::Ground;
  utf8_due_ = 0;
  utf8_count_ = 0;
}

void VtDecoder::Feed(uint8_t b) {
  // The page can change mode between two bytes, also through a sequence decoded here. A half-read
  // sequence of the old mode must not swallow the first bytes of the new one.
  if (page_.mode() != mode_seen_) {
    mode_seen_ = page_.mode();
    Reset();
  }
  // What every state but a string and a held SAUCE gives way to.
  if (state_ != State::String && state_ != State::StringEscape && state_ != State::Sauce &&
      state_ != State::Ground) {
    // Strings handle these bytes themselves, as ESC may begin their terminator, and a SAUCE record
    // may contain them as data. In the other sequence states CAN or SUB cancels, and ESC starts
    // afresh.
    if (b == kCan || b == kSub) {
      state_ = State::Ground;
      return;
    }
    if (b == kEsc) {
      StartEscape();
      return;
    }
  }
  switch (state_) {
    case State::Ground:
      Ground(b);
      break;
    case State::Escape:
      EscapeByte(b);
      break;
    case State::EscapeIntermediate:
      // A control inside a sequence is executed and the sequence goes on. When several
      // intermediates arrive, the last one counts.
      if (b < 0x20)
        Execute(b);
      else if (b < 0x30)
        intermediate_ = b;
      else {
        state_ = State::Ground;
        if (b < 0x7F) EscDispatch(b);
      }
      break;
    case State::Csi:
      CsiByte(b);
      break;
    case State::CsiIgnore:
      // The rest of a malformed sequence is consumed up to its final byte, so that its parameters
      // do not appear as text.
      if (b < 0x20)
        Execute(b);
      else if (b >= 0x40 && b <= 0x7E)
        state_ = State::Ground;
      break;
    case State::String:
      // The contents are discarded. BEL ends an OSC string but is plain content in the other
      // kinds.
      if (b == kEsc)
        state_ = State::StringEscape;
      else if (b == kCan || b == kSub || (b == 0x07 && osc_))
        state_ = State::Ground;
      break;
    case State::StringEscape:
      if (b == '\\') {
        state_ = State::Ground;
      } else {
        // Any other byte ends the string and starts an escape sequence.
        StartEscape();
        EscapeByte(b);
      }
      break;
    case State::Sep:
      // The state must change before Feed(b): still in Sep, the call would come back here with the
      // same byte without end.
      state_ = State::Ground;
      if (b == '^') {
        if (page_.mode() != mode::Videotex40) page_.SwitchMode(mode::Videotex40);
        page_.modes().cursor_visible = false;
      } else {
        Feed(b);
      }
      break;
    case State::Sauce:
      SauceByte(b);
      break;
  }
}

void VtDecoder::StartEscape() {
  // A UTF-8 character cut short by ESC is shown first, so its bytes land where the cursor was
  // before the sequence moves it.
  FlushUtf8();
  state_ = State::Escape;
  intermediate_ = 0;
}

// ---- Characters ---------------------------------------------------------------

void VtDecoder::Ground(uint8_t b) {
  if (bbs()) {
    // The PC character set shows every byte but these controls as a glyph.
    switch (b) {
      case 0x00:
        return;
      case 0x07:
      case 0x08:
      case 0x09:
      case 0x0A:
      case 0x0D:
      case 0x0C:
        Execute(b);
        return;
      case kEsc:
        StartEscape();
        return;
      case kSub:
        state_ = State::Sauce;
        // SauceByte tells its phases apart by these counters, so they have to start from zero.
        sauce_matched_ = sauce_skip_ = sauce_scan_ = 0;
        return;
      default:
        PrintGlyph(b, false);
        return;
    }
  }
  // While a character is incomplete, ASCII bytes and controls take this way too: Utf8 shows the
  // held bytes, then hands the byte back to Ground with nothing due.
  if (b >= 0x80 || utf8_due_) {
    Utf8(b);
    return;
  }
  if (b == kEsc)
    StartEscape();
  else if (b < 0x20 || b == 0x7F)
    Execute(b);
  else
    Print(b);
}

// Mode 142 decodes UTF-8. A byte that breaks a sequence shows the bytes
// held as Windows-1252, so a host writing Latin-1 loses nothing.
void VtDecoder::Utf8(uint8_t b) {
  // Each continuation byte adds six bits. E2 94 80 starts with 2, becomes 0x94, then 0x2500, and
  // is printed when utf8_due_ reaches 0.
  if (utf8_due_ && (b & 0xC0) == 0x80) {
    utf8_bytes_[utf8_count_++] = b;
    utf8_ = (utf8_ << 6) | (b & 0x3F);
    if (--utf8_due_ == 0) {
      // Indexed by the length in bytes: the least value that needs that length. A smaller value is
      // an overlong form and is rejected, as are surrogates and values above 0x10FFFF.
      static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
      const char32_t cp = utf8_;
      const bool valid =
          cp >= kLeast[utf8_count_] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
      if (valid) {
        // The bytes are forgotten once decoded; otherwise the next FlushUtf8 would show them a
        // second time as Windows-1252.
        utf8_count_ = 0;
        Print(cp);
      } else {
        FlushUtf8();
      }
    }
    return;
  }
  FlushUtf8();
  if (b < 0x80) {
    Ground(b);
    return;
  }
  int due = 0;
  // C0 and C1 could only begin overlong forms, and F5 and up would exceed 0x10FFFF. Those and
  // stray continuation bytes leave `due` at 0 and are shown singly.
  if ((b & 0xE0) == 0xC0 && b >= 0xC2)
    due = 1, utf8_ = b & 0x1F;
  else if ((b & 0xF0) == 0xE0)
    due = 2, utf8_ = b & 0x0F;
  else if ((b & 0xF8) == 0xF0 && b <= 0xF4)
    due = 3, utf8_ = b & 0x07;
  if (!due) {
    PrintLatin1(b);
    return;
  }
  utf8_due_ = due;
  utf8_count_ = 1;
  utf8_bytes_[0] = b;
}

void VtDecoder::FlushUtf8() {
  const int held = utf8_count_;
  utf8_due_ = utf8_count_ = 0;
  for (int i = 0; i < held; ++i) PrintLatin1(utf8_bytes_[i]);
}

// A byte that converts to a C1 control has no glyph and becomes '?'. The others are stored
// unchanged, since the page's codes are Windows-1252 already.
void VtDecoder::PrintLatin1(uint8_t b) {
  const char32_t cp = charset::FromCp1252(b);
  if (cp >= 0x80 && cp < 0xA0)
    PrintGlyph('?', false);  // C1: nothing to show
  else
    PrintGlyph(b, false);
}

void VtDecoder::Print(char32_t cp) {
  const VtModes& vt = page_.vt();
  if (cp < 0x80) {
    // The designated sets apply to ASCII alone. Set '0' is line drawing, 'A' differs by showing
    // '#' as the pound sign, and 'B' is plain.
    const uint8_t set = vt.g[vt.shift];
    const uint8_t c = static_cast<uint8_t>(cp);
    if (set == '0') {
      const DecGlyph g = DecGraphic(c);
      PrintGlyph(g.code, g.marked);
    } else if (set == 'A' && c == '#') {
      PrintGlyph(0xA3, false);
    } else {
      PrintGlyph(c, false);
    }
    return;
  }
  const DecGlyph g = PageCharOf(cp);
  // A combining mark leaves last_code_ alone, so CSI b after it still repeats the character
  // before.
  if (g.code == 0) return;
  PrintGlyph(g.code, g.marked);
  // A wide character: the cell after it stays empty, as the host counts two.
  if (CellWidth(cp) == 2) PrintGlyph(' ', false);
}

// Printed characters pass through here, which keeps the code and mark that CSI b repeats.
void VtDecoder::PrintGlyph(uint8_t code, bool marked) {
  page_.PutVtChar(code, marked);
  last_code_ = code;
  last_marked_ = marked;
}

// ---- C0 controls ---------------------------------------------------------------

void VtDecoder::Execute(uint8_t c) {
  Page& p = page_;
  const Cursor cur = p.cursor();
  const int last = p.columns() - 1;
  switch (c) {
    case 0x07:
      host_.Beep();
      break;
    case 0x08:
      p.VtMoveCursor(cur.row, cur.column - 1);
      break;
    case 0x09: {
      // The search starts one column to the right, so a stop under the cursor does not hold it
      // there. With no stop ahead the cursor goes to the last column.
      int col = cur.column + 1;
      while (col < last && !p.vt().tab_stops.test(col)) ++col;
      p.VtMoveCursor(cur.row, std::min(col, last));
      break;
    }
    case 0x0A:
    case 0x0B:
    case 0x0C:
      if (bbs() && c == 0x0C) {
        // FF clears the screen and homes the cursor on a BBS.
        p.VtEraseInDisplay(2);
        p.VtMoveCursor(p.vt().first, 0);
        break;
      }
      p.VtIndex();
      // The row is read again because VtIndex may have moved the cursor since `cur` was taken.
      if (p.vt().newline) p.VtMoveCursor(p.cursor().row, 0);
      break;
    case 0x0D:
      p.VtMoveCursor(cur.row, 0);
      break;
    case 0x0E:
      p.vt().shift = 1;
      break;
    case 0x0F:
      p.vt().shift = 0;
      break;
    case 0x13:
      // SEP has no effect yet; the next byte decides whether it was the start of a mode change.
      if (!bbs()) state_ = State::Sep;
      break;
    default:
      break;
  }
}

// ---- Escape sequences ----------------------------------------------------------

void VtDecoder::EscapeByte(uint8_t b) {
  if (b < 0x20) {
    Execute(b);
    return;
  }
  if (b < 0x30) {
    intermediate_ = b;
    state_ = State::EscapeIntermediate;
    return;
  }
  switch (b) {
    case '[':
      state_ = State::Csi;
      count_ = 0;
      // Parameters left out must read as 0, and count_ at 0 tells that none were given.
      std::fill(std::begin(params_), std::end(params_), 0);
      private_ = intermediate_ = 0;
      return;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::String;
      osc_ = b == ']';
      return;
    default:
      state_ = State::Ground;
      if (b < 0x7F) EscDispatch(b);
      return;
  }
}

void VtDecoder::EscDispatch(uint8_t final) {
  Page& p = page_;
  VtModes& vt = p.vt();
  if (intermediate_ == '(' || intermediate_ == ')') {
    // ESC ( sets g[0] and ESC ) sets g[1]. An unknown set falls back to 'B', so text stays
    // readable.
    vt.g[intermediate_ == ')'] = final == '0' || final == 'A' ? final : 'B';
    return;
  }
  if (intermediate_ == '#') {
    if (final == '8') p.VtAlignment();
    return;
  }
  // Without this, a sequence such as ESC % 8 would be taken for ESC 8 and restore the cursor.
  if (intermediate_) return;
  switch (final) {
    case '7':
      SaveCursor();
      break;
    case '8':
      RestoreCursor();
      break;
    case 'D':
      p.VtIndex();
      break;
    case 'E':
      p.VtIndex();
      p.VtMoveCursor(p.cursor().row, 0);
      break;
    case 'M':
      p.VtReverseIndex();
      break;
    case 'H':
      vt.tab_stops.set(p.cursor().column);
      break;
    case 'Z':
      Answer("\x1b[?6c");
      break;
    case 'c':
      p.SwitchMode(p.mode());
      break;
    case '=':
      vt.app_keypad = true;
      break;
    case '>':
      vt.app_keypad = false;
      break;
    default:
      break;  // SS2, SS3, ST alone and the rest
  }
}

// Keeps one position, overwritten by the next save and separate from the one CSI s uses. Colour
// and bold are stored apart, because the rendition's foreground only holds the two combined.
void VtDecoder::SaveCursor() {
  const Page& p = page_;
  VtModes::Saved& s = page_.vt().saved;
  const Rendition& r = p.rendition();
  s.row = p.cursor().row, s.column = p.cursor().column;
  s.foreground = p.vt().fg, s.background = r.background, s.bold = p.modes().bold;
  s.inverse = r.inverse, s.underline = r.underline, s.origin = p.vt().origin;
  s.g[0] = p.vt().g[0], s.g[1] = p.vt().g[1], s.shift = p.vt().shift;
}

void VtDecoder::RestoreCursor() {
  Page& p = page_;
  VtModes& vt = p.vt();
  const VtModes::Saved s = vt.saved;
  Rendition& r = p.rendition();
  vt.fg = s.foreground;
  p.modes().bold = s.bold;
  // Rebuilds the combined value: colour 4 with bold 8 gives 12.
  r.foreground = static_cast<uint8_t>(s.foreground | s.bold);
  r.background = s.background, r.inverse = s.inverse, r.underline = s.underline;
  vt.origin = s.origin;
  vt.g[0] = s.g[0], vt.g[1] = s.g[1], vt.shift = s.shift;
  // The saved row is a page row, not one counted from the origin, so it goes to VtMoveCursor
  // directly and not through MoveTo.
  p.VtMoveCursor(s.row, s.column);
}

// ---- Control sequences ---------------------------------------------------------

void VtDecoder::CsiByte(uint8_t b) {
  if (b < 0x20) {
    Execute(b);
  } else if (b >= '0' && b <= '9') {
    if (count_ == 0) count_ = 1;
    int& v = params_[count_ - 1];
    // The cap keeps a long run of digits from overflowing the int.
    v = std::min(v * 10 + (b - '0'), 99999);
  } else if (b == ';' || b == ':') {
    // A separator with nothing before it still counts an empty parameter: ";5" gives count_ 2 with
    // the values 0 and 5.
    if (count_ == 0) count_ = 1;
    if (count_ < kMaxParams) ++count_;
  } else if (b >= 0x3C && b <= 0x3F) {
    // A private marker is valid only ahead of the parameters, and once. Elsewhere the whole
    // sequence is skipped.
    if (count_ == 0 && !private_)
      private_ = b;
    else
      state_ = State::CsiIgnore;
  } else if (b < 0x30) {
    intermediate_ = b;
  } else if (b >= 0x40 && b <= 0x7E) {
    state_ = State::Ground;
    CsiDispatch(b);
  }
}

// The inverse of MoveTo: the host's row, counted from 1 at the region's top in origin mode, else
// at the first row.
int VtDecoder::Row() const {
  const int row = page_.cursor().row;
  return row - (page_.vt().origin ? page_.vt().top : page_.vt().first) + 1;
}

// host_row counts from 1 and col from 0. In origin mode row 1 is the region's top, and rows
// outside are held to its edges. Otherwise `vt` is a reference, so vt.first is read after
// VtUseRows25 has run.
void VtDecoder::MoveTo(int host_row, int col) {
  const VtModes& vt = page_.vt();
  if (vt.origin) {
    page_.VtMoveCursor(std::clamp(vt.top + host_row - 1, vt.top, vt.bottom), col);
    return;
  }
  // A BBS that goes to row 25 counts 25 rows.
  if (bbs() && host_row >= Page::kRows) page_.VtUseRows25();
  page_.VtMoveCursor(host_row - 1 + vt.first, col);
}

void VtDecoder::CsiDispatch(uint8_t final) {
  Page& p = page_;
  VtModes& vt = p.vt();
  if (private_ == '?') {
    if (final == 'h' || final == 'l')
      SetModes(final == 'h');
    else if (final == 'J')
      p.VtEraseInDisplay(params_[0]);
    else if (final == 'K')
      p.VtEraseInLine(params_[0]);
    return;
  }
  // Sequences with another marker mean something else: CSI > c must not be answered as CSI c.
  if (private_) return;
  if (intermediate_) {
    if (intermediate_ == '!' && final == 'p') SoftReset();
    if (intermediate_ == ' ' && (final == 'A' || final == '@'))
      p.VtShiftColumns(final == 'A' ? Param(0, 1) : -Param(0, 1));
    return;
  }
  p.FlushText();
  const int n = Param(0, 1);
  const int last = p.columns() - 1;
  // Vertical moves stop at a margin when they start inside the region. A
  // BBS moving down past row 24 of the whole screen counts 25 rows.
  if (bbs() && (final == 'B' || final == 'E') && vt.top == vt.first &&
      vt.bottom == Page::kLastRow && p.cursor().row + n > Page::kLastRow)
    p.VtUseRows25();
  // Taken after the possible change to 25 rows, so the limits below are worked out from the state
  // it leaves.
  const Cursor c = p.cursor();
  // With the region's top at 5, moving up 9 from row 8 stops at 5, but from row 3 it goes on to
  // vt.first.
  const int up_limit = c.row >= vt.top ? vt.top : vt.first;
  const int down_limit = c.row <= vt.bottom ? vt.bottom : Page::kLastRow;
  switch (final) {
    case '@':
      p.VtMoveCursor(c.row, c.column), p.InsertChars(n);
      break;
    case 'A':
      p.VtMoveCursor(std::max(c.row - n, up_limit), c.column);
      break;
    case 'B':
    case 'e':
      p.VtMoveCursor(std::min(c.row + n, down_limit), c.column);
      break;
    case 'C':
    case 'a':
      p.VtMoveCursor(c.row, std::min(c.column + n, last));
      break;
    case 'D':
      p.VtMoveCursor(c.row, c.column - n);
      break;
    case 'E':
      p.VtMoveCursor(std::min(c.row + n, down_limit), 0);
      break;
    case 'F':
      p.VtMoveCursor(std::max(c.row - n, up_limit), 0);
      break;
    case 'G':
    case '`':
      p.VtMoveCursor(c.row, n - 1);
      break;
    case 'd':
      MoveTo(n, c.column);
      break;
    case 'H':
    case 'f':
      MoveTo(Param(0, 1), Param(1, 1) - 1);
      break;
    case 'I':
      for (int i = 0; i < n; ++i) Execute(0x09);
      break;
    case 'Z': {
      int col = c.column;
      // Steps left at least once for each count, so a stop under the cursor is not counted. Column
      // 0 ends the search even without a stop.
      for (int i = 0; i < n && col > 0; ++i) {
        --col;
        while (col > 0 && !vt.tab_stops.test(col)) --col;
      }
      p.VtMoveCursor(c.row, col);
      break;
    }
    case 'J':
      p.VtEraseInDisplay(params_[0]);
      break;
    case 'K':
      p.VtEraseInLine(params_[0]);
      break;
    case 'L':
      p.VtInsertLines(n);
      break;
    case 'M':
      p.VtDeleteLines(n);
      break;
    case 'P':
      p.VtMoveCursor(c.row, c.column), p.DeleteChars(n);
      break;
    case 'S':
      p.VtScroll(n, true);
      break;
    case 'T':
      // With more parameters, CSI T is xterm's mouse highlight tracking and not a scroll.
      if (count_ <= 1) p.VtScroll(n, false);
      break;
    case 'X':
      p.VtEraseChars(n);
      break;
    case 'b':
      // A parameter can be as high as 99999; the bound limits how much one short sequence can
      // print.
      for (int i = 0; i < std::min(n, 32767); ++i) PrintGlyph(last_code_, last_marked_);
      break;
    case 'c':
      if (params_[0] == 0) Answer("\x1b[?6c");
      break;
    case 'g':
      if (params_[0] == 0)
        vt.tab_stops.reset(c.column);
      else if (params_[0] == 3)
        vt.tab_stops.reset();
      break;
    case 'h':
    case 'l':
      SetModes(final == 'h');
      break;
    case 'm':
      Renditions();
      break;
    case 'n':
      Report(params_[0]);
      break;
    case 'r':
      p.VtSetRegion(params_[0], params_[1]);
      break;
    case 's':
      // With the left and right margins on, DECSLRM; else the ANSI.SYS save.
      if (vt.lr_margins)
        p.VtSetMargins(params_[0], params_[1]);
      else
        p.modes().saved_cursor = p.cursor();
      break;
    case 'u':
      p.VtMoveCursor(p.modes().saved_cursor.row, p.modes().saved_cursor.column);
      break;
    case 'x':
      // The first number of the answer follows the request: 2 for parameter 0, and 3 for 1.
      if (params_[0] <= 1)
        Answer(params_[0] == 0 ? "\x1b[2;1;1;120;120;1;0x" : "\x1b[3;1;1;120;120;1;0x");
      break;
    case 'z':
      if (p.mode() != mode::Unix) p.SwitchMode(mode::Unix);
      break;
    case '{':
      p.SwitchMode(mode::Videotex40);
      break;
    default:
      break;
  }
}

void VtDecoder::SetModes(bool on) {
  Page& p = page_;
  VtModes& vt = p.vt();
  Modes& m = p.modes();
  // One sequence may set several modes at once. Without parameters the loop runs once on 0, which
  // matches no mode.
  for (int i = 0; i < std::max(count_, 1); ++i) {
    const int v = params_[i];
    if (private_ == '?') {
      switch (v) {
        case 1:
          vt.app_cursor = on;
          break;
        case 6:
          vt.origin = on;
          // Changing the origin mode also homes the cursor, to the region's top when it is turned
          // on.
          p.VtMoveCursor(on ? vt.top : 1, 0);
          break;
        case 7:
          vt.autowrap = on;
          // A wrap still waiting from the last column would otherwise break the line after
          // wrapping was turned off.
          if (!on) vt.wrap_pending = false;
          break;
        case 25:
          m.cursor_visible = on;
          break;
        case 69:
          vt.lr_margins = on;
          // Turning the mode on or off both return the margins to the full width; CSI s can then
          // narrow them.
          vt.left = 0, vt.right = p.columns() - 1;
          break;
        default:
          break;  // 132 columns, reverse screen, blinking and the rest
      }
    } else if (v == 4) {
      m.insert = m.keyboard_insert = on;
    } else if (v == 20) {
      vt.newline = on;
    }
  }
}

void VtDecoder::SoftReset() {
  Page& p = page_;
  VtModes& vt = p.vt();
  p.modes().insert = p.modes().keyboard_insert = false;
  p.modes().cursor_visible = true;
  vt.origin = false, vt.autowrap = true, vt.app_cursor = false, vt.app_keypad = false;
  vt.top = vt.first, vt.bottom = Page::kLastRow;
  vt.g[0] = vt.g[1] = 'B', vt.shift = 0;
  // With count_ at 0, Renditions runs once on params_[0]. That is 0 for a plain CSI ! p, so
  // colours and attributes return to their defaults.
  count_ = 0;
  Renditions();
}

// SGR. The bold colours are 8-15: bold adds 8 to the colour set with 30-37,
// 39 or a 256-colour value; the backgrounds are the 8 dark colours.
void VtDecoder::Renditions() {
  Page& p = page_;
  Rendition& r = p.rendition();
  VtModes& vt = p.vt();
  Modes& m = p.modes();
  const int count = std::max(count_, 1);
  // ExtendedColour moves `i` past its own parameters, so the 5 and 4 of 38;5;4 are not read as
  // renditions.
  for (int i = 0; i < count; ++i) {
    const int v = params_[i];
    switch (v) {
      case 0:
        vt.fg = 7, m.bold = 0;
        r.background = 0, r.underline = r.inverse = false;
        r.underline_pending = false, r.background_pending = true;
        break;
      case 1:
        m.bold = 8;
        break;
      case 4:
      case 21:
        r.underline = true;
        break;
      case 7:
        r.inverse = true;
        break;
      case 22:
        m.bold = 0;
        break;
      case 24:
        r.underline = false;
        break;
      case 27:
        r.inverse = false;
        break;
      case 38:
      case 48: {
        const int colour = ExtendedColour(i, v == 48 ? 8 : 16);
        // -1 leaves the colour as it was.
        if (colour >= 0) (v == 38 ? vt.fg : r.background) = static_cast<uint8_t>(colour);
        break;
      }
      case 39:
        vt.fg = 7;
        break;
      case 49:
        r.background = 0;
        break;
      default:
        // 90-97 give 8-15 without bold, so 22 does not darken them. 100-107 fall on the same dark
        // backgrounds as 40-47.
        if (v >= 30 && v <= 37)
          vt.fg = static_cast<uint8_t>(v - 30);
        else if (v >= 90 && v <= 97)
          vt.fg = static_cast<uint8_t>(v - 90 + 8);
        else if (v >= 40 && v <= 47)
          r.background = static_cast<uint8_t>(v - 40);
        else if (v >= 100 && v <= 107)
          r.background = static_cast<uint8_t>(v - 100);
        break;
    }
    // Combined again after each parameter, so 1;34 and 34;1 both end at 4 | 8 = 12.
    r.foreground = static_cast<uint8_t>(vt.fg | m.bold);
  }
}

// 38;5;n and 38;2;r;g;b (and 48): the nearest of the first `choices`
// colours, or -1 when the parameters are incomplete. Moves `i` past them.
int VtDecoder::ExtendedColour(int& i, int choices) {
  if (i + 1 >= count_) return -1;
  int red, green, blue;
  if (params_[i + 1] == 5 && i + 2 < count_) {
    Rgb256(std::min(params_[i + 2], 255), red, green, blue);
    i += 2;
    // A value within the choices is already a colour number. A larger one goes to the nearest: 208
    // is (255, 135, 0), equally far from 3 and 9, and becomes 3.
    if (params_[i] < choices) return params_[i];
  } else if (params_[i + 1] == 2 && i + 4 < count_) {
    red = std::min(params_[i + 2], 255), green = std::min(params_[i + 3], 255),
    blue = std::min(params_[i + 4], 255);
    i += 4;
  } else {
    // Ends the caller's loop, so numbers left from a broken colour are not taken for renditions.
    i = count_;
    return -1;
  }
  return Nearest(red, green, blue, choices);
}

void VtDecoder::Report(int k) {
  if (k == 5) {
    Answer("\x1b[0n");
  } else if (k == 6) {
    char text[24];
    std::snprintf(text, sizeof text, "\x1b[%d;%dR", Row(), page_.cursor().column + 1);
    Answer(text);
  }
}

// `text` must be null-terminated; the terminator is not sent.
void VtDecoder::Answer(const char* text) {
  host_.Send(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

// ---- SAUCE ---------------------------------------------------------------------

// After SUB an ANSI file may carry its SAUCE record (128 bytes from
// "SAUCE"), with a comment block ("COMNT" and lines of 64) before it. Those
// bytes are not shown; anything else after SUB is, from its first byte.
void VtDecoder::SauceByte(uint8_t b) {
  static constexpr char kSauce[] = "SAUCE";
  static constexpr char kComment[] = "COMNT";
  static constexpr int kRecord = 128;
  static constexpr int kMaxComment = 5 + 64 * 255;
  // The phases are tested from last to first: skipping a record, scanning a comment block, then
  // matching the opening five letters.
  if (sauce_skip_ > 0) {
    if (--sauce_skip_ == 0) state_ = State::Ground;
    return;
  }
  // No later letter of "SAUCE" is an S, so after a mismatch only the current byte can begin a new
  // match. If sauce_scan_ runs out first, output resumes.
  if (sauce_scan_ > 0) {
    // Inside a comment block: the record starts at the next "SAUCE".
    sauce_matched_ = b == kSauce[sauce_matched_] ? sauce_matched_ + 1 : (b == 'S' ? 1 : 0);
    if (sauce_matched_ == 5)
      sauce_skip_ = kRecord - 5, sauce_scan_ = 0;
    else if (--sauce_scan_ == 0)
      state_ = State::Ground;
    return;
  }
  const int k = sauce_matched_;
  // The bytes are held until they fit neither word or complete one. One array serves both
  // comparisons, as the first letter already separates them.
  sauce_held_[k] = b;
  const bool sauce = std::memcmp(sauce_held_, kSauce, k + 1) == 0;
  const bool comment = std::memcmp(sauce_held_, kComment, k + 1) == 0;
  if (!sauce && !comment) {
    state_ = State::Ground;
    uint8_t held[5];
    std::memcpy(held, sauce_held_, k + 1);
    // Replayed through Feed because the last byte may be a control, such as ESC, that has to act.
    // After "SAX" the three letters are printed.
    for (int i = 0; i <= k; ++i) Feed(held[i]);
    return;
  }
  sauce_matched_ = k + 1;
  if (sauce_matched_ < 5) return;
  // The comment scan counts its own matches in the same member, so it must start from 0.
  sauce_matched_ = 0;
  if (sauce)
    sauce_skip_ = kRecord - 5;
  else
    sauce_scan_ = kMaxComment;
}

}  // namespace corvil::terminal
