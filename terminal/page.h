// The page: the terminal screen held in memory, the same storage in every
// display mode. Cells are a character plane and a 32-bit attribute plane of
// 51 rows by 132 columns; only rows 0-24 and the mode's columns are shown.
// The operations change the page and ask the host to redraw what changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/ids.h"
#include "terminal/attributes.h"
#include "terminal/host.h"
#include "terminal/vt_modes.h"

namespace corvil::terminal {

struct Cursor {
  int16_t column = 0;
  int16_t row = 1;
};

// The attributes the next written character receives, and the part of them
// that the status row saves and restores.
struct Rendition {
  uint8_t form = kFormNormal;
  uint8_t foreground = 7;  // 0-7, 0-15 with bold in the ANSI modes
  uint8_t background = 0;
  bool inverse = false;
  bool underline = false;  // disjoint mosaic when the form is mosaic
  bool background_pending = false;
  bool underline_pending = false;
  uint8_t last_char = ' ';  // what REP repeats
};

// Terminal-wide switches.
struct Modes {
  uint8_t bold = 0;  // 0 or 8
  bool g0_downloadable = false;
  bool g1_downloadable = false;
  uint8_t pattern_target = 0;  // 0 = G0, 1 = G1
  bool insert = false;
  bool keyboard_insert = false;  // the state last asked for by the Insert key
  bool roll = false;             // false: "page" mode
  bool transparency = false;
  bool line_drawing = false;  // mode 142, after ESC ( 0
  bool french = false;        // mode 141, after SO
  bool cursor_visible = false;
  Cursor saved_cursor;  // ESC 7, CSI s
};

// Where the cursor returns and what it gets back when it leaves row 0.
struct ReturnState {
  Cursor cursor;
  Rendition rendition;
};

// One downloadable character: 8 x 10 pixels, one byte a row, most
// significant bit leftmost, set bit lit.
struct Glyph {
  bool defined = false;
  std::array<uint8_t, 10> rows{};
};

class Page {
 public:
  static constexpr int kRows = 25;
  static constexpr int kLastRow = 24;
  static constexpr int kStorageRows = 51;
  static constexpr int kStorageColumns = 132;
  static constexpr int kCells = kStorageRows * kStorageColumns;
  static constexpr int kGlyphSlots = 192;

  // The page buffer as one block: the character plane, then the attribute
  // plane, row-major (cell r, c at r * 132 + c in each plane).
  struct Buffer {
    uint8_t chars[kCells];
    uint32_t attrs[kCells];
  };
  static constexpr size_t kBufferBytes = 33660;

  // A blank page of `mode`, cursor on row 1, as after a change to that mode.
  // The host is not called until the first operation.
  explicit Page(Host& host, int mode = mode::Videotex40);
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // ---- Reading ------------------------------------------------------------

  int mode() const { return mode_; }
  int columns() const { return columns_; }
  int rows() const { return kRows; }
  bool videotex40() const { return mode_ == mode::Videotex40; }
  static int ColumnsOf(int mode) { return mode == mode::Videotex40 ? 40 : 80; }
  // The blank attribute word of the current mode.
  uint32_t blank_word() const { return videotex40() ? attr::kBlankVideotex : attr::kBlankText; }

  uint8_t Char(int row, int col) const { return buffer_->chars[row * kStorageColumns + col]; }
  uint32_t Attr(int row, int col) const { return buffer_->attrs[row * kStorageColumns + col]; }
  const Buffer& buffer() const { return *buffer_; }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(buffer_.get()); }

  const Cursor& cursor() const { return cursor_; }
  const Rendition& rendition() const { return rendition_; }
  const Modes& modes() const { return modes_; }
  const ReturnState& return_state() const { return return_; }
  const Glyph& glyph(int slot) const { return glyphs_[slot]; }
  static int GlyphSlot(int set, int code) { return (code - 0x21) + 96 * set; }
  // Whether cell (row, col) shows downloadable glyph `code` of `set` (G1 on
  // mosaic cells, G0 on the others): the cells to redraw after GlyphDefined.
  bool ShowsGlyph(int row, int col, int set, int code) const {
    const uint32_t a = Attr(row, col);
    return Char(row, col) == code && (a & attr::kDownloadable) &&
           (attr::FormOf(a) == kFormMosaic) == (set == 1);
  }

