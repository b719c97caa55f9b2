#include "tools/demo-service/page_style.h"

#include <string>
#include <vector>

#include "tools/demo-service/videotex_text.h"

namespace corvil::demo {

Vdt StartPage() {
  Vdt v;
  v.ClearStatusRow().ClearPage().CursorOff();
  return v;
}

int TextWidth(std::string_view utf8) {
  std::string scratch;
  int cells = 0;
  for (char32_t cp : DecodeUtf8(utf8)) cells += AppendVideotexChar(scratch, cp).cells;
  return cells;
}

void Header(Vdt& v, std::string_view title, std::string_view corner) {
  for (int row = 1; row <= 3; ++row) v.Pos(row, 1).Bg(Colour::Blue).Repeat(' ', 40);
  v.Pos(3, 2).DoubleHeight().Fg(Colour::Yellow).Text(title);
  if (!corner.empty()) v.Pos(3, 40 - TextWidth(corner)).Fg(Colour::Cyan).Text(corner);
  v.Pos(4, 1).Fg(Colour::Cyan).Mosaic(0x03, 40);  // a thin line under the band
}

void KeyCap(Vdt& v, std::string_view key, Colour colour) {
  v.Fg(colour).Inverse(true).Text(" ").Text(key).Text(" ").Inverse(false);
}

void Footer(Vdt& v, std::initializer_list<KeyHint> hints) {
  std::vector<std::vector<KeyHint>> lines(1);
  int used = 0;
  for (const KeyHint& h : hints) {
    const int w = TextWidth(h.caption) + 1 + TextWidth(h.key) + 2;
    const int gap = lines.back().empty() ? 1 : 2;
    if (used + gap + w > 40 && !lines.back().empty()) {
      lines.emplace_back();
      used = 0;
    }
    used += (lines.back().empty() ? 1 : 2) + w;
    lines.back().push_back(h);
  }
  int row = 25 - static_cast<int>(lines.size());
  for (const auto& line : lines) {
    v.Pos(row++, 2);
    bool first = true;
    for (const KeyHint& h : line) {
      if (!first) v.Text("  ");
      first = false;
      v.Fg(Colour::White).Text(h.caption).Text(" ");
      KeyCap(v, h.key);
    }
  }
}

int Paragraph(Vdt& v, int row, int col, int width, std::string_view text, Colour colour,
              int last_row) {
  auto emit = [&](const std::string& line) {
    if (row > last_row) v.Report("paragraph runs past row " + std::to_string(last_row));
    if (!line.empty()) v.Pos(row, col).Fg(colour).Text(line);
    ++row;
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    // Words, with a lone : ; ! ? kept on the line of the word before it.
    std::vector<std::string> words;
    for (size_t i = 0; i <= para.size();) {
      size_t j = para.find(' ', i);
      if (j == std::string_view::npos) j = para.size();
      const std::string word(para.substr(i, j - i));
      const bool sign = word == ":" || word == ";" || word == "!" || word == "?";
      if (sign && !words.empty())
        words.back() += " " + word;
      else if (!word.empty())
        words.push_back(word);
      i = j + 1;
    }
    std::string line;
    int line_width = 0;
    for (const std::string& word : words) {
      const int w = TextWidth(word);
      if (!line.empty() && line_width + 1 + w > width) {
        emit(line);
        line.clear();
        line_width = 0;
      }
      if (!line.empty()) line += ' ', ++line_width;
      line += word;
      line_width += w;
    }
    emit(line);
    start = end + 1;
  }
  return row;
}

}  // namespace corvil::demo
