// What the program reads from CORVIL.INI before it creates its window, in
// the order that matters for the values written back: the default section
// (font size, work directories), the current section (mode, text sending,
// protocol, modem, number, macros), then the default section again (the
// Minitel 1B numbering times).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "resources/ids.h"
#include "shell/settings/key_access.h"
#include "shell/settings/text_send_keys.h"
#include "shell/settings/work_dirs.h"

namespace corvil::settings {

// The settings of a server section that the start-up reads.
struct ServerSettings {
  int16_t mode = mode::Videotex40;
  TextSendParams text_send;
  int16_t protocol = cmd::ProtoDax;
  int16_t modem_type = modem::Minitel1;
  // Read only for a Hayes modem; the start-up reads the first three strings.
  std::array<std::string, 3> hayes_init;
  std::string hayes_numero;
  int16_t hayes_end_char = 13;
  int16_t hayes_wait_init1 = 10;
  std::string phone_number;
  int16_t macro_level = 0;
  int16_t exec_macro = 0;
  int16_t call_server = 0;
  // The extended VT102 / ANSI emulation of modes 142 and 143.
  bool extended_terminal = false;
};

struct StartupSettings {
  int16_t font_size = 1;
  // Folder names in UTF-8, as the file system holds them.
  std::string work_dir;      // no trailing '/', except the root
  std::string ite_work_dir;  // always with a trailing '/'
  ServerSettings server;
  int16_t decroche = 11;
  int16_t raccroche = 7;
};

// Read just before the rest, from the default section; 0 when missing.
int16_t ReadJpegSend(const std::filesystem::path& file = kSettingsFile);

// `current` is the section of the server in use (the default section at
// start-up). Invalid or missing values are written back as the key table says.
StartupSettings ReadStartupSettings(std::string_view current,
                                    const std::filesystem::path& file = kSettingsFile);

// The current-section part of the start-up reading.
ServerSettings ReadServerSettings(std::string_view section,
                                  const std::filesystem::path& file = kSettingsFile);

// The menu settings applied once the port is open: commands 307, 308, 305.
struct StartupCommands {
  bool sound_effects = false;
  bool gray_screen = false;
  bool function_key = false;
};
StartupCommands ReadStartupCommands(std::string_view current,
                                    const std::filesystem::path& file = kSettingsFile);

}  // namespace corvil::settings
