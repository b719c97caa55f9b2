// A Videotex page written as readable steps: Pos(row, col), Fg(colour),
// Text("..."), Mosaic(...), DoubleHeight()... Each step appends the codes a
// terminal decodes. The builder follows the cursor as the terminal would, so
// a text that spills over the margin or a double height on row 1 is reported
// when the page is built (errors()), not discovered on a screen.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-service/videotex_codes.h"

namespace corvil::demo {

// The page goes out in frames; every frame after the first waits its delay
// (an animation, the scrolling of the roll mode).
struct Frame {
  std::chrono::milliseconds delay{0};
  std::string bytes;
};

// The input field a page leaves to the user: the service echoes what is
// typed there and handles CORRECTION and ANNULATION on it.
struct Field {
  int row = 0;
  int col = 0;  // 1-based, as in the positioning codes
  int width = 0;
  Colour colour = Colour::White;
  char filler = '.';
};

enum class CharSet { G0, G1 };

// One downloaded glyph: ten rows of eight pixels, most significant bit left.
using GlyphBits = std::array<uint8_t, 10>;

class Vdt {
 public:
  // Rows are 0 (the status row) to 24; columns are 1 to 40 (or 80), as in
  // the positioning codes.
  // A page of the 80-column mode (columns 80) writes plain text only.
  explicit Vdt(int columns = 40) : columns_(columns == 80 ? 80 : 40) {}

  Vdt& ClearPage();       // rows 1-24 blank, cursor on row 1, column 1
  Vdt& ClearStatusRow();  // row 0 blank; the cursor comes back
  Vdt& Pos(int row, int col);
  Vdt& CrLf();
  Vdt& CursorOn();
  Vdt& CursorOff();
  Vdt& EraseToEndOfRow();
  Vdt& Beep();

  // Colours and renditions. A background (and an underline start or stop)
  // takes effect at the next space, or at once on mosaic characters.
  Vdt& Fg(Colour c);
  Vdt& Bg(Colour c);
  Vdt& Normal();
  Vdt& DoubleHeight();  // the text also covers the row above the cursor
  Vdt& DoubleWidth();
  Vdt& DoubleSize();
  Vdt& Underline(bool on);
  Vdt& Inverse(bool on);
  Vdt& Blink(bool on);

  // Characters. Text takes UTF-8; French letters go out through G2.
  Vdt& Text(std::string_view utf8);
  Vdt& Repeat(char32_t ch, int n);
  // A mosaic character from its six blocks: bit 0 top left, 1 top right,
  // 2 middle left, 3 middle right, 4 bottom left, 5 bottom right.
  Vdt& Mosaic(uint8_t blocks, int n = 1);
  Vdt& Disjoint(bool on);  // separated mosaic blocks

  // The status row: the text goes to row 0 and the cursor comes back.
  Vdt& Status(std::string_view utf8);

  // Downloaded glyphs for codes first, first + 1, ... of a set. The next
  // step must be a Pos (the definition runs until a positioning code).
  Vdt& DefineGlyphs(CharSet set, char first, std::span<const GlyphBits> glyphs);
  Vdt& UseDownloaded(CharSet set, bool on);
  Vdt& Glyph(CharSet set, char code, int n = 1);

  Vdt& RollOn();
  Vdt& RollOff();
  Vdt& Columns80();
  Vdt& Columns40();
  // The Unix (VT) mode of the terminal, whose page the rest of the page
  // writes with Raw; the session brings the terminal back after it.
  Vdt& UnixMode();

  // Draws the field's filler, places the cursor at its start and shows it.
  Vdt& InputField(int row, int col, int width, Colour colour, char filler = '.');

  Vdt& Pause(std::chrono::milliseconds delay);
  Vdt& Raw(std::string_view bytes);  // protocol bytes that leave the page alone

  // A fault of the page source, found by a helper (a malformed picture).
  void Report(std::string_view what) { Error(what); }

  const std::vector<Frame>& frames() const { return frames_; }
  std::string Bytes() const;  // every frame, without the delays
  const std::vector<std::string>& errors() const { return errors_; }
  const std::optional<Field>& field() const { return field_; }
  bool uses_roll() const { return uses_roll_; }
  bool uses_80_columns() const { return uses_80_columns_; }
  bool uses_unix_mode() const { return uses_unix_mode_; }
  int columns() const { return columns_; }
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  struct Cursor {
    int row = 1;
    int col = 1;
  };

  std::string& out() { return frames_.back().bytes; }
  void Esc(char x);
  void Error(std::string_view what);
  void EnsureAlpha();
  void EnsureMosaic();
  void ResetAttributes();
  void LineFeed();
  // Follows the cursor over n characters of `cells` columns each.
  void Advance(int cells, int n);
  void EmitRepeated(char code, int n);
  bool Wide() const { return form_ == 1 || form_ == 3; }
  bool Tall() const { return form_ == 2 || form_ == 3; }
  bool Videotex40() const { return columns_ == 40; }

  std::vector<Frame> frames_{Frame{}};
  std::vector<std::string> errors_;
  std::optional<Field> field_;
  int columns_ = 40;
  int row_ = 1;
  int col_ = 1;
  int form_ = 0;  // 0 normal, 1 double width, 2 double height, 3 double size
  bool mosaic_ = false;
  bool wrapped_ = false;      // the last character wrapped to the next row
  bool status_full_ = false;  // row 0: the last column is written
  bool roll_ = false;
  bool drcs_open_ = false;  // a glyph definition waits for its closing US
  bool downloaded_[2] = {false, false};
  Cursor status_return_;
  bool uses_roll_ = false;
  bool uses_80_columns_ = false;
  bool uses_unix_mode_ = false;
};

}  // namespace corvil::demo
