#include "display/surface.h"

#include <algorithm>
#include <cstring>

namespace corvil::display {

void Surface::Resize(QSize size) {
  if (size.width() < 0 || size.height() < 0) size = QSize();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(qRgb(0, 0, 0));
  damage_ = image_.rect();
}

void Surface::Fill(const QRect& r, QRgb colour) {
  const QRect c = r & image_.rect();
  if (c.isEmpty()) return;
  for (int y = c.top(); y <= c.bottom(); ++y) std::fill_n(Line(y) + c.left(), c.width(), colour);
  damage_ |= c;
}

void Surface::Move(const QRect& source, QPoint delta) {
  // Only pixels that exist at both ends move.
  const QRect from = source & image_.rect() & image_.rect().translated(-delta);
  if (from.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
  auto row = [&](int y) {
    std::memmove(Line(y + delta.y()) + from.left() + delta.x(), Line(y) + from.left(), bytes);
  };
  if (delta.y() > 0)
    for (int y = from.bottom(); y >= from.top(); --y) row(y);
  else
    for (int y = from.top(); y <= from.bottom(); ++y) row(y);
  damage_ |= from.translated(delta);
}

void Surface::Invert(const QRect& r) {
  const QRect c = r & image_.rect();
  if (c.isEmpty()) return;
  for (int y = c.top(); y <= c.bottom(); ++y) {
    QRgb* p = Line(y) + c.left();
    for (int x = 0; x < c.width(); ++x) p[x] ^= 0x00FFFFFF;
  }
  damage_ |= c;
}

void Surface::PutGlyph(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row,
                       const QRect& clip, QRgb fg, QRgb bg) {
  const QRect area = QRect(at, QSize(glyph.width, glyph.height - first_row)) & clip & image_.rect();
  if (area.isEmpty()) return;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uint32_t bits = glyph.rows[y - at.y() + first_row];
    QRgb* p = Line(y);
    for (int x = area.left(); x <= area.right(); ++x)
      p[x] = (bits << (x - at.x())) & 0x80000000u ? fg : bg;
  }
  damage_ |= area;
}

void Surface::StretchGlyph(const uint8_t rows[10], int first_row, int row_count, const QRect& dest,
                           QRgb fg, QRgb bg) {
  first_row = std::clamp(first_row, 0, 9);
  row_count = std::clamp(row_count, 1, 10 - first_row);
  const QRect area = dest & image_.rect();
  if (area.isEmpty()) return;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uint8_t bits = rows[first_row + (y - dest.top()) * row_count / dest.height()];
    QRgb* p = Line(y);
    for (int x = area.left(); x <= area.right(); ++x)
      p[x] = (bits << ((x - dest.left()) * 8 / dest.width())) & 0x80 ? fg : bg;
  }
  damage_ |= area;
}

QRect Surface::TakeDamage() {
  const QRect d = damage_;
  damage_ = QRect();
  return d;
}

}  // namespace corvil::display
