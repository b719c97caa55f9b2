// The engines write a ZModem subpacket in several small pieces and report
// progress after each one; across processes every call is a message round
// trip. This link gathers the bytes into text-area-sized messages and
// passes progress on at most every 50 ms; it hands the bytes over before
// any wait, so that the far end always has what it is to answer, and a
// held count once its 50 ms are over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::xyzmodem {

class BatchedLink final : public worker::EngineLink {
 public:
  // `piece`: the most bytes in one hand-over (the text area's size).
  BatchedLink(worker::EngineLink& inner, std::size_t piece);

  // Hands over the bytes gathered and the last progress held back.
  void Flush();

  int getLinkByte(int tenths) override;
  int pollLinkByte() override { return inner_.pollLinkByte(); }
  std::size_t readLinkBytes(std::uint8_t* buffer, std::size_t max) override {
    return inner_.readLinkBytes(buffer, max);
  }
  void sendBytes(const std::uint8_t* data, std::size_t n) override;
  void sendByte(std::uint8_t byte) override { sendBytes(&byte, 1); }
  void reportProgress(long done, long total, const std::string& name) override;
  bool askUploadName(std::string& directory, std::string& name) override;
  bool askDownloadName(std::string& name) override;
  void writeLog(const std::string& line) override { inner_.writeLog(line); }
  void pauseTenths(int tenths) override;
  void showMessage(const std::string& text) override;
  void beep(worker::Beep kind) override { inner_.beep(kind); }
  unsigned outputQueued() override;
  bool cancelRequested() override { return inner_.cancelRequested(); }
  std::string workDirectory() override { return inner_.workDirectory(); }
  std::uint32_t milliseconds() override { return inner_.milliseconds(); }

  // Round trips saved, for the curious: calls received and passed on.
  std::size_t sendsIn() const { return sendsIn_; }
  std::size_t sendsOut() const { return sendsOut_; }

 private:
  void FlushBytes();
  void FlushProgress();
  bool ProgressDue();

  worker::EngineLink& inner_;
  std::size_t piece_;
  std::vector<std::uint8_t> out_;
  bool progressHeld_ = false;
  long done_ = 0, total_ = 0;
  std::uint32_t lastReport_ = 0;
  bool reported_ = false;
  bool cancelSeen_ = false;
  std::size_t sendsIn_ = 0, sendsOut_ = 0;
};

}  // namespace corvil::xyzmodem
