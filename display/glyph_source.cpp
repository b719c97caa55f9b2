#include "display/glyph_source.h"

#include <charconv>

namespace corvil::glyphs {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool ParseInt(std::string_view s, int base, int& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  size_t n = 0;
  while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
  std::string_view word = s.substr(0, n);
  s.remove_prefix(n);
  return word;
}

}  // namespace

std::string ParseGlyphSource(std::string_view text, std::string_view name, GlyphSource& out) {
  int lineNo = 0;
  auto fail = [&](std::string_view what) {
    return std::string(name) + ":" + std::to_string(lineNo) + ": " + std::string(what);
  };

  GlyphBitmap* current = nullptr;  // the glyph whose rows are being read
  int rowsRead = 0;
  int headerLine = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    ++lineNo;

    if (current) {
      if (line.size() != static_cast<size_t>(out.width) ||
          line.find_first_not_of(".#") != std::string_view::npos)
        return fail("expected a row of " + std::to_string(out.width) + " '.' or '#'");
      for (int x = 0; x < out.width; ++x) current->Set(x, rowsRead, line[x] == '#');
      if (++rowsRead == out.height) current = nullptr;
      continue;
    }
    if (line.empty() || line.front() == ';') continue;

    std::string_view rest = line;
    const std::string_view word = NextWord(rest);
    if (word == "size") {
      int w = 0, h = 0;
      if (!ParseInt(NextWord(rest), 10, w) || !ParseInt(NextWord(rest), 10, h) ||
          !Trim(rest).empty() || GlyphBitmap(w, h).empty())
        return fail("expected \"size WIDTH HEIGHT\"");
      if (out.width && (w != out.width || h != out.height)) return fail("a second cell size");
      out.width = w;
      out.height = h;
      continue;
    }
    int code = 0;
    if (word.size() < 3 || word.substr(0, 2) != "0x" || !ParseInt(word.substr(2), 16, code) ||
        code > 0xFF)
      return fail("expected a glyph code such as 0x41");
    if (!out.width) return fail("a glyph before the \"size\" line");
    if (out.glyphs.count(static_cast<uint8_t>(code))) return fail("the code is given twice");
    current = &out.glyphs[static_cast<uint8_t>(code)];
    *current = GlyphBitmap(out.width, out.height);
    rowsRead = 0;
    headerLine = lineNo;
  }
  if (current) {
    lineNo = headerLine;
    return fail("the glyph has " + std::to_string(rowsRead) + " rows of " +
                std::to_string(out.height));
  }
  return {};
}

}  // namespace corvil::glyphs
