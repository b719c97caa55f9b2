#include "comm/entry_list.h"

#include "shell/settings/name_compare.h"

namespace corvil::comm {

std::vector<std::string> ListEntries(const std::filesystem::path& file) {
  return settings::ListSections(file);
}

EntryList EntryListFor(std::string_view current, const std::filesystem::path& file) {
  EntryList list;
  list.names = ListEntries(file);
  for (size_t i = 0; i < list.names.size(); ++i) {
    if (settings::SameName(list.names[i], current)) {
      list.current = static_cast<int>(i);
      return list;
    }
  }
  list.names.insert(list.names.begin(), std::string(current));
  list.current = 0;
  return list;
}

int FindEntryExact(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

bool IsStorableEntryName(std::string_view name) {
  if (name.empty()) return false;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (blank(name.front()) || blank(name.back())) return false;
  for (const char c : name)
    if (c == ']' || c == '\r' || c == '\n' || c == '\0') return false;
  return !settings::IsPortsSection(name);
}

}  // namespace corvil::comm
