#include "display/surface.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CORVIL_AVX2_PATHS 1
#endif

namespace corvil::display {

namespace {

#if defined(CORVIL_AVX2_PATHS)
// Eight pixels a store on the processors that have it (chosen when running:
// the build targets every x86-64).
// Read once at load time: a guarded local would be tested on every glyph.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
bool HasAvx2() { return kHasAvx2; }

__attribute__((target("avx2"))) void FillPixelsAvx2(QRgb* p, int n, QRgb colour) {
  // No lambda here: it would not share the function's target.
  const __m256i v = _mm256_set1_epi32(static_cast<int>(colour));
  __m256i* q = reinterpret_cast<__m256i*>(p);
  int i = 0;
  for (; i + 32 <= n; i += 32, q += 4) {
    _mm256_storeu_si256(q, v);
    _mm256_storeu_si256(q + 1, v);
    _mm256_storeu_si256(q + 2, v);
    _mm256_storeu_si256(q + 3, v);
  }
  for (; i + 8 <= n; i += 8, ++q) _mm256_storeu_si256(q, v);
  if (i + 4 <= n)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm256_castsi256_si128(v)), i += 4;
  for (; i < n; ++i) p[i] = colour;
}
#endif

// Four pixels a store where the processor has it, sixteen a turn of the
// loop: a cell row is 8 to 32 pixels, a cleared row the page's width.
void FillPixels(QRgb* p, int n, QRgb colour) {
#if defined(CORVIL_AVX2_PATHS)
  if (n >= 32 && HasAvx2()) return FillPixelsAvx2(p, n, colour);
#endif
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
  auto put = [&](int at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at), v); };
  for (; i + 16 <= n; i += 16) put(i), put(i + 4), put(i + 8), put(i + 12);
  for (; i + 4 <= n; i += 4) put(i);
#endif
  for (; i < n; ++i) p[i] = colour;
}

// A cell row of 8 to 32 pixels: four a store, without a library call for
// so few.
void CopyPixels(QRgb* to, const QRgb* from, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
  for (; i < n; ++i) to[i] = from[i];
}

