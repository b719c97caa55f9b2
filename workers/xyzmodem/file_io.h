// The files of a transfer: the one being received (created, rewritten or
// resumed, cut to what arrived and dated when closed) and the one being sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace corvil::xyzmodem {

// The stdio buffer of a transfer's file. The C library takes the size of a
// buffer it allocates itself from the file system (4 KB), which would cost a
// system call for every 4 KB of a transfer: this one is given to it.
constexpr std::size_t kFileBufferSize = 1 << 16;

class ReceivedFile {
 public:
  ReceivedFile() = default;
  ReceivedFile(const ReceivedFile&) = delete;
  ReceivedFile& operator=(const ReceivedFile&) = delete;
  ~ReceivedFile() { close(); }

  // Creates the file, or rewrites an existing one from its start.
  bool create(const std::string& path);
  // Opens an existing file for update, positioned at `position`.
  bool resume(const std::string& path, long position);
  bool write(const std::uint8_t* data, std::size_t n);
  long position() const { return position_; }
  bool isOpen() const { return file_ != nullptr; }
  // The date the file gets when it is closed (0: leave it).
  void setDate(std::time_t date) { date_ = date; }
  // Flushes, cuts the file to the last byte written and sets its date.
  bool close();

 private:
  bool openAt(const std::string& path, const char* mode, long position);

  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  std::string path_;
  long position_ = 0;
  std::time_t date_ = 0;
  bool failed_ = false;
};

// Length of an existing file, -1 when there is none.
long existingLength(const std::string& path);

class SentFile {
 public:
  SentFile() = default;
  SentFile(const SentFile&) = delete;
  SentFile& operator=(const SentFile&) = delete;
  ~SentFile() { close(); }

  bool open(const std::string& path);
  long size() const { return size_; }
  std::time_t date() const { return date_; }
  unsigned mode() const { return mode_; }
  bool seek(long position);
  // Up to n bytes from the current position; fewer only at the end.
  std::size_t read(std::uint8_t* data, std::size_t n);
  void close();

 private:
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  long size_ = 0;
  std::time_t date_ = 0;
  unsigned mode_ = 0;
};

}  // namespace corvil::xyzmodem
