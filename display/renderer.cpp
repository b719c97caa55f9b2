// The renderer's state, the requests that move pixels, and the caret.
#include "display/renderer.h"

#include <algorithm>

#include "resources/ids.h"
#include "terminal/attributes.h"

namespace corvil::display {

namespace attr = terminal::attr;

Renderer::Renderer(const PageReader& page, const glyphs::GlyphFont& glyphs, Surface& surface)
    : page_(page), glyphs_(glyphs), surface_(surface) {
  surface_.SetHeldDrawing([this] { DrawHeldCells(); });
}

Renderer::~Renderer() {
  surface_.DrawHeld();
  surface_.SetHeldDrawing(nullptr);
}

void Renderer::HoldCells(int row, int col, int count) {
  const int last = std::min(col + count, page_.columns()) - 1;
  HeldSpan& h = held_[row];
  if (h.last < 0) {
    h = HeldSpan{col, last};
  } else {
    h.first = std::min(h.first, col);
    h.last = std::max(h.last, last);
  }
  surface_.Hold();
}

// What is held is drawn as a repaint of its cells would draw them.
void Renderer::DrawHeldCells() {
  const bool videotex = page_.mode() == mode::Videotex40;
  for (int row = 0; row < kPageRows; ++row) {
    const HeldSpan h = held_[row];
    if (h.last < 0) continue;
    held_[row] = HeldSpan{};
    if (minimised_ || splash_.shown()) continue;
    if (videotex)
      PaintRowVideotex(row, h.first, h.last + 1);
    else
      PaintRowText(row, h.first, h.last + 1);
  }
}

void Renderer::MoveHeld(int top, int n) {
  if (n > 0) {
    for (int row = top; row < kPageRows; ++row)
      held_[row] = row + n < kPageRows ? held_[row + n] : HeldSpan{};
  } else {
    for (int row = kPageRows - 1; row >= top; --row)
      held_[row] = row + n >= top ? held_[row + n] : HeldSpan{};
  }
}

void Renderer::SetVideotexSize(int font_size) {
  videotex_size_ = glyphs::ClampFontSize(font_size);
  cell_mode_ = 0;
  ForgetLooks();
}

void Renderer::SetTerminalFont(const TerminalFont& font) {
  terminal_font_ = font;
  text_cells_.Reset(font.font, font.ascent, font.cell);
  cell_mode_ = 0;
}

void Renderer::SettleCell(int mode) const {
  cell_mode_ = mode;
  cell_ = mode == mode::Videotex40 ? glyphs::VideotexCell(videotex_size_) : terminal_font_.cell;
}

void Renderer::FitSurface() {
  surface_.Resize(page_size());
  Repaint(surface_.rect());
}

void Renderer::SetColourMode(bool grey) {
  palette_.SetGrey(grey);
  ForgetLooks();
  RedrawAll();
}

Renderer::Colours Renderer::CellColours(uint32_t word) const {
  const int fg = attr::ForegroundOf(word), bg = attr::BackgroundOf(word);
  const bool videotex = page_.mode() == mode::Videotex40;
  const bool swap =
      (word & attr::kInverse) && !(videotex && attr::FormOf(word) == terminal::kFormMosaic);
  const bool pc = page_.mode() == mode::Bbs && page_.extended();
  Colours c = videotex ? Colours{palette_.Videotex(fg), palette_.Videotex(bg)}
              : pc     ? Colours{palette_.TerminalPc(fg), palette_.TerminalPc(bg)}
                       : Colours{palette_.Terminal(fg), palette_.Terminal(bg)};
  if (swap) std::swap(c.fg, c.bg);
  return c;
}

bool Renderer::TaggedPhotoShown(uint32_t word) const {
  return photos_->Shows(
      static_cast<int>((word & attr::kPhotoNumberMask) >> attr::kPhotoNumberShift));
}

void Renderer::Repaint(const QRect& pixels) {
  surface_.DrawHeld();
  if (minimised_) return;
  if (splash_.shown()) {
    splash_.Draw(surface_);
    return;
  }
  const QRect r = pixels & surface_.rect();
  if (r.isEmpty()) return;
  const glyphs::CellSize cs = cell();
  const int first_col = r.x() / cs.width;
  const int last_col = std::min(page_.columns(), (r.x() + r.width() + cs.width - 1) / cs.width);
  const int first_row = r.y() / cs.height;
  const int end_row = std::min(kPageRows, (r.y() + r.height() + cs.height - 1) / cs.height);

  if (highlighted_) surface_.Invert(highlight_);
  if (photos_) {
    photos_->DropStale();
    photos_->Draw(surface_, r, cs, page_.mode());
  }
  const bool videotex = page_.mode() == mode::Videotex40;
  for (int row = first_row; row < end_row; ++row) {
    if (videotex)
      PaintRowVideotex(row, first_col, last_col);
    else
      PaintRowText(row, first_col, last_col);
  }
  if (highlighted_) surface_.Invert(highlight_);
  PlaceCaret();
}

void Renderer::RedrawRect(int top, int left, int bottom, int right) {
  const glyphs::CellSize cs = cell();
  top = std::max(top, 0), left = std::max(left, 0);
  if (bottom < top || right < left) return;
  // A host's terminal repaints a scrolled region in colour, line after line:
  // held like text, since those modes show no photograph.
  const int mode = page_.mode();
  if ((mode == mode::Unix || mode == mode::Bbs) && !highlighted_ && left < page_.columns()) {
    if (minimised_ || splash_.shown()) return;
    for (int row = top; row <= std::min(bottom, kPageRows - 1); ++row)
      HoldCells(row, left, std::min(right, page_.columns() - 1) - left + 1);
    PlaceCaret();
    return;
  }
  Repaint(QRect(left * cs.width, top * cs.height, (right - left + 1) * cs.width,
                (bottom - top + 1) * cs.height));
}

// The repaint covers every pixel of the page; only what lies outside it is
// erased.
void Renderer::RedrawAll() {
  if (minimised_ || splash_.shown()) return;
  const QRect all = surface_.rect(), page(QPoint(0, 0), page_size());
  if (!page.contains(all)) {
    surface_.Fill(QRect(page.right() + 1, 0, all.width() - page.width(), all.height()),
                  palette_.Black());
    surface_.Fill(QRect(0, page.bottom() + 1, all.width(), all.height() - page.height()),
                  palette_.Black());
  }
  Repaint(all);
}

// Scrolling moves pixels and fills the uncovered strip in colour 0; the
// strip needs no repaint.
void Renderer::ScrollUp(int top, int n) {
  if (minimised_ || splash_.shown()) return;
  top = std::clamp(top, 0, kPageRows - 1);
  n = std::min(n, kPageRows - top);
  if (n <= 0) return;
  const int ch = cell().height;
  MoveHeld(top, n);
  surface_.ScrollKeepingHeld(top * ch, kPageRows * ch, -n * ch, palette_.Black());
}

void Renderer::ScrollDown(int top, int n) {
  if (minimised_ || splash_.shown()) return;
  top = std::clamp(top, 0, kPageRows - 1);
  n = std::min(n, kPageRows - top);
  if (n <= 0) return;
  const int ch = cell().height;
  MoveHeld(top, -n);
  surface_.ScrollKeepingHeld(top * ch, kPageRows * ch, n * ch, palette_.Black());
}

void Renderer::InsertCells(int row, int col, int n) {
  if (minimised_ || splash_.shown() || row < 0 || row >= kPageRows || col < 0) return;
  n = std::min(n, page_.columns() - col - 1);
  if (n <= 0) return;
  // The page has moved its cells already: held text of the row is drawn
  // from it afterwards, so the cells are held to the end of the row.
  if (page_.mode() != mode::Videotex40) return HoldCells(row, col, page_.columns() - col);
  const glyphs::CellSize cs = cell();
  const int width = surface_.size().width();
  surface_.Move(QRect(col * cs.width, row * cs.height, width - col * cs.width, cs.height),
                QPoint(n * cs.width, 0));
  surface_.Fill(QRect(col * cs.width, row * cs.height, n * cs.width, cs.height), palette_.Black());
}

void Renderer::DeleteCells(int row, int col, int n) {
  if (minimised_ || splash_.shown() || row < 0 || row >= kPageRows || col < 0) return;
  const int columns = page_.columns();
  n = std::min(n, columns - col);
  if (n <= 0) return;
  if (page_.mode() != mode::Videotex40) return HoldCells(row, col, columns - col);
  const glyphs::CellSize cs = cell();
  const int width = surface_.size().width();
  const int from = (col + n) * cs.width;
  surface_.Move(QRect(from, row * cs.height, width - from, cs.height), QPoint(-n * cs.width, 0));
  surface_.Fill(QRect((columns - n) * cs.width, row * cs.height, n * cs.width, cs.height),
                palette_.Black());
}

void Renderer::FocusGained() {
  focus_ = true;
  PlaceCaret();
}

void Renderer::FocusLost() {
  focus_ = false;
  PlaceCaret();
}

void Renderer::SettleCaret() const {
  caret_stale_ = false;
  const int mode = page_.mode();
  const glyphs::CellSize cs = CellOf(mode);
  const CaretShape shape = CaretShapeOf(mode, cs, border_);
  caret_.exists = focus_;
  caret_.shown = focus_ && page_.cursor_visible() && !splash_.shown();
  caret_.rect = QRect(page_.cursor_column() * cs.width,
                      page_.cursor_row() * cs.height + shape.offset, shape.width, shape.height);
}

void Renderer::DropSplash(bool repaint) {
  if (!splash_.shown()) return;
  splash_.Drop();
  if (repaint) RedrawAll();
  PlaceCaret();
}

void Renderer::Highlight(const QRect& pixels) {
  RemoveHighlight();
  highlight_ = pixels;
  highlighted_ = true;
  if (!minimised_) surface_.Invert(highlight_);
}

void Renderer::RemoveHighlight() {
  if (!highlighted_) return;
  highlighted_ = false;
  if (!minimised_) surface_.Invert(highlight_);
}

void Renderer::Underline(int row, int x0, int x1, QRgb colour) {
  const int ch = cell().height;
  surface_.Fill(QRect(x0, (row + 1) * ch - 1, x1 - x0, 1), colour);
}

}  // namespace corvil::display
