// Drawing of the 80-column modes: runs of cells as text of the terminal
// font, one text call per run. Modes 141 and 142 show Windows-1252, mode 143
// CP437.
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>

#include "common/charset.h"
#include "display/renderer.h"
#include "resources/ids.h"
#include "terminal/attributes.h"
#include "terminal/vt_charset.h"

namespace corvil::display {

namespace attr = terminal::attr;

namespace {

// What a text cell's look depends on; the form bits and the downloadable
// bit belong to mode 140 and are ignored here.
constexpr uint32_t kTextLook =
    attr::kInverse | attr::kUnderline | attr::kForegroundMask | attr::kBackgroundMask;

// `extended`: the cells of the extended emulation, where `marked` cells
// hold line-drawing glyphs and 0x80 is the euro.
char32_t TextChar(uint8_t code, int mode, bool extended, bool marked) {
  if (mode == mode::Bbs) return charset::FromCp437(code);
  if (marked) {
    if (const char32_t c = terminal::DecGraphicChar(code)) return c;
  }
  // The line-drawing set stores its checkerboard and bullet as 0x80.
  if (code == 0x80 && mode == mode::Unix && !extended) return 0x2592;
  const char32_t c = charset::FromCp1252(code);
  return c < 0x20 || (c >= 0x7F && c < 0xA0) ? U' ' : c;
}

}  // namespace

void Renderer::DrawTextCells(int row, int col, int count, uint32_t word) {
  const glyphs::CellSize cs = cell();
  const int mode = page_.mode();
  count = std::min(count, page_.columns() - col);
  if (count <= 0) return;
  // The row's characters converted in one go rather than one string each.
  std::array<char32_t, 132> ucs;
  count = std::min(count, static_cast<int>(ucs.size()));
  const uint8_t* chars = page_.CharRow(row);
  // The extended emulation marks its line-drawing glyphs with this bit.
  const bool extended = page_.extended();
  const bool marked = extended && (word & attr::kDownloadable);
  for (int k = 0; k < count; ++k) ucs[k] = TextChar(chars[col + k], mode, extended, marked);
  const Colours colours = CellColours(word & kTextLook);
  const QRect rect(col * cs.width, row * cs.height, count * cs.width, cs.height);
  if (DrawKeptCells(ucs.data(), count, colours, rect.topLeft())) {
    if (word & attr::kUnderline) Underline(row, rect.left(), rect.right() + 1, colours.fg);
    return;
  }
  const QString text = QString::fromUcs4(ucs.data(), count);
  const int widest = static_cast<int>(ucs.size()) * cs.width;
  if (run_image_.width() != widest || run_image_.height() != cs.height)
    run_image_ = QImage(widest, cs.height, QImage::Format_RGB32);
  {
    const QRect run(0, 0, rect.width(), rect.height());
    QPainter p(&run_image_);
    p.fillRect(run, QColor(colours.bg));
    p.setClipRect(run);
    p.setFont(terminal_font_.font);
    p.setPen(QColor(colours.fg));
    p.drawText(QPoint(0, terminal_font_.ascent), text);
  }
  surface_.PutImage(run_image_, QRect(0, 0, rect.width(), rect.height()), rect.topLeft());
  if (word & attr::kUnderline) Underline(row, rect.left(), rect.right() + 1, colours.fg);
}

// The run from the kept cells, when every glyph of it stays in its cell.
bool Renderer::DrawKeptCells(const char32_t* chars, int count, const Colours& colours, QPoint at) {
  if (terminal_font_.cell != cell()) return false;
  std::array<const QRgb*, 132> cells;
  text_cells_.StartRun();
  if (!text_cells_.RunCells(chars, count, colours.fg, colours.bg, cells.data())) return false;
  surface_.PutCells(cells.data(), count, terminal_font_.cell.width, terminal_font_.cell.height, at);
  return true;
}

void Renderer::PaintRowText(int row, int first_col, int last_col) {
  const int columns = page_.columns();
  const uint32_t* attrs = page_.AttrRow(row);
  int c = 0;
  while (c < last_col) {
    const uint32_t w = attrs[c];
    if (TaggedPhoto(w)) {
      const uint32_t tag = w & (attr::kPhoto | attr::kPhotoNumberMask);
      do ++c;
      while (c < columns && (attrs[c] & (attr::kPhoto | attr::kPhotoNumberMask)) == tag);
      continue;
    }
    int k = c + 1;
    while (k < columns && attrs[k] == w) ++k;
    if (k > first_col) DrawTextCells(row, c, k - c, w);
    c = k;
  }
}

void Renderer::DrawText(int row, int col, int count) {
  if (minimised_ || splash_.shown()) return;
  if (row < 0 || row >= kPageRows || col < 0 || col >= page_.columns() || count <= 0) return;
  if (page_.mode() == mode::Videotex40) {
    surface_.DrawHeld();
    const glyphs::CellSize cs = cell();
    for (int k = col; k < std::min(col + count, page_.columns()); ++k) DrawOneCell(row, k, cs);
    return;
  }
  // Held, and drawn with the whole run it belongs to, so that what the
  // glyph on the left lends to the first cell is not cut off.
  HoldCells(row, col, count);
}

}  // namespace corvil::display
