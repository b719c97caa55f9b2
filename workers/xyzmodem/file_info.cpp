#include "workers/xyzmodem/file_info.h"

#include <cstdio>

namespace corvil::xyzmodem {

FileInfo parseFileInfo(const std::uint8_t* data, std::size_t n) {
  FileInfo info;
  std::size_t i = 0;
  while (i < n && data[i]) ++i;
  info.name.assign(reinterpret_cast<const char*>(data), i);
  if (i < n) ++i;
  std::size_t start = i;
  while (i < n && data[i]) ++i;
  std::string text(reinterpret_cast<const char*>(data + start), i - start);
  info.hasText = text.find_first_not_of(" ") != std::string::npos;
  long size = 0;
  unsigned long date = 0;
  unsigned mode = 0;
  int got = std::sscanf(text.c_str(), "%ld %lo %o", &size, &date, &mode);
  if (got >= 1 && size >= 0) {
    info.hasSize = true;
    info.size = size;
  }
  if (got >= 2) info.date = static_cast<std::time_t>(date);
  if (got >= 3) info.mode = mode;
  return info;
}

std::vector<std::uint8_t> formatFileInfo(const std::string& name, long size, std::time_t date,
                                         unsigned mode, int filesLeft, long bytesLeft) {
  char text[128];
  int len =
      std::snprintf(text, sizeof text, "%lu %lo %o 0 %d %ld", static_cast<unsigned long>(size),
                    static_cast<unsigned long>(date), mode, filesLeft, bytesLeft);
  std::vector<std::uint8_t> out(name.begin(), name.end());
  out.push_back(0);
  out.insert(out.end(), text, text + len);
  out.push_back(0);
  return out;
}

}  // namespace corvil::xyzmodem
