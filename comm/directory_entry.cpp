#include "comm/directory_entry.h"

#include "comm/entry_list.h"
#include "comm/ini_modem_store.h"
#include "comm/port_text.h"
#include "shell/settings/name_compare.h"

namespace corvil::comm {
namespace {

// The `Port` text is read into a buffer of this size.
constexpr size_t kPortTextSize = 41;

}  // namespace

std::optional<PortGroup> PortGroupOfText(std::string_view port_text) {
  if (port_text.empty()) return std::nullopt;
  const PortText t = ParsePortText(port_text);
  PortGroup g;
  g.port_number = t.fields >= 1 && t.port >= 1 ? static_cast<int>(t.port) : 0;
  const int row = FindSpeedText(std::to_string(t.speed));
  g.speed_text = row >= 0 ? SpeedTable()[static_cast<size_t>(row)].text : "1200";
  const std::optional<platform::Parity> parity = ParityOfLetter(t.parity);
  g.parity = parity ? *parity : platform::Parity::None;
  g.data_bits = t.data_bits == 8 ? 8 : 7;
  return g;
}

std::optional<DirectoryEntry> LoadDirectoryEntry(std::string_view section,
                                                 const ModemSettings& modem,
                                                 const std::filesystem::path& file) {
  DirectoryEntry e;
  e.port = PortGroupOfText(settings::ReadStringKey(section, str::KeyPort, "", kPortTextSize, file));
  if (!e.port) return std::nullopt;
  e.protocol = settings::ReadIntKey(section, str::KeyProtocol, cmd::ProtoDax, file);
  const int mode = settings::ReadIntKey(section, str::KeyModeScreen, mode::Videotex40, file);
  e.mode = mode >= mode::Videotex40 && mode <= mode::Bbs ? mode : mode::Videotex40;
  e.extended_terminal = settings::ReadIntKey(section, str::KeyExtendedTerminal, 0, file) != 0;
  e.text_send = settings::ReadTextSendParams(section, static_cast<int16_t>(e.mode), file);

  IniModemStore store(file);
  e.modem = modem;
  LoadEntryModem(store, section, e.modem);

  const int level = settings::ReadIntKey(section, str::KeyMacroLevel, 0, file);
  e.macro_level = level >= 1 && level <= kMacroLevelMax ? level : 0;
  const int macro = settings::ReadIntKey(section, str::KeyExecMacro, 0, file);
  e.exec_macro = e.macro_level != 0 && macro >= 1 && macro <= kMacroCount ? macro : 0;
  return e;
}

SaveResult SaveDirectoryEntry(std::string_view section, std::string_view default_section,
                              const DirectoryEntry& e, const std::filesystem::path& file) {
  if (!IsStorableEntryName(section)) return SaveResult::BadName;
  bool ok = true;
  if (e.port && e.port->port_number > 0) {
    const std::string text =
        FormatPortText(e.port->port_number, e.port->speed_text, e.port->parity, e.port->data_bits);
    ok &= settings::WriteStringKey(section, str::KeyPort, std::string_view(text), file);
  }
  ok &= settings::WriteIntKey(section, str::KeyModemType, static_cast<int16_t>(e.modem.type), file);
  const auto write_or_remove = [&](int key, int value) {
    return value != 0 ? settings::WriteIntKey(section, key, static_cast<int16_t>(value), file)
                      : settings::WriteStringKey(section, key, std::nullopt, file);
  };
  ok &= write_or_remove(str::KeyMacroLevel, e.macro_level);
  ok &= write_or_remove(str::KeyExecMacro, e.macro_level != 0 ? e.exec_macro : 0);
  ok &= settings::WriteIntKey(section, str::KeyModeScreen, static_cast<int16_t>(e.mode), file);
  ok &= write_or_remove(str::KeyExtendedTerminal, e.extended_terminal ? 1 : 0);
  ok &= settings::WriteTextSendParams(section, e.text_send, file);

  IniModemStore store(file);
  SaveEntryModem(store, section, default_section, e.modem);
  ok &= !store.failed();
  return ok ? SaveResult::Saved : SaveResult::NotWritten;
}

DeleteResult DeleteDirectoryEntry(std::string_view section, std::string_view default_section,
                                  const std::filesystem::path& file) {
  if (settings::SameName(section, default_section) || settings::IsPortsSection(section))
    return DeleteResult::Refused;
  return settings::RemoveSection(section, file) ? DeleteResult::Deleted : DeleteResult::NotWritten;
}

}  // namespace corvil::comm
