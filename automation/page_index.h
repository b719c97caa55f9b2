// The page index of a capture file: where each page starts, found by one
// scan of the file. A page ends where a page marker (0xFF 0xFF) was written,
// or, in files without markers, at each SEP followed by a function-key code
// or at each clear screen (FF, 0x0C).
#pragma once

#include <cstdint>
#include <vector>

#include "automation/byte_reader.h"

namespace corvil::automation {

constexpr int kMaxPages = 8190;
// A page shorter than this joins the next one, except at a clear screen.
constexpr int kShortPage = 10;

enum class PageBoundary { ClearScreen, Sep, Marker };

struct PageIndex {
  // offsets[0] is 0; offsets[k] is where page k starts, and the last entry
  // is where the last page ends. pages() entries after the first.
  std::vector<int64_t> offsets{0};
  PageBoundary boundary = PageBoundary::ClearScreen;
  bool truncated = false;  // more pages than kMaxPages: the rest is left out

  int pages() const { return static_cast<int>(offsets.size()) - 1; }
  int64_t end(int page) const { return offsets[page + 1]; }
  // Where playing page `page` begins. After a marker that is the byte after
  // its second 0xFF: left in, that 0xFF would take the page's first byte
  // for the start of a photograph.
  int64_t start(int page) const {
    return boundary == PageBoundary::Marker && page > 0 ? offsets[page] + 1 : offsets[page];
  }
};

// Scans from the reader's position (the start of the file) to its end.
PageIndex ScanPages(ByteReader& in);

}  // namespace corvil::automation
