#include "shell/settings/work_dirs.h"

#include <filesystem>
#include <system_error>

namespace corvil::settings {

std::string WithoutTrailingSlash(std::string_view dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir);
}

std::string WithTrailingSlash(std::string_view dir) {
  std::string out = WithoutTrailingSlash(dir);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string CompleteWorkDir(std::string_view stored, std::string_view current_dir) {
  if (!stored.empty()) {
    // "dir/." can be looked at only when the directory can be entered, as
    // the workers do with it.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(stored) / ".", ec))
      return WithoutTrailingSlash(stored);
  }
  return WithoutTrailingSlash(current_dir);
}

std::string CompleteIteWorkDir(std::string_view stored, std::string_view work_dir) {
  return WithTrailingSlash(stored.empty() ? work_dir : stored);
}

}  // namespace corvil::settings
