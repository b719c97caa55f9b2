/*
 * Translates between the display's settings and their keys in the default section. Reading and
 * writing both pick the font keys through KeysOf, so a font is read back from the keys it was
 * written under.
 */
#include "shell/main/display_settings.h"

#include <cstdint>
#include <string>

#include "resources/ids.h"
#include "shell/settings/key_table.h"

namespace corvil::shell {

namespace {

// Ids of the four keys that together hold one font. KeysOf fills them by position, so the order of
// the fields must match its lists.
struct FontKeys {
  int height, weight, italic, face;
};

FontKeys KeysOf(int mode) {
  if (mode == mode::Bbs)
    return {str::KeyPcFontHeight, str::KeyPcFontWeight, str::KeyPcFontItalic, str::KeyPcFaceName};
  // Each mode other than Bbs shares the ANSI keys.
  return {str::KeyAnsiFontHeight, str::KeyAnsiFontWeight, str::KeyAnsiFontItalic,
          str::KeyAnsiFaceName};
}

display::FontRequest ReadFont(int mode, const std::string& section) {
  const FontKeys k = KeysOf(mode);
  display::FontRequest r;
  r.height = settings::ReadSetting(k.height, section);
  r.weight = settings::ReadSetting(k.weight, section);
  r.italic = settings::ReadSetting(k.italic, section) != 0;
  r.face = settings::ReadTextSetting(k.face, section);
  return r;
}

}  // namespace

display::DisplaySettings ReadDisplaySettings() {
  const std::string section = settings::DefaultSection();
  display::DisplaySettings s;
  s.videotex_size = settings::ReadSetting(str::KeyFontSize, section);
  s.ansi_font = ReadFont(mode::Unix, section);
  s.pc_font = ReadFont(mode::Bbs, section);
  return s;
}

bool WriteVideotexSize(int size) {
  return settings::WriteIntKey(settings::DefaultSection(), str::KeyFontSize,
                               static_cast<int16_t>(size));
}

bool WriteFontSettings(int mode, const display::FontRequest& font) {
  const FontKeys k = KeysOf(mode);
  const std::string section = settings::DefaultSection();
  const display::FontRequest f = display::StoredFont(font);
  bool ok = settings::WriteIntKey(section, k.height, static_cast<int16_t>(f.height));
  // The write stands before "&& ok" so that it runs even after a failure: if the height fails, the
  // other three keys are still tried and the result stays false.
  ok = settings::WriteIntKey(section, k.weight, static_cast<int16_t>(f.weight)) && ok;
  ok = settings::WriteIntKey(section, k.italic, f.italic ? 1 : 0) && ok;
  ok = settings::WriteStringKey(section, k.face, f.face) && ok;
  return ok;
}

}  // namespace corvil::shell
