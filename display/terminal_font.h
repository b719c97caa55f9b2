// The font of the 80-column modes: asked for by name through Qt, with a
// monospace font that has the CP437 box-drawing characters when the name
// cannot be had; and its settings ("ANSI" keys for modes 141 and 142, "PC"
// keys for mode 143).
#pragma once

#include <QFont>

#include <string>

#include "display/videotex_faces.h"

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

// The font installed for drawing: every character advances exactly one
// cell, so that one text call draws a whole run on the cell grid.
struct TerminalFont {
  QFont font;
  glyphs::CellSize cell{8, 16};
  int ascent = 12;
  std::string family;        // what was obtained
  bool substituted = false;  // the face asked for was not available
};

// The installed face used when the one asked for is not available.
constexpr const char* kFallbackFace = "DejaVu Sans Mono";

// The font for `request`. A face that is not installed (or not fixed pitch,
// or without the box-drawing characters) is replaced; the cell size is read
// back from the font obtained.
TerminalFont MakeTerminalFont(const FontRequest& request);

// The stored font of an 80-column mode, from the default section.
FontRequest ReadFontSettings(int mode);
// Writes |height|, weight, italic and face under the mode's keys. False when
// the settings file could not be written.
bool WriteFontSettings(int mode, const FontRequest& request);

}  // namespace corvil::display