#if defined(CORVIL_AVX2_PATHS)
// The rows at `offset` of `count` cells side by side from `to`, each in
// groups of eight pixels (`groups` a multiple of eight).
__attribute__((target("avx2"))) void CellRowsAvx2(QRgb* to, const QRgb* const* cells, int count,
                                                  int offset, int width, int groups) {
  for (int k = 0; k < count; ++k, to += width) {
    const QRgb* from = cells[k] + offset;
    for (int i = 0; i < groups; i += 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
  }
}
#endif

// `n` pixels, a multiple of four.
void CopyGroups(QRgb* to, const QRgb* from, int n) {
#if defined(__SSE2__)
  for (int i = 0; i < n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
  std::memcpy(to, from, static_cast<size_t>(n) * sizeof(QRgb));
#endif
}

}  // namespace

void Surface::Resize(QSize size) {
  DrawHeld();
  if (size.width() < 0 || size.height() < 0) size = QSize();
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(qRgb(0, 0, 0));
  bits_ = nullptr;
  width_ = image_.width(), height_ = image_.height();
  rows_.resize(static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) rows_[y] = y;
  in_order_ = true;
  blank_.assign(static_cast<size_t>(height_), Blank{width_, 0});
  blank_rows_ = 0;
  damage_ = {0, 0, 0, 0};
  AddDamage(image_.rect());
}

void Surface::UnblankRows(int y0, int y1, int x0, int x1) const {
  y0 = std::max(y0, 0), y1 = std::min(y1, height_);
  const Pixels px = Lines();
  for (int y = y0; y < y1; ++y) {
    Blank& b = blank_[rows_[y]];
    if (b.from >= width_) continue;
    if (x0 > b.from) FillPixels(px.Line(y) + b.from, std::min(x0, width_) - b.from, b.colour);
    b.from = std::max(b.from, x1);
    if (b.from >= width_) b.from = width_, --blank_rows_;
  }
}

void Surface::Fill(const QRect& r, QRgb colour) {
  DrawHeld();
  const Box c = Clip(r);
  if (c.empty()) return;
  UnblankFor(c.y0, c.y1, c.x0, c.x1);
  const Pixels px = Lines();
  for (int y = c.y0; y < c.y1; ++y) FillPixels(px.Line(y) + c.x0, c.x1 - c.x0, colour);
  AddDamage(c);
}

void Surface::Move(const QRect& source, QPoint delta) {
  DrawHeld();
  // Only pixels that exist at both ends move.
  const QRect from = source & image_.rect() & image_.rect().translated(-delta);
  if (from.isEmpty()) return;
  const size_t bytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
  Unblank(from.top(), from.bottom() + 1);
  Unblank(from.top() + delta.y(), from.bottom() + 1 + delta.y());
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

void Surface::Settle() const {
  Unblank(0, height_);
  if (!in_order_) {
    // In place, through bits(): a copy taken from image() is detached from
    // first and keeps its pixels, and a painter on the image keeps its image.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const std::vector<uchar> stored(bits, bits + static_cast<size_t>(height_) * stride);
    for (int y = 0; y < height_; ++y) {
      std::memcpy(bits + y * stride, stored.data() + rows_[y] * stride,
                  static_cast<size_t>(stride));
      rows_[y] = y;
    }
    in_order_ = true;
  }
  bits_ = nullptr;
}

void Surface::Paint(QPainter& p, const QRect& r) const {
  DrawHeld();
  if (!image_.rect().contains(r)) p.fillRect(r, Qt::black);
  const QRect c = r & image_.rect();
  if (c.isEmpty()) return;
  Unblank(c.top(), c.bottom() + 1);
  ForEachStoredPiece(c.top(), c.bottom() + 1, [&](int y, int stored, int n) {
    p.drawImage(QRect(c.left(), y, c.width(), n), image_, QRect(c.left(), stored, c.width(), n));
  });
}

void Surface::ScrollRows(int y0, int y1, int dy, QRgb fill) {
  y0 = std::max(y0, 0), y1 = std::min(y1, height_);
  if (y0 >= y1 || dy == 0 || width_ <= 0) return;
  const int band = y1 - y0, k = std::abs(dy);
  if (k >= band) return Fill(QRect(0, y0, width_, band), fill);
  // The band's rows turn by `dy` in the table; the rows uncovered are the
  // ones that fell off its other end.
  const auto first = rows_.begin() + y0, last = rows_.begin() + y1;
  std::rotate(first, dy < 0 ? first + k : last - k, last);
  in_order_ = false;
  for (int y = dy < 0 ? y1 - k : y0, n = 0; n < k; ++y, ++n) {
    Blank& b = blank_[rows_[y]];
    if (b.from >= width_) ++blank_rows_;
    b = Blank{0, fill};
  }
  AddDamage(Box{0, y0, width_, y1});
}

void Surface::PutImage(const QImage& source, const QRect& part, QPoint at) {
  DrawHeld();
  const QRect from = part & source.rect();
  const QPoint shift = at - part.topLeft();  // from the source to the surface
  const Box c = Clip(from.translated(shift));
  if (c.empty()) return;
  const size_t bytes = static_cast<size_t>(c.x1 - c.x0) * sizeof(QRgb);
  UnblankFor(c.y0, c.y1, c.x0, c.x1);
  const Pixels px = Lines();
  for (int y = c.y0; y < c.y1; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y - shift.y()));
    std::memcpy(px.Line(y) + c.x0, line + c.x0 - shift.x(), bytes);
  }
  AddDamage(c);
}

