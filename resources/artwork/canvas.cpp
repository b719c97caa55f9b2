#include "resources/artwork/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace corvil::artwork {

const uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

// 5 x 7 glyphs of the letters the pictures use; '#' is ink.
struct Glyph {
  char32_t cp;
  const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {U'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {U'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {U'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {U'd', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {U'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {U'\u00E9', {"...#.", "..#..", ".###.", "#...#", "#####", "#....", ".###."}},
    {U'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {U'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {U'm', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {U'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {U'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {U't', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {U'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {U'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
};

const Glyph* Find(char32_t cp) {
  for (const Glyph& g : kGlyphs)
    if (g.cp == cp) return &g;
  return nullptr;  // a space, or a letter the pictures do not use
}

// The code points of a UTF-8 text (the artwork's own texts, all valid).
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      i += 1;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
      out.push_back(((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      i += 2;
    } else {
      i += 1;
    }
  }
  return out;
}

constexpr int kAdvance = 6;  // glyph width and one column of space

}  // namespace

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = c;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) pixels_[y * width_ + x] = c;
}

void Canvas::FrameRect(int x0, int y0, int x1, int y1, uint8_t c) {
  Line(x0, y0, x1, y0, c);
  Line(x0, y1, x1, y1, c);
  Line(x0, y0, x0, y1, c);
  Line(x1, y0, x1, y1, c);
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry, uint8_t c) {
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if (static_cast<long>(x) * x * ry * ry + static_cast<long>(y) * y * rx * rx <=
          static_cast<long>(rx) * rx * ry * ry)
        Set(cx + x, cy + y, c);
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::FillPolygon(const int* xy, int points, uint8_t c) {
  int top = height_, bottom = -1;
  for (int i = 0; i < points; ++i)
    top = std::min(top, xy[2 * i + 1]), bottom = std::max(bottom, xy[2 * i + 1]);
  for (int y = top; y <= bottom; ++y) {
    // Crossings of the scan line through the pixel centres.
    double left = 1e9, right = -1e9;
    for (int i = 0; i < points; ++i) {
      const int j = (i + 1) % points;
      const double ya = xy[2 * i + 1], yb = xy[2 * j + 1];
      const double yc = y + 0.5;
      if ((ya <= yc && yb > yc) || (yb <= yc && ya > yc)) {
        const double x = xy[2 * i] + (yc - ya) * (xy[2 * j] - xy[2 * i]) / (yb - ya);
        left = std::min(left, x), right = std::max(right, x);
      }
    }
    if (left <= right)
      for (int x = static_cast<int>(left + 0.5); x < static_cast<int>(right + 0.5); ++x)
        Set(x, y, c);
  }
}

void Canvas::DitherRect(int x0, int y0, int x1, int y1, uint8_t a, uint8_t b, int level) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Set(x, y, kBayer[y & 3][x & 3] < level ? b : a);
}

int Canvas::Text(int x, int y, std::string_view utf8, int scale, int gap, uint8_t c) {
  int pen = x;
  for (char32_t cp : Decode(utf8)) {
    if (const Glyph* g = Find(cp)) {
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#')
            FillRect(pen + col * scale, y + row * scale, pen + (col + 1) * scale - 1 - gap,
                     y + (row + 1) * scale - 1 - gap, c);
    }
    pen += kAdvance * scale;
  }
  return pen - x - scale;
}

int Canvas::TextWidth(std::string_view utf8, int scale) {
  const auto n = static_cast<int>(Decode(utf8).size());
  return n == 0 ? 0 : n * kAdvance * scale - scale;
}

}  // namespace corvil::artwork
