// The look shared by the pages: a title band, a key bar at the bottom,
// paragraphs that wrap at word boundaries.
#pragma once

#include <initializer_list>
#include <string_view>

#include "tools/demo-service/videotex.h"

namespace corvil::demo {

// A new page: the status row and the page cleared, the cursor hidden.
Vdt StartPage();

// Rows 1 to 4: the title in double height on a blue band; `corner` (a page
// number) at the right end of the band.
void Header(Vdt& v, std::string_view title, std::string_view corner = "");

struct KeyHint {
  std::string_view caption;  // what the key does here
  std::string_view key;      // the key's name, drawn as a key cap
};

// The key bar: one row (24), or two (23 and 24) when the hints need them.
void Footer(Vdt& v, std::initializer_list<KeyHint> hints);

// A key cap: the key's name in inverse video.
void KeyCap(Vdt& v, std::string_view key, Colour colour = Colour::Cyan);

// Text wrapped at spaces into lines of `width` columns from row, col; "\n"
// starts a new line, and a space before : ; ! ? never breaks (French
// typography). Returns the row after the last line; a text that needs rows
// past last_row is reported in the page's errors.
int Paragraph(Vdt& v, int row, int col, int width, std::string_view text,
              Colour colour = Colour::White, int last_row = 22);

// The number of columns a text takes in the 40-column mode.
int TextWidth(std::string_view utf8);

}  // namespace corvil::demo
