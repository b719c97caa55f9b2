// Writing in the 40-column Videotex mode: serial attributes. A background
// colour or an underline change takes effect at the next delimiter (a space
// while a change is pending, or any mosaic character) and spreads right
// until the next delimiter; other cells inherit from their left neighbour.
#include <algorithm>

#include "terminal/page.h"

namespace corvil::terminal {

using namespace attr;

namespace {

constexpr uint32_t Bg(int colour) { return static_cast<uint32_t>(colour) << kBackgroundShift; }

// Gives `background` to the cells of `line` from `start` until a colour
// delimiter or a cell that already has it; `last` grows to the last cell
// changed.
void PropagateBackground(uint32_t* line, int start, int columns, uint32_t background, int& last) {
  for (int c = start; c < columns; ++c) {
    if ((line[c] & kColourDelimiter) || (line[c] & kBackgroundMask) == background) break;
    line[c] = (line[c] & ~kBackgroundMask) | background;
    last = std::max(last, c);
  }
}

// Gives `underline` to the cells of `line` from `start` until an underline
// delimiter, a mosaic cell or a cell that already has it; `last` grows to the
// last cell changed.
void SpreadUnderline(uint32_t* line, int start, int columns, uint32_t underline, int& last) {
  for (int c = start; c < columns; ++c) {
    if ((line[c] & kUnderlineDelimiter) || FormOf(line[c]) == kFormMosaic ||
        (line[c] & kUnderline) == underline)
      break;
    line[c] = (line[c] & ~kUnderline) | underline;
    last = std::max(last, c);
  }
}

// The serial attributes a character written at `col` of `line` takes.
struct SerialAttributes {
  bool delimiter = false;
  uint32_t background = 0;
  uint32_t underline = 0;
  uint32_t marks = 0;  // kColourDelimiter, kUnderlineDelimiter
};

// A delimiter (a space while a change is pending, or any mosaic character)
// takes the pending background and underline and marks itself; any other
// cell inherits from its left neighbour, a mosaic passing on no underline.
[[gnu::always_inline]] inline SerialAttributes TakeSerialAttributes(Rendition& r, uint8_t code,
                                                                    bool mosaic,
                                                                    const uint32_t* line, int col) {
  SerialAttributes a;
  a.delimiter = ((r.background_pending || r.underline_pending) && code == ' ') || mosaic;
  if (a.delimiter) {
    a.background = Bg(r.background);
    r.background_pending = false;
    a.marks = kColourDelimiter;
    if (r.underline_pending || mosaic) {
      a.underline = r.underline ? kUnderline : 0;
      a.marks |= kUnderlineDelimiter;
      r.underline_pending = false;
    }
  } else if (col > 0) {
    const uint32_t left = line[col - 1];
    a.background = left & kBackgroundMask;
    a.underline = FormOf(left) == kFormMosaic ? 0 : (left & kUnderline);
  }
  return a;
}

// The cell's word but its background.
[[gnu::always_inline]] inline uint32_t CellWord(const Rendition& r, int form,
                                                const SerialAttributes& a, uint8_t code,
                                                bool downloadable) {
  uint32_t word = (r.inverse ? kInverse : 0) | a.underline |
                  (static_cast<uint32_t>(form) << kFormShift) | a.marks |
                  (static_cast<uint32_t>(r.foreground & 15) << kForegroundShift);
  if (downloadable && code > 0x20 && code < 0x7F) word |= kDownloadable;
  return word;
}

// Takes the underline off the cells of `line` from `start` until an
// underline delimiter or a mosaic cell; `last` grows to the last cell changed.
void EndUnderline(uint32_t* line, int start, int columns, int& last) {
  for (int c = start; c < columns; ++c) {
    if ((line[c] & kUnderlineDelimiter) || FormOf(line[c]) == kFormMosaic) break;
    line[c] &= ~kUnderline;
    last = std::max(last, c);
  }
}

// After a cell of `line` became `word` over `replaced`: its background goes
// on from `start` when it is or replaced a colour delimiter, its underline
// when it is or replaced an underline delimiter; a mosaic instead ends the
// underline of the cells after it. Most walks stop at their first cell:
// tested here, without the call.
[[gnu::always_inline]] inline void SpreadRight(uint32_t* line, int start, int columns,
                                               const SerialAttributes& a, uint32_t word,
                                               uint32_t replaced, bool mosaic, int& last) {
  if ((a.delimiter || (replaced & kColourDelimiter)) && start < columns &&
      !(line[start] & kColourDelimiter) && (line[start] & kBackgroundMask) != a.background)
    PropagateBackground(line, start, columns, a.background, last);
  if (mosaic) {
    if (start < columns && (line[start] & kUnderline)) EndUnderline(line, start, columns, last);
  } else if (((word | replaced) & kUnderlineDelimiter) && start < columns &&
             !(line[start] & kUnderlineDelimiter) && (line[start] & kUnderline) != a.underline) {
    SpreadUnderline(line, start, columns, a.underline, last);
  }
}

}  // namespace

// One row advance after a wrap; `lines` is what roll mode scrolls at the bottom.
void Page::AdvanceRowVideotex(int lines) {
  if (cursor_.row < kLastRow) {
    ++cursor_.row;
  } else if (modes_.roll) {
    ScrollUp(1, lines);
    cursor_.row = kLastRow;
  } else {
    cursor_.row = 1;
  }
}

void Page::AdvanceVideotex(int form) {
  const bool dh = IsDoubleHeight(form);
  if (cursor_.row == 0) {
    if (cursor_.column < columns_ - 1) ++cursor_.column;
  } else if (++cursor_.column >= columns_) {
    cursor_.column = 0;
    if (form != kFormMosaic) rendition_.background_pending = false;
    AdvanceRowVideotex(1 + dh);
    if (dh) AdvanceRowVideotex(2);
  }
  // Second column of a double-width character.
  if (form == kFormDoubleWidth || (form == kFormDoubleSize && cursor_.row != 0)) {
    if (++cursor_.column >= columns_) {
      cursor_.column = 0;
      rendition_.background_pending = false;
      AdvanceRowVideotex(1 + dh);
      if (form == kFormDoubleSize) {
        if (cursor_.row < kLastRow) {
          ++cursor_.row;
        } else if (modes_.roll) {
          ScrollUp(1, 1);
        } else {
          cursor_.row = 2;
        }
      }
    }
  }
}

// A lower half left under a cell that stops being a top half becomes a top
// half itself.
void Page::RepairLowerHalf(int row, int col, bool double_width) {
  if (row >= kLastRow) return;
  uint32_t* here = RowAttrs(row);
  uint32_t* below = RowAttrs(row + 1);
  if ((here[col] & kTopHalf) && IsDoubleHeight(FormOf(below[col]))) {
    below[col] |= kTopHalf;
    host_.DrawCell(row + 1, col);
  }
  if (double_width && col + 1 < columns_ && (here[col + 1] & kTopHalf) &&
      !(here[col + 1] & kRightHalf) && IsDoubleHeight(FormOf(below[col + 1]))) {
    below[col + 1] |= kTopHalf;
    host_.DrawCell(row + 1, col + 1);
  }
}

// Most characters are of normal size, written below the status row over a
// cell that is no part of a larger character: the rules below with what
// cannot apply left out.
void Page::PutVideotexChar(uint8_t code) {
  Rendition& r = rendition_;
  const int row = cursor_.row, col = cursor_.column;
  uint32_t* line = RowAttrs(row);
  const uint32_t replaced = line[col];
  if (r.form != kFormNormal || modes_.transparency || modes_.insert || row == 0 ||
      (replaced & (kRightHalf | kTopHalf)) ||
      (col + 1 < columns_ && (line[col + 1] & kRightHalf))) {
    PutFormedVideotexChar(code);
    return;
  }
  const SerialAttributes serial = TakeSerialAttributes(r, code, false, line, col);
  const uint32_t word =
      CellWord(r, kFormNormal, serial, code, modes_.g0_downloadable) | serial.background;
  RowChars(row)[col] = code;
  line[col] = word;
  host_.DrawCell(row, col);

  const int start = col + 1;
  int last = -1;
  SpreadRight(line, start, columns_, serial, word, replaced, false, last);
  if (last >= start) host_.RedrawRect(row, start, row, last);

  r.last_char = code;
  if (start < columns_)
    cursor_.column = static_cast<int16_t>(start);
  else
    AdvanceVideotex(kFormNormal);
}

void Page::PutFormedVideotexChar(uint8_t code) {
  if (modes_.transparency) return;
  Rendition& r = rendition_;
  const int row = cursor_.row, col = cursor_.column;
  int form = r.form;
  if (col == columns_ - 1) {
    if (form == kFormDoubleWidth) form = kFormNormal;
    if (form == kFormDoubleSize) form = kFormDoubleHeight;
  }
  const bool dh = IsDoubleHeight(form), dw = IsDoubleWidth(form), mosaic = form == kFormMosaic;
  const bool upper = dh && row > 1;  // row 0 never receives an upper half

  uint32_t* line = RowAttrs(row);
  const bool hidden = (line[col] & kRightHalf) && col > 0 && IsDoubleWidth(FormOf(line[col - 1]));
  if (modes_.insert) InsertChars(1);
  uint32_t* above = upper ? RowAttrs(row - 1) : nullptr;
  const uint32_t replaced = line[col];
  const bool replaced_above_delimiter = upper && (above[col] & kColourDelimiter);

  const SerialAttributes serial = TakeSerialAttributes(r, code, mosaic, line, col);
  const uint32_t bg_above = serial.delimiter     ? serial.background
                            : (upper && col > 0) ? above[col - 1] & kBackgroundMask
                                                 : 0;
  const uint32_t word =
      CellWord(r, form, serial, code, mosaic ? modes_.g1_downloadable : modes_.g0_downloadable);
  uint32_t lower = word | serial.background;
  uint32_t upper_word = word | bg_above;

  // Top-half mark: stacked double-height rows alternate.
  if (dh) {
    if (row > 2 && (RowAttrs(row - 2)[col] & kTopHalf))
      lower |= kTopHalf;
    else
      upper_word |= kTopHalf;
  } else if ((line[col] & kTopHalf) || (dw && (line[col + 1] & kTopHalf))) {
    RepairLowerHalf(row, col, dw);
  }

  uint8_t* chars = RowChars(row);
  chars[col] = code;
  line[col] = lower;
  if (upper) {
    RowChars(row - 1)[col] = code;
    above[col] = upper_word;
  }
  if (dw) {
    chars[col + 1] = code;
    line[col + 1] = lower | kRightHalf;
    if (upper) {
      RowChars(row - 1)[col + 1] = code;
      above[col + 1] = upper_word | kRightHalf;
    }
  } else if (col + 1 < columns_) {
    if (line[col + 1] & kRightHalf) RepairRightHalf(row, col + 1);
    if (upper && (above[col + 1] & kRightHalf)) RepairRightHalf(row - 1, col + 1);
  }

  if (!hidden) {
    host_.DrawCell(row, col);
  } else if (dw) {
    if (line[col - 1] & kRightHalf)
      host_.DrawCell(row, col);
    else
      line[col] |= kRightHalf;  // stays covered by its neighbour's glyph
  }

  // Serial propagation to the right.
  const int start = col + (dw ? 2 : 1);
  int last = -1;
  SpreadRight(line, start, columns_, serial, lower, replaced, mosaic, last);
  if (upper && (serial.delimiter || replaced_above_delimiter) && start < columns_ &&
      !(above[start] & kColourDelimiter) && (above[start] & kBackgroundMask) != bg_above) {
    PropagateBackground(above, start, columns_, bg_above, last);
  }
  if (last >= start) host_.RedrawRect(upper ? row - 1 : row, start, row, last);

  r.last_char = code;
  // The common case, one column on within the row, without the call.
  if (row != 0 && !dw && col + 1 < columns_)
    cursor_.column = static_cast<int16_t>(col + 1);
  else
    AdvanceVideotex(form);
}

void Page::RepeatLastChar(int n) {
  for (int i = 0; i < n; ++i) PutVideotexChar(rendition_.last_char);
}

void Page::EraseRowFromCursor() {
  FlushText();
  const Rendition& r = rendition_;
  const int row = cursor_.row, col = cursor_.column;
  // Cells of the 80-column modes always have the normal form.
  const int form = videotex40() ? int{r.form} : int{kFormNormal};
  const bool dh = IsDoubleHeight(form), dw = IsDoubleWidth(form);
  const bool upper = dh && row >= 2;
  uint32_t bg = 0, bg_above = 0, underline = 0, marks = 0;
  if (!videotex40()) {
    bg = Bg(r.background);
  } else if (form == kFormMosaic) {
    underline = r.underline ? kUnderline : 0;
    bg = Bg(r.background);
    marks = kUnderlineDelimiter | kColourDelimiter;
  } else if (col > 0) {
    const uint32_t left = RowAttrs(row)[col - 1];
    bg = left & kBackgroundMask;
    underline = left & kUnderline;
    if (upper) bg_above = RowAttrs(row - 1)[col - 1] & kBackgroundMask;
  }
  const uint32_t word = (static_cast<uint32_t>(form) << kFormShift) |
                        (static_cast<uint32_t>(r.foreground & 15) << kForegroundShift) | underline |
                        (r.inverse ? kInverse : 0) | marks;
  const uint32_t lower = word | bg;
  const uint32_t upper_word = word | bg_above | kTopHalf;
  uint8_t* chars = RowChars(row);
  uint32_t* line = RowAttrs(row);
  for (int c = col; c < columns_; c += dw ? 2 : 1) {
    // A double-width blank does not fit in the last column.
    const bool pair = dw && c + 1 < columns_;
    const uint32_t single = pair || !dw ? 0 : (1u << kFormShift);
    if (!dh) RepairLowerHalf(row, c, pair);
    chars[c] = ' ';
    line[c] = lower - single;
    if (upper) {
      RowChars(row - 1)[c] = ' ';
      RowAttrs(row - 1)[c] = upper_word - single;
    }
    if (pair) {
      chars[c + 1] = ' ';
      line[c + 1] = lower | kRightHalf;
      if (upper) {
        RowChars(row - 1)[c + 1] = ' ';
        RowAttrs(row - 1)[c + 1] = upper_word | kRightHalf;
      }
    }
  }
  host_.RedrawRect(upper ? row - 1 : row, col, row, columns_ - 1);
}

}  // namespace corvil::terminal
