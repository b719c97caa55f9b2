// The clipboard's text. The programs exchange it in one of the two text
// formats of old: Windows-1252 ("ANSI") or the PC's CP437 ("OEM"), with CR LF
// line ends; the clipboard itself holds Unicode with the system's line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvil::platform {

enum class TextFormat { Ansi, Oem };

// False when there is no clipboard.
bool SetClipboardText(std::string_view text, TextFormat format);
// None when the clipboard holds no text. Characters the format lacks become '?'.
std::optional<std::string> GetClipboardText(TextFormat format);
bool ClipboardHasText();

}  // namespace corvil::platform
