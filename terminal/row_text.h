// The text of one page row as a reader sees it: upper halves of double-height
// characters, right halves of double-width ones and text hidden in its
// background dropped, mosaics as a dot (0xB7), drawing characters as ASCII.
#pragma once

#include "terminal/page.h"

namespace corvil::terminal {

// Writes at most columns() characters and a NUL into `buffer` (columns() + 1
// bytes), without trailing spaces; returns the length. A row outside 0-24
// gives an empty text.
int RowText(const Page& page, int row, char* buffer);

}  // namespace corvil::terminal
