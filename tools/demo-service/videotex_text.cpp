#include "tools/demo-service/videotex_text.h"

#include <array>

#include "tools/demo-service/videotex_codes.h"

namespace corvil::demo {
namespace {

struct Accented {
  char32_t letter;
  char accent;  // G2 accent: 'A' grave, 'B' acute, 'C' circumflex, 'H' diaeresis, 'K' cedilla
  char base;
};

constexpr std::array<Accented, 27> kAccented = {{
    {U'à', 'A', 'a'}, {U'è', 'A', 'e'}, {U'ì', 'A', 'i'}, {U'ò', 'A', 'o'}, {U'ù', 'A', 'u'},
    {U'á', 'B', 'a'}, {U'é', 'B', 'e'}, {U'í', 'B', 'i'}, {U'ó', 'B', 'o'}, {U'ú', 'B', 'u'},
    {U'â', 'C', 'a'}, {U'ê', 'C', 'e'}, {U'î', 'C', 'i'}, {U'ô', 'C', 'o'}, {U'û', 'C', 'u'},
    {U'ä', 'H', 'a'}, {U'ë', 'H', 'e'}, {U'ï', 'H', 'i'}, {U'ö', 'H', 'o'}, {U'ü', 'H', 'u'},
    {U'ç', 'K', 'c'}, {U'ÿ', 0, 'y'},   {U'ñ', 0, 'n'},   {U'ã', 0, 'a'},   {U'õ', 0, 'o'},
    {U'å', 0, 'a'},   {U'ý', 0, 'y'},
}};

struct Symbol {
  char32_t cp;
  char g2;
};

constexpr std::array<Symbol, 15> kSymbols = {{
    {U'£', 0x23},
    {U'§', 0x27},
    {U'←', 0x2C},
    {U'↑', 0x2D},
    {U'→', 0x2E},
    {U'↓', 0x2F},
    {U'°', 0x30},
    {U'±', 0x31},
    {U'÷', 0x38},
    {U'¼', 0x3C},
    {U'½', 0x3D},
    {U'¾', 0x3E},
    {U'Œ', 0x6A},
    {U'œ', 0x7A},
    {U'ß', 0x7B},
}};

// Signs with a plain equivalent in every mode.
struct Plain {
  char32_t cp;
  const char* text;
};

constexpr std::array<Plain, 17> kPlain = {{
    {U'«', "\""},
    {U'»', "\""},
    {U'“', "\""},
    {U'”', "\""},
    {U'‘', "'"},
    {U'’', "'"},
    {U'–', "-"},
    {U'—', "-"},
    {U'…', "..."},
    {U'\u00A0', " "},
    {U'\u202F', " "},
    {U'€', "EUR"},
    {U'æ', "ae"},
    {U'Æ', "AE"},
    {U'×', "x"},
    {U'·', "."},
    {U'•', "*"},
}};

const Plain* FindPlain(char32_t cp) {
  for (const auto& p : kPlain)
    if (p.cp == cp) return &p;
  return nullptr;
}

Written AppendText(std::string& out, const char* text) {
  const std::string_view t(text);
  out += t;
  return {static_cast<int>(t.size()), true};
}

bool IsAsciiPrintable(char32_t cp) { return cp >= 0x20 && cp < 0x7F; }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    char32_t cp = b0, min = 0;
    if (b0 >= 0xC0 && b0 < 0xE0)
      len = 2, cp = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 < 0xF0)
      len = 3, cp = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 < 0xF8)
      len = 4, cp = b0 & 0x07, min = 0x10000;
    else if (b0 >= 0x80)
      len = 0;
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = cp << 6 | (b & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
    if (!ok) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += cp;
    i += len;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t BaseLetter(char32_t cp) {
  for (const auto& a : kAccented)
    if (a.letter == cp) return static_cast<char32_t>(a.base);
  // Capitals: the lower-case letter's base, upper-cased.
  if ((cp >= U'À' && cp <= U'Ý') && cp != U'×') {
    const char32_t lower = cp + 0x20;
    for (const auto& a : kAccented)
      if (a.letter == lower) return static_cast<char32_t>(a.base - 'a' + 'A');
  }
  if (cp == U'Ÿ') return U'Y';
  return cp;
}

Written AppendVideotexChar(std::string& out, char32_t cp) {
  if (IsAsciiPrintable(cp)) {
    out += static_cast<char>(cp);
    return {1, true};
  }
  for (const auto& a : kAccented) {
    if (a.letter != cp) continue;
    if (a.accent) {
      out += vdt::SS2;
      out += a.accent;
    }
    out += a.base;
    return {1, a.accent != 0};
  }
  for (const auto& s : kSymbols) {
    if (s.cp != cp) continue;
    out += vdt::SS2;
    out += s.g2;
    return {1, true};
  }
  if (const Plain* p = FindPlain(cp)) return AppendText(out, p->text);
  const char32_t base = BaseLetter(cp);
  if (base != cp && IsAsciiPrintable(base)) {
    out += static_cast<char>(base);
    return {1, true};
  }
  out += '?';
  return {1, false};
}

Written AppendPlainChar(std::string& out, char32_t cp) {
  if (IsAsciiPrintable(cp)) {
    out += static_cast<char>(cp);
    return {1, true};
  }
  if (cp == U'œ') return AppendText(out, "oe");
  if (cp == U'Œ') return AppendText(out, "OE");
  if (const Plain* p = FindPlain(cp)) return AppendText(out, p->text);
  const char32_t base = BaseLetter(cp);
  if (base != cp && IsAsciiPrintable(base)) {
    out += static_cast<char>(base);
    return {1, true};
  }
  out += '?';
  return {1, false};
}

}  // namespace corvil::demo
