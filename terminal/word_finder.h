// The word under a clicked cell: which characters make a word, how far it
// reaches left and right on the page, and what it spans on screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terminal/page.h"

namespace corvil::terminal {

// A clicked word is at most this long.
constexpr size_t kMaxWordLength = 132;

// Inverse, underline, foreground and background: cells of one word agree
// on these.
constexpr uint32_t kWordAttrMask = 0x7F03;

struct ClickedWord {
  std::string raw;    // the page's character codes
  std::string plain;  // the same with accents removed
  int top_row = 0;    // first row of the highlight (the upper half of double height)
  int row = 0;        // the row the word was read from
  int start_column = 0;
  int end_column = 0;  // the column after the last character
  uint32_t attr = 0;   // the clicked cell's attribute word
};

// ASCII letters and digits, "_", "/", "." in every mode; also "-" and "+"
// in the 80-column modes. `c` has its accent removed.
bool IsWordChar(uint8_t c, int mode);

// The word under cell (row, col), or nothing when the cell is off the
// page, a mosaic, or not a character a word can hold or begin with ("*" and
// "#" begin words). The upper half of a double-height character and the
// right half of a double-width one stand for the character. The word may
// be a lone "*" or "#".
std::optional<ClickedWord> FindWord(const Page& page, int row, int col);

}  // namespace corvil::terminal
