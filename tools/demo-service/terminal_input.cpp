#include "tools/demo-service/terminal_input.h"

namespace corvil::demo {
namespace {

constexpr size_t kMaxIdentification = 16;
constexpr int kMaxCsi = 32;

char32_t AccentedLetter(char accent, unsigned char letter) {
  static constexpr struct {
    char accent;
    char letter;
    char32_t result;
  } kTable[] = {
      {'A', 'a', U'à'}, {'A', 'e', U'è'}, {'A', 'i', U'ì'}, {'A', 'o', U'ò'}, {'A', 'u', U'ù'},
      {'A', 'A', U'À'}, {'A', 'E', U'È'}, {'A', 'I', U'Ì'}, {'A', 'O', U'Ò'}, {'A', 'U', U'Ù'},
      {'B', 'a', U'á'}, {'B', 'e', U'é'}, {'B', 'i', U'í'}, {'B', 'o', U'ó'}, {'B', 'u', U'ú'},
      {'B', 'A', U'Á'}, {'B', 'E', U'É'}, {'B', 'I', U'Í'}, {'B', 'O', U'Ó'}, {'B', 'U', U'Ú'},
      {'C', 'a', U'â'}, {'C', 'e', U'ê'}, {'C', 'i', U'î'}, {'C', 'o', U'ô'}, {'C', 'u', U'û'},
      {'C', 'A', U'Â'}, {'C', 'E', U'Ê'}, {'C', 'I', U'Î'}, {'C', 'O', U'Ô'}, {'C', 'U', U'Û'},
      {'H', 'a', U'ä'}, {'H', 'e', U'ë'}, {'H', 'i', U'ï'}, {'H', 'o', U'ö'}, {'H', 'u', U'ü'},
      {'H', 'A', U'Ä'}, {'H', 'E', U'Ë'}, {'H', 'I', U'Ï'}, {'H', 'O', U'Ö'}, {'H', 'U', U'Ü'},
      {'K', 'c', U'ç'}, {'K', 'C', U'Ç'},
  };
  for (const auto& e : kTable)
    if (e.accent == accent && static_cast<unsigned char>(e.letter) == letter) return e.result;
  return letter;
}

char32_t G2Symbol(unsigned char x) {
  switch (x) {
    case 0x23:
      return U'£';
    case 0x24:
      return U'$';
    case 0x26:
      return U'#';
    case 0x27:
      return U'§';
    case 0x2C:
      return U'←';
    case 0x2D:
      return U'↑';
    case 0x2E:
      return U'→';
    case 0x2F:
      return U'↓';
    case 0x30:
      return U'°';
    case 0x31:
      return U'±';
    case 0x38:
      return U'÷';
    case 0x3C:
      return U'¼';
    case 0x3D:
      return U'½';
    case 0x3E:
      return U'¾';
    case 0x6A:
      return U'Œ';
    case 0x7A:
      return U'œ';
    case 0x7B:
      return U'ß';
    default:
      return 0;
  }
}

// The French national variant of the 80-column keyboard, between SO and SI.
char32_t FrenchVariant(unsigned char b) {
  switch (b) {
    case '#':
      return U'£';
    case '@':
      return U'à';
    case '[':
      return U'°';
    case '\\':
      return U'ç';
    case ']':
      return U'§';
    case '{':
      return U'é';
    case '}':
      return U'è';
    case '|':
      return U'ù';
    default:
      return b;
  }
}

bool IsAccent(unsigned char x) { return x == 'A' || x == 'B' || x == 'C' || x == 'H' || x == 'K'; }

}  // namespace

std::vector<InputEvent> TerminalInput::Feed(std::string_view bytes) {
  std::vector<InputEvent> out;
  for (char ch : bytes) Byte(static_cast<unsigned char>(ch), out);
  return out;
}

void TerminalInput::Typed(char32_t ch, std::vector<InputEvent>& out) {
  InputEvent e;
  e.kind = InputEvent::Kind::Char;
  e.ch = ch;
  out.push_back(e);
}

void TerminalInput::Byte(unsigned char b, std::vector<InputEvent>& out) {
  // A control byte inside a sequence ends it and counts for itself, as the
  // terminal's own decoder does.
  if (b < 0x20 && state_ != State::Ground && state_ != State::Soh && state_ != State::SohOverlong)
    state_ = State::Ground;
  switch (state_) {
    case State::Ground:
      Ground(b, out);
      return;
    case State::Sep:
      state_ = State::Ground;
      if (b >= 0x41 && b <= 0x49) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = static_cast<Key>(b);
        out.push_back(e);
      }
      return;
    case State::Ss2:
      state_ = State::Ground;
      if (IsAccent(b)) {
        accent_ = static_cast<char>(b);
        state_ = State::Accent;
      } else if (char32_t s = G2Symbol(b)) {
        Typed(s, out);
      }
      return;
    case State::Accent:
      state_ = State::Ground;
      if (b < 0x80) Typed(AccentedLetter(accent_, b), out);
      return;
    case State::Esc:
      state_ = State::Ground;
      if (b == vdt::PRO1)
        state_ = State::EscArgs, left_ = 1;
      else if (b == vdt::PRO2)
        state_ = State::EscArgs, left_ = 2;
      else if (b == 0x3B)
        state_ = State::EscArgs, left_ = 3;
      else if (b == '[')
        state_ = State::Csi, left_ = kMaxCsi;
      return;
    case State::EscArgs:
    case State::Us:
      if (--left_ == 0) state_ = State::Ground;
      return;
    case State::Csi:
      if (b == 'R') {
        InputEvent e;
        e.kind = InputEvent::Kind::CursorReport;
        out.push_back(e);
      }
      if ((b >= 0x40 && b <= 0x7E) || --left_ == 0) state_ = State::Ground;
      return;
    case State::Soh:
      if (b == vdt::EOT) {
        InputEvent e;
        e.kind = InputEvent::Kind::Identification;
        e.identification = soh_;
        out.push_back(e);
        state_ = State::Ground;
      } else if (b < 0x20) {
        state_ = State::Ground;  // not an identification answer after all
        Ground(b, out);
      } else if (soh_.size() < kMaxIdentification) {
        soh_ += static_cast<char>(b);
      } else {
        state_ = State::SohOverlong;  // not an answer we know: dropped whole
      }
      return;
    case State::SohOverlong:
      if (b == vdt::EOT) {
        state_ = State::Ground;
      } else if (b < 0x20) {
        state_ = State::Ground;
        Ground(b, out);
      }
      return;
    case State::Utf8:
      if ((b & 0xC0) != 0x80) {
        state_ = State::Ground;
        Ground(b, out);
        return;
      }
      utf8_ = utf8_ << 6 | (b & 0x3F);
      if (--left_ == 0) {
        state_ = State::Ground;
        if (utf8_ >= 0xA0 && utf8_ <= 0x10FFFF) Typed(utf8_, out);
      }
      return;
  }
}

