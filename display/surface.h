// The client area as pixels: a QImage the renderer draws into and the main
// window shows. Every change adds to a damaged rectangle, which the window
// takes to know what to show again. Nothing here knows about the page.
//
// Rows are addressed through a table of the stored row of each row, so that
// scrolling a band turns the band's entries and copies no pixels. The window
// paints straight from the stored rows (Paint); whoever reads image() gets
// the rows in order again.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/glyph_bitmap.h"

class QPainter;

namespace corvil::display {

class Surface {
 public:
  Surface() = default;
  explicit Surface(QSize size) { Resize(size); }

  // A new size, all black; the whole area is damaged.
  void Resize(QSize size);
  QSize size() const { return image_.size(); }
  QRect rect() const { return image_.rect(); }
  // The image, its rows in order. Copies of it may be kept: the next
  // drawing takes the pixels afresh.
  const QImage& image() const {
    DrawHeld();
    Settle();
    return image_;
  }
  // For painting through a QPainter; the caller adds the damage. Only
  // Resize changes the size: the image is never replaced through this.
  QImage& image() {
    DrawHeld();
    Settle();
    return image_;
  }

  // All operations clip to the area.
  void Fill(const QRect& r, QRgb colour);
  // The pixels of `source` moved by `delta`; what is left behind keeps its
  // old pixels until the caller fills it.
  void Move(const QRect& source, QPoint delta);
  void Invert(const QRect& r);
  // The pixels of `part` of `source` (Format_RGB32) with its top left corner
  // at `at`.
  void PutImage(const QImage& source, const QRect& part, QPoint at);
  // `count` cells side by side from `at`, each `width` x `height` pixels
  // stored row after row.
  void PutCells(const QRgb* const* cells, int count, int width, int height, QPoint at);
  // Rows y0 .. y1 - 1, the whole width, moved by `dy` rows (down when
  // positive); the rows uncovered in the band are filled with `fill`.
  void Scroll(int y0, int y1, int dy, QRgb fill) {
    DrawHeld();
    ScrollRows(y0, y1, dy, fill);
  }
  // The same, the held drawing kept held: its owner moves it with the rows.
  void ScrollKeepingHeld(int y0, int y1, int dy, QRgb fill) { ScrollRows(y0, y1, dy, fill); }

  // Drawing that the surface's client holds back (text that the next lines
  // would scroll away before anyone sees it): `draw` does it, before
  // anything else reads, shows or changes the pixels, so that no one can
  // tell it was held. Hold says that some is held.
  void SetHeldDrawing(std::function<void()> draw) { draw_held_ = std::move(draw); }
  void Hold() { held_ = true; }
  void DrawHeld() const {
    if (!held_ || !draw_held_) return;
    held_ = false;
    draw_held_();
  }

  // Glyph pixels at `at`: lit pixels in `fg`, clear ones in `bg`, limited
  // to `clip`. Rows before `first_row` are skipped, so a double-height glyph
  // shows its lower half when drawn from its row `height / 2`.
  void PutGlyph(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row, const QRect& clip,
                QRgb fg, QRgb bg);
  // The same for a glyph that fills a page cell: `count` rows from `rows`,
  // `width` (1-32) pixels wide, at (x, y), checked against the area once.
  void PutCellRows(const uint32_t* rows, int width, int x, int y, int count, QRgb fg, QRgb bg) {
    DrawHeld();
    if (x < 0 || y < 0 || x + width > width_ || y + count > height_ || count <= 0 || width <= 0)
      return PutRowsClipped(rows, width, x, y, count, fg, bg);
    PutGlyphRows(width, x, y, rows, count, 0, fg, bg);
    AddDamage(Box{x, y, x + width, y + count});
  }
  void PutCellGlyph(const glyphs::GlyphBitmap& glyph, int x, int y, int first_row, int count,
                    QRgb fg, QRgb bg) {
    if (first_row < 0 || first_row + count > glyph.height)
      return PutGlyph(glyph, QPoint(x, y), first_row, QRect(x, y, glyph.width, count), fg, bg);
    PutCellRows(glyph.rows.data() + first_row, glyph.width, x, y, count, fg, bg);
  }
  // The same, lit pixels only: the background is left as it is.
  void PutGlyphLit(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row, const QRect& clip,
                   QRgb fg);
  // Rows first_row .. first_row + row_count - 1 of an 8 x 10 monochrome
  // glyph (one byte a row, most significant bit leftmost) stretched over
  // `dest`, pixel-exact: each destination pixel takes the glyph pixel it
  // falls in.
  void StretchGlyph(const uint8_t rows[10], int first_row, int row_count, const QRect& dest,
                    QRgb fg, QRgb bg);
  QRgb Pixel(int x, int y) const {
    DrawHeld();
    if (y < 0 || y >= height_) return image_.pixel(x, y);
    Unblank(y, y + 1);
    return image_.pixel(x, rows_[y]);
  }
  // Draws the part `r` of the area at the same place with `p`, from the rows
  // as they are stored: what a window shows, without a copy in between.
  // What lies outside the area is black.
  void Paint(QPainter& p, const QRect& r) const;

