// Scrolling, insertion, deletion and erasing: the operations that move or
// blank whole stretches of cells.
#include <algorithm>
#include <cstring>

#include "terminal/page.h"

namespace corvil::terminal {

// Rows top..24 move up by n; n beyond the region only blanks it all, so it is
// cut to the region's height (the result is the same).
void Page::ScrollUp(int top, int n) {
  top = std::clamp(top, 1, kLastRow);
  n = std::min(n, kRows - top);
  if (n <= 0) return;
  FlushText();
  const int moved = kRows - top - n;
  if (moved > 0) {
    std::memmove(RowChars(top), RowChars(top + n), moved * kStorageColumns);
    std::memmove(RowAttrs(top), RowAttrs(top + n), moved * kStorageColumns * sizeof(uint32_t));
  }
  BlankRows(kRows - n, kLastRow, blank_word());
  host_.ScrollUp(top, n);
}

void Page::ScrollDown(int top, int n) {
  top = std::clamp(top, 1, kLastRow);
  n = std::min(n, kRows - top);
  if (n <= 0) return;
  FlushText();
  const int moved = kRows - top - n;
  if (moved > 0) {
    std::memmove(RowChars(top + n), RowChars(top), moved * kStorageColumns);
    std::memmove(RowAttrs(top + n), RowAttrs(top), moved * kStorageColumns * sizeof(uint32_t));
  }
  BlankRows(top, top + n - 1, blank_word());
  host_.ScrollDown(top, n);
}

// The vacated cells get spaces and keep their attribute words.
void Page::InsertChars(int n) {
  const int row = cursor_.row, col = cursor_.column;
  n = std::min(n, columns_ - col - 1);
  if (n <= 0) return;
  FlushText();
  uint8_t* chars = RowChars(row);
  uint32_t* attrs = RowAttrs(row);
  const int moved = columns_ - col - n;
  std::memmove(chars + col + n, chars + col, moved);
  std::memmove(attrs + col + n, attrs + col, moved * sizeof(uint32_t));
  std::memset(chars + col, ' ', n);
  host_.InsertCells(row, col, n);
  RepairRightHalf(row, col + n);
}

void Page::DeleteChars(int n) {
  const int row = cursor_.row, col = cursor_.column;
  n = std::min(n, columns_ - col);
  if (n <= 0) return;
  FlushText();
  uint8_t* chars = RowChars(row);
  uint32_t* attrs = RowAttrs(row);
  const int moved = columns_ - col - n;
  std::memmove(chars + col, chars + col + n, moved);
  std::memmove(attrs + col, attrs + col + n, moved * sizeof(uint32_t));
  std::memset(chars + columns_ - n, ' ', n);
  host_.DeleteCells(row, col, n);
  RepairRightHalf(row, col);
  RepairRightHalf(row, columns_ - n);
}

void Page::EraseInDisplay(int k) {
  if (k < 0 || k > 2) return;
  FlushText();
  // Row 0 is never erased.
  const int row = std::max<int>(cursor_.row, 1);
  const int col = cursor_.row == 0 ? 0 : cursor_.column;
  const int last = columns_ - 1;
  if (k == 0) {
    FillRow(row, col, last, ' ', 0);
    for (int r = row + 1; r <= kLastRow; ++r) FillRow(r, 0, last, ' ', 0);
  } else if (k == 1) {
    if (cursor_.row == 0) return;
    for (int r = 1; r < row; ++r) FillRow(r, 0, last, ' ', 0);
    FillRow(row, 0, col, ' ', 0);
    RepairRightHalf(row, col + 1);
  } else {
    for (int r = 1; r < kStorageRows; ++r) FillRow(r, 0, kStorageColumns - 1, ' ', 0);
    if (mode_ == mode::Bbs) cursor_ = Cursor{0, 1};
  }
  host_.RedrawAll();
}

void Page::EraseInLine(int k) {
  if (k < 0 || k > 2) return;
  FlushText();
  const int row = cursor_.row, col = cursor_.column;
  const int last = columns_ - 1;
  if (k == 0) {
    FillRow(row, col, last, ' ', 0);
    host_.RedrawRect(row, col, row, last);
  } else if (k == 1) {
    FillRow(row, 0, col, ' ', 0);
    host_.RedrawRect(row, 0, row, col);
    RepairRightHalf(row, col + 1);
  } else {
    FillRow(row, 0, kStorageColumns - 1, ' ', 0);
    host_.RedrawRect(row, 0, row, last);
  }
}

}  // namespace corvil::terminal
