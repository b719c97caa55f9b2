#include "shell/settings/directories.h"

#include <cstdlib>
#include <system_error>

namespace corvil::settings {
namespace {

std::filesystem::path FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path WindowsDirectory() {
  if (auto home = FromEnv("CORVIL_HOME"); !home.empty()) return home;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as XDG says.
  if (auto xdg = FromEnv("XDG_CONFIG_HOME"); xdg.is_absolute()) return xdg / "corvil";
  if (auto user = FromEnv("HOME"); !user.empty()) return user / ".config" / "corvil";
  std::error_code ec;
  return std::filesystem::current_path(ec) / ".config" / "corvil";
}

bool MakeWindowsDirectory() {
  std::error_code ec;
  const auto dir = WindowsDirectory();
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return std::filesystem::current_path(ec);
}

std::filesystem::path InWindowsDirectory(const std::filesystem::path& file) {
  if (file.has_parent_path() || file.is_absolute()) return file;
  return WindowsDirectory() / file;
}

}  // namespace corvil::settings
