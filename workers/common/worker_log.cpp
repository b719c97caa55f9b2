#include "workers/common/worker_log.h"

#include <unistd.h>

#include <ctime>
#include <system_error>

#include "shell/platform/file_commit.h"
#include "shell/settings/directories.h"

namespace corvil::worker {

bool WorkerLog::Open(const std::filesystem::path& path) {
  Close();
  // Appending: lines land after the old content even if another program
  // wrote to the file since it was opened.
  file_ = std::fopen(path.c_str(), "ab");
  return file_ != nullptr;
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
  std::fputs(line.c_str(), file_);
  if (std::fflush(file_) != 0) return;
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