void Surface::PutCells(const QRgb* const* cells, int count, int width, int height, QPoint at) {
  DrawHeld();
  const Box whole{at.x(), at.y(), at.x() + count * width, at.y() + height};
  const Box c = whole & Box{0, 0, width_, height_};
  if (c.empty() || count <= 0 || width <= 0) return;
  UnblankFor(c.y0, c.y1, c.x0, c.x1);
  const Pixels px = Lines();
  if (c.x0 == whole.x0 && c.x1 == whole.x1) {
    // The whole width of the run: cell after cell, no cell cut. A cell row
    // goes in whole groups of four pixels, its last group reaching into the
    // next cell, which is written after it; only the run's last cell and a
    // cell's last row (which has no next row to read into) go exactly.
    // A group reads and writes no further than the next cell's row: at most
    // twice the width.
#if defined(CORVIL_AVX2_PATHS)
    const bool eights = width >= 4 && HasAvx2();
#else
    const bool eights = false;
#endif
    const int groups = eights ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4;
    for (int y = c.y0; y < c.y1; ++y) {
      QRgb* to = px.Line(y) + at.x();
      const int row = y - at.y(), offset = row * width;
      const int grouped = row + 1 < height && width >= 3 ? count - 1 : 0;
      int k = 0;
#if defined(CORVIL_AVX2_PATHS)
      if (eights && grouped > 0) {
        CellRowsAvx2(to, cells, grouped, offset, width, groups);
        k = grouped, to += grouped * width;
      }
#endif
      for (; k < grouped; ++k, to += width) CopyGroups(to, cells[k] + offset, groups);
      for (; k < count; ++k, to += width) CopyPixels(to, cells[k] + offset, width);
    }
    return AddDamage(c);
  }
  for (int y = c.y0; y < c.y1; ++y) {
    QRgb* line = px.Line(y);
    const int row = y - at.y();
    for (int x = c.x0; x < c.x1;) {
      // From x to the end of its cell, or of the clip.
      const int k = (x - at.x()) / width, in_cell = (x - at.x()) - k * width;
      const int n = std::min(width - in_cell, c.x1 - x);
      CopyPixels(line + x, cells[k] + row * width + in_cell, n);
      x += n;
    }
  }
  AddDamage(c);
}

void Surface::Invert(const QRect& r) {
  DrawHeld();
  const QRect c = r & image_.rect();
  if (c.isEmpty()) return;
  Unblank(c.top(), c.bottom() + 1);
  const Pixels px = Lines();
  for (int y = c.top(); y <= c.bottom(); ++y) {
    QRgb* p = px.Line(y) + c.left();
    for (int x = 0; x < c.width(); ++x) p[x] ^= 0x00FFFFFF;
  }
  AddDamage(c);
}

namespace {

// For each byte of a glyph row (leftmost pixel in its high bit), the masks
// that select the foreground of its eight pixels: a cell row of 8 to 32
// pixels takes one to four look-ups. The first four masks of an entry serve
// a group of four pixels (the upper nibble) as well.
struct alignas(32) ByteMasks {
  uint32_t m[8];
};
constexpr std::array<ByteMasks, 256> kByteMasks = [] {
  std::array<ByteMasks, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i) t[b].m[i] = (b >> (7 - i)) & 1 ? 0xFFFFFFFFu : 0;
  return t;
}();

}  // namespace

