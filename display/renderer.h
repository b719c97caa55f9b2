// The renderer: draws the page into the client surface. It answers the
// page's redraw requests (the redraw part of the terminal host: a host
// forwards them here), repaints any rectangle from the page, and keeps the
// colour tables, the caret's place and shape, the splash, the highlighted
// word and the hooks of the photographs. It reads the page and never writes
// it. Blinking the caret and showing the surface are the window's.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

#include "display/geometry.h"
#include "display/glyph_font.h"
#include "display/page_reader.h"
#include "display/palette.h"
#include "display/photo_layer.h"
#include "display/splash.h"
#include "display/surface.h"
#include "display/terminal_font.h"
#include "display/text_cell_cache.h"
#include "terminal/attributes.h"

namespace corvil::display {

constexpr int kCaretBlinkMs = 500;

// Where the window shows the caret, if anywhere.
struct Caret {
  bool exists = false;  // the main window has the input focus
  bool shown = false;   // exists, the cursor is visible and no splash
  QRect rect;           // client pixels
};

class Renderer {
 public:
  // `glyphs` are the Videotex faces (an empty font draws backgrounds only);
  // all three must outlive the renderer.
  Renderer(const PageReader& page, const glyphs::GlyphFont& glyphs, Surface& surface);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // ---- Fonts and cells ----------------------------------------------------

  // The Videotex size (FontSize 1-3; others are limited to that range).
  void SetVideotexSize(int font_size);
  int videotex_size() const { return videotex_size_; }
  void SetTerminalFont(const TerminalFont& font);
  const TerminalFont& terminal_font() const { return terminal_font_; }
  // The cell of the page's current mode.
  glyphs::CellSize cell() const { return CellOf(page_.mode()); }
  // The page's client size at the current cell.
  QSize page_size() const { return PageClientSize(page_.mode(), cell()); }
  // Makes the surface the page's size (black) and repaints it.
  void FitSurface();

  // ---- Colours ------------------------------------------------------------

  void SettleGrey(DisplayDepth depth) {
    palette_.SettleGrey(depth);
    ForgetLooks();
  }
  // SetColourMode: the grey table or the colour table for mode 140, then a
  // full repaint unless the splash is shown.
  void SetColourMode(bool grey);
  const Palette& palette() const { return palette_; }

  // ---- Redraw requests of the page ----------------------------------------

  // Repaint(rectangle) of client pixels.
  void Repaint(const QRect& pixels);
  void DrawCell(int row, int col);
  void DrawText(int row, int col, int count);
  void RedrawRect(int top, int left, int bottom, int right);
  void RedrawAll();
  void ScrollUp(int top, int n);
  void ScrollDown(int top, int n);
  void InsertCells(int row, int col, int n);
  void DeleteCells(int row, int col, int n);
  void GlyphDefined(int set, int code);
  // The page reports every move of the cursor; drawing leaves the caret as
  // it is (the window draws it over the surface).
  void CaretMoved() { PlaceCaret(); }

  // ---- Window state -------------------------------------------------------

  // While minimised nothing is drawn; the window repaints all on restore.
  void SetMinimised(bool minimised) { minimised_ = minimised; }
  bool minimised() const { return minimised_; }

  void FocusGained();
  void FocusLost();
  const Caret& caret() const {
    if (caret_stale_) SettleCaret();
    return caret_;
  }
  // The system border's height, the height of the bar caret.
  void SetBorder(int border) { border_ = border; }

  // The splash: shown from start-up until dropped (first byte, mode or font
  // change, page reset). Dropping it repaints the page unless `repaint` is
  // false (a repaint follows anyway).
  void SetPictures(const PictureSource* pictures) { splash_ = Splash(pictures); }
  bool splash_shown() const { return splash_.shown(); }
  void DropSplash(bool repaint = true);

  // The clicked word's highlight: its rectangle inverted on screen, kept
  // through repaints until it is removed (inverted back).
  void Highlight(const QRect& pixels);
  void RemoveHighlight();
  bool highlighted() const { return highlighted_; }

  void SetPhotoLayer(PhotoLayer* photos) { photos_ = photos; }

  Surface& surface() { return surface_; }

