// Code pages at the edges. The page, the resource texts and the settings hold
// Windows-1252 bytes; mode 143 shows CP437. Conversion to Unicode (UTF-8)
// happens only where text leaves or enters the program: drawing with system
// fonts, clipboard, printing, dialogs, files, file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::charset {

// The Unicode code point of a Windows-1252 byte. The five codes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value.
char32_t FromCp1252(uint8_t byte);

// The Unicode code point of a CP437 byte, with the graphic forms of the
// control range (0x01 is a smiling face, 0x1B an arrow) as a BBS shows them.
char32_t FromCp437(uint8_t byte);

// The Windows-1252 byte of a code point, or `fallback` when it has none.
uint8_t ToCp1252(char32_t cp, uint8_t fallback = '?');

// The CP437 byte of a code point, or `fallback` when it has none.
uint8_t ToCp437(char32_t cp, uint8_t fallback = '?');

void AppendUtf8(std::string& out, char32_t cp);

std::string Cp1252ToUtf8(std::string_view bytes);

// Valid UTF-8 is converted; anything that is not valid UTF-8 is taken to be
// Windows-1252 already, byte for byte (files written by older programs).
std::string Utf8ToCp1252(std::string_view text, uint8_t fallback = '?');

bool IsValidUtf8(std::string_view text);

}  // namespace corvil::charset
