#include "automation/macro_file.h"

#include "resources/ids.h"
#include "shell/settings/key_access.h"

namespace corvil::automation {

std::string MacroSection(int level, int number) {
  return "Macro" + std::to_string(level) + std::to_string(number);
}

MacroDefinition ReadMacro(int level, int number, size_t title_max, size_t text_max) {
  const std::string section = MacroSection(level, number);
  MacroDefinition m;
  m.title = settings::ReadStringKey(section, str::KeyTitle, "", title_max + 1, kMacroFile);
  m.text = settings::ReadStringKey(section, str::KeyMessage, "", text_max + 1, kMacroFile);
  return m;
}

bool SaveMacro(int level, int number, const MacroDefinition& macro) {
  const std::string section = MacroSection(level, number);
  if (macro.title.empty() || macro.text.empty())
    return settings::RemoveSection(section, kMacroFile);
  return settings::WriteStringKey(section, str::KeyMessage, macro.text, kMacroFile) &&
         settings::WriteStringKey(section, str::KeyTitle, macro.title, kMacroFile);
}

}  // namespace corvil::automation
