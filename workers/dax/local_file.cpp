#include "workers/dax/local_file.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace corvil::dax {
namespace fs = std::filesystem;

long FileLength(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return -1;
  const auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<long>(n);
}

long FileDate(const std::string& path) {
  using namespace std::chrono;
  std::error_code ec;
  const auto t = fs::last_write_time(path, ec);
  if (ec) return 0;
  return static_cast<long>(
      time_point_cast<seconds>(file_clock::to_sys(t)).time_since_epoch().count());
}

void SetFileDate(const std::string& path, long date) {
  using namespace std::chrono;
  // A header's date field is not bounded by its format: one the file clock
  // cannot hold (it counts nanoseconds) leaves the file its own date rather
  // than overflowing.
  constexpr long kLimit = duration_cast<seconds>(file_clock::duration::max()).count() / 2;
  if (date > kLimit || date < -kLimit) return;
  std::error_code ec;
  fs::last_write_time(path, file_clock::from_sys(sys_seconds(seconds(date))), ec);
}

bool CutFile(const std::string& path, long length) {
  std::error_code ec;
  fs::resize_file(path, static_cast<std::uintmax_t>(length), ec);
  return !ec;
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

}  // namespace corvil::dax
