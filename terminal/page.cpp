// Page storage, cursor, status-row return state, clearing, resets, mode
// changes and downloadable glyphs.
#include "terminal/page.h"

#include <algorithm>
#include <cstring>

namespace corvil::terminal {

Page::Page(Host& host, int mode) : host_(host), buffer_(std::make_unique<Buffer>()) {
  InitState(mode);
}

// The state a change to `mode` leaves, built without calling the host (the
// host may still be under construction).
void Page::InitState(int mode) {
  mode_ = (mode >= mode::Videotex40 && mode <= mode::Bbs) ? mode : mode::Videotex40;
  columns_ = ColumnsOf(mode_);
  const bool text = !videotex40();
  std::memset(buffer_->chars, ' ', sizeof buffer_->chars);
  std::fill(std::begin(buffer_->attrs), std::end(buffer_->attrs), 0u);
  BlankRows(0, kLastRow, blank_word());
  cursor_ = Cursor{0, 1};
  rendition_ = Rendition{};
  rendition_.background_pending = text;
  modes_ = Modes{};
  modes_.roll = text;
  modes_.cursor_visible = text;
  vt_ = VtModes{};
  return_ = ReturnState{cursor_, rendition_};
}

void Page::BlankRows(int first, int last, uint32_t word) {
  for (int r = first; r <= last; ++r) FillRow(r, 0, kStorageColumns - 1, ' ', word);
}

void Page::FillRow(int row, int first, int last, uint8_t ch, uint32_t word) {
  if (first > last) return;
  std::memset(RowChars(row) + first, ch, last - first + 1);
  std::fill(RowAttrs(row) + first, RowAttrs(row) + last + 1, word);
}

void Page::MoveCursor(int row, int col) {
  cursor_.row = static_cast<int16_t>(std::clamp(row, 0, kLastRow));
  cursor_.column = static_cast<int16_t>(std::clamp(col, 0, columns_ - 1));
}

void Page::SaveReturnState() { return_ = ReturnState{cursor_, rendition_}; }

void Page::RestoreReturnState() {
  // The saved position was on the page when it was taken; clamp in case the
  // geometry changed since.
  MoveCursor(return_.cursor.row, return_.cursor.column);
  rendition_ = return_.rendition;
}

void Page::ResetRendition(Rendition& r) const {
  r.foreground = 7;
  r.background = 0;
  r.form = kFormNormal;
  r.inverse = false;
  r.underline = false;
  r.background_pending = false;
  r.underline_pending = false;
}

void Page::Home() {
  cursor_ = Cursor{0, 1};
  return_.cursor = cursor_;
  if (videotex40()) {
    ResetRendition(rendition_);
    ResetRendition(return_.rendition);
  }
}

void Page::ClearPage() {
  const bool text = !videotex40();
  cursor_ = Cursor{0, 1};
  host_.PageClearing();
  const uint8_t last = ' ';
  Rendition cleared;
  cleared.last_char = last;
  cleared.background_pending = text;
  rendition_ = cleared;
  return_ = ReturnState{cursor_, cleared};
  modes_.transparency = false;
  if (text) {
    modes_.bold = 0;
    modes_.roll = true;
    run_length_ = 0;
    BlankRows(1, kStorageRows - 1, attr::kBlankText);
  } else {
    FillRow(1, 0, kStorageColumns - 1, ' ', attr::kBlankVideotex);
    for (int r = 2; r <= kLastRow; ++r)
      std::memcpy(RowAttrs(r), RowAttrs(1), kStorageColumns * sizeof(uint32_t));
    std::memset(RowChars(2), ' ', (kStorageRows - 2) * kStorageColumns);
  }
  host_.RedrawAll();
  SyncCaret();
}

void Page::ResetPage() {
  host_.PageResetting();
  vt_ = VtModes{};
  cursor_ = Cursor{0, 1};
  return_.cursor = cursor_;
  if (videotex40()) {
    modes_.roll = false;
    FillRow(0, 0, kStorageColumns - 1, ' ', attr::kBlankVideotex);
    rendition_.foreground = return_.rendition.foreground = 7;
    rendition_.form = return_.rendition.form = kFormNormal;
    ClearPage();
  } else {
    FillRow(0, 0, kStorageColumns - 1, ' ', attr::kBlankText);
    ClearPage();
    modes_.cursor_visible = true;
    SyncCaret();
  }
}

void Page::SwitchMode(int mode) {
  if (mode < mode::Videotex40 || mode > mode::Bbs) return;
  mode_ = mode;
  columns_ = ColumnsOf(mode);
  run_length_ = 0;
  modes_.insert = false;
  modes_.keyboard_insert = false;
  if (videotex40()) {
    modes_.roll = false;
    modes_.cursor_visible = false;
  } else {
    modes_.g0_downloadable = modes_.g1_downloadable = false;
    modes_.pattern_target = 0;
    modes_.roll = true;
    modes_.line_drawing = false;
    modes_.french = false;
    modes_.cursor_visible = true;
  }
  ResetPage();
  host_.ModeChanged(mode);
  SyncCaret();
}

void Page::TerminalReset() {
  if (!videotex40()) SwitchMode(mode::Videotex40);
  modes_.cursor_visible = false;
  modes_.insert = false;
  modes_.keyboard_insert = false;
  modes_.roll = false;
  modes_.pattern_target = 0;
  modes_.g0_downloadable = modes_.g1_downloadable = false;
  SyncCaret();
}

void Page::DefineGlyph(int set, int code, const uint8_t p[14]) {
  if (set < 0 || set > 1 || code <= 0x20 || code >= 0x7F) return;
  Glyph& g = glyphs_[GlyphSlot(set, code)];
  for (int i = 0; i < 3; ++i) {
    const uint8_t* q = p + 4 * i;
    g.rows[3 * i] = static_cast<uint8_t>((q[0] << 2) | (q[1] >> 4));
    g.rows[3 * i + 1] = static_cast<uint8_t>(((q[1] & 0x0F) << 4) | (q[2] >> 2));
    g.rows[3 * i + 2] = static_cast<uint8_t>(((q[2] & 0x03) << 6) | q[3]);
  }
  g.rows[9] = static_cast<uint8_t>((p[12] << 2) | (p[13] >> 4));
  g.defined = true;
  host_.GlyphDefined(set, code);
}

void Page::TagPhotoCells(int row, int left, int width, int number) {
  if (row < 0 || row >= kRows || number < 1 || number > 63) return;
  uint32_t* line = RowAttrs(row);
  const uint32_t tag = attr::kPhoto | static_cast<uint32_t>(number) << attr::kPhotoNumberShift;
  for (int j = std::max(0, -left); j < width && left + j < columns_; ++j) {
    uint32_t& a = line[left + j];
    a = (a & 0xFFFFu) | tag | static_cast<uint32_t>(j & 0xFF) << attr::kPhotoColumnShift;
  }
}

void Page::UntagPhotoCells(int number) {
  for (int row = 0; row < kRows; ++row) {
    uint32_t* line = RowAttrs(row);
    for (int col = 0; col < columns_; ++col)
      if (ShowsPhoto(row, col, number)) line[col] &= 0xFFFFu;
  }
}

// A right half whose left neighbour is no longer double width would never be
// drawn; it becomes an ordinary cell showing its character. That cell loses
// its width, so a right half after it needs the same repair.
void Page::RepairRightHalf(int row, int col) {
  uint32_t* line = RowAttrs(row);
  for (; col < columns_; ++col) {
    uint32_t& a = line[col];
    if (!(a & attr::kRightHalf)) return;
    if (col > 0 && attr::IsDoubleWidth(attr::FormOf(line[col - 1]))) return;
    a &= ~attr::kRightHalf;
    const int form = attr::FormOf(a);
    if (attr::IsDoubleWidth(form)) {
      a = (a & ~attr::kFormMask) | (static_cast<uint32_t>(form - 1) << attr::kFormShift);
    }
    host_.DrawCell(row, col);
  }
}

}  // namespace corvil::terminal
