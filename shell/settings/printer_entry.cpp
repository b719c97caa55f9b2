#include "shell/settings/printer_entry.h"

#include <vector>

#include "shell/settings/profile.h"

namespace corvil::settings {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<PrinterEntry> ParsePrinterDevice(std::string_view device) {
  // Split at commas only: a printer name may hold spaces ("HP LaserJet 4").
  std::vector<std::string_view> fields;
  for (size_t pos = 0; fields.size() < 3;) {
    const size_t comma = device.find(',', pos);
    fields.push_back(Trim(device.substr(pos, comma == device.npos ? device.npos : comma - pos)));
    if (comma == device.npos) break;
    pos = comma + 1;
  }
  if (fields.size() < 3) return std::nullopt;
  for (std::string_view f : fields)
    if (f.empty()) return std::nullopt;
  return PrinterEntry{std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}

std::optional<PrinterEntry> ReadPrinterEntry(const std::filesystem::path& file) {
  return ParsePrinterDevice(profile::ReadText("windows", "device", "", 256, file));
}

}  // namespace corvil::settings
