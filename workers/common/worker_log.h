// CORVIL.LOG, the transfer log in the Windows directory: every line is
// appended after what the file already holds and committed to disk at once.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace corvil::worker {

class WorkerLog {
 public:
  WorkerLog() = default;
  ~WorkerLog() { Close(); }
  WorkerLog(const WorkerLog&) = delete;
  WorkerLog& operator=(const WorkerLog&) = delete;

  // Creates the file when it is missing. A log that cannot be opened is
  // simply not written.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool is_open() const { return file_ != nullptr; }

  // Writes the line as given (its CR LF included) and commits it.
  void Write(const std::string& line);

 private:
  std::FILE* file_ = nullptr;
};

// Where the workers log: CORVIL.LOG in the Windows directory.
std::filesystem::path LogFilePath();

// The 24-character ctime text of `t` ("Wed Jun 30 21:49:08 1993").
std::string TimeText(long long t);
std::string TimeNow();

}  // namespace corvil::worker
