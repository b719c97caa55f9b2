// Glyph pixels written into the surface, against a pixel-by-pixel reading of
// the bitmap: every width the row writers know, clipped on every side.
#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "display/glyph_bitmap.h"
#include "display/surface.h"

namespace corvil::display {
namespace {

constexpr QRgb kFg = 0xFF10E020, kBg = 0xFF2030C0, kOld = 0xFF777777;

glyphs::GlyphBitmap RandomGlyph(std::mt19937& rng, int width, int height) {
  glyphs::GlyphBitmap g(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g.Set(x, y, rng() & 1);
  return g;
}

// What PutGlyph (opaque) or PutGlyphLit should leave at (x, y).
QRgb Expected(const glyphs::GlyphBitmap& g, QPoint at, int first_row, const QRect& clip, int x,
              int y, bool opaque) {
  const QRect cell(at, QSize(g.width, g.height - first_row));
  if (!cell.contains(x, y) || !clip.contains(x, y)) return kOld;
  if (g.At(x - at.x(), y - at.y() + first_row)) return kFg;
  return opaque ? kBg : kOld;
}

TEST(SurfaceGlyphs, EveryWidthAndClipMatchesTheBitmap) {
  std::mt19937 rng(7);
  Surface surface(QSize(48, 30));
  for (int width = 1; width <= 32; ++width) {
    const glyphs::GlyphBitmap g = RandomGlyph(rng, width, 20);
    // Unclipped, half a glyph cut at each side, and off the surface's edges.
    const struct {
      QPoint at;
      int first_row;
      QRect clip;
    } cases[] = {
        {{4, 2}, 0, QRect(0, 0, 48, 30)},
        {{4, 2}, 10, QRect(4, 2, width, 10)},
        {{4, 2}, 0, QRect(4 + width / 2, 0, 48, 30)},
        {{4, 2}, 3, QRect(0, 5, 4 + (width + 1) / 2, 9)},
        {{-width / 2, -5}, 0, QRect(-10, -10, 100, 100)},
        {{48 - width / 2, 25}, 0, QRect(0, 0, 48, 30)},
    };
    for (const auto& c : cases) {
      for (const bool opaque : {true, false}) {
        surface.Fill(surface.rect(), kOld);
        if (opaque)
          surface.PutGlyph(g, c.at, c.first_row, c.clip, kFg, kBg);
        else
          surface.PutGlyphLit(g, c.at, c.first_row, c.clip, kFg);
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 48; ++x)
            wrong += surface.Pixel(x, y) != Expected(g, c.at, c.first_row, c.clip, x, y, opaque);
        EXPECT_EQ(wrong, 0) << "width " << width << " at " << c.at.x() << "," << c.at.y()
                            << " from row " << c.first_row << (opaque ? " opaque" : " lit only");
      }
    }
  }
}

TEST(SurfaceGlyphs, FillsOfEveryLength) {
  Surface surface(QSize(100, 3));
  for (int length = 0; length <= 100; ++length) {
    surface.Fill(surface.rect(), kOld);
    surface.Fill(QRect(0, 1, length, 1), kFg);
    int wrong = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 100; ++x)
        wrong += surface.Pixel(x, y) != (y == 1 && x < length ? kFg : kOld);
    EXPECT_EQ(wrong, 0) << length;
  }
}

// Scrolls of every band and distance, mixed with glyphs, fills, copied
// images, cells, moves and inversions in any order, against a model of the
// pixels: what is painted from the stored rows and the image read in order
// both match it, and copies of the image kept are not disturbed.
TEST(SurfaceScroll, AnyBandAndDistanceMatchesRowCopies) {
  constexpr int kW = 24, kH = 40;
  std::mt19937 rng(11);
  Surface surface(QSize(kW, kH));
  std::vector<QRgb> model(kW * kH, 0xFF000000);
  auto at = [&](int x, int y) -> QRgb& { return model[y * kW + x]; };
  std::vector<QImage> copies;
  std::vector<std::vector<QRgb>> copied;
  int wrong = 0;
  auto compare = [&](int step) {
    // What a window shows, painted from the rows as they are stored (before
    // image() puts them in order), with black beyond the area.
    QImage shown(kW + 3, kH + 3, QImage::Format_RGB32);
    shown.fill(kOld);
    {
      QPainter p(&shown);
      surface.Paint(p, shown.rect());
    }
    int wrong_shown = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        wrong_shown += shown.pixel(x, y) != (x < kW && y < kH ? at(x, y) : 0xFF000000);
    EXPECT_EQ(wrong_shown, 0) << "painted after step " << step;
    const QImage& image = surface.image();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += image.pixel(x, y) != at(x, y);
    EXPECT_EQ(wrong, 0) << "after step " << step;
  };
  const glyphs::GlyphBitmap g = RandomGlyph(rng, 16, 20);
  QImage source(12, 9, QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, 0xFF000000 | (rng() & 0xFFFFFF));
  constexpr int kCellW = 5, kCellH = 7;
  std::vector<std::vector<QRgb>> cells(3, std::vector<QRgb>(kCellW * kCellH));
  for (auto& cell : cells)
    for (QRgb& px : cell) px = 0xFF000000 | (rng() & 0xFFFFFF);
  for (int step = 0; step < 1200; ++step) {
    const QRgb colour = 0xFF000000 | (rng() & 0xFFFFFF);
    switch (rng() % 8) {
      case 0: {
        const int y0 = static_cast<int>(rng() % kH),
                  y1 = y0 + 1 + static_cast<int>(rng() % (kH - y0));
        const int dy = static_cast<int>(rng() % (2 * kH)) - kH;
        surface.Scroll(y0, y1, dy, colour);
        std::vector<QRgb> before = model;
        for (int y = y0; y < y1; ++y)
          for (int x = 0; x < kW; ++x) {
            const int from = y - dy;
            at(x, y) = from >= y0 && from < y1 ? before[from * kW + x] : colour;
          }
        break;
      }
      case 1: {
        const QPoint p(static_cast<int>(rng() % kW) - 4, static_cast<int>(rng() % kH) - 4);
        surface.PutGlyph(g, p, 0, surface.rect(), kFg, colour);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const QRgb e = Expected(g, p, 0, surface.rect(), x, y, true);
            if (e != kOld) at(x, y) = e == kBg ? colour : e;
          }
        break;
      }
      case 2: {
        const QRect r(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH),
                      1 + static_cast<int>(rng() % kW), 1 + static_cast<int>(rng() % kH));
        surface.Fill(r, colour);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            if (r.contains(x, y)) at(x, y) = colour;
        break;
      }
      case 4: {
        // Any part of the image, even reaching past it, anywhere, even
        // reaching past the surface.
        const QRect part(static_cast<int>(rng() % 14) - 2, static_cast<int>(rng() % 11) - 2,
                         1 + static_cast<int>(rng() % 14), 1 + static_cast<int>(rng() % 11));
        const QPoint to(static_cast<int>(rng() % (kW + 8)) - 8,
                        static_cast<int>(rng() % (kH + 8)) - 8);
        surface.PutImage(source, part, to);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const QPoint from = QPoint(x, y) - to + part.topLeft();
            if (part.contains(from) && source.rect().contains(from)) at(x, y) = source.pixel(from);
          }
        break;
      }
      case 5: {
        // A run of cells, even reaching past the surface.
        const int count = 1 + static_cast<int>(rng() % 6);
        std::vector<const QRgb*> run;
        for (int k = 0; k < count; ++k) run.push_back(cells[rng() % cells.size()].data());
        const QPoint to(static_cast<int>(rng() % (kW + 8)) - 12,
                        static_cast<int>(rng() % (kH + 8)) - 8);
        surface.PutCells(run.data(), count, kCellW, kCellH, to);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const int cx = x - to.x(), cy = y - to.y();
            if (cx >= 0 && cx < count * kCellW && cy >= 0 && cy < kCellH)
              at(x, y) = run[cx / kCellW][cy * kCellW + cx % kCellW];
          }
        break;
      }
      case 6: {
        // Pixels moved sideways or up and down, and one read back.
        const QRect from(static_cast<int>(rng() % kW) - 2, static_cast<int>(rng() % kH) - 2,
                         1 + static_cast<int>(rng() % kW), 1 + static_cast<int>(rng() % 8));
        const QPoint delta(static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4);
        surface.Move(from, delta);
        const QRect moved = from & QRect(0, 0, kW, kH) & QRect(0, 0, kW, kH).translated(-delta);
        std::vector<QRgb> before = model;
        for (int y = moved.top(); y <= moved.bottom(); ++y)
          for (int x = moved.left(); x <= moved.right(); ++x)
            at(x + delta.x(), y + delta.y()) = before[y * kW + x];
        const int x = static_cast<int>(rng() % kW), y = static_cast<int>(rng() % kH);
        wrong += surface.Pixel(x, y) != at(x, y);
        break;
      }
      case 7: {
        const QRect r(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH),
                      1 + static_cast<int>(rng() % kW), 1 + static_cast<int>(rng() % kH));
        surface.Invert(r);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            if (r.contains(x, y)) at(x, y) ^= 0x00FFFFFF;
        break;
      }
      case 3:
        if (rng() % 8 == 0) {
          compare(step);
          copies.push_back(surface.image());
          copied.push_back(model);
        }
        break;
    }
  }
  compare(1200);
  for (size_t i = 0; i < copies.size(); ++i) {
    int changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) changed += copies[i].pixel(x, y) != copied[i][y * kW + x];
    EXPECT_EQ(changed, 0) << "copy " << i;
  }
}

