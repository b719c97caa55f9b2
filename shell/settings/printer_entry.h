// The printer named by the user's WIN.INI ("windows" section, key "device":
// printer name, driver and port separated by commas).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvil::settings {

struct PrinterEntry {
  std::string name;
  std::string driver;
  std::string port;
  bool operator==(const PrinterEntry&) const = default;
};

constexpr const char* kSystemSettingsFile = "WIN.INI";

// The three fields, blanks around each removed; none when one is missing.
std::optional<PrinterEntry> ParsePrinterDevice(std::string_view device);

std::optional<PrinterEntry> ReadPrinterEntry(
    const std::filesystem::path& file = kSystemSettingsFile);

}  // namespace corvil::settings
