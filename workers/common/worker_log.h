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

  // Creates the file when it is missing. Only a plain file is a log: a FIFO
  // or a device in its place is refused without waiting on it. A log that
  // cannot be opened is not written, and failed() says so.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool is_open() const { return file_ != nullptr; }

  // Writes the line as given (its CR LF included) and commits it: the line
  // is in the file when this returns, and on the disk a moment later. A
  // line that cannot be written (a full disk) makes failed() true.
  void Write(const std::string& line);
  // The length of the file now (-1 when closed), and the file cut back to
  // such a length.
  long Length();
  void CutTo(long length);

  // The log could not be opened, or a line could not be written; `why`
  // tells what the system said, for the first failure.
  bool failed() const { return failed_; }
  const std::string& why() const { return why_; }

 private:
  // Waiting for the disk takes up to a millisecond a line, and a transfer
  // logs its lines between the packets of its start: a thread of the log
  // waits for it instead.
  void CommitLoop();

  void Fail(int error);

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string why_;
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
