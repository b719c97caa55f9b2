// Writing in the 80-column modes, and the text run: consecutive characters
// of one attribute word on one row are drawn with one request while more
// input waits.
#include "terminal/page.h"

namespace corvil::terminal {

namespace {

uint8_t LineDrawing(uint8_t c) {
  if (c == 'a' || c == '~') return 0x80;
  if ((c >= 'j' && c <= 'n') || (c >= 't' && c <= 'w')) return '+';
  if (c == 'q') return '-';
  if (c == 'x') return '|';
  return c;
}

uint8_t French(uint8_t c) {
  switch (c) {
    case '#':
      return 0xA3;
    case '@':
      return 0xE0;
    case '[':
      return 0xB0;
    case '\\':
      return 0xE7;
    case ']':
      return 0xA7;
    case '{':
      return 0xE9;
    case '}':
      return 0xE8;
    case '|':
      return 0xF9;
    case '~':
      return '"';
    default:
      return c;
  }
}

}  // namespace

void Page::PutTextChar(uint8_t code) {
  if (modes_.transparency) return;
  if (modes_.line_drawing)
    code = LineDrawing(code);
  else if (modes_.french)
    code = French(code);
  if (modes_.insert) InsertChars(1);
  Rendition& r = rendition_;
  r.background_pending = false;
  const int row = cursor_.row, col = cursor_.column;
  StoreTextCell(row, col, code, TextWord());
  if (modes_.line_drawing) FlushText();

  r.last_char = code;
  if (row == 0) {
    if (col < columns_ - 1) ++cursor_.column;
  } else if (col + 1 < columns_) {
    ++cursor_.column;
  } else if (mode_ != mode::Videotex80) {
    cursor_.column = 0;
    if (row < kLastRow) {
      ++cursor_.row;
    } else if (modes_.roll) {
      ScrollUp(1, 1);
    } else {
      cursor_.row = 1;
    }
  }
}

uint32_t Page::TextWord() const {
  const Rendition& r = rendition_;
  return (r.inverse ? attr::kInverse : 0) | (r.underline ? attr::kUnderline : 0) |
         (static_cast<uint32_t>(r.foreground & 15) << attr::kForegroundShift) |
         (static_cast<uint32_t>(r.background & 7) << attr::kBackgroundShift);
}

void Page::StoreTextCell(int row, int col, uint8_t code, uint32_t word) {
  const int i = row * kStorageColumns + col;
  buffer_->chars[i] = code;
  buffer_->attrs[i] = word;
  if (run_length_ && (word != run_word_ || row != run_row_ || col < run_column_ + run_length_))
    FlushText();
  if (run_length_ == 0) {
    run_row_ = row;
    run_column_ = col;
    run_word_ = word;
  }
  run_length_ = col - run_column_ + 1;
}

void Page::FlushText() {
  if (run_length_ == 0) return;
  const int length = run_length_;
  run_length_ = 0;
  host_.DrawText(run_row_, run_column_, length);
}

}  // namespace corvil::terminal
