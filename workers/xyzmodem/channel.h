// The engines' side of the link: buffered output paced by the host's output
// queue, input that tells a time-out from a cancel, the clock and the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::xyzmodem {

class Channel {
 public:
  static constexpr int kTimeout = -1;
  static constexpr int kAborted = -2;

  explicit Channel(worker::EngineLink& link) : link_(link) {}

  // Next byte, kTimeout, or kAborted once the user cancelled or the host is
  // gone. Pending output goes out first: every wait follows what was sent.
  int get(int tenths) {
    if (back_ >= 0) return std::exchange(back_, -1);
    if (!out_.empty()) flushUnlessCancelled();
    // A busy line never times out: look at the cancel request now and then.
    if ((++gets_ & 0xFFF) == 0) aborted();
    if (inPos_ < inLen_ && !aborted_) return in_[inPos_++];
    return getSlow(tenths);
  }
  // A byte already received, or kTimeout / kAborted; never waits.
  int poll();
  // The bytes already taken from the link and not yet read, for a caller
  // that scans them in place; consume() then says how many it used.
  std::size_t buffered(const std::uint8_t*& bytes) {
    if (!out_.empty()) flushUnlessCancelled();
    if (back_ >= 0 || aborted_) return 0;
    bytes = in_ + inPos_;
    return inLen_ - inPos_;
  }
  void consume(std::size_t n) {
    inPos_ += n;
    unsigned before = gets_;
    gets_ += static_cast<unsigned>(n);
    if ((before ^ gets_) & ~0xFFFu) aborted();
  }
  // Give a byte back: the next get or poll returns it.
  void unget(int byte) { back_ = byte; }
  // Read and drop bytes until `tenths` pass without one.
  void purge(int tenths);
  // Drop the bytes already received ("empty the receive ring").
  void drain();
  bool aborted();

  void put(std::uint8_t byte) {
    out_.push_back(byte);
    if (out_.size() >= kChunk) flush();
  }
  void put(const std::uint8_t* data, std::size_t n);
  void put(const std::vector<std::uint8_t>& data) { put(data.data(), data.size()); }
  void putText(const char* text);
  // Hand the buffered bytes to the host, waiting while its queue is full.
  void flush();

  std::uint32_t now() { return link_.milliseconds(); }
  // Tenths of a second left of a wait of `tenths` started at `start`,
  // rounded up, or 0 when it is over.
  int tenthsLeft(std::uint32_t start, int tenths);

  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  worker::EngineLink& link() { return link_; }

 private:
  // Output is handed over once this much is gathered, in pieces of at most
  // kPiece (the host's text area): one message per piece.
  static constexpr std::size_t kChunk = 7168;
  static constexpr std::size_t kPiece = 8192;
  void send(const std::uint8_t* data, std::size_t n);
  // What waits to go out is moot once the user cancelled: the cancel
  // sequence should reach the peer while it waits, not behind a block.
  void flushUnlessCancelled();
  int getSlow(int tenths);
  bool refill();

  worker::EngineLink& link_;
  std::vector<std::uint8_t> out_;
  bool aborted_ = false;
  int back_ = -1;
  unsigned gets_ = 0;
  // What the link had already received, taken in runs.
  std::uint8_t in_[8192];
  std::size_t inPos_ = 0, inLen_ = 0;
};

// The 24-character ctime text of a time, without its line feed.
std::string timeText(std::time_t t);
std::string timeNow();

}  // namespace corvil::xyzmodem