// Rows a scroll uncovers and text then partly covers: the text where it was
// drawn, the scroll's colour in every gap, shown and read alike.
TEST(SurfaceScroll, CellsOnUncoveredRowsLeaveTheGapsFilled) {
  constexpr int kW = 20, kH = 10, kCellW = 3, kCellH = 2;
  Surface surface(QSize(kW, kH));
  surface.Fill(surface.rect(), kOld);
  surface.Scroll(0, kH, -4, kBg);  // rows 6 to 9 uncovered
  const std::vector<QRgb> cell(kCellW * kCellH, kFg);
  const QRgb* run[] = {cell.data(), cell.data()};
  // Gaps of one pixel before, between and after, on both rows of the cells.
  surface.PutCells(run, 2, kCellW, kCellH, QPoint(1, 6));
  surface.PutCells(run, 1, kCellW, kCellH, QPoint(8, 6));
  surface.Fill(QRect(12, 7, 2, 3), kFg);
  auto expected = [&](int x, int y) {
    if (y < 6) return kOld;
    const bool cells = y < 8 && ((x >= 1 && x < 7) || (x >= 8 && x < 11));
    const bool filled = x >= 12 && x < 14 && y >= 7;
    return cells || filled ? kFg : kBg;
  };
  QImage shown(kW, kH, QImage::Format_RGB32);
  {
    QPainter p(&shown);
    surface.Paint(p, shown.rect());
  }
  int wrong_shown = 0, wrong_read = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      wrong_shown += shown.pixel(x, y) != expected(x, y);
      wrong_read += surface.Pixel(x, y) != expected(x, y);
    }
  EXPECT_EQ(wrong_shown, 0);
  EXPECT_EQ(wrong_read, 0);
}

