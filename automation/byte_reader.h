// A file or a block of memory read byte by byte through a large buffer, with
// the read position, peeking and seeking that the page scan and the replay
// use. End of file and read errors both read as -1, for ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvil::automation {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Plain files only: a FIFO or a device could block the program for ever.
  bool Open(const std::filesystem::path& path);
  // Reads `bytes` as if they were a file.
  void OpenBytes(std::string bytes);
  void Close();
  bool IsOpen() const { return open_; }

  int Get() {
    if (next_ == end_ && !Fill()) return -1;
    return buffer_[next_++];
  }
  int Peek() {
    if (next_ == end_ && !Fill()) return -1;
    return buffer_[next_];
  }
  // The offset of the byte that Get() returns next.
  int64_t Position() const { return start_ + static_cast<int64_t>(next_); }
  // Clears the end-of-file state; a position past the end reads -1.
  bool Seek(int64_t offset);

 private:
  bool Fill();

  std::ifstream file_;
  bool memory_ = false;
  // A file or bytes are open: asked for every byte replayed, and the
  // stream's own answer is a call into the library.
  bool open_ = false;
  std::vector<unsigned char> buffer_;
  size_t next_ = 0;
  size_t end_ = 0;
  int64_t start_ = 0;  // file offset of buffer_[0]
};

}  // namespace corvil::automation
