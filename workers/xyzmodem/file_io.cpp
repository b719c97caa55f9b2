#include "workers/xyzmodem/file_io.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace corvil::xyzmodem {
namespace fs = std::filesystem;

namespace {

void setFileDate(const std::string& path, std::time_t date) {
  using namespace std::chrono;
  std::error_code ec;
  fs::last_write_time(path, file_clock::from_sys(sys_seconds(seconds(date))), ec);
}

std::time_t fileDate(const std::string& path) {
  using namespace std::chrono;
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  if (ec) return 0;
  return static_cast<std::time_t>(
      time_point_cast<seconds>(file_clock::to_sys(t)).time_since_epoch().count());
}

// Gives `file` the buffer `buffer` (made on first use), before any other
// operation on the file as the C library asks.
void giveBuffer(std::FILE* file, std::unique_ptr<char[]>& buffer) {
  if (!buffer) buffer = std::make_unique<char[]>(kFileBufferSize);
  std::setvbuf(file, buffer.get(), _IOFBF, kFileBufferSize);
}

}  // namespace

bool ReceivedFile::openAt(const std::string& path, const char* mode, long position) {
  close();
  file_ = std::fopen(path.c_str(), mode);
  if (!file_) return false;
  giveBuffer(file_, buffer_);
  if (position > 0 && std::fseek(file_, position, SEEK_SET) != 0) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  path_ = path;
  position_ = position;
  date_ = 0;
  failed_ = false;
  return true;
}

bool ReceivedFile::create(const std::string& path) { return openAt(path, "wb", 0); }

bool ReceivedFile::resume(const std::string& path, long position) {
  return openAt(path, "r+b", position);
}

bool ReceivedFile::write(const std::uint8_t* data, std::size_t n) {
  if (!file_ || failed_) return false;
  if (std::fwrite(data, 1, n, file_) != n) {
    failed_ = true;
    return false;
  }
  position_ += static_cast<long>(n);
  return true;
}

bool ReceivedFile::close() {
  if (!file_) return true;
  bool ok = std::fclose(file_) == 0 && !failed_;
  file_ = nullptr;
  std::error_code ec;
  // A resumed or rewritten file may be longer than what this transfer wrote.
  if (fs::file_size(path_, ec) != static_cast<std::uintmax_t>(position_) && !ec)
    fs::resize_file(path_, static_cast<std::uintmax_t>(position_), ec);
  if (date_) setFileDate(path_, date_);
  return ok;
}

long existingLength(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fs::exists(path, ec) ? 0 : -1;
  auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<long>(n);
}

bool SentFile::open(const std::string& path) {
  close();
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  giveBuffer(file_, buffer_);
  auto n = fs::file_size(path, ec);
  size_ = ec ? 0 : static_cast<long>(n);
  date_ = fileDate(path);
  auto perms = fs::status(path, ec).permissions();
  mode_ = 0100000 | (static_cast<unsigned>(perms) & 0777);
  return true;
}

bool SentFile::seek(long position) {
  return file_ && position >= 0 && position <= size_ && std::fseek(file_, position, SEEK_SET) == 0;
}

std::size_t SentFile::read(std::uint8_t* data, std::size_t n) {
  return file_ ? std::fread(data, 1, n, file_) : 0;
}

void SentFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace corvil::xyzmodem
