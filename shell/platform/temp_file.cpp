#include "shell/platform/temp_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace corvil::platform {
namespace {

std::string TempFolder() {
  for (const char* name : {"TMP", "TMPDIR"}) {
    const char* value = std::getenv(name);
    struct stat st;
    if (value != nullptr && *value != '\0' && ::stat(value, &st) == 0 && S_ISDIR(st.st_mode))
      return value;
  }
  return "/tmp";
}

}  // namespace

std::FILE* CreateTempFile(std::string_view prefix, std::string& path) {
  std::string name = TempFolder() + "/" + std::string(prefix) + "XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkstemp makes the name and the file in one step, for this user only.
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w+b");
  if (f == nullptr) {
    ::close(fd);
    ::unlink(buffer.data());
    return nullptr;
  }
  path = buffer.data();
  return f;
}

}  // namespace corvil::platform
