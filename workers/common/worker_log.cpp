#include "workers/common/worker_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "shell/platform/file_commit.h"
#include "shell/settings/directories.h"

namespace corvil::worker {

void WorkerLog::Fail(int error) {
  if (failed_) return;
  failed_ = true;
  why_ = std::strerror(error);
}

bool WorkerLog::Open(const std::filesystem::path& path) {
  Close();
  failed_ = false;
  why_.clear();
  // Appending: lines land after the old content even if another program
  // wrote to the file since it was opened. Opened without blocking, so that
  // a FIFO in the log's place cannot hold the worker.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    failed_ = true;
    why_ = "not a plain file";
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = fdopen(fd, "ab");
  if (file_ == nullptr) {
    Fail(errno);
    close(fd);
    return false;
  }
  return true;
}

void WorkerLog::Close() {
  if (committer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    committer_.join();  // the last lines are on the disk before the file closes
    closing_ = commitOwed_ = false;
  }
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void WorkerLog::Write(const std::string& line) {
  if (file_ == nullptr || line.empty()) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    Fail(errno);
    clearerr(file_);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commitOwed_ = true;
  }
  if (!committer_.joinable()) {
    try {
      committer_ = std::thread([this] { CommitLoop(); });
    } catch (const std::system_error&) {
      commitOwed_ = false;
      platform::CommitFile(file_);  // no thread to spare: the line waits for the disk here
      return;
    }
  }
  wake_.notify_one();
}

long WorkerLog::Length() {
  if (file_ == nullptr || std::fflush(file_) != 0) return -1;
  if (std::fseek(file_, 0, SEEK_END) != 0) return -1;
  return std::ftell(file_);
}

void WorkerLog::CutTo(long length) {
  if (file_ == nullptr || length < 0 || std::fflush(file_) != 0) return;
  if (ftruncate(fileno(file_), length) == 0) std::fseek(file_, 0, SEEK_END);
}

void WorkerLog::CommitLoop() {
  const int fd = fileno(file_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return commitOwed_ || closing_; });
    if (!commitOwed_) return;
    commitOwed_ = false;
    lock.unlock();
    fdatasync(fd);  // what was flushed before the flag was set is committed
    lock.lock();
  }
}

std::filesystem::path LogFilePath() { return settings::WindowsDirectory() / "CORVIL.LOG"; }

std::string TimeText(long long t) {
  const std::time_t time = static_cast<std::time_t>(t);
  std::tm tm{};
  if (const std::tm* local = std::localtime(&time)) tm = *local;
  char buf[32];
  std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tm);
  return buf;
}

std::string TimeNow() { return TimeText(static_cast<long long>(std::time(nullptr))); }

}  // namespace corvil::worker
