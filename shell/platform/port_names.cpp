#include "shell/platform/port_names.h"

namespace corvil::platform {
namespace {

PortTable NoPortsSection() { return {}; }

PortTableReader& Reader() {
  static PortTableReader reader = NoPortsSection;
  return reader;
}

}  // namespace

void SetPortTableReader(PortTableReader reader) {
  Reader() = reader ? std::move(reader) : PortTableReader(NoPortsSection);
}

PortTable ReadPortTable() { return Reader()(); }

int ParsePortName(const std::string& name) {
  if (name.size() < 4) return 0;
  auto upper = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return 0;
  size_t end = name.size();
  if (name[end - 1] == ':') --end;
  if (end <= 3 || end - 3 > 3 || name[3] == '0') return 0;
  int n = 0;
  for (size_t i = 3; i < end; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n <= 255 ? n : 0;
}

std::string PortTarget(int number) {
  if (number <= 0) return {};
  const PortTable table = ReadPortTable();
  if (!table.hasSection)
    return number <= 4 ? "/dev/ttyS" + std::to_string(number - 1) : std::string();
  auto it = table.targets.find(number);
  return it == table.targets.end() ? std::string() : it->second;
}

int HighestPortNumber() {
  const PortTable table = ReadPortTable();
  if (!table.hasSection) return 4;
  return table.targets.empty() ? 0 : table.targets.rbegin()->first;
}

}  // namespace corvil::platform
