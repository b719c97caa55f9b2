// What the terminal sends, as events: function keys (SEP codes), typed
// characters (with the G2 accents, and the French national set of the
// 80-column mode, turned back into letters), and the answer to the
// identification request, and the ANSI cursor position report. The
// terminal's other answers (operating status, Videotex cursor position) are
// recognised and dropped. Bytes may arrive split
// anywhere; the decoder keeps the state of a sequence between calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-service/videotex_codes.h"

namespace corvil::demo {

struct InputEvent {
  // CursorReport: the answer to CSI 6 n of a VT or ANSI-BBS terminal.
  enum class Kind { Key, Char, Identification, CursorReport };
  Kind kind = Kind::Char;
  Key key = Key::Envoi;
  char32_t ch = 0;
  std::string identification;  // the bytes between SOH and EOT

  bool operator==(const InputEvent&) const = default;
};

class TerminalInput {
 public:
  std::vector<InputEvent> Feed(std::string_view bytes);

 private:
  enum class State { Ground, Sep, Ss2, Accent, Esc, EscArgs, Csi, Us, Soh, SohOverlong, Utf8 };
  void Byte(unsigned char b, std::vector<InputEvent>& out);
  void Ground(unsigned char b, std::vector<InputEvent>& out);
  void Typed(char32_t ch, std::vector<InputEvent>& out);

  State state_ = State::Ground;
  int left_ = 0;  // bytes still to skip, or UTF-8 continuation bytes expected
  char accent_ = 0;
  char32_t utf8_ = 0;
  bool french_ = false;  // SO ... SI of the 80-column keyboard
  std::string soh_;
};

}  // namespace corvil::demo
