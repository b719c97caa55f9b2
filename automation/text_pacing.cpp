#include "automation/text_pacing.h"

#include <algorithm>

namespace corvil::automation {
namespace {

bool BreaksAfter(char c) {
  return std::string_view(")-,.\\/:;>]?}").find(c) != std::string_view::npos;
}
bool BreaksBefore(char c) {
  return std::string_view("\t (+=<[^{").find(c) != std::string_view::npos;
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Piece Split(std::string_view line, int width) {
  const size_t w = static_cast<size_t>(width);
  // The last break position; the piece before it stays below `width`.
  for (size_t p = std::min(line.size() - 1, w - 1); p >= 1; --p) {
    const char c = line[p];
    if (BreaksAfter(c) && p <= w - 2) {
      const size_t rest = p + 1 < line.size() && IsBlank(line[p + 1]) ? p + 2 : p + 1;
      return {p + 1, rest};
    }
    if (BreaksBefore(c)) return {p, IsBlank(c) ? p + 1 : p};
  }
  return {w - 1, w - 1};
}

}  // namespace

Piece NextPiece(std::string_view line, int width, bool split) {
  if (line.empty() || width < 2) return {line.size(), line.size()};
  if (split && line.size() >= static_cast<size_t>(width)) return Split(line, width);
  const size_t n = std::min(line.size(), static_cast<size_t>(width));
  return {n, n};
}

bool TypedAtOnce(std::string_view text, int cursorColumn, int width) {
  return text.find_first_of("\r\n") == std::string_view::npos &&
         cursorColumn + static_cast<long>(text.size()) < width;
}

bool TextStandsAt(const terminal::Page& page, int row, int column, std::string_view text) {
  const int col = column - 1;
  if (row < 0 || row >= page.rows() || col < 0 ||
      col + static_cast<int>(text.size()) > page.columns())
    return false;
  for (size_t k = 0; k < text.size(); ++k)
    if (page.Char(row, col + static_cast<int>(k)) != static_cast<uint8_t>(text[k])) return false;
  return true;
}

PacingSign SignOnPage(const settings::TextSendParams& p, const terminal::Page& page) {
  const int row = page.cursor().row;
  const int column = page.cursor().column + 1;
  const auto at = [&](int16_t wantRow, int16_t wantColumn) {
    return wantRow >= 0 && row == wantRow && column == wantColumn;
  };
  const auto shows = [&](const std::string& text, int16_t r, int16_t c) {
    return !text.empty() && r >= 0 && c != 0 && TextStandsAt(page, r, c, text);
  };
  if (at(p.end_row, p.end_column)) return PacingSign::PageEnd;
  if (shows(p.end_string, p.end_string_row, p.end_string_col)) return PacingSign::PageEnd;
  if (at(p.page_row, p.page_column)) return PacingSign::PageChange;
  if (shows(p.page_string, p.page_string_row, p.page_string_col)) return PacingSign::PageChange;
  if (p.line_column != 0 && column == p.line_column) return PacingSign::LineEnd;
  if (shows(p.line_string, static_cast<int16_t>(row), p.line_string_col))
    return PacingSign::LineEnd;
  return PacingSign::None;
}

}  // namespace corvil::automation