namespace {

// The rows of a glyph `Width` pixels wide (a multiple of 4, up to 32), each
// row's bits already shifted to the clipped left edge: the width known when
// compiling, every row is a few straight loads and stores, blank or not.
// A glyph's two colours, passed to the row writers in one register.
struct Ink {
  QRgb fg, bg;
};

template <int Width>
void GlyphRows(uchar* line, qsizetype stride, const uint32_t* rows, int count, int shift, Ink ink) {
  const QRgb fg = ink.fg, bg = ink.bg;
  const QRgb diff = fg ^ bg;
#if defined(__SSE2__)
  const __m128i bgv = _mm_set1_epi32(static_cast<int>(bg));
  const __m128i diffv = _mm_set1_epi32(static_cast<int>(diff));
  auto four = [&](QRgb* p, const uint32_t* m) {
    const __m128i mv = _mm_load_si128(reinterpret_cast<const __m128i*>(m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_xor_si128(bgv, _mm_and_si128(diffv, mv)));
  };
#else
  auto four = [&](QRgb* p, const uint32_t* m) {
    for (int i = 0; i < 4; ++i) p[i] = bg ^ (diff & m[i]);
  };
#endif
  for (int y = 0; y < count; ++y, line += stride) {
    const uint32_t bits = rows[y] << shift;
    QRgb* p = reinterpret_cast<QRgb*>(line);
    for (int x = 0; x + 8 <= Width; x += 8) {
      const uint32_t* m = kByteMasks[(bits << x) >> 24].m;
      four(p + x, m);
      four(p + x + 4, m + 4);
    }
    if constexpr (Width % 8 == 4) four(p + Width - 4, kByteMasks[(bits << (Width - 4)) >> 24].m);
  }
}

#if defined(CORVIL_AVX2_PATHS)
// The same, eight pixels a store.
template <int Width>
__attribute__((target("avx2"))) void GlyphRowsAvx2(uchar* line, qsizetype stride,
                                                   const uint32_t* rows, int count, int shift,
                                                   Ink ink) {
  const QRgb fg = ink.fg, bg = ink.bg;
  const __m256i bgv = _mm256_set1_epi32(static_cast<int>(bg));
  const __m256i diffv = _mm256_set1_epi32(static_cast<int>(fg ^ bg));
#pragma GCC unroll 5
  for (int y = 0; y < count; ++y, line += stride) {
    const uint32_t bits = rows[y] << shift;
    QRgb* p = reinterpret_cast<QRgb*>(line);
    for (int x = 0; x + 8 <= Width; x += 8) {
      const __m256i m =
          _mm256_load_si256(reinterpret_cast<const __m256i*>(kByteMasks[(bits << x) >> 24].m));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + x),
                          _mm256_xor_si256(bgv, _mm256_and_si256(diffv, m)));
    }
    if constexpr (Width % 8 == 4) {
      const __m128i m = _mm_load_si128(
          reinterpret_cast<const __m128i*>(kByteMasks[(bits << (Width - 4)) >> 24].m));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + Width - 4),
                       _mm_xor_si128(_mm256_castsi256_si128(bgv),
                                     _mm_and_si128(_mm256_castsi256_si128(diffv), m)));
    }
  }
}
#endif

// Any other width: groups of four, then pixel by pixel.
void GlyphRowsOfWidth(int width, uchar* line, qsizetype stride, const uint32_t* rows, int count,
                      int shift, QRgb fg, QRgb bg) {
  const QRgb diff = fg ^ bg;
  for (int y = 0; y < count; ++y, line += stride) {
    uint32_t bits = rows[y] << shift;
    QRgb* p = reinterpret_cast<QRgb*>(line);
    int x = 0;
    for (; x + 4 <= width; x += 4, bits <<= 4) {
      const uint32_t* m = kByteMasks[bits >> 24].m;
      for (int i = 0; i < 4; ++i) p[x + i] = bg ^ (diff & m[i]);
    }
    for (; x < width; ++x, bits <<= 1) p[x] = bg ^ (diff & (0u - (bits >> 31)));
  }
}

// The row writer of each width 0-32, chosen once at load time: the cell
// widths of the three sizes, single and double, have their own, eight pixels
// a store where the processor can.
using RowWriter = void (*)(uchar*, qsizetype, const uint32_t*, int, int, Ink);

template <int Width>
void AnyWidthRows(uchar* line, qsizetype stride, const uint32_t* rows, int count, int shift,
                  Ink ink) {
  GlyphRowsOfWidth(Width, line, stride, rows, count, shift, ink.fg, ink.bg);
}

template <int Width>
RowWriter CellWriter() {
#if defined(CORVIL_AVX2_PATHS)
  if (kHasAvx2) return GlyphRowsAvx2<Width>;
#endif
  return GlyphRows<Width>;
}

template <int... W>
std::array<RowWriter, sizeof...(W)> RowWritersOf(std::integer_sequence<int, W...>) {
  std::array<RowWriter, sizeof...(W)> t{AnyWidthRows<W>...};
  t[8] = CellWriter<8>(), t[12] = CellWriter<12>(), t[16] = CellWriter<16>();
  t[24] = CellWriter<24>(), t[32] = CellWriter<32>();
  return t;
}

