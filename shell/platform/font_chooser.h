// The font chooser: fixed-pitch faces only, built on the library's font
// template (dialog 5) when there is one: its face list, style and size
// boxes, sample and buttons. "Aide" sends "commdlg_help" to the owner.
#pragma once

#include <string>
#include <vector>

#include "shell/platform/font_spec.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class ResourceLibrary;

struct FontChooser {
  Hwnd owner = 0;
  FontSpec font;  // in: the current font; out: the chosen one (height in pixels)
  // When not empty, the faces offered are those among the installed
  // fixed-pitch faces equal to one of these (without regard to case); the
  // current face stays offered in any case.
  std::vector<std::string> faces;
  const ResourceLibrary* library = nullptr;
};

// True on OK.
bool RunFontChooser(FontChooser& chooser);

// The installed fixed-pitch faces, Windows-1252.
std::vector<std::string> FixedPitchFaces();

}  // namespace corvil::platform