void TerminalInput::Ground(unsigned char b, std::vector<InputEvent>& out) {
  switch (b) {
    case vdt::SEP:
      state_ = State::Sep;
      return;
    case vdt::SS2:
      state_ = State::Ss2;
      return;
    case vdt::ESC:
      state_ = State::Esc;
      return;
    case vdt::US:
      state_ = State::Us, left_ = 2;
      return;
    case vdt::SOH:
      state_ = State::Soh, soh_.clear();
      return;
    case vdt::SO:
      french_ = true;
      return;
    case vdt::SI:
      french_ = false;
      return;
    case vdt::CR: {
      // A text terminal's Return: ENVOI for the service.
      InputEvent e;
      e.kind = InputEvent::Kind::Key;
      e.key = Key::Envoi;
      out.push_back(e);
      return;
    }
    case vdt::BS:
    case 0x7F: {
      InputEvent e;
      e.kind = InputEvent::Kind::Key;
      e.key = Key::Correction;
      out.push_back(e);
      return;
    }
    default:
      break;
  }
  if (b >= 0x20 && b < 0x7F) {
    Typed(french_ ? FrenchVariant(b) : b, out);
  } else if (b >= 0xC2 && b < 0xF5) {  // UTF-8 from a telnet client
    state_ = State::Utf8;
    left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    utf8_ = b & (b < 0xE0 ? 0x1F : b < 0xF0 ? 0x0F : 0x07);
  }
  // Other control bytes carry nothing for the service.
}

}  // namespace corvil::demo
