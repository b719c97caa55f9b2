// A small reader of the [Ports] section, good until the settings module
// replaces it through SetPortTableReader: the settings directory, then the
// first [Ports] section, keys COMn (any case), first match wins.
#include <stdlib.h>

#include <fstream>
#include <string>

#include "shell/platform/port_names.h"

namespace corvil::platform {
namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool SameText(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

std::string SettingsDirectory() {
  if (const char* home = getenv("CORVIL_HOME"); home != nullptr && *home != '\0') return home;
  if (const char* xdg = getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
    return std::string(xdg) + "/corvil";
  if (const char* home = getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.config/corvil";
  return {};
}

}  // namespace

PortTable ReadPortTableFromIni() {
  PortTable table;
  const std::string dir = SettingsDirectory();
  if (dir.empty()) return table;
  std::ifstream in(dir + "/CORVIL.INI");
  std::string line;
  bool inPorts = false, seenPorts = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      const std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      if (seenPorts && inPorts) break;  // only the first [Ports] counts
      inPorts = SameText(name, "Ports");
      if (inPorts) {
        seenPorts = true;
        table.hasSection = true;
      }
      continue;
    }
    if (!inPorts) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const int number = ParsePortName(key);
    const std::string value = Trim(line.substr(eq + 1));
    if (number > 0 && !value.empty()) table.targets.emplace(number, value);  // first match wins
    if (SameText(key, kTrustedCertificatesKey) && table.trusted_certificates.empty())
      table.trusted_certificates = value;
  }
  return table;
}

}  // namespace corvil::platform
