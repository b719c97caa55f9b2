// What the fuzz targets share: the report of a broken check, an engine link
// that plays the peer of a transfer engine from the fuzz input, and a folder
// of the process's own in which received files may land in one place only.
//
// The link hands out the input's bytes; a wait with nothing left runs out at
// once and moves the clock on by its length. After a number of
// such time-outs it asks the engine to cancel, as a user would; an engine
// that keeps waiting long after that is stuck, and the target says so.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "workers/engine/engine_link.h"

namespace corvil::fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz fault: %s\n", what.c_str());
  std::abort();
}

class FuzzLink : public worker::EngineLink {
 public:
  FuzzLink(const uint8_t* data, size_t size, std::string work_dir)
      : data_(data), size_(size), work_dir_(std::move(work_dir)) {}
  // CORVIL_FUZZ_SHOW=1 prints each run's log, to see what a seed reaches.
  ~FuzzLink() override {
    if (const char* show = std::getenv("CORVIL_FUZZ_SHOW"); show && *show == '1')
      std::fprintf(stderr, "%s", log.c_str());
  }

  // The peer's bytes arrive while the engine waits, a run at a time: what
  // an engine drops as already received is what came before it asked.
  int getLinkByte(int tenths) override {
    if (tenths < 0) Fail("negative wait " + std::to_string(tenths));
    if (pos_ == arrived_) arrived_ = std::min(size_, arrived_ + kRun);
    if (pos_ < arrived_) return data_[pos_++];
    Wait(tenths == 0 ? 600 : tenths);
    return -1;
  }
  int pollLinkByte() override {
    if (pos_ < arrived_) return data_[pos_++];
    return -1;
  }
  void sendBytes(const uint8_t* data, size_t n) override {
    if (n > 8192) Fail("a send of " + std::to_string(n) + " bytes, more than the text area");
    if (n > 0 && data == nullptr) Fail("bytes sent from nowhere");
    sent_ += n;
  }
  void sendByte(uint8_t) override { ++sent_; }
  void reportProgress(long done, long total, const std::string&) override {
    if (done < 0 || total < -1)
      Fail("progress " + std::to_string(done) + " of " + std::to_string(total));
  }
  bool askUploadName(std::string& directory, std::string& name) override {
    directory = upload_dir;
    name = upload_name;
    return !name.empty();
  }
  bool askDownloadName(std::string& name) override {
    name = download_name;
    return !name.empty();
  }
  void writeLog(const std::string& line) override {
    if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
      Fail("log line without CR LF: " + line);
    log += line;
  }
  void pauseTenths(int tenths) override {
    if (pos_ == arrived_) arrived_ = std::min(size_, arrived_ + kRun);
    Wait(tenths > 0 ? tenths : 1);
  }
  void showMessage(const std::string&) override {}
  void beep(worker::Beep) override {}
  unsigned outputQueued() override { return 0; }
  bool cancelRequested() override { return cancelled_; }
  std::string workDirectory() override { return work_dir_; }
  uint32_t milliseconds() override { return clock_; }

  std::string upload_dir, upload_name, download_name;
  std::string log;

 private:
  // Time-outs after the input has ended before the user cancels, and waits
  // after the cancel before the engine is taken to be stuck.
  static constexpr int kTimeoutsBeforeCancel = 40;
  static constexpr int kWaitsAfterCancel = 100000;
  static constexpr size_t kRun = 256;

  void Wait(int tenths) {
    clock_ += static_cast<uint32_t>(tenths) * 100;
    if (pos_ < size_) return;
    if (!cancelled_ && ++timeouts_ >= kTimeoutsBeforeCancel) cancelled_ = true;
    if (cancelled_ && ++after_cancel_ > kWaitsAfterCancel)
      Fail("still waiting long after the cancel");
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t arrived_ = 0;
  std::string work_dir_;
  uint32_t clock_ = 0;
  int timeouts_ = 0;
  int after_cancel_ = 0;
  bool cancelled_ = false;
  size_t sent_ = 0;
};

// Every path the log names after `label` (to the end of its line) must be a
// plain name in `work`.
inline void CheckLoggedPaths(const std::string& log, const std::string& label,
                             const std::string& work) {
  for (size_t at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
    const size_t start = at + label.size();
    const std::string path = log.substr(start, log.find("\r\n", start) - start);
    const std::string name =
        path.compare(0, work.size() + 1, work + "/") == 0 ? path.substr(work.size() + 1) : "";
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
      Fail("a file received outside the work directory: " + path);
  }
}

// <tmp>/<name>-<pid>/work is where files may be received: the folder
// around it must hold nothing else after a run (but the "send" folder of
// the files to send). The current directory is left alone, libFuzzer writes
// there; the targets check from the log that every path is in the work
// directory.
class Sandbox {
 public:
  explicit Sandbox(const std::string& name)
      : root_(std::filesystem::path(CORVIL_TEST_TMP) / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(work());
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  std::filesystem::path work() const { return root_ / "work"; }
  std::filesystem::path root() const { return root_; }

  // Fails when anything but the work folder (and "send") is in the root, or
  // a folder in the work folder; then empties it for the next run.
  void CheckAndEmpty() const {
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      if (entry.path() != work() && entry.path().filename() != "send")
        Fail("a file outside the work directory: " + entry.path().string());
    }
    for (const auto& entry : std::filesystem::directory_iterator(work())) {
      if (entry.is_directory())
        Fail("a folder made in the work directory: " + entry.path().string());
      std::filesystem::remove(entry.path());
    }
  }

 private:
  std::filesystem::path root_;
};

}  // namespace corvil::fuzz
