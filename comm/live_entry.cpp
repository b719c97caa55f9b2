#include "comm/live_entry.h"

#include "shell/settings/key_access.h"

namespace corvil::comm {

LiveEntry LiveEntryAtStartup(std::string_view name, const settings::StartupSettings& s) {
  LiveEntry e;
  e.name = std::string(name);
  const settings::ServerSettings& v = s.server;
  e.mode = v.mode;
  e.extended_terminal = v.extended_terminal;
  e.protocol = v.protocol;
  e.text_send = v.text_send;
  e.modem.type = CorrectModemType(v.modem_type);
  if (e.modem.type == modem::Hayes) {
    for (size_t i = 0; i < v.hayes_init.size(); ++i) e.modem.init[i] = v.hayes_init[i];
    for (size_t i = v.hayes_init.size(); i < e.modem.init.size(); ++i) e.modem.init[i].clear();
    e.modem.prefix = v.hayes_numero;
    e.modem.end_char = NormalizeEndChar(v.hayes_end_char);
    e.modem.wait_init1 = NormalizeWaitInit1(v.hayes_wait_init1);
  }
  e.modem.phone_number = v.phone_number;
  e.modem.call_server = v.call_server != 0;
  e.modem.hangup_length = ValidPulseLength(s.raccroche, kDefaultHangUpLength);
  e.modem.pickup_length = ValidPulseLength(s.decroche, kDefaultPickUpLength);
  e.macro_level = v.macro_level >= 1 && v.macro_level <= kMacroLevelMax ? v.macro_level : 0;
  e.exec_macro = v.exec_macro >= 1 && v.exec_macro <= kMacroCount ? v.exec_macro : 0;
  return e;
}

std::string MainCaption(std::string_view entry_name, int mode) {
  const int text =
      mode == mode::Videotex40 || mode == mode::Videotex80 ? str::TerminalVideotex : mode;
  return std::string(entry_name) + " - " + settings::StringText(text);
}

}  // namespace corvil::comm