  // The extended VT102 / ANSI emulation of modes 142 and 143 (a setting of
  // the server): its state is kept across mode changes only as the switch.
  bool extended() const { return extended_; }
  const VtModes& vt() const { return vt_; }

  // Where the next received photograph goes; the row is negative when a
  // photograph header gave it in its own units.
  int photo_column() const { return photo_column_; }
  int photo_row() const { return photo_row_; }

  // The pending text run of the 80-column modes (length 0: none).
  int run_row() const { return run_row_; }
  int run_column() const { return run_column_; }
  int run_length() const { return run_length_; }

  // ---- State changed by the decoders and the keyboard ---------------------

  Rendition& rendition() { return rendition_; }
  Rendition& return_state_rendition() { return return_.rendition; }
  Modes& modes() { return modes_; }
  VtModes& vt() { return vt_; }
  void SetExtended(bool on) { extended_ = on; }
  // Moves the cursor; out-of-page positions are clamped onto the page.
  void MoveCursor(int row, int col);
  void SetPhotoPosition(int col, int row) { photo_column_ = col, photo_row_ = row; }

  // Status row: save before the cursor goes onto row 0, restore on LF there.
  void SaveReturnState();
  void RestoreReturnState();
  // The Videotex attribute reset of RS and US: white on black, normal size.
  void ResetRendition(Rendition& r) const;
  // Home (RS): row 1, column 0, also the return position; in mode 140 the
  // current and return attributes are reset (the last character stays).
  void Home();

  // ---- Operations ---------------------------------------------------------

  void PutVideotexChar(uint8_t code);
  void PutTextChar(uint8_t code);
  void RepeatLastChar(int n);
  void EraseRowFromCursor();
  void ClearPage();
  void ResetPage();
  void ScrollUp(int top, int n);
  void ScrollDown(int top, int n);
  void InsertChars(int n);
  void DeleteChars(int n);
  void EraseInDisplay(int k);
  void EraseInLine(int k);
  // `pattern` holds 14 values of 6 bits.
  void DefineGlyph(int set, int code, const uint8_t pattern[14]);

  // ---- Extended emulation (page_vt.cpp) -----------------------------------
  // Positions are page cells; rows stay within 1-24 and every operation
  // that moves the cursor clears the pending wrap.

  // Writes a character with the current renditions: a deferred wrap in
  // mode 142, an immediate one in 143, each inside the scroll region.
  // `graphic` marks a glyph of the line-drawing set.
  void PutVtChar(uint8_t code, bool graphic);
  void VtMoveCursor(int row, int col);
  // IND and RI: down or up one row, scrolling the region at its margin.
  void VtIndex();
  void VtReverseIndex();
  // SU and SD: the region's rows move up or down by n.
  void VtScroll(int n, bool up);
  // IL and DL: the cursor row and those below it up to the region's bottom.
  void VtInsertLines(int n);
  void VtDeleteLines(int n);
  // ED, EL and ECH: blanks in the current background.
  void VtEraseInDisplay(int k);
  void VtEraseInLine(int k);
  void VtEraseChars(int n);
  // DECSTBM: rows of the host (1-based), 0 meaning the edge of the screen;
  // a bottom of 25 in mode 143 takes the 25-row layout.
  void VtSetRegion(int top, int bottom);
  // Mode 143: the screen becomes page rows 0-24, for a host that counts 25
  // rows. What is shown moves up one row, so each host row keeps its text.
  void VtUseRows25();
  // SR and SL (CSI n SP A, CSI n SP @): the region's rows between the left
  // and right margins move right (n > 0) or left by |n| columns.
  void VtShiftColumns(int n);
  // DECSLRM: the left and right margins, host columns from 1, 0 meaning the
  // edge; the cursor goes home.
  void VtSetMargins(int left, int right);
  // DECALN: every cell an 'E'.
  void VtAlignment();
  // The word a blank cell gets: the current background.
  uint32_t VtBlankWord() const {
    return static_cast<uint32_t>(rendition_.background & 7) << attr::kBackgroundShift;
  }

