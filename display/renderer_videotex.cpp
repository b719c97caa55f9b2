// Drawing of mode 140: runs of cells from the Videotex glyphs, single cells
// as the decoder writes them, and the cells of a redefined glyph.
#include <algorithm>
#include <array>
#include <utility>

#include "display/renderer.h"
#include "resources/ids.h"
#include "terminal/attributes.h"

namespace corvil::display {

namespace attr = terminal::attr;

namespace {

constexpr int kMaxColumns = 132;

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

const Renderer::VideotexLook& Renderer::SettleLook(uint32_t word, glyphs::CellSize cell) const {
  const int form = FormOf(word);
  const int fg = attr::ForegroundOf(word), bg = attr::BackgroundOf(word);
  // Mosaic cells ignore the inverse bit.
  Colours colours{palette_.Videotex(fg), palette_.Videotex(bg)};
  if ((word & attr::kInverse) && form != terminal::kFormMosaic) std::swap(colours.fg, colours.bg);
  KeptLook& k = looks_[next_look_];
  next_look_ = (next_look_ + 1) % static_cast<int>(looks_.size());
  k.kept = true;
  k.word = word;
  const uint8_t code_or = static_cast<uint8_t>(GlyphCode(0, word));
  k.look = {cell,
            form,
            attr::IsDoubleWidth(form),
            attr::IsDoubleHeight(form),
            (word & attr::kTopHalf) != 0,
            colours,
            code_or,
            glyphs_.Packed(form, videotex_size_),
            glyphs_.generation()};
  return k.look;
}

// One glyph cell (two cells wide for the double-width forms); a
// double-height form shows the half its top-half bit selects. The glyph's
// background is filled unless `filled` says the caller did.
void Renderer::DrawVideotexGlyph(int row, int col, uint8_t code, uint32_t word,
                                 const VideotexLook& look, bool filled) {
  const glyphs::CellSize cs = look.cell;
  const QRect rect(col * cs.width, row * cs.height, cs.width * (look.dw ? 2 : 1), cs.height);

  if ((word & attr::kDownloadable) && code > 0x20 && code < 0x7F) {
    const int slot = (code - 0x21) + (look.form == terminal::kFormMosaic ? 96 : 0);
    if (const uint8_t* rows = page_.Glyph(slot)) {
      surface_.StretchGlyph(rows, look.dh && !look.top ? 5 : 0, look.dh ? 5 : 10, rect,
                            look.colours.fg, look.colours.bg);
      return;
    }
  }
  // An empty downloadable slot shows the stored character as text.
  const uint8_t glyph_code = code | look.code_or;
  const int first_row = look.dh && !look.top ? cs.height : 0;
  const glyphs::GlyphFont::PackedForm& packed = look.glyphs;
  if (!filled && packed.rows && packed.width == rect.width() &&
      packed.height - first_row >= cs.height) {
    // The common case: the glyph's rows read from the packed table.
    if ((*packed.present)[glyph_code])
      surface_.PutCellRows(packed.rows + glyph_code * packed.height + first_row, packed.width,
                           rect.x(), rect.y(), cs.height, look.colours.fg, look.colours.bg);
    else
      surface_.Fill(rect, look.colours.bg);
    return;
  }
  const glyphs::GlyphBitmap* g = glyphs_.ForForm(look.form, glyph_code, videotex_size_);
  if (filled) {
    // Over a filled background a glyph without lit pixels (the blank cell of
    // a cleared page) has nothing to draw.
    if (g && glyphs_.HasLitPixels(look.form, glyph_code, videotex_size_))
      surface_.PutGlyphLit(*g, rect.topLeft(), first_row, rect, look.colours.fg);
  } else if (g && g->width == rect.width() && g->height - first_row >= cs.height) {
    surface_.PutCellGlyph(*g, rect.x(), rect.y(), first_row, cs.height, look.colours.fg,
                          look.colours.bg);
  } else {
    surface_.Fill(rect, look.colours.bg);
    if (g) surface_.PutGlyphLit(*g, rect.topLeft(), first_row, rect, look.colours.fg);
  }
}

// Cells of one attribute word join a run; a right half belongs to the glyph
// on its left. A downloadable cell is a run of its own.
void Renderer::PaintRowVideotex(int row, int first_col, int last_col) {
  const int columns = std::min(page_.columns(), kMaxColumns);
  const glyphs::CellSize cs = cell();
  const int cw = cs.width, ch = cs.height;
  std::array<int16_t, kMaxColumns> glyph_at;  // the columns of the run's glyphs
  const uint32_t* attrs = page_.AttrRow(row);
  const uint8_t* chars = page_.CharRow(row);
  int c = 0;
  while (c < last_col) {
    const uint32_t w = attrs[c];
    if (TaggedPhoto(w)) {
      const uint32_t tag = w & (attr::kPhoto | attr::kPhotoNumberMask);
      do ++c;
      while (c < columns && (attrs[c] & (attr::kPhoto | attr::kPhotoNumberMask)) == tag);
      continue;
    }
    const int form = FormOf(w);
    const int dw = attr::IsDoubleWidth(form) ? 1 : 0;
    const bool d = w & attr::kDownloadable;

    int glyphs = 0;
    glyph_at[glyphs++] = static_cast<int16_t>(c);
    int span = 1;
    for (;;) {
      int k = c + dw + span;
      if (k < columns && (attrs[k] & attr::kRightHalf)) {
        // The right half of the glyph before it; or, in a damaged page, one
        // without a glyph of its own, which shows the run's background.
        ++span;
        k = c + dw + span;
      }
      if (k >= columns || attrs[k] != w || d) break;
      glyph_at[glyphs++] = static_cast<int16_t>(k);
      ++span;
    }
    const int cover = span + dw;
    if (c + cover > first_col) {
      // One fill for the run's background, then the lit pixels of each
      // glyph: a cleared page is one fill a row.
      const VideotexLook look = LookOf(w, cs);
      surface_.Fill(QRect(c * cw, row * ch, cover * cw, ch), look.colours.bg);
      for (int i = 0; i < glyphs; ++i) {
        const uint8_t code = chars[glyph_at[i]];
        if (!d && !(look.glyphs.lit && (*look.glyphs.lit)[code | look.code_or])) continue;
        DrawVideotexGlyph(row, glyph_at[i], code, w, look, true);
      }
      if (Underlined(w)) Underline(row, c * cw, (c + cover) * cw, look.colours.fg);
    }
    c += cover;
  }
}

void Renderer::DrawOneCell(int row, int col, uint32_t w, uint8_t code, glyphs::CellSize cs) {
  if ((w & attr::kRightHalf) || TaggedPhoto(w)) return;
  const VideotexLook& look = LookOf(w, cs);
  DrawVideotexGlyph(row, col, code, w, look, false);
  if (Underlined(w))
    Underline(row, col * cs.width, (col + 1 + look.dw) * cs.width, look.colours.fg);
}

// The lower half of a double-height glyph at (row, col) and its upper half
// above it, with the same colours and character: the whole glyph drawn once
// over both rows, pixel for pixel what drawing the two cells gives. False,
// with nothing drawn, for any other pair.
bool Renderer::DrawBothHalves(int row, int col, uint32_t w, uint8_t code, glyphs::CellSize cs) {
  if (w & (attr::kTopHalf | attr::kRightHalf | attr::kDownloadable | attr::kPhoto)) return false;
  uint32_t above = 0;
  uint8_t above_code = 0;
  if (!page_.VideotexCellAt(row - 1, col, above, above_code) || above != (w | attr::kTopHalf) ||
      above_code != code)
    return false;
  const VideotexLook& look = LookOf(w, cs);
  const int width = cs.width * (look.dw ? 2 : 1);
  const uint8_t glyph_code = code | look.code_or;
  const glyphs::GlyphFont::PackedForm& packed = look.glyphs;
  if (packed.rows && packed.width == width && packed.height >= 2 * cs.height) {
    if (!(*packed.present)[glyph_code]) return false;
    surface_.PutCellRows(packed.rows + glyph_code * packed.height, width, col * cs.width,
                         (row - 1) * cs.height, 2 * cs.height, look.colours.fg, look.colours.bg);
  } else {
    const glyphs::GlyphBitmap* g = glyphs_.ForForm(look.form, glyph_code, videotex_size_);
    if (!g || g->width != width || g->height < 2 * cs.height) return false;
    surface_.PutCellGlyph(*g, col * cs.width, (row - 1) * cs.height, 0, 2 * cs.height,
                          look.colours.fg, look.colours.bg);
  }
  if (Underlined(w)) Underline(row, col * cs.width, col * cs.width + width, look.colours.fg);
  return true;
}

void Renderer::DrawCell(int row, int col) {
  surface_.DrawHeld();
  if (minimised_ || splash_.shown()) return;
  uint32_t w = 0;
  uint8_t code = 0;
  if (!page_.VideotexCellAt(row, col, w, code)) {
    if (row < 0 || row >= kPageRows || col < 0 || col >= page_.columns()) return;
    DrawText(row, col, 1);
    return;
  }
  const glyphs::CellSize cs = CellOf(mode::Videotex40);
  // Most cells are of one row, neither underlined, downloadable, photograph
  // nor right half: their glyph straight from the packed table.
  constexpr uint32_t kNotPlain =
      attr::kRightHalf | attr::kPhoto | attr::kDownloadable | attr::kUnderline;
  if (!(w & kNotPlain) && !attr::IsDoubleHeight(FormOf(w))) {
    const VideotexLook& look = LookOf(w, cs);
    const glyphs::GlyphFont::PackedForm& packed = look.glyphs;
    const int width = cs.width * (look.dw ? 2 : 1);
    if (packed.rows && packed.width == width && packed.height >= cs.height) {
      const uint8_t glyph_code = code | look.code_or;
      if ((*packed.present)[glyph_code])
        surface_.PutCellRows(packed.rows + glyph_code * packed.height, width, col * cs.width,
                             row * cs.height, cs.height, look.colours.fg, look.colours.bg);
      else
        surface_.Fill(QRect(col * cs.width, row * cs.height, width, cs.height), look.colours.bg);
      return;
    }
  }
  // A double-height glyph shows its upper half in the row above.
  const bool upper = attr::IsDoubleHeight(FormOf(w)) && row > 1;
  if (upper && DrawBothHalves(row, col, w, code, cs)) return;
  DrawOneCell(row, col, w, code, cs);
  if (upper) DrawOneCell(row - 1, col, cs);
}

void Renderer::GlyphDefined(int set, int code) {
  surface_.DrawHeld();
  if (minimised_ || splash_.shown() || page_.mode() != mode::Videotex40) return;
  const bool mosaic_set = set == 1;
  const int columns = page_.columns();
  for (int row = 0; row < kPageRows; ++row) {
    const uint8_t* chars = page_.CharRow(row);
    const uint32_t* attrs = page_.AttrRow(row);
    for (int col = 0; col < columns; ++col) {
      if (chars[col] != code) continue;
      const uint32_t w = attrs[col];
      if (!(w & attr::kDownloadable)) continue;
      if ((FormOf(w) == terminal::kFormMosaic) != mosaic_set) continue;
      DrawOneCell(row, col, cell());
    }
  }
}

}  // namespace corvil::display
