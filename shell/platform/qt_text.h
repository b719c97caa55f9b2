// Texts at the edge to Qt: the programs hold Windows-1252 bytes, Qt wants
// Unicode. Both use "&" for the mnemonic and "&&" for a literal "&".
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace corvil::platform {

QString FromAnsi(std::string_view bytes);
// Characters Windows-1252 lacks become '?'.
std::string ToAnsi(const QString& text);

QString FromUtf8(std::string_view text);
std::string ToUtf8(const QString& text);

// The text as shown without mnemonics: "&Nom" -> "Nom", "a&&b" -> "a&b".
QString StripMnemonic(const QString& text);
// A text to show literally where Qt would take "&" as a mnemonic.
QString EscapeMnemonic(const QString& text);

}  // namespace corvil::platform
