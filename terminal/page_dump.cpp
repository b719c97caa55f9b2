#include "terminal/page_dump.h"

#include <cstdio>

#include "common/charset.h"
#include "terminal/row_text.h"

namespace corvil::terminal {

std::string DumpText(const Page& page) {
  std::string out;
  char row_text[Page::kStorageColumns + 1];
  for (int r = 0; r < page.rows(); ++r) {
    const int n = RowText(page, r, row_text);
    for (int i = 0; i < n; ++i)
      charset::AppendUtf8(out, charset::FromCp1252(static_cast<uint8_t>(row_text[i])));
    out += '\n';
  }
  return out;
}

std::string DumpCells(const Page& page) {
  std::string out;
  out.reserve(page.rows() * page.columns() * 12);
  char cell[16];
  for (int r = 0; r < page.rows(); ++r) {
    for (int c = 0; c < page.columns(); ++c) {
      std::snprintf(cell, sizeof cell, "%s%02x:%08x", c ? " " : "", page.Char(r, c),
                    static_cast<unsigned>(page.Attr(r, c)));
      out += cell;
    }
    out += '\n';
  }
  return out;
}

std::string DumpState(const Page& page) {
  const Rendition& r = page.rendition();
  const Modes& m = page.modes();
  std::string out;
  auto line = [&out](const char* name, int value) {
    out += name;
    out += '=';
    out += std::to_string(value);
    out += '\n';
  };
  line("mode", page.mode());
  line("row", page.cursor().row);
  line("col", page.cursor().column);
  line("cursor_visible", m.cursor_visible);
  line("roll", m.roll);
  line("insert", m.insert);
  line("form", r.form);
  line("fg", r.foreground);
  line("bg", r.background);
  return out;
}

std::string DumpBytes(const std::vector<uint8_t>& bytes) {
  std::string out;
  char hex[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%s%02x", i ? " " : "", bytes[i]);
    out += hex;
  }
  out += '\n';
  return out;
}

}  // namespace corvil::terminal