const std::array<RowWriter, 33> kRowWriters = RowWritersOf(std::make_integer_sequence<int, 33>());

}  // namespace

void Surface::PutGlyphRows(int width, int x, int y, const uint32_t* rows, int count, int shift,
                           QRgb fg, QRgb bg) {
  if (width <= 0 || width > 32) return;
  const RowWriter write = kRowWriters[width];
  UnblankFor(y, y + count, x, x + width);
  const Pixels px = Lines();
  uchar* const left = px.bits + static_cast<qsizetype>(x) * sizeof(QRgb);
  // Mostly one piece; two or three where the glyph crosses a scrolled band's
  // turn.
  ForEachStoredPiece(y, y + count, [&](int row, int stored, int n) {
    write(left + stored * px.stride, px.stride, rows + (row - y), n, shift, Ink{fg, bg});
  });
}

void Surface::PutGlyph(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row,
                       const QRect& clip, QRgb fg, QRgb bg) {
  DrawHeld();
  const Box area =
      Box{at.x(), at.y(), at.x() + glyph.width, at.y() + glyph.height - first_row} & Clip(clip);
  if (area.empty()) return;
  const int width = area.x1 - area.x0, count = area.y1 - area.y0;
  const int shift = area.x0 - at.x();
  const uint32_t* rows = glyph.rows.data() + (area.y0 - at.y() + first_row);
  PutGlyphRows(width, area.x0, area.y0, rows, count, shift, fg, bg);
  AddDamage(area);
}

void Surface::PutRowsClipped(const uint32_t* rows, int width, int x, int y, int count, QRgb fg,
                             QRgb bg) {
  const Box area = Box{x, y, x + std::min(width, 32), y + count} & Box{0, 0, width_, height_};
  if (area.empty()) return;
  PutGlyphRows(area.x1 - area.x0, area.x0, area.y0, rows + (area.y0 - y), area.y1 - area.y0,
               area.x0 - x, fg, bg);
  AddDamage(area);
}

void Surface::PutGlyphLit(const glyphs::GlyphBitmap& glyph, QPoint at, int first_row,
                          const QRect& clip, QRgb fg) {
  DrawHeld();
  const Box area =
      Box{at.x(), at.y(), at.x() + glyph.width, at.y() + glyph.height - first_row} & Clip(clip);
  if (area.empty()) return;
  Unblank(area.y0, area.y1);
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
  DrawHeld();
  first_row = std::clamp(first_row, 0, 9);
  row_count = std::clamp(row_count, 1, 10 - first_row);
  const Box area = Clip(dest);
  if (area.empty()) return;
  // The glyph bit of each destination column.
  std::array<uint8_t, 64> column_bit{};
  const int width = std::min(area.x1 - area.x0, static_cast<int>(column_bit.size()));
  for (int x = 0; x < width; ++x)
    column_bit[x] = static_cast<uint8_t>(0x80 >> ((area.x0 + x - dest.left()) * 8 / dest.width()));
  UnblankFor(area.y0, area.y1, area.x0, area.x0 + width);
  const Pixels px = Lines();
  for (int y = area.y0; y < area.y1; ++y) {
    const uint8_t bits = rows[first_row + (y - dest.top()) * row_count / dest.height()];
    QRgb* p = px.Line(y) + area.x0;
    for (int x = 0; x < width; ++x) p[x] = bits & column_bit[x] ? fg : bg;
  }
  AddDamage(area);
}

QRect Surface::damage() const {
  DrawHeld();
  if (damage_.empty()) return QRect();
  return QRect(damage_.x0, damage_.y0, damage_.x1 - damage_.x0, damage_.y1 - damage_.y0);
}

QRect Surface::TakeDamage() {
  DrawHeld();
  const QRect d = damage();
  damage_ = {0, 0, 0, 0};
  return d;
}

}  // namespace corvil::display
