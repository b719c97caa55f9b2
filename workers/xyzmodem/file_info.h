// The file information of YModem block 0 and of the ZModem ZFILE subpacket:
// the name, a NUL, then "size date mode serial files-left bytes-left ..."
// with the date in octal seconds since 1970 and the mode in octal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace corvil::xyzmodem {

struct FileInfo {
  std::string name;      // as sent, possibly with directories
  bool hasText = false;  // anything after the name's NUL
  bool hasSize = false;
  long size = 0;
  std::time_t date = 0;  // 0: none announced
  unsigned mode = 0;
};

FileInfo parseFileInfo(const std::uint8_t* data, std::size_t n);

// "%lu %lo %o 0 %d %ld": what a sender puts behind the name.
std::vector<std::uint8_t> formatFileInfo(const std::string& name, long size, std::time_t date,
                                         unsigned mode, int filesLeft, long bytesLeft);

}  // namespace corvil::xyzmodem
