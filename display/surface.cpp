#include "display/surface.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvil::display {

namespace {

// Four pixels a store where the processor has it: a cell row is 8 to 32
// pixels, and a plain loop stores one at a time.
void FillPixels(QRgb* p, int n, QRgb colour) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
  for (; i < n; ++i) p[i] = colour;
}

}  // namespace

void Surface::Resize(QSize size) {
  if (size.width() < 0 || size.height() < 0) size = QSize();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(qRgb(0, 0, 0));
  damage_ = {0, 0, 0, 0};
  AddDamage(image_.rect());
}

void Surface::Fill(const QRect& r, QRgb colour) {
  const Box c = Clip(r);
  if (c.empty()) return;
  const Pixels px = Lines();
  for (int y = c.y0; y < c.y1; ++y) FillPixels(px.Line(y) + c.x0, c.x1 - c.x0, colour);
  AddDamage(c);
}

void Surface::Move(const QRect& source, QPoint delta) {
  // Only pixels that exist at both ends move.
  const QRect from = source & image_.rect() & image_.rect().translated(-delta);
  if (from.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
  const Pixels px = Lines();
  auto row = [&](int y) {
    std::memmove(px.Line(y + delta.y()) + from.left() + delta.x(), px.Line(y) + from.left(), bytes);
  };
  if (delta.y() > 0)
    for (int y = from.bottom(); y >= from.top(); --y) row(y);
  else
    for (int y = from.top(); y <= from.bottom(); ++y) row(y);
  AddDamage(from.translated(delta));
}

void Surface::Invert(const QRect& r) {
  const QRect c = r & image_.rect();
  if (c.isEmpty()) return;
  const Pixels px = Lines();
  for (int y = c.top(); y <= c.bottom(); ++y) {
    QRgb* p = px.Line(y) + c.left();
    for (int x = 0; x < c.width(); ++x) p[x] ^= 0x00FFFFFF;
  }
  AddDamage(c);
}

namespace {

// For each group of four pixels (a nibble of a glyph row, leftmost pixel in
// its high bit), the mask that selects the foreground of each.
constexpr std::array<std::array<uint32_t, 4>, 16> kNibbleMasks = [] {
  std::array<std::array<uint32_t, 4>, 16> m{};
  for (int n = 0; n < 16; ++n)
    for (int i = 0; i < 4; ++i) m[n][i] = (n >> (3 - i)) & 1 ? 0xFFFFFFFFu : 0;
  return m;
}();

}  // namespace

void Surface::PutGlyph(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row,
                       const QRect& clip, QRgb fg, QRgb bg) {
  const Box area = Box{at.x(), at.y(), at.x() + glyph.width, at.y() + glyph.height - first_row} &
                   Clip(clip);
  if (area.empty()) return;
  const Pixels px = Lines();
  const int width = area.x1 - area.x0;
  const int shift = area.x0 - at.x();
  const QRgb diff = fg ^ bg;
  for (int y = area.y0; y < area.y1; ++y) {
    uint32_t bits = glyph.rows[y - at.y() + first_row] << shift;
    QRgb* p = px.Line(y) + area.x0;
    if (bits == 0) {
      FillPixels(p, width, bg);
      continue;
    }
    int x = 0;
#if defined(__SSE2__)
    const __m128i bgv = _mm_set1_epi32(static_cast<int>(bg));
    const __m128i diffv = _mm_set1_epi32(static_cast<int>(diff));
    for (; x + 4 <= width; x += 4, bits <<= 4) {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbleMasks[bits >> 28].data()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_xor_si128(bgv, _mm_and_si128(diffv, m)));
    }
#else
    for (; x + 4 <= width; x += 4, bits <<= 4) {
      const auto& m = kNibbleMasks[bits >> 28];
      p[x] = bg ^ (diff & m[0]);
      p[x + 1] = bg ^ (diff & m[1]);
      p[x + 2] = bg ^ (diff & m[2]);
      p[x + 3] = bg ^ (diff & m[3]);
    }
#endif
    for (; x < width; ++x, bits <<= 1) p[x] = bg ^ (diff & (0u - (bits >> 31)));
  }
  AddDamage(area);
}

void Surface::PutGlyphLit(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row,
                          const QRect& clip, QRgb fg) {
  const Box area = Box{at.x(), at.y(), at.x() + glyph.width, at.y() + glyph.height - first_row} &
                   Clip(clip);
  if (area.empty()) return;
  const Pixels px = Lines();
  const int width = area.x1 - area.x0;
  const int shift = area.x0 - at.x();
  // The bits of the clipped width, leftmost pixel highest.
  const uint32_t keep = width >= 32 ? ~0u : ~(~0u >> width);
  for (int y = area.y0; y < area.y1; ++y) {
    uint32_t bits = (glyph.rows[y - at.y() + first_row] << shift) & keep;
    QRgb* p = px.Line(y) + area.x0;
    while (bits) {
      const int x = std::countl_zero(bits);
      p[x] = fg;
      bits &= ~(0x80000000u >> x);
    }
  }
  AddDamage(area);
}

void Surface::StretchGlyph(const uint8_t rows[10], int first_row, int row_count, const QRect& dest,
                           QRgb fg, QRgb bg) {
  first_row = std::clamp(first_row, 0, 9);
  row_count = std::clamp(row_count, 1, 10 - first_row);
  const Box area = Clip(dest);
  if (area.empty()) return;
  // The glyph bit of each destination column.
  std::array<uint8_t, 64> column_bit{};
  const int width = std::min(area.x1 - area.x0, static_cast<int>(column_bit.size()));
  for (int x = 0; x < width; ++x)
    column_bit[x] = static_cast<uint8_t>(0x80 >> ((area.x0 + x - dest.left()) * 8 / dest.width()));
  const Pixels px = Lines();
  for (int y = area.y0; y < area.y1; ++y) {
    const uint8_t bits = rows[first_row + (y - dest.top()) * row_count / dest.height()];
    QRgb* p = px.Line(y) + area.x0;
    for (int x = 0; x < width; ++x) p[x] = bits & column_bit[x] ? fg : bg;
  }
  AddDamage(area);
}

QRect Surface::damage() const {
  if (damage_.empty()) return QRect();
  return QRect(damage_.x0, damage_.y0, damage_.x1 - damage_.x0, damage_.y1 - damage_.y0);
}

QRect Surface::TakeDamage() {
  const QRect d = damage();
  damage_ = {0, 0, 0, 0};
  return d;
}

}  // namespace corvil::display
