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

// Gives `background` to the cells from `start` until a colour delimiter or a
// cell that already has it; `last` grows to the last cell changed.
void Page::PropagateBackground(int row, int start, uint32_t background, int& last) {
  uint32_t* a = RowAttrs(row);
  for (int c = start; c < columns_; ++c) {
    if ((a[c] & kColourDelimiter) || (a[c] & kBackgroundMask) == background) break;
    a[c] = (a[c] & ~kBackgroundMask) | background;
    last = std::max(last, c);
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
  const bool delimiter = (r.background_pending || r.underline_pending) && code == ' ';
  uint32_t bg = 0, underline = 0, marks = 0;
  if (delimiter) {
    bg = Bg(r.background);
    r.background_pending = false;
    marks = kColourDelimiter;
    if (r.underline_pending) {
      underline = r.underline ? kUnderline : 0;
      marks |= kUnderlineDelimiter;
      r.underline_pending = false;
    }
  } else if (col > 0) {
    const uint32_t left = line[col - 1];
    bg = left & kBackgroundMask;
    underline = FormOf(left) == kFormMosaic ? 0 : (left & kUnderline);
  }
  uint32_t word = (r.inverse ? kInverse : 0) | underline | marks |
                  (static_cast<uint32_t>(r.foreground & 15) << kForegroundShift) | bg;
  if (modes_.g0_downloadable && code > 0x20 && code < 0x7F) word |= kDownloadable;
  RowChars(row)[col] = code;
  line[col] = word;
  host_.DrawCell(row, col);

  const int start = col + 1;
  int last = -1;
  if ((delimiter || (replaced & kColourDelimiter)) && start < columns_ &&
      !(line[start] & kColourDelimiter) && (line[start] & kBackgroundMask) != bg) {
    PropagateBackground(row, start, bg, last);
  }
  if (((word | replaced) & kUnderlineDelimiter) && start < columns_ &&
      !(line[start] & kUnderlineDelimiter) && (line[start] & kUnderline) != underline) {
    SpreadUnderline(line, start, columns_, underline, last);
  }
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

  // Delimiter test.
  const bool delimiter = ((r.background_pending || r.underline_pending) && code == ' ') || mosaic;
  uint32_t bg = 0, bg_above = 0, underline = 0, marks = 0;
  if (delimiter) {
    bg = bg_above = Bg(r.background);
    r.background_pending = false;
    marks |= kColourDelimiter;
    if (r.underline_pending || mosaic) {
      underline = r.underline ? kUnderline : 0;
      marks |= kUnderlineDelimiter;
      r.underline_pending = false;
    }
  } else if (col > 0) {
    const uint32_t left = line[col - 1];
    bg = left & kBackgroundMask;
    underline = FormOf(left) == kFormMosaic ? 0 : (left & kUnderline);
    if (upper) bg_above = above[col - 1] & kBackgroundMask;
  }

  uint32_t word = (r.inverse ? kInverse : 0) | underline |
                  (static_cast<uint32_t>(form) << kFormShift) | marks |
                  (static_cast<uint32_t>(r.foreground & 15) << kForegroundShift);
  const bool downloadable = mosaic ? modes_.g1_downloadable : modes_.g0_downloadable;
  if (downloadable && code > 0x20 && code < 0x7F) word |= kDownloadable;
  uint32_t lower = word | bg;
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
  // Most walks stop at their first cell: tested here, without the call.
  auto walks = [&](const uint32_t* a, uint32_t background) {
    return start < columns_ && !(a[start] & kColourDelimiter) &&
           (a[start] & kBackgroundMask) != background;
  };
  if ((delimiter || (replaced & kColourDelimiter)) && walks(line, bg)) {
    PropagateBackground(row, start, bg, last);
  }
  if (upper && (delimiter || replaced_above_delimiter) && walks(above, bg_above)) {
    PropagateBackground(row - 1, start, bg_above, last);
  }
  if (mosaic) {
    if (start < columns_ && (line[start] & kUnderline)) {
      for (int c = start; c < columns_; ++c) {
        if ((line[c] & kUnderlineDelimiter) || FormOf(line[c]) == kFormMosaic) break;
        line[c] &= ~kUnderline;
        last = std::max(last, c);
      }
    }
  } else if ((lower & kUnderlineDelimiter) || (replaced & kUnderlineDelimiter)) {
    SpreadUnderline(line, start, columns_, underline, last);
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
