// Texts of the resource definitions. Sources are written in UTF-8; the
// tables hold Windows-1252 bytes. `"Répertoire"_ansi` converts a literal at
// compile time (a character Windows-1252 lacks stops the build), and a plain
// literal is accepted only when it is ASCII, so no UTF-8 can slip through.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvil::res {

// 0x80-0x9F of Windows-1252; 0xA0-0xFF are the Latin-1 code points.
inline constexpr char32_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

consteval uint8_t AnsiByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  for (int i = 0; i < 32; ++i)
    if (kAnsiHigh[i] == cp) return static_cast<uint8_t>(0x80 + i);
  throw "character not in Windows-1252";
}

template <size_t N>
struct AnsiLiteral {
  char bytes[N] = {};

  consteval AnsiLiteral(const char (&utf8)[N]) {
    size_t out = 0;
    for (size_t i = 0; i + 1 < N;) {
      const auto b0 = static_cast<uint8_t>(utf8[i]);
      size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 0;
      if (len == 0 || i + len >= N) throw "invalid UTF-8";
      char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : (b0 & 0x0F);
      for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(utf8[i + k]);
        if ((b & 0xC0) != 0x80) throw "invalid UTF-8";
        cp = (cp << 6) | (b & 0x3F);
      }
      bytes[out++] = static_cast<char>(AnsiByte(cp));
      i += len;
    }
  }
};

// A pointer to Windows-1252 bytes with static storage, or nullptr.
struct Text {
  const char* bytes = nullptr;

  consteval Text(std::nullptr_t) {}
  template <size_t N>
  consteval Text(const char (&ascii)[N]) : bytes(ascii) {
    for (size_t i = 0; i < N; ++i)
      if (static_cast<uint8_t>(ascii[i]) >= 0x80) throw "non-ASCII text needs _ansi";
  }
  static consteval Text Converted(const char* bytes) {
    Text t(nullptr);
    t.bytes = bytes;
    return t;
  }
};

template <AnsiLiteral S>
consteval Text operator""_ansi() {
  return Text::Converted(S.bytes);
}

}  // namespace corvil::res
