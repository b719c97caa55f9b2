// ReceiveLine: one line of DAX up to its CR, with the CRC of all but its
// last four characters kept as it arrives. On a 7-bit line a Videotex
// sequence from US to LF is skipped; "#BREAK#" from the far end ends the
// transfer; a line that fills the buffer is a protocol error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "workers/dax/progress.h"
#include "workers/engine/engine_link.h"

namespace corvil::dax {

class LineReader {
 public:
  // `progress`: where the reports while a line arrives go (receiving side).
  LineReader(worker::EngineLink& link, long lineSpeed, Progress* progress = nullptr);

  enum class Result { Line, Failed, Break, Overflow };
  // `tenths`: the time-out for each byte, 0 for none.
  Result Receive(int tenths);

  const std::string& line() const { return line_; }
  // The CRC of the line without its last four characters (0 for a line of
  // four or fewer).
  std::uint16_t runningCrc() const { return crc_; }

  bool eightBit = false;
  // Progress while a line arrives (receiving side only): position + count
  // x 5 / 8 of `size`, every so many characters.
  bool reportProgress = false;
  long position = 0;
  long size = 0;

 private:
  int NextByte(int tenths);

  worker::EngineLink& link_;
  Progress* progress_;
  unsigned reportEvery_;
  std::string line_;
  std::uint16_t crc_ = 0;
  std::uint8_t buffer_[4096];
  std::size_t at_ = 0, end_ = 0;
};

}  // namespace corvil::dax
