// The modem values of a directory entry in the settings file. The settings
// access stays behind ModemSettingsStore: the program implements it over its
// key-access functions (keys named by their string numbers), tests over a
// table in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "comm/modem_settings.h"

namespace corvil::comm {

class ModemSettingsStore {
 public:
  virtual ~ModemSettingsStore() = default;
  // The integer reading of the key (a value that is not a number reads as
  // 0); `def` when the key is missing.
  virtual int ReadInt(std::string_view section, int key, int def) = 0;
  // At most `size` - 1 characters of the key's text; `def` when missing.
  virtual std::string ReadString(std::string_view section, int key, std::string_view def,
                                 size_t size) = 0;
  // No text removes the key.
  virtual void WriteString(std::string_view section, int key,
                           std::optional<std::string_view> text) = 0;
  virtual void WriteInt(std::string_view section, int key, int value) = 0;
};

// The modem values of entry `section` into `s`: the type (a stored type
// outside 501 to 504 is corrected and written back), the number and the
// call flag; the Hayes strings only for a Hayes entry (absent keys give empty
// strings, 13 and 10), other entries keep the Hayes values `s` holds.
void LoadEntryModem(ModemSettingsStore& store, std::string_view section, ModemSettings& s);

// The Minitel 1B pulse lengths of the default section, read once at
// start-up; a length outside 3 to 20 becomes its default and is written back.
void LoadPulseLengths(ModemSettingsStore& store, std::string_view default_section,
                      ModemSettings& s);

// Saving entry `section`: type, call flag, number (kept as it is for a
// direct cable), Hayes keys for a Hayes entry and deleted for the others,
// and the pulse lengths in the default section for a Minitel 1B entry.
void SaveEntryModem(ModemSettingsStore& store, std::string_view section,
                    std::string_view default_section, const ModemSettings& s);

}  // namespace corvil::comm
