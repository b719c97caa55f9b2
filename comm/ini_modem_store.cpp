#include "comm/ini_modem_store.h"

#include <algorithm>
#include <cstdint>

namespace corvil::comm {

int IniModemStore::ReadInt(std::string_view section, int key, int def) {
  return settings::ReadIntKey(section, key, static_cast<int16_t>(def), file_);
}

std::string IniModemStore::ReadString(std::string_view section, int key, std::string_view def,
                                      size_t size) {
  return settings::ReadStringKey(section, key, def, size, file_);
}

void IniModemStore::WriteString(std::string_view section, int key,
                                std::optional<std::string_view> text) {
  if (!settings::WriteStringKey(section, key, text, file_)) failed_ = true;
}

void IniModemStore::WriteInt(std::string_view section, int key, int value) {
  const int16_t v = static_cast<int16_t>(std::clamp(value, int{INT16_MIN}, int{INT16_MAX}));
  if (!settings::WriteIntKey(section, key, v, file_)) failed_ = true;
}

}  // namespace corvil::comm
