// What follows ESC: the Videotex attribute codes, the protocol sequences and
// their answers, the photograph header, the service code, and CSI.
#include <algorithm>
#include <string>
#include <vector>

#include "terminal/decoder.h"
#include "terminal/photo_data.h"
#include "terminal/videotex_codes.h"

namespace corvil::terminal {

namespace {

constexpr uint8_t kEsc = c0::ESC;

// Reads up to `max` parameters as decimal numbers separated by ';' (blanks
// skipped, optional sign); stops at the first that is not a number. Values
// saturate rather than overflow.
int ParseParams(const uint8_t* text, int length, int* params, int max) {
  int count = 0, i = 0;
  while (count < max) {
    while (i < length && text[i] == ' ') ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= length || text[i] < '0' || text[i] > '9') break;
    long value = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
      value = std::min(value * 10 + (text[i++] - '0'), 1000000L);
    }
    params[count++] = static_cast<int>(negative ? -value : value);
    if (i >= length || text[i] != ';') break;
    ++i;
  }
  return count;
}

}  // namespace

bool Decoder::AnswersAllowed() {
  const int modem = host_.Line().modem_type;
  return modem != modem::Minitel1 && modem != modem::Minitel2;
}

void Decoder::Send(const uint8_t* bytes, size_t count) { host_.Send(bytes, count); }

void Decoder::SendOperatingStatus() {
  if (!AnswersAllowed()) return;
  uint8_t s = 0x48;
  if (!page_.videotex40()) s += 1;
  if (page_.modes().roll) s += 2;
  const uint8_t answer[] = {kEsc, esc::PRO2, pro1::OperatingStatusAnswer, s};
  Send(answer, sizeof answer);
}

int Decoder::DecodeEscape() {
  SetWait();
  const int x = ReadEscapeParam();
  if (x >= 0 && x < 0x20) return x;
  const int mode = page_.mode();
  Modes& m = page_.modes();
  if (mode == mode::Videotex80 || mode == mode::Unix) {
    switch (x) {
      case 'c':
        page_.SwitchMode(mode);
        return 0;
      case '7':
        m.saved_cursor = page_.cursor();
        return 0;
      case '8':
        page_.MoveCursor(m.saved_cursor.row, m.saved_cursor.column);
        return 0;
      case '(':
        if (mode == mode::Unix) {
          const int y = ReadEscapeParam();
          if (y >= 0 && y < 0x20) return y;
          m.line_drawing = y == '0';
          return 0;
        }
        break;
      default:
        break;
    }
  }
  if (mode == mode::Unix || mode == mode::Bbs) return x == '[' ? DecodeCsi() : 0;
  if (mode == mode::Videotex40 && x >= 0x40 && x <= 0x5F && x != 0x4A && x != 0x4B && x != 0x5E)
    return Attribute(x);
  return Protocol(x);
}

// Mode 140. Size, inverse and normal video do nothing in mosaic form.
int Decoder::Attribute(int x) {
  Rendition& r = page_.rendition();
  const bool mosaic = r.form == kFormMosaic;
  const int row = page_.cursor().row;
  if (x < attr_code::Foreground + 8) {
    r.foreground = static_cast<uint8_t>(x - attr_code::Foreground);
  } else if (x >= attr_code::Background && x < attr_code::Background + 8) {
    r.background = static_cast<uint8_t>(x - attr_code::Background);
    r.background_pending = true;
  } else {
    switch (x) {
      case attr_code::NormalSize:
        if (!mosaic) r.form = kFormNormal;
        break;
      case attr_code::DoubleHeight:
        if (!mosaic && row > 1) r.form = kFormDoubleHeight;
        break;
      case attr_code::DoubleWidth:
        if (!mosaic) r.form = kFormDoubleWidth;
        break;
      case attr_code::DoubleSize:
        if (!mosaic && row > 1) r.form = kFormDoubleSize;
        break;
      case attr_code::Mask:
      case attr_code::Unmask:
        r.background_pending = true;
        break;  // masking is not performed
      case attr_code::StopUnderline:
      case attr_code::StartUnderline:
        r.underline = x == attr_code::StartUnderline;
        r.underline_pending = !mosaic;
        break;
      case esc::CSI:
        return DecodeCsi();
      case attr_code::NormalVideo:
        if (!mosaic) r.inverse = false;
        break;
      case attr_code::InverseVideo:
        if (!mosaic) r.inverse = true;
        break;
      default:
        break;  // Blink, Steady: blinking is not rendered
    }
  }
  return 0;
}