// A scroll reports its band as damaged, whatever part of the height it is.
TEST(SurfaceScroll, DamagesTheBand) {
  Surface surface(QSize(10, 100));
  surface.TakeDamage();
  surface.Scroll(10, 100, -10, kBg);
  EXPECT_EQ(surface.TakeDamage(), QRect(0, 10, 10, 90));
  surface.Scroll(0, 20, 5, kBg);
  EXPECT_EQ(surface.TakeDamage(), QRect(0, 0, 10, 20));
}

// Drawing held by the surface's client is done before anything reads, shows
// or changes the pixels, once, and not for a scroll that keeps it held.
TEST(SurfaceHeld, EveryOtherUseDrawsWhatIsHeldFirst) {
  Surface surface(QSize(16, 16));
  int drawn = 0;
  // What is held: the top left pixel, so that a read shows whether it came
  // first.
  surface.SetHeldDrawing([&] {
    ++drawn;
    surface.Fill(QRect(0, 0, 1, 1), kFg);
  });
  QImage painted(16, 16, QImage::Format_RGB32);
  const std::vector<std::pair<std::string, std::function<void()>>> uses = {
      {"image", [&] { EXPECT_EQ(surface.image().pixel(0, 0), kFg); }},
      {"pixel", [&] { EXPECT_EQ(surface.Pixel(0, 0), kFg); }},
      {"paint",
       [&] {
         QPainter p(&painted);
         surface.Paint(p, surface.rect());
         p.end();
         EXPECT_EQ(painted.pixel(0, 0), kFg);
       }},
      {"damage", [&] { EXPECT_TRUE(surface.TakeDamage().contains(0, 0)); }},
      {"fill over it", [&] { surface.Fill(QRect(0, 0, 16, 16), kBg); }},
      {"scroll", [&] { surface.Scroll(0, 16, -1, kBg); }},
      {"invert", [&] { surface.Invert(QRect(4, 4, 2, 2)); }},
      {"move", [&] { surface.Move(QRect(4, 4, 4, 4), QPoint(1, 0)); }},
  };
  for (const auto& [what, use] : uses) {
    SCOPED_TRACE(what);
    surface.Fill(surface.rect(), kOld);
    drawn = 0;
    surface.Hold();
    use();
    EXPECT_EQ(drawn, 1);
    surface.Pixel(0, 0);
    EXPECT_EQ(drawn, 1);  // once only
  }
  drawn = 0;
  surface.Hold();
  surface.ScrollKeepingHeld(0, 16, -2, kBg);
  EXPECT_EQ(drawn, 0);
  surface.image();
  EXPECT_EQ(drawn, 1);
  surface.SetHeldDrawing(nullptr);
}

}  // namespace
}  // namespace corvil::display
