// The client area as pixels: a QImage the renderer draws into and the main
// window shows. Every change adds to a damaged rectangle, which the window
// takes to know what to show again. Nothing here knows about the page.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

#include "display/glyph_bitmap.h"

namespace corvil::display {

class Surface {
 public:
  Surface() = default;
  explicit Surface(QSize size) { Resize(size); }

  // A new size, all black; the whole area is damaged.
  void Resize(QSize size);
  QSize size() const { return image_.size(); }
  QRect rect() const { return image_.rect(); }
  const QImage& image() const { return image_; }
  // For painting through a QPainter; the caller adds the damage.
  QImage& image() { return image_; }

  // All operations clip to the area.
  void Fill(const QRect& r, QRgb colour);
  // The pixels of `source` moved by `delta`; what is left behind keeps its
  // old pixels until the caller fills it.
  void Move(const QRect& source, QPoint delta);
  void Invert(const QRect& r);

  // Glyph pixels at `at`: lit pixels in `fg`, clear ones in `bg`, limited
  // to `clip`. Rows before `first_row` are skipped, so a double-height glyph
  // shows its lower half when drawn from its row `height / 2`.
  void PutGlyph(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row, const QRect& clip,
                QRgb fg, QRgb bg);
  // Rows first_row .. first_row + row_count - 1 of an 8 x 10 monochrome
  // glyph (one byte a row, most significant bit leftmost) stretched over
  // `dest`, pixel-exact: each destination pixel takes the glyph pixel it
  // falls in.
  void StretchGlyph(const uint8_t rows[10], int first_row, int row_count, const QRect& dest,
                    QRgb fg, QRgb bg);
  QRgb Pixel(int x, int y) const { return image_.pixel(x, y); }

  void AddDamage(const QRect& r) { damage_ |= r & image_.rect(); }
  // The bounding rectangle changed since the last call, then none.
  QRect TakeDamage();
  QRect damage() const { return damage_; }

 private:
  QRgb* Line(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }

  QImage image_;
  QRect damage_;
};

}  // namespace corvil::display
