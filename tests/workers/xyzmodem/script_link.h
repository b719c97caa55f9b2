// An EngineLink in memory: bytes to hand out, a record of what was sent, and
// a responder that plays the peer. Time passes only when a wait runs out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::testing {

class ScriptLink : public worker::EngineLink {
 public:
  void feed(const std::vector<std::uint8_t>& bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }
  void feed(const std::string& bytes) {
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }

  int getLinkByte(int tenths) override {
    if (incoming.empty() && onIdle) onIdle();
    if (!incoming.empty()) return pop();
    if (cancel) return -1;
    clock += static_cast<std::uint32_t>(tenths) * 100;
    if (++timeouts > maxTimeouts) cancel = true;  // a runaway test ends
    return -1;
  }
  int pollLinkByte() override { return incoming.empty() ? -1 : pop(); }
  void sendBytes(const std::uint8_t* data, std::size_t n) override {
    queuedAtSend.push_back(queued);
    sent.insert(sent.end(), data, data + n);
    if (onSend) onSend(data, n);
  }
  void sendByte(std::uint8_t byte) override { sendBytes(&byte, 1); }
  void reportProgress(long done, long total, const std::string& name) override {
    progress.push_back(done);
    lastDone = done;
    lastTotal = total;
    if (name != " ") names.push_back(name);
  }
  bool askUploadName(std::string& directory, std::string& name) override {
    directory = uploadDir;
    name = uploadName;
    return !uploadName.empty();
  }
  bool askDownloadName(std::string& name) override {
    name = downloadName;
    return !downloadName.empty();
  }
  void writeLog(const std::string& line) override { log += line; }
  void pauseTenths(int tenths) override {
    ++pauses;
    clock += static_cast<std::uint32_t>(tenths > 0 ? tenths : 1) * 100;
    queued -= std::min(queued, drainPerPause);
  }
  void showMessage(const std::string&) override {}
  void beep(worker::Beep) override {}
  unsigned outputQueued() override { return queued; }
  bool cancelRequested() override { return cancel; }
  std::string workDirectory() override { return workDir; }
  std::uint32_t milliseconds() override { return clock; }

  std::deque<std::uint8_t> incoming;
  std::vector<std::uint8_t> sent;
  std::function<void(const std::uint8_t*, std::size_t)> onSend;
  std::function<void()> onIdle;  // the engine waits: the peer may answer
  std::uint32_t clock = 0;
  int timeouts = 0, maxTimeouts = 1000;
  bool cancel = false;
  unsigned queued = 0, drainPerPause = 0;
  int pauses = 0;
  std::vector<unsigned> queuedAtSend;
  std::string log, workDir, uploadDir, uploadName, downloadName;
  long lastDone = 0, lastTotal = 0;
  std::vector<long> progress;
  std::vector<std::string> names;

 private:
  int pop() {
    int c = incoming.front();
    incoming.pop_front();
    return c;
  }
};

}  // namespace corvil::testing
