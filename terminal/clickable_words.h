// Clickable words: pressing the left button over a word on the page
// highlights it; releasing it inside the highlight sends the Minitel key the
// word names, or types the word and validates it (ENVOI, or CR in the Unix
// and BBS modes).
#pragma once

#include <cstdint>
#include <string>

#include "terminal/keyboard.h"
#include "terminal/page.h"
#include "terminal/word_finder.h"

namespace corvil::terminal {

// Client pixels; left and top inside, right and bottom outside.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What the clickable words need from the main window and its renderer.
class WordHost {
 public:
  virtual ~WordHost() = default;

  // Pixel size of a cell in the current font; the page's cell (0, 0) is at
  // client pixel (0, 0).
  virtual int CellWidth() = 0;
  virtual int CellHeight() = 0;
  // A file transfer runs, in either direction.
  virtual bool TransferRunning() = 0;
  // A splash picture or a photograph covers the page.
  virtual bool PictureShown() = 0;
  virtual void Beep() = 0;
  // Posts a command (corvil::cmd) to the main window.
  virtual void PostCommand(int command) = 0;

  // Show the highlight of `rect` inverted until HideHighlight of the same
  // rectangle undoes it exactly; at most one is shown at a time.
  virtual void ShowHighlight(const PixelRect& rect) = 0;
  virtual void HideHighlight(const PixelRect& rect) = 0;
  // Confine the pointer to the main window until the release.
  virtual void ConfinePointer() = 0;
  virtual void ReleasePointer() = 0;
};

class ClickableWords {
 public:
  ClickableWords(const Page& page, Keyboard& keyboard, WordHost& host)
      : page_(page), keyboard_(keyboard), host_(host) {}

  // Left button down and up, in client pixels.
  void ButtonDown(int x, int y);
  void ButtonUp(int x, int y);
  // The pointer went over the window frame: the highlight goes, nothing is
  // sent.
  void CancelHighlight();
  // The pointer moved, in client pixels. Where the window system cannot
  // hold the pointer inside the window, leaving the page is reaching the
  // frame: the highlight goes, and coming back does not bring it back.
  void PointerMoved(int x, int y);

  bool highlighted() const { return highlighted_; }
  const PixelRect& highlight() const { return rect_; }
  const ClickedWord& word() const { return word_; }

 private:
  bool CellOf(int x, int y, int& row, int& col);
  void RemoveHighlight();
  // True when the word is validated after it is typed.
  bool Validates(int release_row) const;

  const Page& page_;
  Keyboard& keyboard_;
  WordHost& host_;
  bool highlighted_ = false;
  PixelRect rect_;
  ClickedWord word_;
};

}  // namespace corvil::terminal
