#include "display/geometry.h"

#include <algorithm>
#include <cstdlib>

#include "resources/ids.h"

namespace corvil::display {

int ColumnsOfMode(int mode) { return mode == mode::Videotex40 ? 40 : 80; }

QSize PageClientSize(int mode, CellSize cell) {
  return {ColumnsOfMode(mode) * cell.width, kRows * cell.height};
}

QSize OuterWindowSize(int mode, CellSize cell, const FrameMetrics& m) {
  const QSize c = PageClientSize(mode, cell);
  return {c.width() + 2 * m.frame_width,
          c.height() + 2 * m.frame_height + m.caption + m.menu + m.border};
}

SizeLimits WindowSizeLimits(int mode, CellSize cell, const FrameMetrics& m, bool started) {
  const int columns = ColumnsOfMode(mode);
  const int decoration = 2 * m.frame_height + m.caption + m.menu;
  // A narrow window's menu bar wraps onto a second line.
  const int extra = m.menu * 50 / 4 > cell.width * columns ? m.menu : 0;
  SizeLimits l;
  if (mode == mode::Videotex40 && started) {
    const CellSize small = glyphs::VideotexCell(1), large = glyphs::VideotexCell(3);
    l.minimum = {40 * small.width + 2 * m.frame_width, kRows * small.height + decoration + extra};
    l.maximum = {40 * large.width + 2 * m.frame_width, kRows * large.height + decoration};
  } else {
    l.minimum = {std::min(columns, 80) * cell.width + 2 * m.frame_width,
                 std::min(kRows, 25) * cell.height + decoration + extra};
    l.maximum = {columns * cell.width + 2 * m.frame_width, kRows * cell.height + decoration};
  }
  return l;
}

int SnapVideotexHeight(CellSize current, QSize c) {
  const int page_w = 40 * current.width, page_h = kRows * current.height;
  const int mid_w = 40 * 12, mid_h = kRows * 15;
  if (c.height() - 2 > page_h || c.width() - 2 > page_w)
    return c.height() <= mid_h && c.width() <= mid_w ? 15 : 20;
  if (c.height() < page_h || c.width() < page_w)
    return c.height() >= mid_h && c.width() >= mid_w ? 15 : 10;
  return 0;
}

int VideotexSizeOfHeight(int height) {
  const int h = std::abs(height);
  if (h <= 10) return 1;
  if (h >= 20) return 3;
  return 2;
}

CaretShape CaretShapeOf(int mode, CellSize cell, int border) {
  if (mode == mode::Videotex40) return {cell.width, cell.height, 0};
  border = std::max(border, 1);
  return {cell.width, border, std::max(cell.height - border - 1, 0)};
}

std::array<FontSpec, 5> VideotexFontSpecs(int font_size) {
  const int size = glyphs::ClampFontSize(font_size);
  const CellSize c = glyphs::VideotexCell(size);
  const int charset = size == 2 ? 129 : 128;
  return {{{glyphs::kTextFace, c.width, c.height, charset},
           {glyphs::kDoubleFace, 2 * c.width, c.height, charset},
           {glyphs::kDoubleFace, c.width, 2 * c.height, charset},
           {glyphs::kDoubleFace, 2 * c.width, 2 * c.height, charset},
           {glyphs::kMosaicFace, c.width, c.height, charset + 2}}};
}

int CaptionTitle(int mode) {
  return mode == mode::Unix || mode == mode::Bbs ? mode : str::TerminalVideotex;
}

std::string WindowCaption(std::string_view entry_name, std::string_view title) {
  std::string caption(entry_name);
  caption += " - ";
  caption += title;
  return caption;
}

ToolWindowKeys ToolWindowKeysOf(int mode) {
  switch (mode) {
    case mode::Videotex40:
      return {str::KeyVXPosKeyboard, str::KeyVYPosKeyboard, str::KeyVXPosMacro, str::KeyVYPosMacro};
    case mode::Videotex80:
      return {str::KeyV8XPosKeyboard, str::KeyV8YPosKeyboard, str::KeyV8XPosMacro,
              str::KeyV8YPosMacro};
    case mode::Unix:
      return {str::KeyUXPosKeyboard, str::KeyUYPosKeyboard, str::KeyUXPosMacro, str::KeyUYPosMacro};
    default:
      return {0, 0, str::KeyBXPosMacro, str::KeyBYPosMacro};
  }
}

QPoint ToolWindowPosition(QPoint stored, const QRect& current, QSize screen) {
  QPoint p = stored;
  if (p.x() > screen.width() - 20 || p.x() + current.width() < 100) p.setX(current.left());
  if (p.y() > screen.height() - 20 || p.y() + current.height() < 40) p.setY(current.top());
  return p;
}

}  // namespace corvil::display