// Modes 140 and 141.
int Decoder::Protocol(int x) {
  Modes& m = page_.modes();
  auto drop = [this](int n) {
    for (int i = 0; i < n; ++i) {
      const int y = ReadEscapeParam();
      if (y >= 0 && y < 0x20) return y;
    }
    return 0;
  };
  switch (x) {
    case esc::ServiceCode:
      return ServiceCode();
    case 0x21:
      return drop(3);
    case 0x22:
      return drop(1);
    case 0x23:
      return drop(2);
    case 0x25: {
      m.transparency = true;
      const int y = ReadEscapeParam();
      if (y >= 0 && y < 0x20) return y;
      if (y == '?') m.transparency = false;
      return 0;
    }
    case esc::G0Designation:
    case esc::G1Designation: {
      const int y = ReadEscapeParam();
      if (y >= 0 && y < 0x20) return y;
      bool downloadable = false;
      if (y == 0x20) {
        if (const int r = drop(1)) return r;
        downloadable = true;
      }
      (x == esc::G0Designation ? m.g0_downloadable : m.g1_downloadable) = downloadable;
      return 0;
    }
    case 0x2F: {
      const int y = ReadEscapeParam();
      if (y >= 0 && y < 0x20) return y;
      if (y == '?') m.transparency = false;
      return 0;
    }
    case 0x35:
    case 0x36:
    case 0x37:
    case 0x38:
      return drop(1);
    case esc::PRO1:
      return Pro1();
    case esc::PRO2:
      return Pro2();
    case esc::PRO3:
      return drop(3);
    case esc::CSI:
      return DecodeCsi();
    case esc::CursorReport:
      if (AnswersAllowed()) {
        const Cursor c = page_.cursor();
        const uint8_t report[] = {c0::US, static_cast<uint8_t>(0x40 + c.row),
                                  static_cast<uint8_t>(0x40 + c.column)};
        Send(report, sizeof report);
      }
      return 0;
    case esc::PhotoHeader:
      return PhotoHeader();
    default:
      return 0;
  }
}

int Decoder::Pro1() {
  const int y = ReadEscapeParam();
  if (y >= 0 && y < 0x20) return y;
  const bool answer = AnswersAllowed();
  auto send3 = [&](uint8_t a, uint8_t b) {
    if (!answer) return;
    const uint8_t bytes[] = {kEsc, esc::PRO2, a, b};
    Send(bytes, sizeof bytes);
  };
  switch (y) {
    case pro1::Disconnect:
      if (host_.Line().modem_type == modem::Hayes && !host_.Replaying()) host_.PulseDtr();
      break;
    case pro1::TerminalStatus:
      send3(pro1::TerminalStatusAnswer, 0x4E);
      break;
    case pro1::OperatingStatus:
      SendOperatingStatus();
      break;
    case pro1::SpeedStatus:
      send3(pro1::StatusAnswer, 0x61);
      break;
    case pro1::ProtocolStatus:
      send3(pro1::StatusAnswer, 0x43);
      break;
    case pro1::Identification:
      if (answer) {
        const LineParams line = host_.Line();
        static constexpr uint8_t kFast[] = {c0::SOH, 'P', 'v', '2', c0::EOT};
        static constexpr uint8_t kSlow[] = {c0::SOH, 'C', 'v', ';', c0::EOT};
        if (line.speed > 1200 && line.parity != Parity::Even)
          Send(kFast, sizeof kFast);
        else
          Send(kSlow, sizeof kSlow);
      }
      break;
    case pro1::Reset: {
      SwitchIfOther(mode::Videotex40);
      static constexpr uint8_t kReset[] = {c0::SEP, 0x5E};
      Send(kReset, sizeof kReset);
      page_.TerminalReset();
      break;
    }
    default:
      break;
  }
  return 0;
}

