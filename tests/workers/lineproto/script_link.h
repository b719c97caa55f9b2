// An engine link that plays a server from a script: the first chunk of bytes
// is there from the start, and each answer the engine sends releases the
// next chunk. What the engine sent, logged and reported is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::testing {

class ScriptLink : public worker::EngineLink {
 public:
  std::vector<std::string> chunks;  // chunk 0 at once, chunk k after the k-th send
  std::vector<std::string> sent;
  std::string log;
  std::vector<std::pair<long, long>> progress;
  std::string workDir;
  bool cancel = false;

  int getLinkByte(int) override {
    if (!cancel && pending_.empty() && next_ == 0) Release();
    if (pending_.empty()) return -1;  // time-out, or the script ran out
    const int b = static_cast<unsigned char>(pending_.front());
    pending_.pop_front();
    return b;
  }
  int pollLinkByte() override { return getLinkByte(0); }
  void sendBytes(const std::uint8_t* data, std::size_t n) override {
    sent.emplace_back(reinterpret_cast<const char*>(data), n);
    Release();
  }
  void sendByte(std::uint8_t b) override { sendBytes(&b, 1); }
  void reportProgress(long done, long total, const std::string&) override {
    progress.push_back({done, total});
  }
  bool askUploadName(std::string&, std::string&) override { return false; }
  bool askDownloadName(std::string&) override { return false; }
  void writeLog(const std::string& line) override { log += line; }
  void pauseTenths(int) override {}
  void showMessage(const std::string&) override {}
  void beep(worker::Beep) override {}
  unsigned outputQueued() override { return 0; }
  bool cancelRequested() override { return cancel; }
  std::string workDirectory() override { return workDir; }
  std::uint32_t milliseconds() override { return 0; }

  // The answers' texts (between LEN and CHECK).
  std::vector<std::string> Answers() const {
    std::vector<std::string> texts;
    for (const std::string& s : sent)
      if (s.size() >= 6) texts.push_back(s.substr(2, s.size() - 5));
    return texts;
  }

 private:
  void Release() {
    if (next_ < chunks.size())
      pending_.insert(pending_.end(), chunks[next_].begin(), chunks[next_].end());
    ++next_;
  }
  std::deque<char> pending_;
  std::size_t next_ = 0;
};

}  // namespace corvil::testing
