#include "automation/byte_reader.h"

#include <system_error>

namespace corvil::automation {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

bool ByteReader::Open(const std::filesystem::path& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  file_.open(path, std::ios::binary);
  if (!file_.is_open()) return false;
  buffer_.resize(kBufferSize);
  open_ = true;
  return true;
}

void ByteReader::OpenBytes(std::string bytes) {
  Close();
  buffer_.assign(bytes.begin(), bytes.end());
  memory_ = true;
  open_ = true;
  end_ = buffer_.size();
}

void ByteReader::Close() {
  if (file_.is_open()) file_.close();
  file_.clear();
  memory_ = false;
  open_ = false;
  buffer_.clear();
  next_ = end_ = 0;
  start_ = 0;
}

bool ByteReader::Fill() {
  if (!file_.is_open()) return false;
  start_ += static_cast<int64_t>(end_);
  next_ = end_ = 0;
  file_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<size_t>(file_.gcount());
  // A short read leaves the stream failed; a file that grows (or comes back
  // after a truncation) is read again on the next call.
  if (!file_) file_.clear();
  return end_ > 0;
}

bool ByteReader::Seek(int64_t offset) {
  if (offset < 0) return false;
  if (memory_) {
    start_ = 0;
    next_ = offset < static_cast<int64_t>(end_) ? static_cast<size_t>(offset) : end_;
    return offset <= static_cast<int64_t>(end_);
  }
  if (!file_.is_open()) return false;
  // Within the buffer: no system call, and the bytes already read are kept.
  if (offset >= start_ && offset <= start_ + static_cast<int64_t>(end_)) {
    next_ = static_cast<size_t>(offset - start_);
    return true;
  }
  file_.clear();
  file_.seekg(offset);
  if (!file_) {
    file_.clear();
    return false;
  }
  start_ = offset;
  next_ = end_ = 0;
  return true;
}

}  // namespace corvil::automation
