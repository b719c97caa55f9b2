// The font of the 80-column modes: asked for by name through Qt, with a
// monospace font that has the CP437 box-drawing characters when the name
// cannot be had.
#pragma once

#include <QFont>

#include <string>

#include "display/display_settings.h"
#include "display/videotex_faces.h"

namespace corvil::display {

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

}  // namespace corvil::display
