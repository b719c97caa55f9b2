// The display's settings in the default section of CORVIL.INI: read once at
// start-up for the display, and each change it makes written back.
#pragma once

#include "display/display_settings.h"

namespace corvil::shell {

// "FontSize" (1 written back when missing or 0) and the "ANSI" and "PC"
// fonts.
display::DisplaySettings ReadDisplaySettings();

// False when the settings file could not be written.
bool WriteVideotexSize(int size);
// The font under the mode's keys, as StoredFont keeps it.
bool WriteFontSettings(int mode, const display::FontRequest& font);

}  // namespace corvil::shell
