#include "tools/demo-service/pictures.h"

#include <algorithm>
#include <string>

namespace corvil::demo {
namespace {

constexpr int kUnknown = -1;

int ColourOf(char letter) {
  switch (letter) {
    case '.':
    case ' ':
      return static_cast<int>(Colour::Black);
    case 'r':
      return static_cast<int>(Colour::Red);
    case 'g':
      return static_cast<int>(Colour::Green);
    case 'y':
      return static_cast<int>(Colour::Yellow);
    case 'b':
      return static_cast<int>(Colour::Blue);
    case 'm':
      return static_cast<int>(Colour::Magenta);
    case 'c':
      return static_cast<int>(Colour::Cyan);
    case 'w':
      return static_cast<int>(Colour::White);
    default:
      return kUnknown;
  }
}

struct Cell {
  uint8_t blocks = 0;  // pixels of the ink colour
  int fg = 7;
  int bg = 0;
  bool operator==(const Cell&) const = default;
};

// Chooses ink and background for a cell, keeping the colours already in
// force where it can (every change costs two bytes on the line).
bool MakeCell(const int px[6], int cur_fg, int cur_bg, Cell& cell) {
  int a = px[0], b = kUnknown;
  for (int i = 1; i < 6; ++i) {
    if (px[i] == a || px[i] == b) continue;
    if (b != kUnknown) return false;
    b = px[i];
  }
  int fg, bg;
  if (b == kUnknown) {  // one colour: an empty or a full cell
    if (a == cur_bg)
      fg = cur_fg, bg = a;
    else
      fg = a, bg = cur_bg;
  } else if (a == cur_bg || b == cur_fg) {
    fg = b, bg = a;
  } else if (b == cur_bg || a == cur_fg) {
    fg = a, bg = b;
  } else {
    fg = a, bg = b;
  }
  cell.fg = fg;
  cell.bg = bg;
  cell.blocks = 0;
  for (int i = 0; i < 6; ++i)
    if (px[i] == fg && fg != bg) cell.blocks |= static_cast<uint8_t>(1 << i);
  return true;
}

}  // namespace

void DrawMosaic(Vdt& v, int row, int col, std::initializer_list<std::string_view> pixels,
                MosaicOptions options) {
  const std::vector<std::string_view> lines(pixels);
  DrawMosaic(v, row, col, std::span<const std::string_view>(lines), options);
}

Canvas::Canvas(int width, int height, char fill)
    : width_(width),
      rows_(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill)) {}

void Canvas::Stamp(int x, int y, std::span<const std::string_view> art, char colour) {
  int yy = y;
  for (std::string_view line : art) {
    for (size_t i = 0; i < line.size(); ++i) {
      const int xx = x + static_cast<int>(i);
      if (line[i] == '#' && yy >= 0 && yy < static_cast<int>(rows_.size()) && xx >= 0 &&
          xx < width_)
        rows_[yy][xx] = colour;
    }
    ++yy;
  }
}

void Canvas::Fill(int x, int y, int width, int height, char colour) {
  for (int yy = std::max(0, y); yy < y + height && yy < static_cast<int>(rows_.size()); ++yy)
    for (int xx = std::max(0, x); xx < x + width && xx < width_; ++xx) rows_[yy][xx] = colour;
}

std::vector<std::string_view> Canvas::rows() const { return {rows_.begin(), rows_.end()}; }

void DrawMosaic(Vdt& v, int row, int col, std::span<const std::string_view> lines,
                MosaicOptions options) {
  size_t width = 0;
  for (auto l : lines) width = std::max(width, l.size());
  const int cells_wide = static_cast<int>((width + 1) / 2);
  const int cells_high = static_cast<int>((lines.size() + 2) / 3);
  auto pixel = [&](int y, int x) {
    if (y >= static_cast<int>(lines.size()) || x >= static_cast<int>(lines[y].size())) return 0;
    const int c = ColourOf(lines[y][x]);
    return c == kUnknown ? 0 : c;
  };
  for (auto l : lines)
    for (char ch : l)
      if (ColourOf(ch) == kUnknown) {
        v.Report(std::string("unknown colour letter '") + ch + "' in a mosaic picture");
        return;
      }

  for (int cy = 0; cy < cells_high; ++cy) {
    std::vector<std::array<int, 6>> px(cells_wide);
    int first = cells_wide, last = -1;
    for (int cx = 0; cx < cells_wide; ++cx) {
      for (int i = 0; i < 6; ++i) px[cx][i] = pixel(cy * 3 + i / 2, cx * 2 + i % 2);
      const bool black = std::all_of(px[cx].begin(), px[cx].end(), [](int c) { return c == 0; });
      if (!black || !options.skip_black_ends) first = std::min(first, cx), last = cx;
    }
    if (last < 0) continue;
    v.Pos(row + cy, col + first);
    if (options.disjoint) v.Disjoint(true);
    int cur_fg = 7, cur_bg = 0;  // what a positioning leaves in force
    Cell run;
    int run_length = 0;
    auto flush = [&] {
      if (run_length > 0) v.Mosaic(run.blocks, run_length);
      run_length = 0;
    };
    for (int cx = first; cx <= last; ++cx) {
      Cell cell;
      if (!MakeCell(px[cx].data(), cur_fg, cur_bg, cell)) {
        v.Report("mosaic picture cell " + std::to_string(cx) + "," + std::to_string(cy) +
                 " holds more than two colours");
        return;
      }
      if (run_length > 0 && cell == run) {
        ++run_length;
        continue;
      }
      flush();
      if (cell.fg != cur_fg) v.Fg(static_cast<Colour>(cell.fg)), cur_fg = cell.fg;
      if (cell.bg != cur_bg) v.Bg(static_cast<Colour>(cell.bg)), cur_bg = cell.bg;
      run = cell;
      run_length = 1;
    }
    flush();
  }
}

std::vector<GlyphBits> ParseGlyphs(Vdt& v, std::span<const GlyphArt> glyphs) {
  std::vector<GlyphBits> out;
  for (const GlyphArt& rows : glyphs) {
    GlyphBits g{};
    for (size_t y = 0; y < rows.size(); ++y) {
      const std::string_view r = rows[y];
      if (r.size() != 8) v.Report("a downloaded glyph row needs eight pixels");
      for (size_t x = 0; x < r.size() && x < 8; ++x)
        if (r[x] == '#') g[y] |= static_cast<uint8_t>(0x80 >> x);
    }
    out.push_back(g);
  }
  return out;
}

std::vector<GlyphBits> SliceGlyphs(Vdt& v, std::span<const std::string_view> rows) {
  const size_t width = rows.empty() ? 0 : rows[0].size();
  if (width % 8 != 0 || rows.size() % 10 != 0) {
    v.Report("a glyph picture must be a whole number of 8 x 10 cells");
    return {};
  }
  std::vector<GlyphBits> out;
  for (size_t top = 0; top < rows.size(); top += 10) {
    for (size_t left = 0; left < width; left += 8) {
      GlyphBits g{};
      for (size_t y = 0; y < 10; ++y) {
        if (rows[top + y].size() != width) v.Report("the rows of a glyph picture differ in length");
        for (size_t x = 0; x < 8 && left + x < rows[top + y].size(); ++x)
          if (rows[top + y][left + x] == '#') g[y] |= static_cast<uint8_t>(0x80 >> x);
      }
      out.push_back(g);
    }
  }
  return out;
}

}  // namespace corvil::demo
