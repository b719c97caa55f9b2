// The rules every page keeps after every operation, for tests and fuzzing.
#pragma once

#include <string>

#include "terminal/page.h"

namespace corvil::terminal {

// Empty when the page keeps its invariants; otherwise what is wrong first:
// the mode and its geometry, the cursor and return position on the page, the
// current attributes in range, every right half next to a double-width left
// half, delimiters on every mosaic cell in 40 columns, plain cells in the
// 80-column modes, and the pending text run on the page.
std::string CheckPageInvariants(const Page& page);

}  // namespace corvil::terminal
