#include "workers/common/worker_log.h"

#include <ctime>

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
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void WorkerLog::Write(const std::string& line) {
  if (file_ == nullptr || line.empty()) return;
  std::fputs(line.c_str(), file_);
  platform::CommitFile(file_);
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
