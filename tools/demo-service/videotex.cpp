#include "tools/demo-service/videotex.h"

#include <algorithm>

#include "tools/demo-service/videotex_text.h"

namespace corvil::demo {

void Vdt::Esc(char x) {
  out() += vdt::ESC;
  out() += x;
}

void Vdt::Error(std::string_view what) {
  errors_.push_back("row " + std::to_string(row_) + ", column " + std::to_string(col_) + ": " +
                    std::string(what));
}

void Vdt::ResetAttributes() {
  form_ = 0;
  mosaic_ = false;
  wrapped_ = false;
}

void Vdt::EnsureAlpha() {
  if (!mosaic_) return;
  out() += vdt::SI;
  mosaic_ = false;
  form_ = 0;
}

void Vdt::EnsureMosaic() {
  if (mosaic_) return;
  if (!Videotex40()) Error("no mosaic characters in the 80-column mode");
  out() += vdt::SO;
  mosaic_ = true;
  form_ = 0;
}

Vdt& Vdt::ClearPage() {
  out() += vdt::FF;
  row_ = 1;
  col_ = 1;
  status_return_ = {};
  status_full_ = false;
  drcs_open_ = false;
  ResetAttributes();
  return *this;
}

Vdt& Vdt::ClearStatusRow() {
  Pos(0, 1);
  out() += vdt::CAN;
  LineFeed();
  return *this;
}

Vdt& Vdt::Pos(int row, int col) {
  drcs_open_ = false;
  if (row < 0 || row > 24 || col < 1 || col > columns_) {
    Error("position " + std::to_string(row) + "," + std::to_string(col) + " is off the page");
    row = std::clamp(row, 0, 24);
    col = std::clamp(col, 1, columns_);
  }
  if (col <= 63) {
    out() += vdt::US;
    out() += static_cast<char>(0x40 + row);
    out() += static_cast<char>(0x40 + col);
  } else {
    Esc('[');
    out() += std::to_string(row) + ";" + std::to_string(col) + "H";
  }
  if (row == 0 && row_ != 0) status_return_ = {row_, col_};
  if (row == 0) status_full_ = false;
  row_ = row;
  col_ = col;
  ResetAttributes();
  return *this;
}

void Vdt::LineFeed() {
  out() += vdt::LF;
  wrapped_ = false;
  if (row_ == 0) {
    // Back where the cursor was before it went to the status row, with the
    // attributes it had then.
    row_ = status_return_.row;
    col_ = status_return_.col;
    ResetAttributes();
    return;
  }
  if (++row_ > 24) row_ = roll_ ? 24 : 1;
}

Vdt& Vdt::CrLf() {
  out() += vdt::CR;
  col_ = 1;
  LineFeed();
  return *this;
}

Vdt& Vdt::CursorOn() {
  out() += vdt::CON;
  return *this;
}

Vdt& Vdt::CursorOff() {
  out() += vdt::COFF;
  return *this;
}

Vdt& Vdt::EraseToEndOfRow() {
  if (drcs_open_) Error("glyph definition not closed by a positioning");
  if (row_ == 0 && status_full_) Error("status text reaches the last column");
  out() += vdt::CAN;
  return *this;
}

Vdt& Vdt::Beep() {
  out() += vdt::BEL;
  return *this;
}

Vdt& Vdt::Fg(Colour c) {
  if (!Videotex40()) Error("no colours in the 80-column mode");
  Esc(static_cast<char>(0x40 + static_cast<int>(c)));
  return *this;
}

Vdt& Vdt::Bg(Colour c) {
  if (!Videotex40()) Error("no colours in the 80-column mode");
  Esc(static_cast<char>(0x50 + static_cast<int>(c)));
  return *this;
}

Vdt& Vdt::Normal() {
  if (!Videotex40()) Error("no sizes in the 80-column mode");
  EnsureAlpha();
  Esc(0x4C);
  form_ = 0;
  return *this;
}

Vdt& Vdt::DoubleHeight() {
  if (!Videotex40()) Error("no sizes in the 80-column mode");
  EnsureAlpha();
  Esc(0x4D);
  form_ = 2;
  return *this;
}

Vdt& Vdt::DoubleWidth() {
  if (!Videotex40()) Error("no sizes in the 80-column mode");
  EnsureAlpha();
  Esc(0x4E);
  form_ = 1;
  return *this;
}

Vdt& Vdt::DoubleSize() {
  if (!Videotex40()) Error("no sizes in the 80-column mode");
  EnsureAlpha();
  Esc(0x4F);
  form_ = 3;
  return *this;
}

Vdt& Vdt::Underline(bool on) {
  if (!Videotex40()) Error("no underline in the 80-column mode");
  EnsureAlpha();
  Esc(on ? 0x5A : 0x59);
  return *this;
}

Vdt& Vdt::Inverse(bool on) {
  if (!Videotex40()) Error("no inverse video in the 80-column mode");
  EnsureAlpha();
  Esc(on ? 0x5D : 0x5C);
  return *this;
}

Vdt& Vdt::Blink(bool on) {
  if (!Videotex40()) Error("no blinking in the 80-column mode");
  Esc(on ? 0x48 : 0x49);
  return *this;
}

void Vdt::Advance(int cells, int n) {
  if (drcs_open_) {
    Error("glyph definition not closed by a positioning");
    drcs_open_ = false;
  }
  for (int i = 0; i < n; ++i) {
    if (row_ == 0) {
      if (cells > 1) Error("double width on the status row");
      if (status_full_) Error("text overwrites the last column of the status row");
      col_ += cells;
      if (col_ > columns_) {
        col_ = columns_;
        status_full_ = true;
      }
      continue;
    }
    if (wrapped_) {
      Error("text runs on past the end of the row above");
      wrapped_ = false;
    }
    if (Tall() && row_ <= 1) Error("double height on row 1");
    if (col_ + cells - 1 > columns_) Error("text runs past the last column");
    col_ += cells;
    if (col_ <= columns_) continue;
    if (!Videotex40()) {  // the 80-column mode does not wrap
      col_ = columns_;
      wrapped_ = true;
      continue;
    }
    col_ = 1;
    row_ += Tall() ? 2 : 1;
    if (row_ > 24) row_ = roll_ ? 24 : 1;
    wrapped_ = true;
  }
}

void Vdt::EmitRepeated(char code, int n) {
  if (n <= 0) return;
  out() += code;
  for (int left = n - 1; left > 0;) {
    const int k = std::min(left, 63);
    if (k <= 2) {
      out().append(static_cast<size_t>(k), code);
    } else {
      out() += vdt::REP;
      out() += static_cast<char>(0x40 + k);
    }
    left -= k;
  }
}

Vdt& Vdt::Text(std::string_view utf8) {
  if (Videotex40()) EnsureAlpha();
  for (char32_t cp : DecodeUtf8(utf8)) {
    const Written w = Videotex40() ? AppendVideotexChar(out(), cp) : AppendPlainChar(out(), cp);
    if (!w.exact) {
      std::string what = "no Videotex form for '";
      AppendUtf8(what, cp);
      Error(what + "'");
    }
    Advance(Wide() ? 2 : 1, w.cells);
  }
  return *this;
}

Vdt& Vdt::Repeat(char32_t ch, int n) {
  if (Videotex40()) EnsureAlpha();
  if (ch >= 0x20 && ch < 0x7F && Videotex40()) {
    EmitRepeated(static_cast<char>(ch), n);
    Advance(Wide() ? 2 : 1, n);
    return *this;
  }
  std::string one;
  AppendUtf8(one, ch);
  for (int i = 0; i < n; ++i) Text(one);
  return *this;
}

Vdt& Vdt::Mosaic(uint8_t blocks, int n) {
  EnsureMosaic();
  const char code = static_cast<char>(0x20 | (blocks & 0x1F) | (blocks & 0x20 ? 0x40 : 0));
  EmitRepeated(code, n);
  Advance(1, n);
  return *this;
}

Vdt& Vdt::Disjoint(bool on) {
  EnsureMosaic();
  Esc(on ? 0x5A : 0x59);
  return *this;
}

Vdt& Vdt::Status(std::string_view utf8) {
  Pos(0, 1);
  Text(utf8);
  EraseToEndOfRow();
  LineFeed();
  return *this;
}

Vdt& Vdt::DefineGlyphs(CharSet set, char first, std::span<const GlyphBits> glyphs) {
  const int last = first + static_cast<int>(glyphs.size()) - 1;
  if (first < 0x21 || last > 0x7E) Error("downloaded glyph codes outside 0x21-0x7E");
  // Header: the set that the patterns go to, then the patterns from `first`.
  out() += {vdt::US, 0x23, 0x20, 0x20, 0x20, set == CharSet::G0 ? '\x42' : '\x43', 0x49};
  out() += {vdt::US, 0x23, first, 0x30};
  for (const GlyphBits& g : glyphs) {
    // Eighty bits, six to a byte (0x40 + value); the 0x30 ends the glyph,
    // so trailing empty groups need not be sent.
    std::array<uint8_t, 14> v{};
    for (int bit = 0; bit < 80; ++bit)
      if (g[bit / 8] & (0x80 >> (bit % 8))) v[bit / 6] |= static_cast<uint8_t>(0x20 >> (bit % 6));
    size_t used = v.size();
    while (used > 0 && v[used - 1] == 0) --used;
    for (size_t i = 0; i < used; ++i) out() += static_cast<char>(0x40 | v[i]);
    out() += 0x30;
  }
  drcs_open_ = true;
  return *this;
}

Vdt& Vdt::UseDownloaded(CharSet set, bool on) {
  const int i = set == CharSet::G0 ? 0 : 1;
  Esc(i == 0 ? 0x28 : 0x29);
  if (on) out() += 0x20;
  out() += i == 0 ? 0x42 : 0x43;
  downloaded_[i] = on;
  return *this;
}

Vdt& Vdt::Glyph(CharSet set, char code, int n) {
  if (!downloaded_[set == CharSet::G0 ? 0 : 1]) Error("downloaded glyph used without its set");
  if (set == CharSet::G1)
    EnsureMosaic();
  else
    EnsureAlpha();
  EmitRepeated(code, n);
  Advance(set == CharSet::G0 && Wide() ? 2 : 1, n);
  return *this;
}

Vdt& Vdt::RollOn() {
  out() += {vdt::ESC, vdt::PRO2, 0x69, 0x43};
  roll_ = true;
  uses_roll_ = true;
  return *this;
}

Vdt& Vdt::RollOff() {
  out() += {vdt::ESC, vdt::PRO2, 0x6A, 0x43};
  roll_ = false;
  return *this;
}

Vdt& Vdt::Columns80() {
  out() += {vdt::ESC, vdt::PRO2, 0x32, 0x7D};
  columns_ = 80;
  uses_80_columns_ = true;
  row_ = 1;
  col_ = 1;
  roll_ = true;  // the 80-column mode starts in roll mode
  ResetAttributes();
  return *this;
}

Vdt& Vdt::Columns40() {
  out() += {vdt::ESC, vdt::PRO2, 0x32, 0x7E};
  columns_ = 40;
  row_ = 1;
  col_ = 1;
  roll_ = false;
  ResetAttributes();
  return *this;
}

Vdt& Vdt::InputField(int row, int col, int width, Colour colour, char filler) {
  if (col + width - 1 > columns_) Error("input field runs past the last column");
  Pos(row, col);
  if (Videotex40()) Fg(colour);
  Repeat(static_cast<char32_t>(filler), width);
  wrapped_ = false;
  Pos(row, col);
  CursorOn();
  field_ = Field{row, col, width, colour, filler};
  return *this;
}

Vdt& Vdt::Pause(std::chrono::milliseconds delay) {
  frames_.push_back(Frame{delay, {}});
  return *this;
}

Vdt& Vdt::UnixMode() {
  out() += {vdt::ESC, vdt::PRO2, 0x31, 0x7D};
  uses_unix_mode_ = true;
  return *this;
}

Vdt& Vdt::Raw(std::string_view bytes) {
  out() += bytes;
  return *this;
}

std::string Vdt::Bytes() const {
  std::string all;
  for (const Frame& f : frames_) all += f.bytes;
  return all;
}

}  // namespace corvil::demo
