// One received stream through a fresh terminal, checked after every byte:
// the page keeps its invariants and every redraw request names cells on the
// page. Shared by the fuzz target, its corpus replay and the regression tests.
//
// The first byte chooses the display mode (140 + bits 0-1) and the extended
// emulation of modes 142 and 143 (bit 2); the second the
// line: modem type (501 + bits 0-1), replay running (bit 2), automatic call
// armed (bit 3), 9600 bit/s instead of 1200 (bit 4), parity (bits 5-6: none,
// odd, even, mark) and whether the host reports more input waiting while
// bytes remain (bit 7). The stream follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvil::terminal::fuzz {

// Empty when everything held; otherwise the first fault found and the input
// offset of the byte after which it was seen.
std::string RunChecked(const uint8_t* data, size_t size);

}  // namespace corvil::terminal::fuzz
