// The splash picture. It is drawn on a 300 x 220 design grid scaled to the
// requested size, so the three sizes show the same picture.
#include <algorithm>
#include <cmath>

#include "resources/artwork/pictures.h"

namespace corvil::artwork {
namespace {

struct Grid {
  double kx, ky;
  int X(double x) const { return static_cast<int>(std::lround(x * kx)); }
  int Y(double y) const { return static_cast<int>(std::lround(y * ky)); }
};

// Night sky: black at the top to blue at the horizon, then a dark floor.
void DrawBackground(Canvas& c, const Grid& g) {
  const int horizon = g.Y(150);
  for (int y = 0; y < horizon; ++y) {
    const int level = y * 48 / horizon;  // 0 ... 47 over three colour pairs
    const uint8_t from = level < 16 ? Black : level < 32 ? Navy : Navy;
    const uint8_t to = level < 16 ? Navy : level < 32 ? Blue : Blue;
    const int step = level < 16 ? level : level < 32 ? level - 16 : 16 - (level - 32) / 3;
    c.DitherRect(0, y, c.width() - 1, y, from, to, std::clamp(step, 0, 16));
  }
  c.FillRect(0, horizon, c.width() - 1, c.height() - 1, Purple);
  for (int y = horizon; y < c.height(); ++y) {
    const int level = (y - horizon) * 16 / std::max(1, c.height() - horizon);
    c.DitherRect(0, y, c.width() - 1, y, Purple, Black, level);
  }
  c.Line(0, horizon, c.width() - 1, horizon, Magenta);
}

// A few stars, placed the same way at every size.
void DrawStars(Canvas& c, const Grid& g) {
  static constexpr int kStars[][2] = {{18, 12},  {47, 33},  {83, 9},   {121, 27}, {160, 14},
                                      {201, 31}, {236, 8},  {271, 22}, {288, 44}, {12, 52},
                                      {64, 61},  {252, 63}, {139, 47}, {103, 71}, {226, 78}};
  for (const auto& s : kStars) {
    const int x = g.X(s[0]), y = g.Y(s[1]);
    c.Set(x, y, White);
    if (g.kx > 1.4) c.Set(x + 1, y, Silver), c.Set(x, y + 1, Silver);
  }
}

// A terminal seen from the front: screen in its case, stand and keyboard.
void DrawTerminal(Canvas& c, const Grid& g) {
  // Case, with a light top edge and a dark bottom edge for relief.
  c.FillRect(g.X(92), g.Y(86), g.X(208), g.Y(168), Silver);
  c.FillRect(g.X(92), g.Y(86), g.X(208), g.Y(88), White);
  c.FillRect(g.X(92), g.Y(165), g.X(208), g.Y(168), Grey);
  c.FrameRect(g.X(92), g.Y(86), g.X(208), g.Y(168), Black);
  // Screen.
  const int sx0 = g.X(102), sy0 = g.Y(94), sx1 = g.X(198), sy1 = g.Y(158);
  c.FillRect(sx0 - 1, sy0 - 1, sx1 + 1, sy1 + 1, Grey);
  c.FillRect(sx0, sy0, sx1, sy1, Black);
  // A page on the screen: a banner of mosaic cells, lines of text, a picture.
  const int cw = std::max(2, (sx1 - sx0) / 40), ch = std::max(2, (sy1 - sy0) / 25);
  static constexpr uint8_t kBanner[] = {Red, Yellow, Green, Cyan, Blue, Magenta};
  for (int i = 0; i < 40; ++i) {
    const uint8_t col = kBanner[(i / 7) % 6];
    c.FillRect(sx0 + i * cw, sy0 + ch, sx0 + (i + 1) * cw - 1, sy0 + 3 * ch - 1, col);
  }
  static constexpr int kLines[][2] = {{2, 30}, {2, 24}, {2, 27}, {2, 18}, {2, 22}};
  for (int i = 0; i < 5; ++i) {
    const int y = sy0 + (5 + 3 * i) * ch;
    for (int k = kLines[i][0]; k < kLines[i][1]; ++k)
      if ((k * 7 + i * 3) % 5 != 0)
        c.FillRect(sx0 + k * cw, y, sx0 + (k + 1) * cw - 2, y + ch - 1, White);
  }
  // A mosaic drawing at the right: a sun over hills.
  c.FillEllipse(sx0 + 34 * cw, sy0 + 8 * ch, 3 * cw, 3 * ch, Yellow);
  for (int k = 26; k < 40; ++k) {
    const int back = 13 + (k - 36) * (k - 36) / 6, front = 17 + (k - 30) * (k - 30) / 5;
    c.FillRect(sx0 + k * cw, sy0 + back * ch, sx0 + (k + 1) * cw - 1, sy1 - ch, DarkGreen);
    if (front < 24)
      c.FillRect(sx0 + k * cw, sy0 + front * ch, sx0 + (k + 1) * cw - 1, sy1 - ch, Green);
  }
  c.FillRect(sx0, sy1 - ch + 1, sx1, sy1, Blue);
  // Stand.
  const int stand[] = {g.X(132), g.Y(168), g.X(168), g.Y(168),
                       g.X(176), g.Y(176), g.X(124), g.Y(176)};
  c.FillPolygon(stand, 4, Grey);
  // Keyboard, in perspective, with three rows of keys.
  const int kb[] = {g.X(88), g.Y(180), g.X(212), g.Y(180), g.X(226), g.Y(206), g.X(74), g.Y(206)};
  c.FillPolygon(kb, 4, Silver);
  c.Line(kb[0], kb[1], kb[2], kb[3], White);
  c.Line(kb[6], kb[7], kb[4], kb[5], Black);
  for (int row = 0; row < 3; ++row) {
    const double y = 184 + row * 7.0;
    const double inset = 14 - row * 4.5;
    for (int k = 0; k < 12; ++k) {
      const double x = 88 - (14 - inset) + k * (124 + 2 * (14 - inset)) / 12.0;
      c.FillRect(g.X(x + 1.5), g.Y(y), g.X(x + 8), g.Y(y + 4), k == 11 && row == 1 ? Red : Grey);
    }
  }
}

}  // namespace

Canvas DrawSplash(int width, int height) {
  Canvas c(width, height, Black);
  const Grid g{width / 300.0, height / 220.0};
  DrawBackground(c, g);
  DrawStars(c, g);

  // Title in mosaic blocks with a shadow, the subtitle under it, then the
  // six colour bars of a Videotex screen.
  const int scale = std::max(2, static_cast<int>(std::lround(5 * g.kx)));
  const char* title = "Corvil";
  const int tx = (width - Canvas::TextWidth(title, scale)) / 2, ty = g.Y(14);
  c.Text(tx + std::max(1, scale / 3), ty + std::max(1, scale / 3), title, scale, 0, Black);
  c.Text(tx, ty, title, scale, scale >= 4 ? 1 : 0, Yellow);

  const int small = std::max(1, static_cast<int>(std::lround(2 * g.kx)));
  const char* subtitle = "Terminal Vidéotex";
  const int sx = (width - Canvas::TextWidth(subtitle, small)) / 2;
  const int sy = ty + Canvas::kGlyphHeight * scale + g.Y(10);
  c.Text(sx + 1, sy + 1, subtitle, small, 0, Black);
  c.Text(sx, sy, subtitle, small, 0, White);

  static constexpr uint8_t kBars[] = {Red, Yellow, Green, Cyan, White, Magenta};
  const int bar_y = sy + Canvas::kGlyphHeight * small + g.Y(6);
  const int bar_w = g.X(20), bars_x = (width - 6 * bar_w) / 2;
  c.FillRect(bars_x - 1, bar_y - 1, bars_x + 6 * bar_w, bar_y + g.Y(3) + 1, Black);
  for (int i = 0; i < 6; ++i)
    c.FillRect(bars_x + i * bar_w, bar_y, bars_x + (i + 1) * bar_w - 1, bar_y + g.Y(3), kBars[i]);

  DrawTerminal(c, g);
  return c;
}

}  // namespace corvil::artwork
