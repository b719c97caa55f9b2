// The one way out of the terminal core. The page and the decoders call these
// and nothing else: the main window implements them on the port primitives,
// the renderer and its own state; tests and corvil-render implement them on a
// byte script. Every call is made on the program's one thread.
//
// Every call but NextByte has a default that does nothing, so a host only
// writes what it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ids.h"

namespace corvil::terminal {

enum class Parity : uint8_t { None, Odd, Even, Mark, Space };

// The line settings the terminal answers from.
struct LineParams {
  int modem_type = modem::Hayes;
  long speed = 1200;
  Parity parity = Parity::Even;
};

class Host {
 public:
  virtual ~Host() = default;

  // ---- Input --------------------------------------------------------------

  // The next received byte (0-255), waiting at most `tenths` tenths of a
  // second (0: no limit), or -1 on time-out or at the end of the input. The
  // host keeps the interface alive while it waits; the decoder may be
  // re-entered only through the calls below, never by a second byte.
  virtual int NextByte(int tenths) = 0;

  // True while more received bytes wait and no replay runs: a text run in
  // the 80-column modes may then grow before it is drawn.
  virtual bool InputWaiting() { return false; }

  // True while a capture replay feeds the decoder. Status answers are still
  // passed to Send (which writes nothing then), but the Minitel-only SEP
  // answers, the DTR pulse and the page-marker rule look at it.
  virtual bool Replaying() { return false; }

  // ---- Settings read ------------------------------------------------------

  // Modem type, line speed and parity of the open port; read at the start of
  // each sequence (the parameter wait) and for the identification answer.
  virtual LineParams Line() { return {}; }

  // The current server's number to call while its automatic call is armed;
  // empty when it is not armed. DisarmCall clears the arming.
  virtual std::string ArmedCallNumber() { return {}; }
  virtual void DisarmCall() {}

  // ---- Actions ------------------------------------------------------------

  // Bytes the terminal sends back on the line (answers, service code).
  virtual void Send(const uint8_t* bytes, size_t count) { (void)bytes, (void)count; }
  virtual void Beep() {}
  // Posts a command identifier (corvil::cmd) to the main window.
  virtual void PostCommand(int command) { (void)command; }
  // PRO1 disconnect on a Hayes modem: drop DTR, let one second pass while
  // messages are handled, raise DTR again.
  virtual void PulseDtr() {}
  // STX (0x02) or ACK (0x06) in the Videotex modes. When the ITE download
  // interface is open it reads the text that follows through NextByte itself.
  virtual void IteControl(uint8_t control) { (void)control; }
  // 0xFF 0xD8 was received: start the JPEG worker for a new photograph at
  // Page::photo_column() / photo_row(). Both bytes are consumed. `length`:
  // the bytes of its entity still to come (photo_data.h), -1 when unknown.
  virtual void PhotoStart(long length) { (void)length; }

  // ---- Redraw requests (rows and columns are page cells) ------------------

  // Mode 140: cell (row, col) was written; draw it now (with the cell above
  // when it is double height, with its right half when double width).
  virtual void DrawCell(int row, int col) { (void)row, (void)col; }
  // Modes 141-143: draw `count` cells of `row` from `col`, all written with
  // one attribute word (the pending text run, or one character).
  virtual void DrawText(int row, int col, int count) { (void)row, (void)col, (void)count; }
  // Invalidate cells top..bottom x left..right (inclusive) and repaint them.
  virtual void RedrawRect(int top, int left, int bottom, int right) {
    (void)top, (void)left, (void)bottom, (void)right;
  }
  // Invalidate the whole window with erasing and repaint it.
  virtual void RedrawAll() {}
  // Rows top..24 moved up (or down) by n rows; fill the uncovered rows black.
  virtual void ScrollUp(int top, int n) { (void)top, (void)n; }
  virtual void ScrollDown(int top, int n) { (void)top, (void)n; }
  // The cells of `row` from `col` to the right edge moved right (insert) or
  // left (delete) by n cells; fill the uncovered cells black.
  virtual void InsertCells(int row, int col, int n) { (void)row, (void)col, (void)n; }
  virtual void DeleteCells(int row, int col, int n) { (void)row, (void)col, (void)n; }
  // A downloadable glyph was (re)defined: redraw the cells showing it.
  virtual void GlyphDefined(int set, int code) { (void)set, (void)code; }
  // The cursor moved or was shown or hidden: place the caret.
  virtual void CaretMoved() {}

  // ---- Page life ----------------------------------------------------------

  // The page is being cleared: close the ITE interface, discard photographs.
  virtual void PageClearing() {}
  // The page is being reset: drop any picture shown over it.
  virtual void PageResetting() {}
  // The display mode changed (or was re-entered) and the page side is done:
  // fonts, window size, caret shape, keypad and menu are the host's.
  virtual void ModeChanged(int mode) { (void)mode; }
};

}  // namespace corvil::terminal
