#include "shell/settings/startup_settings.h"

#include <algorithm>
#include <system_error>

#include "shell/settings/key_table.h"
#include "shell/settings/profile.h"

namespace corvil::settings {

int16_t ReadJpegSend(const std::filesystem::path& file) {
  const int value = profile::ReadInt(DefaultSection(), kJpegSendKey, 0, file);
  return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
}

ServerSettings ReadServerSettings(std::string_view section, const std::filesystem::path& file) {
  ServerSettings s;
  s.mode = ReadSetting(str::KeyModeScreen, section, file);
  s.text_send = ReadTextSendParams(section, s.mode, file);
  s.protocol = ReadSetting(str::KeyProtocol, section, file);
  s.modem_type = ReadSetting(str::KeyModemType, section, file);
  if (s.modem_type == modem::Hayes) {
    const int init[] = {str::KeyHayesInit1, str::KeyHayesInit2, str::KeyHayesInit3};
    for (size_t i = 0; i < s.hayes_init.size(); ++i)
      s.hayes_init[i] = ReadTextSetting(init[i], section, file);
    s.hayes_numero = ReadTextSetting(str::KeyHayesNumero, section, file);
    s.hayes_end_char = ReadSetting(str::KeyHayesEndChar, section, file);
    s.hayes_wait_init1 = ReadSetting(str::KeyHayesWaitInit1, section, file);
  }
  s.phone_number = ReadTextSetting(str::KeyPhoneNumber, section, file);
  s.macro_level = ReadSetting(str::KeyMacroLevel, section, file);
  s.exec_macro = ReadSetting(str::KeyExecMacro, section, file);
  s.call_server = ReadSetting(str::KeyCallServer, section, file);
  s.extended_terminal = ReadSetting(str::KeyExtendedTerminal, section, file) != 0;
  return s;
}

StartupSettings ReadStartupSettings(std::string_view current, const std::filesystem::path& file) {
  StartupSettings s;
  const std::string def = DefaultSection();

  s.font_size = ReadSetting(str::KeyFontSize, def, file);
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  s.work_dir = CompleteWorkDir(ReadPathKey(def, str::KeyWorkDir, file), here);
  WritePathKey(def, str::KeyWorkDir, s.work_dir, file);
  s.ite_work_dir = CompleteIteWorkDir(ReadPathKey(def, str::KeyIteWorkDir, file), s.work_dir);

  s.server = ReadServerSettings(current, file);

  s.decroche = ReadSetting(str::KeyDecroche, def, file);
  s.raccroche = ReadSetting(str::KeyRaccroche, def, file);
  return s;
}

StartupCommands ReadStartupCommands(std::string_view current, const std::filesystem::path& file) {
  const std::string def = DefaultSection();
  return {ReadFlagKey(def, str::KeySoundEffects, file), ReadFlagKey(def, str::KeyGrayScreen, file),
          ReadFlagKey(current, str::KeyFunctionKey, file)};
}

}  // namespace corvil::settings