int Decoder::Pro2() {
  const int y = ReadEscapeParam();
  if (y >= 0 && y < 0x20) return y;
  const int z = ReadEscapeParam();
  if (z >= 0 && z < 0x20) return z;
  Modes& m = page_.modes();
  if (y == pro2::ToUnix && z == pro2::SwitchTo)
    SwitchIfOther(mode::Unix);
  else if (y == pro2::ToVideotex && z == pro2::SwitchTo)
    SwitchIfOther(mode::Videotex80);
  else if (y == pro2::ToVideotex && z == pro2::SwitchBack)
    SwitchIfOther(mode::Videotex40);
  else if ((y == pro2::Start || y == pro2::Stop) && (z == pro2::Roll || z == pro2::Procedure)) {
    if (z == pro2::Roll) m.roll = y == pro2::Start;
    SendOperatingStatus();
  } else if (y == pro2::RollSet && z >= 0) {
    m.roll = (z & 0x02) != 0;
  }
  return 0;
}

// Photograph header: the position, and the start of the JPEG data. Control
// bytes are data here. A header that gives its length (photo_data.h) ends
// with its payload; any other only with a time-out or the JPEG start.
int Decoder::PhotoHeader() {
  page_.SetPhotoPosition(page_.cursor().column, page_.cursor().row);
  long left = -1;  // bytes of the payload still to come; -1: no length
  // A byte of the header as it is (-1: time-out or end of the payload).
  auto raw = [&]() -> int {
    if (left == 0) return -1;
    const int c = Next(wait_);
    if (c >= 0 && left > 0) --left;
    return c;
  };
  // The same with NUL bytes skipped.
  auto next = [&]() -> int {
    int c;
    while ((c = raw()) == 0) {
    }
    return c;
  };
  int b = next();
  size_t opened = 0;
  while (opened < sizeof kEntityOpening && b == kEntityOpening[opened]) {
    ++opened;
    b = raw();
  }
  if (opened == sizeof kEntityOpening && b >= 0) {
    std::vector<uint8_t> seen;
    const long length = ReadEntityLength(b, raw, seen);
    if (length >= 0) {
      left = length;
      b = next();
    } else if (!seen.empty()) {
      b = seen.back();  // not a length: the header goes on from there
    }
  }
  for (;;) {
    if (b < 0) return 0;
    if (b == 0xFF) {
      b = next();
      if (b == 0xD8) {
        host_.PhotoStart(left);
        return 0;
      }
      continue;  // the byte after 0xFF is looked at again
    }
    if (b == 0x21) {
      b = next();
      if (b < 0) return 0;
      if (b == 0x32) {
        uint64_t x[2] = {0, 0};
        for (auto& value : x) {
          if (raw() < 0) return 0;  // type
          const int n = raw();
          if (n < 0) return 0;
          for (int i = 0; i < n; ++i) {
            const int v = raw();
            if (v < 0) return 0;
            value = ((value << 8) | static_cast<uint64_t>(v)) & 0xFFFFFFFFu;
          }
        }
        page_.SetPhotoPosition(static_cast<int>((x[0] + 100) / 200),
                               -static_cast<int>((x[1] + 125) / 250));
      }
    }
    b = next();
  }
}

// ESC 0x20 ... '0': send the service code of the number being called.
int Decoder::ServiceCode() {
  for (;;) {
    const int b = ReadEscapeParam();
    if (b < 0) return 0;
    if (b < 0x20) return b;
    if (b == '0') break;
  }
  const std::string number = host_.ArmedCallNumber();
  std::string code;
  if (const size_t amp = number.find('&'); amp != std::string::npos) {
    const size_t start = number.find_first_not_of(' ', amp + 1);
    if (start != std::string::npos) code = number.substr(start);
  } else {
    for (size_t i = 0; i < number.size(); ++i) {
      const char c = number[i];
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        code = number.substr(i);
        break;
      }
    }
  }
  if (!code.empty()) {
    Send(reinterpret_cast<const uint8_t*>(code.data()), code.size());
    host_.PostCommand(cmd::Envoi);
  }
  host_.DisarmCall();
  return 0;
}