  // Photographs: the cells of `row` from column `left`, `width` of them
  // (limited to the page), become cells of photograph `number` (1-63), each
  // tagged with its column within the picture; bits 0-15 are kept.
  void TagPhotoCells(int row, int left, int width, int number);
  // Every cell of photograph `number` becomes an ordinary cell again.
  void UntagPhotoCells(int number);
  // Whether cell (row, col) carries the tag of photograph `number`.
  bool ShowsPhoto(int row, int col, int number) const {
    const uint32_t tag = attr::kPhoto | static_cast<uint32_t>(number) << attr::kPhotoNumberShift;
    return (Attr(row, col) & (attr::kPhoto | attr::kPhotoNumberMask)) == tag;
  }

  // The page side of a change of display mode (also to the same mode); then
  // the host does the window side.
  void SwitchMode(int mode);
  // The terminal reset of SEP ^ and PRO1 reset.
  void TerminalReset();

  // Draws the pending text run, if any.
  void FlushText();
  // Tells the host when the cursor moved or was shown or hidden since the
  // last call.
  void SyncCaret() {
    // One key from the fields read separately: a single wide load of both
    // just after one was stored would stall the store forwarding.
    const int key = (cursor_.row << 9) | (cursor_.column << 1) | modes_.cursor_visible;
    if (key != caret_key_) CaretMoved(key);
  }

 private:
  uint8_t* RowChars(int row) { return buffer_->chars + row * kStorageColumns; }
  uint32_t* RowAttrs(int row) { return buffer_->attrs + row * kStorageColumns; }
  void BlankRows(int first, int last, uint32_t word);
  void FillRow(int row, int first, int last, uint8_t ch, uint32_t word);
  void AdvanceRowVideotex(int lines);
  void AdvanceVideotex(int form);
  // PutVideotexChar for what the short path leaves out: other forms, halves
  // of larger characters, insert mode, transparency, the status row.
  void PutFormedVideotexChar(uint8_t code);
  void RepairLowerHalf(int row, int col, bool double_width);
  void RepairRightHalf(int row, int col);
  void InitState(int mode);
  // Stores one text cell and grows or flushes the pending text run.
  void StoreTextCell(int row, int col, uint8_t code, uint32_t word);
  uint32_t TextWord() const;
  // Rows top..bottom move up (n > 0) or down (n < 0); the rows uncovered get
  // `blank`.
  void ScrollRows(int top, int bottom, int n, uint32_t blank);
  void CaretMoved(int key) {
    caret_key_ = key;
    host_.CaretMoved();
  }

  Host& host_;
  std::unique_ptr<Buffer> buffer_;
  int mode_ = mode::Videotex40;
  int columns_ = 40;
  Cursor cursor_;
  Rendition rendition_;
  Modes modes_;
  VtModes vt_;
  bool extended_ = false;
  ReturnState return_;
  std::array<Glyph, kGlyphSlots> glyphs_{};
  int photo_column_ = 0;
  int photo_row_ = 0;

  int run_row_ = 0;
  int run_column_ = 0;
  int run_length_ = 0;
  uint32_t run_word_ = 0;

  // Cursor row, column and visibility as last reported to the host.
  int caret_key_ = -1;
};

static_assert(sizeof(Page::Buffer) == Page::kBufferBytes, "the page buffer is 33660 bytes");
static_assert(offsetof(Page::Buffer, attrs) == Page::kCells,
              "the attribute plane follows the characters");

}  // namespace corvil::terminal
