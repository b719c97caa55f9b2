// An EngineLink over a pseudo-terminal, for running the engines against real
// peers. Every wait is bounded, so a test can never hang on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::testing {

class PtyLink : public worker::EngineLink {
 public:
  // Takes the descriptor over; it is made raw and non-blocking.
  explicit PtyLink(int fd);
  ~PtyLink() override;
  static int openRaw(const std::string& path);

  int getLinkByte(int tenths) override;
  int pollLinkByte() override;
  std::size_t readLinkBytes(std::uint8_t* buffer, std::size_t max) override;
  void sendBytes(const std::uint8_t* data, std::size_t n) override;
  void sendByte(std::uint8_t byte) override { sendBytes(&byte, 1); }
  void reportProgress(long done, long total, const std::string& name) override;
  bool askUploadName(std::string& directory, std::string& name) override;
  bool askDownloadName(std::string& name) override;
  void writeLog(const std::string& line) override;
  void pauseTenths(int tenths) override;
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void beep(worker::Beep kind) override { beeps.push_back(kind); }
  unsigned outputQueued() override { return 0; }
  bool cancelRequested() override { return cancel.load(); }
  std::string workDirectory() override { return workDir; }
  std::uint32_t milliseconds() override;

  // What the test sets.
  std::string workDir;
  std::string uploadDir, uploadName;  // empty name: the user chose none
  std::string downloadName;           // empty: dialog cancelled
  std::atomic<bool> cancel{false};
  long cancelAfterReceived = -1;  // raise `cancel` after that many bytes
  long cancelAfterSent = -1;
  int unlimitedWaitTenths = 300;  // bound of a wait "without limit"

  // What the test reads.
  std::string logText() const;
  bool logHas(const std::string& text) const { return logText().find(text) != std::string::npos; }
  std::vector<std::string> messages;
  std::vector<worker::Beep> beeps;
  long lastDone = 0, lastTotal = 0;
  std::vector<std::string> progressNames;
  std::vector<std::uint8_t> lastSent;  // the bytes of the last send call
  bool recordSent = false;
  std::vector<std::uint8_t> sent;      // everything sent, when recordSent
  std::vector<std::uint8_t> received;  // everything received, when recordSent
  long bytesReceived = 0, bytesSent = 0;

 private:
  bool fill(int waitMs);

  int fd_;
  std::vector<std::uint8_t> in_;
  std::size_t pos_ = 0;
  mutable std::mutex logMutex_;
  std::string log_;
};

}  // namespace corvil::testing