int Decoder::DecodeCsi() {
  constexpr int kMaxStored = 254;
  uint8_t text[kMaxStored];
  int length = 0;
  for (;;) {
    const int b = ReadEscapeParam();
    if (b >= 0 && b < 0x20) return b;
    const uint8_t v = b < 0 ? 0xFF : static_cast<uint8_t>(b);
    text[length++] = v;
    if (v >= 0x40 || length == kMaxStored) break;
  }
  if (page_.cursor().row == 0) return 0;
  if (!page_.videotex40()) page_.FlushText();

  const uint8_t final = text[length - 1];
  constexpr int kMaxParams = 16;
  int params[kMaxParams];
  const int count = ParseParams(text, length, params, kMaxParams);
  const int k = count > 0 ? params[0] : 0;
  const int n = std::max(k, 1);  // zero, missing or negative: 1
  const Cursor c = page_.cursor();
  const int last = page_.columns() - 1;
  Modes& m = page_.modes();
  switch (final) {
    case '@':
      page_.InsertChars(n);
      break;
    case 'A':
      page_.MoveCursor(std::clamp(c.row - n, 1, Page::kLastRow), c.column);
      break;
    case 'B':
      page_.MoveCursor(std::clamp(c.row + n, 1, Page::kLastRow), c.column);
      break;
    case 'C':
      page_.MoveCursor(c.row, std::clamp(c.column + n, 0, last));
      break;
    case 'D':
      page_.MoveCursor(c.row, std::clamp(c.column - n, 0, last));
      break;
    case 'H': {
      // Negative numbers count as 0: row 0, column 0.
      const int r = count > 0 ? params[0] : 1;
      const int col = count > 1 ? params[1] : 1;
      page_.MoveCursor(std::clamp(r, 0, Page::kLastRow), std::clamp(col - 1, 0, last));
      break;
    }
    case 'J':
      page_.EraseInDisplay(k);
      break;
    case 'K':
      page_.EraseInLine(k);
      break;
    case 'L':
      page_.MoveCursor(c.row, 0);
      page_.ScrollDown(c.row, n);
      break;
    case 'M':
      page_.MoveCursor(c.row, 0);
      page_.ScrollUp(c.row, n);
      break;
    case 'P':
      page_.DeleteChars(n);
      break;
    case 'h':
      m.insert = m.keyboard_insert = true;
      break;
    case 'l':
      m.insert = m.keyboard_insert = false;
      break;
    case 'm':
      if (!page_.videotex40()) {
        const int zero = 0;
        if (count == 0)
          Renditions(&zero, 1);
        else
          Renditions(params, count);
      }
      break;
    case 's':
      m.saved_cursor = page_.cursor();
      break;
    case 'u':
      page_.MoveCursor(m.saved_cursor.row, m.saved_cursor.column);
      break;
    case 'z':
      SwitchIfOther(mode::Unix);
      break;
    case '{':
      SwitchIfOther(mode::Videotex40);
      break;
    default:
      break;
  }
  return 0;
}

// SGR, modes 141-143. Every value also goes to the status-row return state.
void Decoder::Renditions(const int* params, int count) {
  Rendition& r = page_.rendition();
  Rendition& saved = page_.return_state_rendition();
  Modes& m = page_.modes();
  const bool bbs = page_.mode() == mode::Bbs;
  for (int i = 0; i < count; ++i) {
    const int v = params[i];
    if (v == 0) {
      for (Rendition* t : {&r, &saved}) {
        t->foreground = 7, t->background = 0, t->form = kFormNormal;
        t->underline = false, t->inverse = false;
        t->underline_pending = false, t->background_pending = true;
      }
      m.bold = 0;
    } else if (v == 1) {
      m.bold = 8;
      r.foreground |= 8;
      saved.foreground = r.foreground;
    } else if (v == 4 || v == 24) {
      r.underline = saved.underline = v == 4;
    } else if (v == 7 || v == 27) {
      if (bbs) {
        const uint8_t fg = r.foreground, bg = r.background;
        r.foreground = static_cast<uint8_t>(bg | m.bold);
        r.background = static_cast<uint8_t>(fg & 7);
        saved.foreground = r.foreground;
        saved.background = r.background;
      } else {
        r.inverse = saved.inverse = v == 7;
      }
    } else if (v == 22) {
      m.bold = 0;
      r.foreground &= 7;
      saved.foreground = r.foreground;
    } else if (v >= 30 && v <= 37) {
      r.foreground = saved.foreground = static_cast<uint8_t>((v - 30) | m.bold);
    } else if (v >= 40 && v <= 47) {
      r.background = saved.background = static_cast<uint8_t>(v - 40);
    }
  }
}

}  // namespace corvil::terminal
