#include "automation/capture_file.h"

#include <system_error>

#include "resources/ids.h"

namespace corvil::automation {

int CaptureFile::Open(const std::filesystem::path& path, bool append) {
  Close();
  const int failure = append ? str::CannotUpdateFile : str::CannotCreateFile;
  // Opening a FIFO for writing would wait for a reader for ever.
  std::error_code ec;
  if (std::filesystem::is_fifo(path, ec)) return failure;
  out_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  return out_.is_open() ? 0 : failure;
}

void CaptureFile::Close() {
  if (out_.is_open()) out_.close();
  out_.clear();
}

void CaptureFile::Write(const uint8_t* bytes, size_t n) {
  if (!out_.is_open() || n == 0) return;
  out_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
  out_.flush();
  out_.clear();  // a failed write (disk full) must not stop the later ones
}

}  // namespace corvil::automation
