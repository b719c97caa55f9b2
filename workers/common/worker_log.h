// CORVIL.LOG, the transfer log in the Windows directory: every line is
// appended after what the file already holds and committed to disk at once.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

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

  // Writes the line as given (its CR LF included) and commits it: the line
  // is in the file when this returns, and on the disk a moment later.
  void Write(const std::string& line);
  // The length of the file now (-1 when closed), and the file cut back to
  // such a length.
  long Length();
  void CutTo(long length);

 private:
  // Waiting for the disk takes up to a millisecond a line, and a transfer
  // logs its lines between the packets of its start: a thread of the log
  // waits for it instead.
  void CommitLoop();

  std::FILE* file_ = nullptr;
  std::thread committer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool commitOwed_ = false;
  bool closing_ = false;
};

// Where the workers log: CORVIL.LOG in the Windows directory.
std::filesystem::path LogFilePath();

// The 24-character ctime text of `t` ("Wed Jun 30 21:49:08 1993").
std::string TimeText(long long t);
std::string TimeNow();

}  // namespace corvil::worker
