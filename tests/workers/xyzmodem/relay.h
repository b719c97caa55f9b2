// A relay between two ptys that damages the bytes it passes: each byte is
// dropped or has a bit flipped with the given probabilities.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace corvil::testing {

struct Damage {
  double drop = 0;
  double flip = 0;
  // Replace one byte value by another (0 to leave all), e.g. "C" by "G".
  int mapFrom = -1, mapTo = -1;
  // At most this many bytes a second pass (0: as fast as they come), so
  // that a transfer lasts long enough to be interrupted.
  long bytesPerSecond = 0;
};

class Relay {
 public:
  // Joins the pty at `peerPath` to a new pty pair whose other end is `engineFd()`.
  Relay(const std::string& peerPath, Damage toEngine, Damage toPeer, unsigned seed);
  ~Relay();
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  bool ok() const { return peer_ >= 0 && master_ >= 0; }
  // The descriptor the engine's link uses (handed over to it).
  int takeEngineFd();
  // The path of that descriptor's pty, for a program that opens the line
  // by name; the relay keeps its own descriptor open.
  std::string enginePath() const;
  long damaged() const { return damaged_; }

 private:
  void run(unsigned seed);

  int peer_ = -1, master_ = -1, slave_ = -1;
  Damage toEngine_, toPeer_;
  std::atomic<bool> stop_{false};
  std::atomic<long> damaged_{0};
  std::thread thread_;
};

}  // namespace corvil::testing
