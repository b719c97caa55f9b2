// The printer: one page of text lines in the printer's own font. The
// printer is named as in the system settings' "device" entry (name, driver,
// port); a port naming a ".pdf" file, or the driver "PDF", prints to that
// file instead of a system printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/clipboard.h"

namespace corvil::platform {

struct PrinterTarget {
  std::string name;
  std::string driver;
  std::string port;
};

// Each line (Windows-1252, or CP437) at x 0 and y = its index times the
// font's line height. False when the printer cannot be had or refuses the
// document; nothing is printed then.
bool PrintTextPage(const PrinterTarget& target, std::string_view documentName,
                   const std::vector<std::string>& lines, TextFormat format);

}  // namespace corvil::platform
