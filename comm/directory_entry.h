// One entry of the directory of servers as the directory dialog shows,
// saves and deletes it: its port group, protocol, display mode, text-sending
// parameters, modem values, macro level and macro to run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "comm/live_entry.h"
#include "comm/modem_settings.h"
#include "resources/ids.h"
#include "shell/platform/line_settings.h"
#include "shell/settings/key_access.h"
#include "shell/settings/text_send_keys.h"

namespace corvil::comm {

// The port group of an entry: what its `Port` text says, as the lists show
// it.
struct PortGroup {
  int port_number = 0;              // 0 when the text names no port
  std::string speed_text = "1200";  // a text of the speed table
  platform::Parity parity = platform::Parity::None;
  int data_bits = 7;  // 7 or 8
  bool operator==(const PortGroup&) const = default;
};

// None for an empty text. A speed the table lacks shows as "1200"; a parity
// letter other than e and o as none; data bits other than 8 as 7.
std::optional<PortGroup> PortGroupOfText(std::string_view port_text);

struct DirectoryEntry {
  std::optional<PortGroup> port;  // none: no `Port` is written
  int protocol = cmd::ProtoDax;
  int mode = mode::Videotex40;
  bool extended_terminal = false;  // `ExtendedTerminal`, "1" or absent
  settings::TextSendParams text_send;
  ModemSettings modem;  // type, Hayes strings, number, call flag
  int macro_level = 0;  // 0: none
  int exec_macro = 0;   // 0: none; only with a level
};

// The values of entry `section`; none when it stores no `Port` (the
// directory then loads nothing else from it). A stored modem type outside
// 501 to 504 is corrected and written back. The Hayes strings are read for a Hayes entry;
// another entry keeps those of `modem` (the dialog's working copies), as it
// keeps its pulse lengths. A mode outside 140 to 143 shows as 140, a level
// outside 1 to 30 and a macro outside 1 to 10 as none.
std::optional<DirectoryEntry> LoadDirectoryEntry(
    std::string_view section, const ModemSettings& modem,
    const std::filesystem::path& file = settings::kSettingsFile);

enum class SaveResult {
  Saved,
  BadName,     // the file cannot hold this name as a section
  NotWritten,  // some key did not reach the file
};

// Writes entry `section` key by key: Port (when the entry has a port
// group), ModemType, MacroLevel, ExecMacro, ModeScreen, ExtendedTerminal, the text-sending
// keys, CallServer, PhoneNumber (not for a direct cable), the Hayes keys (a
// Hayes entry) or their removal, and for a Minitel 1B the pulse lengths in
// `default_section`. Protocol and FunctionKey are left as they are.
SaveResult SaveDirectoryEntry(std::string_view section, std::string_view default_section,
                              const DirectoryEntry& entry,
                              const std::filesystem::path& file = settings::kSettingsFile);

enum class DeleteResult {
  Deleted,
  Refused,  // the default entry (and the [Ports] section) is never deleted
  NotWritten,
};
DeleteResult DeleteDirectoryEntry(std::string_view section, std::string_view default_section,
                                  const std::filesystem::path& file = settings::kSettingsFile);

}  // namespace corvil::comm