  void AddDamage(const QRect& r) {
    DrawHeld();
    AddDamage(Clip(r));
  }
  // The bounding rectangle changed since the last call, then none.
  QRect TakeDamage();
  QRect damage() const;

 private:
  // The pixels, kept between operations: QImage::bits checks for sharing
  // on every call. Any access to the image from outside drops them, since
  // the image may be shared from then on.
  struct Pixels {
    uchar* bits;
    qsizetype stride;
    const int* rows;  // the stored row of each row
    QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(bits + rows[y] * stride); }
  };
  Pixels Lines() const {
    if (!bits_) bits_ = image_.bits(), stride_ = image_.bytesPerLine();
    return {bits_, stride_, rows_.data()};
  }
  // The rows a scroll uncovered are filled when they are next drawn on, shown
  // or read: mostly text covers them first, and only what it leaves is
  // filled. Unblank fills what is pending on rows y0 .. y1 - 1; UnblankFor
  // comes before x0 .. x1 - 1 of those rows is drawn over.
  void Unblank(int y0, int y1) const {
    if (blank_rows_ > 0) UnblankRows(y0, y1, width_, width_);
  }
  void UnblankFor(int y0, int y1, int x0, int x1) const {
    if (blank_rows_ > 0) UnblankRows(y0, y1, x0, x1);
  }
  void UnblankRows(int y0, int y1, int x0, int x1) const;
  void ScrollRows(int y0, int y1, int dy, QRgb fill);
  void PutRowsClipped(const uint32_t* rows, int width, int x, int y, int count, QRgb fg, QRgb bg);
  // `count` glyph rows `width` pixels wide at (x, y), inside the area.
  void PutGlyphRows(int width, int x, int y, const uint32_t* rows, int count, int shift, QRgb fg,
                    QRgb bg);
  // The rows back in order, the pixels dropped.
  void Settle() const;
  // Calls `f(y, stored, n)` for the pieces of rows y0 .. y1 - 1 that are
  // stored one after the other: n rows from row y, stored from `stored`.
  template <typename F>
  void ForEachStoredPiece(int y0, int y1, F f) const {
    for (int y = y0; y < y1;) {
      const int stored = rows_[y];
      int n = 1;
      while (y + n < y1 && rows_[y + n] == stored + n) ++n;
      f(y, stored, n);
      y += n;
    }
  }

  // Rectangles as edges, end exclusive: the drawing of every cell clips
  // and adds damage, and the QRect operators are calls into the library.
  struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    Box operator&(const Box& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
  };
  static Box BoxOf(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
  Box Clip(const QRect& r) const { return BoxOf(r) & Box{0, 0, width_, height_}; }
  void AddDamage(const Box& b) {
    if (b.empty()) return;
    if (damage_.empty()) {
      damage_ = b;
    } else {
      damage_ = {std::min(damage_.x0, b.x0), std::min(damage_.y0, b.y0), std::max(damage_.x1, b.x1),
                 std::max(damage_.y1, b.y1)};
    }
  }

  mutable QImage image_;
  mutable uchar* bits_ = nullptr;
  mutable qsizetype stride_ = 0;
  // The stored row of each row, and whether that is the row itself.
  mutable std::vector<int> rows_;
  mutable bool in_order_ = true;
  // By stored row: the pixels from `from` to the right edge are still to be
  // filled with `colour` (`from` is the width when none are).
  struct Blank {
    int from;
    QRgb colour;
  };
  mutable std::vector<Blank> blank_;
  mutable int blank_rows_ = 0;  // rows with pixels still to be filled
  // The image's size, read for every clip: QImage reads it through a call.
  int width_ = 0, height_ = 0;
  Box damage_{0, 0, 0, 0};
  std::function<void()> draw_held_;
  mutable bool held_ = false;
};

}  // namespace corvil::display
