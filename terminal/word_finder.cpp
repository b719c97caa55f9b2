#include "terminal/word_finder.h"

#include <algorithm>
#include <vector>

#include "common/ids.h"
#include "terminal/accents.h"

namespace corvil::terminal {
namespace {

bool IsAsciiAlnum(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsStarter(uint8_t c) { return c == '*' || c == '#'; }

bool IsMosaic(uint32_t word) { return attr::FormOf(word) == kFormMosaic; }

int CellWidth(uint32_t word) { return attr::IsDoubleWidth(attr::FormOf(word)) ? 2 : 1; }

}  // namespace

bool IsWordChar(uint8_t c, int mode) {
  if (IsAsciiAlnum(c) || c == '_' || c == '/' || c == '.') return true;
  return mode != mode::Videotex40 && (c == '-' || c == '+');
}

std::optional<ClickedWord> FindWord(const Page& page, int row, int col) {
  const int mode = page.mode();
  const int columns = page.columns();
  if (row < 0 || row >= page.rows() || col < 0 || col >= columns) return std::nullopt;
  if (IsMosaic(page.Attr(row, col))) return std::nullopt;

  ClickedWord word;
  word.top_row = row;
  // A top half is read from the lower row, where the character is whole.
  if (page.Attr(row, col) & attr::kTopHalf) {
    if (row >= page.rows() - 2) return std::nullopt;
    ++row;
  }
  if (attr::IsDoubleHeight(attr::FormOf(page.Attr(row, col)))) word.top_row = std::max(row - 1, 0);
  if (page.Attr(row, col) & attr::kRightHalf) {
    if (col == 0) return std::nullopt;
    --col;
  }
  const uint8_t clicked = WordBaseLetter(page.Char(row, col));
  if (!IsWordChar(clicked, mode) && !IsStarter(clicked)) return std::nullopt;

  word.row = row;
  word.attr = page.Attr(row, col);
  const uint32_t want = word.attr & kWordAttrMask;

  int start = col;
  if (!IsStarter(clicked)) {
    for (int c = col; c > 0;) {
      --c;
      if (IsMosaic(page.Attr(row, c))) break;
      if (page.Attr(row, c) & attr::kRightHalf) {
        if (c == 0) break;
        --c;
      }
      const uint8_t ch = WordBaseLetter(page.Char(row, c));
      if (IsStarter(ch)) {
        start = c;
        break;
      }
      if (!IsWordChar(ch, mode) || (page.Attr(row, c) & kWordAttrMask) != want) break;
      start = c;
    }
  }

  // The column of each character taken, for the trimming below.
  std::vector<int> at{start};
  word.raw += static_cast<char>(page.Char(row, start));
  int c = start + CellWidth(page.Attr(row, start));
  while (c < columns && word.raw.size() < kMaxWordLength) {
    const uint32_t a = page.Attr(row, c);
    if (IsMosaic(a) || !IsWordChar(WordBaseLetter(page.Char(row, c)), mode) ||
        (a & kWordAttrMask) != want)
      break;
    at.push_back(c);
    word.raw += static_cast<char>(page.Char(row, c));
    ++c;
    if (c < columns && (page.Attr(row, c) & attr::kRightHalf)) ++c;
  }
  word.end_column = std::min(c, columns);
  word.start_column = start;
  for (char ch : word.raw)
    word.plain += static_cast<char>(WordBaseLetter(static_cast<uint8_t>(ch)));

  // A leading "+", then leading and trailing "_", are not part of the word.
  auto drop_first = [&] {
    word.start_column += CellWidth(page.Attr(row, at.front()));
    at.erase(at.begin());
    word.raw.erase(0, 1);
    word.plain.erase(0, 1);
  };
  auto drop_last = [&] {
    word.end_column -= CellWidth(page.Attr(row, at.back()));
    at.pop_back();
    word.raw.pop_back();
    word.plain.pop_back();
  };
  if (word.plain.size() > 1 && word.plain.front() == '+') drop_first();
  while (word.plain.size() > 1 && word.plain.front() == '_') drop_first();
  while (word.plain.size() > 1 && word.plain.back() == '_') drop_last();
  return word;
}

}  // namespace corvil::terminal
