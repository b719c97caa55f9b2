// The page operations of the extended VT102 / ANSI emulation: writing with a
// deferred wrap, the scroll region, and erasing in the current background.
#include <algorithm>
#include <cstring>

#include "terminal/page.h"

namespace corvil::terminal {

void Page::PutVtChar(uint8_t code, bool graphic) {
  if (modes_.transparency) return;
  const int last = columns_ - 1;
  if (vt_.wrap_pending) {
    vt_.wrap_pending = false;
    if (vt_.autowrap) {
      cursor_.column = 0;
      VtIndex();
    }
  }
  if (modes_.insert) InsertChars(1);
  rendition_.background_pending = false;
  const int row = cursor_.row, col = cursor_.column;
  StoreTextCell(row, col, code, TextWord() | (graphic ? attr::kDownloadable : 0));
  rendition_.last_char = code;
  if (col < last) {
    ++cursor_.column;
  } else if (mode_ == mode::Bbs) {
    // ANSI-BBS terminals wrap at once.
    cursor_.column = 0;
    VtIndex();
  } else if (vt_.autowrap) {
    vt_.wrap_pending = true;
  }
}

void Page::VtMoveCursor(int row, int col) {
  vt_.wrap_pending = false;
  cursor_.row = static_cast<int16_t>(std::clamp(row, vt_.first, kLastRow));
  cursor_.column = static_cast<int16_t>(std::clamp(col, 0, columns_ - 1));
}

void Page::VtIndex() {
  vt_.wrap_pending = false;
  if (cursor_.row == vt_.bottom)
    ScrollRows(vt_.top, vt_.bottom, 1, VtBlankWord());
  else if (cursor_.row < kLastRow)
    ++cursor_.row;
}

void Page::VtReverseIndex() {
  vt_.wrap_pending = false;
  if (cursor_.row == vt_.top)
    ScrollRows(vt_.top, vt_.bottom, -1, VtBlankWord());
  else if (cursor_.row > vt_.first)
    --cursor_.row;
}

void Page::VtScroll(int n, bool up) { ScrollRows(vt_.top, vt_.bottom, up ? n : -n, VtBlankWord()); }

void Page::VtInsertLines(int n) {
  if (cursor_.row < vt_.top || cursor_.row > vt_.bottom) return;
  ScrollRows(cursor_.row, vt_.bottom, -n, VtBlankWord());
  VtMoveCursor(cursor_.row, 0);
}

void Page::VtDeleteLines(int n) {
  if (cursor_.row < vt_.top || cursor_.row > vt_.bottom) return;
  ScrollRows(cursor_.row, vt_.bottom, n, VtBlankWord());
  VtMoveCursor(cursor_.row, 0);
}

// Whole-width rows: the full-page case keeps the pixel scroll of the plain
// modes; a region that ends above the last row, or a blank in colour, is
// repainted.
void Page::ScrollRows(int top, int bottom, int n, uint32_t blank) {
  if (top < vt_.first || bottom > kLastRow || top > bottom || n == 0) return;
  FlushText();
  const int height = bottom - top + 1;
  const int count = std::min(n < 0 ? -n : n, height);
  const int moved = height - count;
  const int from = n > 0 ? top + count : top;
  const int to = n > 0 ? top : top + count;
  if (moved > 0) {
    std::memmove(RowChars(to), RowChars(from), moved * kStorageColumns);
    std::memmove(RowAttrs(to), RowAttrs(from), moved * kStorageColumns * sizeof(uint32_t));
  }
  const int blank_first = n > 0 ? bottom - count + 1 : top;
  BlankRows(blank_first, blank_first + count - 1, blank);
  // The host's pixel scroll never moves row 0 (the 25-row layout repaints).
  if (bottom == kLastRow && blank == 0 && top > 0) {
    if (n > 0)
      host_.ScrollUp(top, count);
    else
      host_.ScrollDown(top, count);
  } else {
    host_.RedrawRect(top, 0, bottom, columns_ - 1);
  }
}

void Page::VtEraseInDisplay(int k) {
  if (k < 0 || k > 2) return;
  FlushText();
  const uint32_t blank = VtBlankWord();
  const int row = cursor_.row, col = cursor_.column, last = columns_ - 1;
  if (k == 0) {
    FillRow(row, col, last, ' ', blank);
    for (int r = row + 1; r <= kLastRow; ++r) FillRow(r, 0, last, ' ', blank);
  } else if (k == 1) {
    for (int r = vt_.first; r < row; ++r) FillRow(r, 0, last, ' ', blank);
    FillRow(row, 0, col, ' ', blank);
  } else {
    for (int r = vt_.first; r <= kLastRow; ++r) FillRow(r, 0, last, ' ', blank);
    // ANSI.SYS and the BBS terminals after it also home the cursor.
    if (mode_ == mode::Bbs) VtMoveCursor(vt_.first, 0);
  }
  host_.RedrawAll();
}

void Page::VtEraseInLine(int k) {
  if (k < 0 || k > 2) return;
  FlushText();
  const uint32_t blank = VtBlankWord();
  const int row = cursor_.row, col = cursor_.column, last = columns_ - 1;
  const int first = k == 0 ? col : 0;
  const int end = k == 1 ? col : last;
  FillRow(row, first, end, ' ', blank);
  host_.RedrawRect(row, first, row, end);
}

void Page::VtEraseChars(int n) {
  FlushText();
  const int row = cursor_.row, col = cursor_.column;
  const int end = std::min(col + std::max(n, 1), columns_) - 1;
  FillRow(row, col, end, ' ', VtBlankWord());
  vt_.wrap_pending = false;
  host_.RedrawRect(row, col, row, end);
}

void Page::VtSetRegion(int top, int bottom) {
  if (mode_ == mode::Bbs && bottom == kRows) VtUseRows25();
  const int rows = kRows - vt_.first;
  const int t = top <= 0 ? 1 : top;
  const int b = bottom <= 0 || bottom > rows ? rows : bottom;
  // A region of one row, or upside down, is refused as a VT102 does.
  if (t >= b) return;
  vt_.top = t - 1 + vt_.first;
  vt_.bottom = b - 1 + vt_.first;
  VtMoveCursor(vt_.origin ? vt_.top : vt_.first, 0);
}

void Page::VtUseRows25() {
  if (mode_ != mode::Bbs || vt_.first == 0) return;
  FlushText();
  std::memmove(RowChars(0), RowChars(1), kLastRow * kStorageColumns);
  std::memmove(RowAttrs(0), RowAttrs(1), kLastRow * kStorageColumns * sizeof(uint32_t));
  FillRow(kLastRow, 0, kStorageColumns - 1, ' ', attr::kBlankText);
  vt_.first = 0;
  // The full screen stays the full screen; a region keeps its host rows.
  vt_.top -= 1;
  if (vt_.bottom != kLastRow) vt_.bottom -= 1;
  cursor_.row = static_cast<int16_t>(cursor_.row - 1);
  vt_.saved.row = std::max(vt_.saved.row - 1, 0);
  modes_.saved_cursor.row = static_cast<int16_t>(std::max(modes_.saved_cursor.row - 1, 0));
  host_.RedrawAll();
}

void Page::VtShiftColumns(int n) {
  const int left = vt_.lr_margins ? vt_.left : 0;
  const int right = vt_.lr_margins ? vt_.right : columns_ - 1;
  const int width = right - left + 1;
  const int count = std::min(n < 0 ? -n : n, width);
  if (count == 0) return;
  FlushText();
  const uint32_t blank = VtBlankWord();
  for (int r = vt_.top; r <= vt_.bottom; ++r) {
    uint8_t* chars = RowChars(r) + left;
    uint32_t* attrs = RowAttrs(r) + left;
    const int moved = width - count;
    if (n > 0) {
      std::memmove(chars + count, chars, moved);
      std::memmove(attrs + count, attrs, moved * sizeof(uint32_t));
      FillRow(r, left, left + count - 1, ' ', blank);
    } else {
      std::memmove(chars, chars + count, moved);
      std::memmove(attrs, attrs + count, moved * sizeof(uint32_t));
      FillRow(r, right - count + 1, right, ' ', blank);
    }
  }
  host_.RedrawRect(vt_.top, left, vt_.bottom, right);
}

void Page::VtSetMargins(int left, int right) {
  const int l = left <= 0 ? 1 : left;
  const int r = right <= 0 || right > columns_ ? columns_ : right;
  if (l >= r) return;
  vt_.left = l - 1;
  vt_.right = r - 1;
  VtMoveCursor(vt_.origin ? vt_.top : vt_.first, vt_.origin ? vt_.left : 0);
}

void Page::VtAlignment() {
  FlushText();
  const uint32_t plain = 7u << attr::kForegroundShift;
  for (int r = vt_.first; r <= kLastRow; ++r) FillRow(r, 0, columns_ - 1, 'E', plain);
  vt_.top = vt_.first;
  vt_.bottom = kLastRow;
  VtMoveCursor(vt_.first, 0);
  host_.RedrawAll();
}

}  // namespace corvil::terminal
