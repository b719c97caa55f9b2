// Drawing of mode 140: runs of cells from the Videotex glyphs, single cells
// as the decoder writes them, and the cells of a redefined glyph.
#include <algorithm>

#include "display/renderer.h"
#include "resources/ids.h"
#include "terminal/attributes.h"

namespace corvil::display {

namespace attr = terminal::attr;

namespace {

// Forms 5-7 exist only in damaged words; they draw as the normal form.
int FormOf(uint32_t word) {
  const int f = attr::FormOf(word);
  return f > terminal::kFormMosaic ? terminal::kFormNormal : f;
}

// The glyph a cell shows: mosaics are stored as received (0x40-0x5F draw as
// 0x60-0x7F) and the disjoint form is the same code | 0x80.
uint8_t GlyphCode(uint8_t code, uint32_t word) {
  if (FormOf(word) != terminal::kFormMosaic) return code;
  if (!(word & attr::kDownloadable)) code |= 0x20;
  if (word & attr::kUnderline) code |= 0x80;
  return code;
}

bool Underlined(uint32_t word) {
  return FormOf(word) != terminal::kFormMosaic && (word & attr::kUnderline) &&
         !(word & attr::kUnderlineDelimiter) && !(word & attr::kTopHalf);
}

}  // namespace

// One glyph cell (two cells wide for the double-width forms), background
// included; a double-height form shows the half its top-half bit selects.
void Renderer::DrawVideotexGlyph(int row, int col, uint8_t code, uint32_t word) {
  const glyphs::CellSize cs = cell();
  const int form = FormOf(word);
  const bool dw = attr::IsDoubleWidth(form), dh = attr::IsDoubleHeight(form);
  const bool top = word & attr::kTopHalf;
  const Colours colours = CellColours(word);
  const QRect rect(col * cs.width, row * cs.height, cs.width * (dw ? 2 : 1), cs.height);

  if ((word & attr::kDownloadable) && code > 0x20 && code < 0x7F) {
    const int slot = (code - 0x21) + (form == terminal::kFormMosaic ? 96 : 0);
    if (const uint8_t* rows = page_.Glyph(slot)) {
      surface_.StretchGlyph(rows, dh && !top ? 5 : 0, dh ? 5 : 10, rect, colours.fg, colours.bg);
      return;
    }
  }
  // An empty downloadable slot shows the stored character as text.
  const glyphs::GlyphBitmap* g = glyphs_.ForForm(form, GlyphCode(code, word), videotex_size_);
  const int first_row = dh && !top ? cs.height : 0;
  if (!g || g->width != rect.width() || g->height - first_row < cs.height) {
    surface_.Fill(rect, colours.bg);
    if (!g) return;
  }
  surface_.PutGlyph(*g, rect.topLeft(), first_row, rect, colours.fg, colours.bg);
}

// Cells of one attribute word join a run; a right half belongs to the glyph
// on its left. A downloadable cell is a run of its own.
void Renderer::PaintRowVideotex(int row, int last_col) {
  const int columns = page_.columns();
  const int cw = cell().width, ch = cell().height;
  int c = 0;
  while (c < last_col) {
    const uint32_t w = page_.Attr(row, c);
    if (TaggedPhoto(w)) {
      const uint32_t tag = w & (attr::kPhoto | attr::kPhotoNumberMask);
      do ++c;
      while (c < columns && (page_.Attr(row, c) & (attr::kPhoto | attr::kPhotoNumberMask)) == tag);
      continue;
    }
    const int form = FormOf(w);
    const int dw = attr::IsDoubleWidth(form) ? 1 : 0;
    const bool d = w & attr::kDownloadable;
    const int glyph_cells = 1 + dw;

    int span = 1;
    int covered = c + glyph_cells;  // the end of the last glyph drawn
    DrawVideotexGlyph(row, c, page_.Char(row, c), w);
    for (;;) {
      int k = c + dw + span;
      if (k < columns && (page_.Attr(row, k) & attr::kRightHalf)) {
        // The right half of the glyph just drawn; one without a glyph of
        // its own (a damaged page) shows the run's background.
        if (k >= covered) surface_.Fill(QRect(k * cw, row * ch, cw, ch), CellColours(w).bg);
        ++span;
        k = c + dw + span;
      }
      if (k >= columns || page_.Attr(row, k) != w || d) break;
      DrawVideotexGlyph(row, k, page_.Char(row, k), w);
      covered = k + glyph_cells;
      ++span;
    }
    const int cover = span + dw;
    if (Underlined(w)) Underline(row, c * cw, (c + cover) * cw, CellColours(w).fg);
    c += cover;
  }
}

void Renderer::DrawOneCell(int row, int col) {
  const uint32_t w = page_.Attr(row, col);
  if ((w & attr::kRightHalf) || TaggedPhoto(w)) return;
  DrawVideotexGlyph(row, col, page_.Char(row, col), w);
  if (Underlined(w)) {
    const int cw = cell().width;
    const int dw = attr::IsDoubleWidth(FormOf(w)) ? 1 : 0;
    Underline(row, col * cw, (col + 1 + dw) * cw, CellColours(w).fg);
  }
}

void Renderer::DrawCell(int row, int col) {
  if (minimised_ || splash_.shown()) return;
  if (row < 0 || row >= kPageRows || col < 0 || col >= page_.columns()) return;
  if (page_.mode() != mode::Videotex40) {
    DrawText(row, col, 1);
    return;
  }
  DrawOneCell(row, col);
  // A double-height glyph shows its upper half in the row above.
  if (attr::IsDoubleHeight(FormOf(page_.Attr(row, col))) && row > 1) DrawOneCell(row - 1, col);
  PlaceCaret();
}

void Renderer::GlyphDefined(int set, int code) {
  if (minimised_ || splash_.shown() || page_.mode() != mode::Videotex40) return;
  const bool mosaic_set = set == 1;
  for (int row = 0; row < kPageRows; ++row)
    for (int col = 0; col < page_.columns(); ++col) {
      const uint32_t w = page_.Attr(row, col);
      if (page_.Char(row, col) != code || !(w & attr::kDownloadable)) continue;
      if ((FormOf(w) == terminal::kFormMosaic) != mosaic_set) continue;
      DrawOneCell(row, col);
    }
  PlaceCaret();
}

}  // namespace corvil::display
