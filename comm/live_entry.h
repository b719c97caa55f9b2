// The server in use: the name of the current entry and the values the
// program runs with, taken from it at start-up and when the directory is
// confirmed. The main program owns one; the directory changes it only on OK.
#pragma once

#include <string>
#include <string_view>

#include "comm/modem_settings.h"
#include "resources/ids.h"
#include "shell/settings/startup_settings.h"
#include "shell/settings/text_send_keys.h"

namespace corvil::comm {

// Macro levels are 1 to 30, macros 1 to 10 within a level.
constexpr int kMacroLevelMax = 30;
constexpr int kMacroCount = 10;

struct LiveEntry {
  std::string name;     // the section of CORVIL.INI
  ModemSettings modem;  // type, Hayes strings, number, call flag, pulse lengths
  int mode = mode::Videotex40;
  bool extended_terminal = false;  // modes 142 and 143 with the extended emulation
  int protocol = cmd::ProtoDax;
  int macro_level = 0;  // 0: none
  int exec_macro = 0;   // 0: none
  settings::TextSendParams text_send;
};

// The values read at start-up for entry `name` (the default entry).
LiveEntry LiveEntryAtStartup(std::string_view name, const settings::StartupSettings& s);

// The main window's caption: "%s - %s" with the entry's name and "Terminal
// Vidéotex" in the Videotex modes, else the mode's own name. Windows-1252.
std::string MainCaption(std::string_view entry_name, int mode);

}  // namespace corvil::comm
