// Plain-text dumps of the page, shared by corvil-render and the automation
// script (dump-page, dump-cells), so both print the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/page.h"

namespace corvil::terminal {

// Rows 0-24 as row text, one line each ("\n"), UTF-8: 0xB7 is U+00B7, other
// codes are Windows-1252.
std::string DumpText(const Page& page);

// Rows 0-24, one line each: the mode's columns as "CC:AAAAAAAA" (character
// code and attribute word in lower-case hexadecimal), separated by spaces.
std::string DumpCells(const Page& page);

// One "name=value" line each: mode, row, col, cursor_visible, roll, insert,
// form, fg, bg.
std::string DumpState(const Page& page);

// Bytes as two lower-case hexadecimal digits separated by spaces, one line.
std::string DumpBytes(const std::vector<uint8_t>& bytes);

}  // namespace corvil::terminal