 private:
  struct Colours {
    QRgb fg, bg;
  };
  // What drawing the cells of one attribute word in mode 140 needs, worked
  // out once for a run or a cell rather than for every glyph.
  struct VideotexLook {
    glyphs::CellSize cell;
    int form;  // 0-4: the damaged forms 5-7 draw as the normal form
    bool dw, dh, top;
    Colours colours;
    // What a cell's character adds to find its glyph (the mosaics' forms),
    // and the glyphs of the form at the current size.
    uint8_t code_or;
    glyphs::GlyphFont::PackedForm glyphs;
    int generation;  // of the font's tables
  };
  // The cell of `mode`, the page's current mode: worked out again only when
  // the mode changed since the last call.
  glyphs::CellSize CellOf(int mode) const {
    if (mode != cell_mode_) SettleCell(mode);
    return cell_;
  }
  void SettleCell(int mode) const;
  Colours CellColours(uint32_t word) const;
  // Cells in a row mostly share their word, and a double-height glyph's two
  // halves alternate between two: the last two looks are kept. The look
  // holds until the next call.
  const VideotexLook& LookOf(uint32_t word, glyphs::CellSize cell) const {
    for (const KeptLook& k : looks_)
      if (k.kept && k.word == word && k.look.cell == cell &&
          k.look.generation == glyphs_.generation())
        return k.look;
    return SettleLook(word, cell);
  }
  const VideotexLook& SettleLook(uint32_t word, glyphs::CellSize cell) const;
  void ForgetLooks() const {
    for (KeptLook& k : looks_) k.kept = false;
  }
  // The caret follows the cursor on every byte but is read far less often:
  // it is worked out when read.
  void PlaceCaret() { caret_stale_ = true; }
  void SettleCaret() const;
  // The cells of `row` up to `last_col` (excluded) whose runs reach
  // `first_col` or beyond.
  void PaintRowVideotex(int row, int first_col, int last_col);
  void PaintRowText(int row, int first_col, int last_col);
  // One cell of mode 140 by itself (DrawCell, the redraw after DefineGlyph),
  // given its word and character or read from the page.
  void DrawOneCell(int row, int col, uint32_t word, uint8_t code, glyphs::CellSize cell);
  void DrawOneCell(int row, int col, glyphs::CellSize cell) {
    DrawOneCell(row, col, page_.AttrRow(row)[col], page_.CharRow(row)[col], cell);
  }
  // The lower half at (row, col), row > 1, of a double-height `word`.
  bool DrawBothHalves(int row, int col, uint32_t word, uint8_t code, glyphs::CellSize cell);
  void DrawVideotexGlyph(int row, int col, uint8_t code, uint32_t word, const VideotexLook& look,
                         bool filled);
  void DrawTextCells(int row, int col, int count, uint32_t word);
  bool DrawKeptCells(const char32_t* chars, int count, const Colours& colours, QPoint at);
  void Underline(int row, int x0, int x1, QRgb colour);
  // A cell of a photograph that is shown: the photograph drew it.
  bool TaggedPhoto(uint32_t word) const {
    return (word & terminal::attr::kPhoto) && photos_ && TaggedPhotoShown(word);
  }
  bool TaggedPhotoShown(uint32_t word) const;

  // Text the page asked for in the 80-column modes is held, by row, until
  // the surface is next read, shown or changed otherwise, then drawn from
  // the page as it is then: in a long stream most lines scroll away before
  // anyone could see them. A scroll moves what is held with its rows. Each
  // request that draws (Repaint, DrawCell, DrawText in mode 140,
  // GlyphDefined) draws what is held first: drawn from inside it, the held
  // cells would reuse the caches of text cells and looks it is using.
  struct HeldSpan {
    int first = 0, last = -1;  // columns, `last` included; none when last < 0
  };
  void HoldCells(int row, int col, int count);
  void DrawHeldCells();
  void MoveHeld(int top, int n);  // rows top .. 24 moved up by n, down when n < 0

  const PageReader& page_;
  const glyphs::GlyphFont& glyphs_;
  Surface& surface_;
  std::array<HeldSpan, kPageRows> held_{};
  Palette palette_;
  int videotex_size_ = 1;
  TerminalFont terminal_font_;
  // A run of text is drawn here, then copied into the surface: painting on
  // the surface itself would put its scrolled rows back in order first.
  QImage run_image_;
  TextCellCache text_cells_;
  // The cell of the mode last asked for: cell() is read for every cell.
  mutable int cell_mode_ = 0;
  mutable glyphs::CellSize cell_{8, 10};
  bool minimised_ = false;
  bool focus_ = false;
  int border_ = 1;
  struct KeptLook {
    bool kept = false;
    uint32_t word = 0;
    VideotexLook look{};
  };
  mutable std::array<KeptLook, 2> looks_;
  mutable int next_look_ = 0;
  mutable Caret caret_;
  mutable bool caret_stale_ = true;
  Splash splash_;
  bool highlighted_ = false;
  QRect highlight_;
  PhotoLayer* photos_ = nullptr;
};

}  // namespace corvil::display
