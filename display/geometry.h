// Window geometry: the client area is always exactly the page. Sizes per
// mode and cell size, the size limits, the snapping of a resized 40-column
// window to one of its three cell sizes, the caret's shape and the places of
// the tool windows. Plain functions of their inputs.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <string>
#include <string_view>

#include "display/videotex_faces.h"

namespace corvil::display {

using glyphs::CellSize;

constexpr int kRows = 25;
int ColumnsOfMode(int mode);  // 40 in mode 140, 80 in the others

// The system metrics a window's outer size is made of, in pixels.
struct FrameMetrics {
  int frame_width = 0;  // the sizing frame, each side
  int frame_height = 0;
  int caption = 0;
  int menu = 0;    // one line of menu bar
  int border = 1;  // the thin border: the height of the bar caret
};

// columns x cell width by 25 x cell height.
QSize PageClientSize(int mode, CellSize cell);
// The outer size that SizeWindowToPage gives the window.
QSize OuterWindowSize(int mode, CellSize cell, const FrameMetrics& m);

struct SizeLimits {
  QSize minimum;
  QSize maximum;
};
// The answer to the window system's size query. In mode 140, once start-up
// has finished, the window may take any size between the smallest and the
// largest cell; otherwise (and during start-up) it keeps the page's size.
SizeLimits WindowSizeLimits(int mode, CellSize cell, const FrameMetrics& m, bool started);

// Resize snapping in mode 140: the cell height (10, 15 or 20) that a new
// client size asks for, or 0 when the window neither grew nor shrank.
int SnapVideotexHeight(CellSize current, QSize new_client);

// The FontSize (1-3) of a requested character height in mode 140.
int VideotexSizeOfHeight(int height);

// The caret of a mode: a block in mode 140, a bar of the border's height
// in the others, `offset` pixels below the cell's top.
struct CaretShape {
  int width;
  int height;
  int offset;
  bool operator==(const CaretShape&) const = default;
};
CaretShape CaretShapeOf(int mode, CellSize cell, int border);

// The five Videotex fonts of a FontSize, indexed by character form.
struct FontSpec {
  std::string_view face;
  int width;
  int height;
  int charset;
};
std::array<FontSpec, 5> VideotexFontSpecs(int font_size);

// The string number of a mode's title in the caption: both Videotex modes
// share one.
int CaptionTitle(int mode);
// "%s - %s": the directory entry's name and the mode's title.
std::string WindowCaption(std::string_view entry_name, std::string_view title);

// The settings keys (string numbers) of the keypad's and the macro bar's
// stored positions in a mode; 0 where a mode has none (no keypad in 143).
struct ToolWindowKeys {
  int keypad_x, keypad_y;
  int macro_x, macro_y;
};
ToolWindowKeys ToolWindowKeysOf(int mode);

// Where a tool window whose rectangle is `current` goes for a stored
// position: each coordinate falls back to the current edge when it would
// leave the window out of reach on a screen of `screen` pixels.
QPoint ToolWindowPosition(QPoint stored, const QRect& current, QSize screen);

}  // namespace corvil::display
