#include "comm/port_table.h"

#include <algorithm>

#include "shell/settings/profile.h"

namespace corvil::comm {

platform::PortTable ReadPortsSection(const std::filesystem::path& file) {
  platform::PortTable table;
  const std::vector<std::string> sections = profile::Sections(file);
  table.hasSection = std::any_of(sections.begin(), sections.end(),
                                 [](const std::string& s) { return settings::IsPortsSection(s); });
  if (!table.hasSection) return table;
  table.trusted_certificates =
      profile::ReadText(settings::kPortsSection, platform::kTrustedCertificatesKey, "", 4096, file);
  for (const std::string& key : profile::Keys(settings::kPortsSection, file)) {
    const int number = platform::ParsePortName(key);
    if (number <= 0 || table.targets.count(number)) continue;
    std::string value = profile::ReadText(settings::kPortsSection, key, "", 1024, file);
    if (!value.empty()) table.targets.emplace(number, std::move(value));
  }
  return table;
}

void InstallPortTableReader() {
  platform::SetPortTableReader([] { return ReadPortsSection(); });
}

}  // namespace corvil::comm
