// What the display keeps in the settings file: the Videotex page's size and
// the fonts of the 80-column modes. The caller reads them and hands them to
// ModeControl, and keeps what the display changes (DisplayWindow), so that
// the display never opens the settings file itself.
#pragma once

#include <string>

#include "resources/ids.h"

namespace corvil::display {

// A font as the settings and the font command hold it. The height is a
// character height in pixels (its sign is ignored); the width follows the
// font.
struct FontRequest {
  int height = 12;
  int weight = 400;  // 100-900, 400 normal, 700 bold
  bool italic = false;
  std::string face;  // Windows-1252, at most 31 characters
  bool operator==(const FontRequest&) const = default;
};

// The defaults are those of a settings file without the keys.
struct DisplaySettings {
  int videotex_size = 1;                                 // "FontSize", 1 to 3
  FontRequest ansi_font{12, 400, false, "Courier New"};  // modes 141 and 142
  FontRequest pc_font{12, 400, false, "Terminal"};       // mode 143

  FontRequest& FontOf(int mode) { return mode == mode::Bbs ? pc_font : ansi_font; }
  const FontRequest& FontOf(int mode) const { return mode == mode::Bbs ? pc_font : ansi_font; }
  bool operator==(const DisplaySettings&) const = default;
};

// A font as the settings keep it: the height without its sign, the face cut
// to its 31 characters.
FontRequest StoredFont(const FontRequest& request);

}  // namespace corvil::display
