#include "shell/settings/key_access.h"

#include <algorithm>

#include "resources/ids.h"
#include "shell/settings/name_compare.h"
#include "shell/settings/profile.h"

namespace corvil::settings {
namespace {

const StringSource* g_source = nullptr;

}  // namespace

std::string TableSource::Text(int id) const {
  const auto it = table_.find(id);
  return it == table_.end() ? std::string() : it->second;
}

void UseStringSource(const StringSource* source) { g_source = source; }

std::string StringText(int id) { return g_source ? g_source->Text(id) : std::string(); }

std::string DefaultSection() { return StringText(str::DefaultSection); }

int16_t ReadIntKey(std::string_view section, int key, int16_t def,
                   const std::filesystem::path& file) {
  const std::string name = StringText(key);
  if (name.empty()) return def;
  const int value = profile::ReadInt(section, name, def, file);
  return static_cast<int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
}

std::string ReadStringKey(std::string_view section, int key, std::string_view def, size_t size,
                          const std::filesystem::path& file) {
  const std::string name = StringText(key);
  if (name.empty()) return std::string(def.substr(0, size ? size - 1 : 0));
  return profile::ReadText(section, name, def, size, file);
}

bool WriteStringKey(std::string_view section, int key, std::optional<std::string_view> text,
                    const std::filesystem::path& file) {
  const std::string name = StringText(key);
  if (name.empty()) return false;
  return text ? profile::WriteText(section, name, *text, file)
              : profile::RemoveKey(section, name, file);
}

std::string ReadPathKey(std::string_view section, int key, const std::filesystem::path& file) {
  const std::string name = StringText(key);
  return name.empty() ? std::string() : profile::ReadTextUtf8(section, name, "", file);
}

bool WritePathKey(std::string_view section, int key, std::string_view path,
                  const std::filesystem::path& file) {
  const std::string name = StringText(key);
  return !name.empty() && profile::WriteTextUtf8(section, name, path, file);
}

bool WriteIntKey(std::string_view section, int key, int16_t value,
                 const std::filesystem::path& file) {
  return WriteStringKey(section, key, std::to_string(value), file);
}

bool RemoveSection(std::string_view section, const std::filesystem::path& file) {
  return profile::RemoveSection(section, file);
}

bool IsPortsSection(std::string_view section) { return SameName(section, kPortsSection); }

std::vector<std::string> ListSections(const std::filesystem::path& file) {
  std::vector<std::string> sections = profile::Sections(file);
  std::erase_if(sections, [](const std::string& s) { return IsPortsSection(s); });
  return sections;
}

bool ReadFlagKey(std::string_view section, int key, const std::filesystem::path& file) {
  return ReadIntKey(section, key, 0, file) != 0;
}

bool WriteFlagKey(std::string_view section, int key, bool on, const std::filesystem::path& file) {
  return on ? WriteStringKey(section, key, "1", file)
            : WriteStringKey(section, key, std::nullopt, file);
}

}  // namespace corvil::settings
