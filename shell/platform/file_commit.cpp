#include "shell/platform/file_commit.h"

#include <unistd.h>

namespace corvil::platform {

bool CommitFile(std::FILE* file) {
  if (file == nullptr || std::fflush(file) != 0) return false;
  return fdatasync(fileno(file)) == 0;
}

}  // namespace corvil::platform
