#include "terminal/invariants.h"

#include <cstdio>

namespace corvil::terminal {

namespace {

std::string Where(const char* what, int row, int col, uint32_t word) {
  char text[160];
  std::snprintf(text, sizeof text, "%s at row %d, column %d (attribute %08x)", what, row, col,
                word);
  return text;
}

bool OnPage(const Page& page, const Cursor& c) {
  return c.row >= 0 && c.row < page.rows() && c.column >= 0 && c.column < page.columns();
}

bool InRange(const Rendition& r) {
  return r.form <= kFormMosaic && r.foreground <= 15 && r.background <= 7;
}

}  // namespace

std::string CheckPageInvariants(const Page& page) {
  const int mode = page.mode();
  if (mode < mode::Videotex40 || mode > mode::Bbs) return "unknown mode " + std::to_string(mode);
  if (page.columns() != Page::ColumnsOf(mode)) return "wrong column count for the mode";
  if (!OnPage(page, page.cursor())) {
    return "cursor off the page: row " + std::to_string(page.cursor().row) + ", column " +
           std::to_string(page.cursor().column);
  }
  if (!OnPage(page, page.return_state().cursor)) return "status-row return position off the page";
  if (!InRange(page.rendition())) return "current attributes out of range";
  if (!InRange(page.return_state().rendition)) return "return attributes out of range";
  if (page.modes().bold != 0 && page.modes().bold != 8) return "bold is neither 0 nor 8";
  if (page.run_length() > 0) {
    if (page.run_row() < 0 || page.run_row() >= page.rows() || page.run_column() < 0 ||
        page.run_column() + page.run_length() > page.columns())
      return "text run off the page";
  }

  constexpr uint32_t kPhotoBits = attr::kPhoto | attr::kPhotoNumberMask | attr::kPhotoColumnMask;
  constexpr uint32_t kVideotexOnly = attr::kTopHalf | attr::kRightHalf | attr::kFormMask |
                                     attr::kUnderlineDelimiter | attr::kColourDelimiter |
                                     attr::kDownloadable;
  const bool v40 = page.videotex40();
  // The extended emulation marks line-drawing glyphs with the downloadable bit.
  const uint32_t text_forbidden =
      kVideotexOnly & ~kPhotoBits &
      ~(page.extended() && page.mode() == mode::Unix ? attr::kDownloadable : 0u);
  for (int r = 0; r < page.rows(); ++r) {
    for (int c = 0; c < page.columns(); ++c) {
      const uint32_t a = page.Attr(r, c);
      if (!v40) {
        if (a & text_forbidden) return Where("Videotex attribute in a text mode", r, c, a);
        continue;
      }
      const int form = attr::FormOf(a);
      if (form > kFormMosaic) return Where("unknown form", r, c, a);
      if ((a & attr::kRightHalf) &&
          (c == 0 || !attr::IsDoubleWidth(attr::FormOf(page.Attr(r, c - 1)))))
        return Where("right half without a double-width left half", r, c, a);
      if (form == kFormMosaic && (a & 0x8080) != 0x8080)
        return Where("mosaic cell without delimiters", r, c, a);
    }
  }
  return {};
}

}  // namespace corvil::terminal
