#include "display/photo_table.h"

#include <algorithm>

#include "resources/ids.h"
#include "transfer/workerlink/photo_bitmap.h"

namespace corvil::display {
namespace {

constexpr int kPixelRowsPerTextRow = 10;
constexpr int kVideotexPixelsPerColumn = 8;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PhotoTable::PhotoTable(terminal::Page& page, Renderer& renderer)
    : page_(page), renderer_(renderer) {}

bool PhotoTable::Place(const uint8_t* header, size_t header_bytes, size_t pixel_bytes, int row,
                       int column) {
  current_ = -1;
  transfer::BitmapInfo info;
  if (!transfer::ParseBitmapHeader(header, header_bytes, info)) return false;
  const size_t bw = static_cast<size_t>(info.width), bh = static_cast<size_t>(info.height);
  // The rows must fit the buffer announced, and the whole within reason.
  if (pixel_bytes < bh * info.row_bytes() || bh > kMaxPhotoBytes ||
      header_bytes + pixel_bytes > kMaxPhotoBytes)
    return false;
  const glyphs::CellSize cs = renderer_.cell();
  const int64_t cw = cs.width, ch = cs.height;
  const int width = static_cast<int>((static_cast<int64_t>(bw) * ch / 10 + cw - 1) / cw);
  const int height = static_cast<int>((static_cast<int64_t>(bh) * ch / 10 + ch - 1) / ch);
  if (row == 0) row = 1;
  if (row < 0) row = row + terminal::Page::kRows - height;
  // A picture that fills the working area replaces all others.
  if (row == 1 && column == 0 && height == terminal::Page::kRows - 1 && width == page_.columns())
    Clear();

  auto photo = std::make_unique<Photo>();
  photo->pixels = QImage(static_cast<int>(bw), static_cast<int>(bh), QImage::Format_Indexed8);
  if (photo->pixels.isNull()) return false;
  photo->pixels.fill(0);
  QList<QRgb> colours(static_cast<qsizetype>(info.colours_used));
  for (int i = 0; i < static_cast<int>(info.colours_used); ++i)
    colours[i] = 0xFF000000u | transfer::HeaderColour(header, i);
  photo->pixels.setColorTable(colours);
  photo->header.assign(header, header + header_bytes);
  photo->top = row, photo->left = column, photo->height = height, photo->width = width;
  photo->bit_count = info.bit_count;
  photo->row_bytes = info.row_bytes();
  photo->order = ++placed_;
  const int slot = FreeSlot();
  slots_[slot] = std::move(photo);
  current_ = slot;
  return true;
}

int PhotoTable::FreeSlot() {
  int oldest = 0;
  for (int s = 0; s < kMaxPhotos; ++s) {
    if (!slots_[s]) return s;
    if (slots_[s]->order < slots_[oldest]->order) oldest = s;
  }
  const Photo& p = *slots_[oldest];
  const int top = p.top, left = p.left, bottom = p.top + p.height - 1, right = p.left + p.width - 1;
  page_.UntagPhotoCells(oldest + 1);
  Release(oldest);
  renderer_.RedrawRect(top, left, std::min(bottom, terminal::Page::kLastRow),
                       std::min(right, page_.columns() - 1));
  return oldest;
}

void PhotoTable::Release(int slot) {
  slots_[slot].reset();
  if (current_ == slot) current_ = -1;
}

void PhotoTable::PutRow(int number, const uint8_t* row, size_t bytes) {
  if (current_ < 0) return;
  Photo& p = *slots_[current_];
  if (number < 1 || number > p.pixels.height()) return;
  uint8_t* line = p.pixels.scanLine(number - 1);
  const int w = p.pixels.width();
  const size_t n = std::min(bytes, p.row_bytes);
  std::fill(line, line + w, 0);
  if (p.bit_count == 8) {
    std::copy(row, row + n, line);
  } else {
    for (size_t i = 0; i < n && 2 * i < static_cast<size_t>(w); ++i) {
      line[2 * i] = row[i] >> 4;
      if (2 * i + 1 < static_cast<size_t>(w)) line[2 * i + 1] = row[i] & 0x0F;
    }
  }
  p.last_row = number;
  if (number % kPixelRowsPerTextRow == 0)
    CompleteBand(current_, (number - 1) / kPixelRowsPerTextRow);
}

// The band of the last row received, when rows stopped in its middle: the
// picture's own last band, or the rows decoded before the worker stopped.
void PhotoTable::Finish() {
  if (current_ < 0) return;
  const Photo& p = *slots_[current_];
  if (p.last_row > 0 && p.last_row % kPixelRowsPerTextRow != 0)
    CompleteBand(current_, (p.last_row - 1) / kPixelRowsPerTextRow);
  current_ = -1;
}

void PhotoTable::CompleteBand(int slot, int band) {
  const Photo& p = *slots_[slot];
  const int row = p.top + band;
  if (band >= p.height || row < 0 || row >= terminal::Page::kRows) return;
  page_.TagPhotoCells(row, p.left, p.width, slot + 1);
  if (renderer_.minimised()) return;  // the restore repaints everything
  const int c1 = std::max(p.left, 0), c2 = std::min(p.left + p.width, page_.columns());
  Paint(renderer_.surface(), p, row, row + 1, c1, c2, renderer_.cell(), page_.mode());
}

void PhotoTable::Clear() {
  for (auto& s : slots_) s.reset();
  current_ = -1;
}

bool PhotoTable::Tagged(int slot, int r1, int r2, int c1, int c2) const {
  r1 = std::max(r1, 0), r2 = std::min(r2, terminal::Page::kRows);
  c1 = std::max(c1, 0), c2 = std::min(c2, page_.columns());
  for (int r = r1; r < r2; ++r)
    for (int c = c1; c < c2; ++c)
      if (page_.ShowsPhoto(r, c, slot + 1)) return true;
  return false;
}

void PhotoTable::DropStale() {
  for (int s = 0; s < kMaxPhotos; ++s) {
    if (!slots_[s]) continue;
    const Photo& p = *slots_[s];
    if (!Tagged(s, p.top, p.top + p.height, p.left, p.left + p.width)) Release(s);
  }
}

void PhotoTable::Draw(Surface& surface, const QRect& pixels, glyphs::CellSize cell, int mode) {
  const int cw = cell.width, ch = cell.height;
  const int right = pixels.x() + pixels.width(), bottom = pixels.y() + pixels.height();
  for (int s = 0; s < kMaxPhotos; ++s) {
    if (!slots_[s]) continue;
    const Photo& p = *slots_[s];
    const QRect on_screen(p.left * cw, p.top * ch, p.width * cw, p.height * ch);
    if (!on_screen.intersects(pixels)) continue;
    if (!Tagged(s, pixels.y() / ch, CeilDiv(bottom, ch), 0, CeilDiv(right, cw))) continue;
    const int c1 = std::max({p.left, pixels.x() / cw, 0});
    const int c2 = std::min({p.left + p.width, CeilDiv(right, cw), page_.columns()});
    const int r1 = std::max({p.top, pixels.y() / ch, 0});
    const int r2 = std::min({p.top + p.height, CeilDiv(bottom, ch), terminal::Page::kRows});
    if (c1 < c2 && r1 < r2) Paint(surface, p, r1, r2, c1, c2, cell, mode);
  }
}

// Cells r1..r2 - 1 by c1..c2 - 1 from the picture, each picture pixel
// stretched onto the cell size, each screen pixel taking the picture pixel
// it falls in. In 40 columns eight picture pixels make a column; in the
// 80-column modes the whole width goes onto the picture's columns.
void PhotoTable::Paint(Surface& surface, const Photo& p, int r1, int r2, int c1, int c2,
                       glyphs::CellSize cell, int mode) const {
  const int cw = cell.width, ch = cell.height;
  int sx, sw, dx, dw;
  if (mode == mode::Videotex40) {
    sx = (c1 - p.left) * kVideotexPixelsPerColumn, sw = (c2 - c1) * kVideotexPixelsPerColumn;
    dx = c1 * cw, dw = (c2 - c1) * cw;
  } else {
    sx = 0, sw = p.pixels.width();
    dx = p.left * cw, dw = p.width * cw;
  }
  const int sy = (r1 - p.top) * kPixelRowsPerTextRow, sh = (r2 - r1) * kPixelRowsPerTextRow;
  const int dy = r1 * ch, dh = (r2 - r1) * ch;
  if (dw <= 0 || dh <= 0) return;
  const QRect dest = QRect(dx, dy, dw, dh) & surface.rect();
  if (dest.isEmpty()) return;
  std::array<QRgb, 256> colours;
  colours.fill(0xFF000000u);
  const QList<QRgb> table = p.pixels.colorTable();
  std::copy_n(table.begin(), std::min<qsizetype>(table.size(), 256), colours.begin());
  QImage& image = surface.image();
  std::vector<int> columns(static_cast<size_t>(dest.width()));
  for (int x = dest.x(); x < dest.x() + dest.width(); ++x)
    columns[x - dest.x()] = sx + static_cast<int>(static_cast<int64_t>(x - dx) * sw / dw);
  for (int y = dest.y(); y < dest.y() + dest.height(); ++y) {
    const int src_y = sy + static_cast<int>(static_cast<int64_t>(y - dy) * sh / dh);
    if (src_y < 0 || src_y >= p.pixels.height()) continue;
    const uint8_t* src = p.pixels.constScanLine(src_y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = dest.x(); x < dest.x() + dest.width(); ++x) {
      const int src_x = columns[x - dest.x()];
      if (src_x < 0 || src_x >= p.pixels.width()) continue;
      out[x] = colours[src[src_x]];
    }
  }
  surface.AddDamage(dest);
}

bool PhotoTable::Shows(int number) const {
  return number >= 1 && number <= kMaxPhotos && slots_[number - 1] != nullptr;
}

int PhotoTable::count() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s != nullptr; }));
}

QRect PhotoTable::CellsOf(int number) const {
  if (!Shows(number)) return {};
  const Photo& p = *slots_[number - 1];
  return QRect(p.left, p.top, p.width, p.height);
}

}  // namespace corvil::display
