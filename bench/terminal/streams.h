// The byte streams the decoding benchmarks feed, built once, the same bytes
// for every decoder measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvil::bench {

// 40-column Videotex pages as services send them: positions, colours with
// their delimiters, text, mosaic drawings with repetitions, double-height,
// double-width and double-size titles, an inverse footer. At least `size`
// bytes, whole pages.
std::vector<uint8_t> VideotexStream(size_t size);

// ANSI text as hosts and boards send it: lines shorter than 80 columns with
// SGR colour and bold changes, each ended by CR LF, so the page scrolls a
// line at a time. At least `size` bytes, whole lines.
std::vector<uint8_t> AnsiStream(size_t size);

}  // namespace corvil::bench
