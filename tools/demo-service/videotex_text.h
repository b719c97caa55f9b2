// French text in Videotex: letters with a G2 form go out as SS2, accent,
// letter; typographic signs that the terminal lacks become their plain
// equivalents, so page texts can be written in ordinary UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace corvil::demo {

// Invalid UTF-8 bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);

// How one character went out: the cells it takes, and whether the terminal
// shows it as written (false: replaced by '?' because it has no form).
struct Written {
  int cells = 0;
  bool exact = true;
};

// The 40-column Videotex form: G0, or the G2 sequences of accented letters
// and symbols. Capitals lose their accents, as on the terminals' own pages.
Written AppendVideotexChar(std::string& out, char32_t cp);

// The 80-column form: plain ASCII, accents removed.
Written AppendPlainChar(std::string& out, char32_t cp);

// The letter without its accent (é gives e), or cp itself.
char32_t BaseLetter(char32_t cp);

}  // namespace corvil::demo
