// The extended emulation of modes 142 and 143, a setting of the server: a
// VT102 with the ANSI additions today's hosts use (mode 142), and the
// ANSI-BBS conventions (mode 143). A state machine that takes one byte at a
// time and keeps its place between bytes; it acts on the page only through
// the page's operations and answers through the host.
#pragma once

#include <cstdint>

#include "terminal/host.h"
#include "terminal/page.h"

namespace corvil::terminal {

class VtDecoder {
 public:
  VtDecoder(Page& page, Host& host) : page_(page), host_(host) {}

  void Feed(uint8_t byte);
  // Back to the ground state, a partial sequence or character dropped.
  void Reset();

 private:
  enum class State : uint8_t {
    Ground,
    Escape,
    EscapeIntermediate,
    Csi,
    CsiIgnore,
    String,        // OSC, DCS, SOS, PM, APC: consumed up to ST (or BEL)
    StringEscape,  // ESC inside a string: ST if '\' follows
    Sep,           // after DC3: '^' returns to mode 140
    Sauce,         // after SUB in mode 143: a SAUCE record is not shown
  };
  static constexpr int kMaxParams = 16;

  bool bbs() const { return page_.mode() == mode::Bbs; }
  void Ground(uint8_t b);
  void Execute(uint8_t c);
  void Print(char32_t cp);
  void PrintGlyph(uint8_t code, bool marked);
  void PrintLatin1(uint8_t b);
  void Utf8(uint8_t b);
  void FlushUtf8();
  void StartEscape();
  void EscapeByte(uint8_t b);
  void EscDispatch(uint8_t final);
  void CsiByte(uint8_t b);
  void CsiDispatch(uint8_t final);
  void SetModes(bool on);
  void SoftReset();
  void Renditions();
  int ExtendedColour(int& i, int choices);
  void Report(int k);
  void Answer(const char* text);
  void SauceByte(uint8_t b);
  void SaveCursor();
  void RestoreCursor();
  // Parameter i, with `fallback` when it is missing or 0.
  int Param(int i, int fallback) const {
    return i < count_ && params_[i] > 0 ? params_[i] : fallback;
  }
  int Row() const;  // the host's row of the cursor (origin mode counted)
  void MoveTo(int host_row, int col);

  Page& page_;
  Host& host_;
  State state_ = State::Ground;
  // CSI and ESC collection.
  int params_[kMaxParams] = {};
  int count_ = 0;
  bool have_digit_ = false;
  uint8_t private_ = 0;       // '?', '>', '=' or '<' after CSI
  uint8_t intermediate_ = 0;  // the last of 0x20-0x2F
  bool osc_ = false;          // the string ends with BEL too
  // UTF-8: the code point so far, the continuation bytes still due and
  // the bytes held.
  char32_t utf8_ = 0;
  int utf8_due_ = 0;
  int utf8_count_ = 0;
  uint8_t utf8_bytes_[4] = {};
  // SAUCE after SUB: what matched so far, and what is still skipped.
  uint8_t sauce_held_[5] = {};
  int sauce_matched_ = 0;
  int sauce_skip_ = 0;
  int sauce_scan_ = 0;
  // What CSI b repeats.
  uint8_t last_code_ = ' ';
  bool last_marked_ = false;
  int mode_seen_ = 0;
};

}  // namespace corvil::terminal
