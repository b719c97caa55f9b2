#include "terminal/row_text.h"

#include "terminal/vt_charset.h"

namespace corvil::terminal {

int RowText(const Page& page, int row, char* buffer) {
  const int width = page.columns();
  buffer[0] = '\0';
  if (row < 0 || row >= page.rows()) return 0;
  for (int c = 0; c < width; ++c) {
    const uint8_t ch = page.Char(row, c);
    const uint32_t a = page.Attr(row, c);
    uint8_t out;
    if ((a & attr::kDownloadable) && !page.videotex40()) {
      out = DecGraphicAscii(ch);  // a line-drawing glyph of the extended emulation
    } else if (attr::FormOf(a) == kFormMosaic && ch != ' ') {
      out = 0xB7;
    } else if (row + 1 < page.rows() && (a & attr::kTopHalf) && page.Char(row + 1, c) == ch) {
      out = ' ';  // a double-height character is read on its lower row
    } else if ((a & attr::kRightHalf) || ch == 0x00 || ch == 0x7F ||
               attr::ForegroundOf(a) == attr::BackgroundOf(a)) {
      out = ' ';
    } else if (ch >= 0x81 && ch <= 0x84) {
      out = '^';  // the arrows
    } else if (ch == '{' || ch == '}') {
      out = '|';
    } else if (ch == '`' || ch == '~') {
      out = '-';
    } else {
      out = ch;
    }
    buffer[c] = static_cast<char>(out);
  }
  int length = width;
  while (length > 0 && buffer[length - 1] == ' ') --length;
  buffer[length] = '\0';
  return length;
}

}  // namespace corvil::terminal
