// Kermit packets on the line: pad characters, MARK, LEN, SEQ, TYPE, data,
// block check and the end-of-line character. A packet whose LEN would pass
// 94 goes in the extended form: LEN 0, two length characters and a header
// check before the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workers/engine/engine_link.h"

namespace corvil::kermit {

constexpr int kMaxShortLength = 94;
constexpr int kMaxLongLength = 95 * 95 - 1;

struct Packet {
  int seq = 0;
  char type = 0;
  std::string data;  // the data field as it came, still encoded
};

// How this side frames the packets it sends.
struct Framing {
  std::uint8_t mark = 0x01;
  std::uint8_t eol = 0x0D;
  std::uint8_t padChar = 0;
  int padCount = 0;
};

// The bytes of a packet ready for the line.
std::string BuildPacket(const Framing& f, int checkType, int seq, char type, std::string_view data);

enum class ReadResult { Ok, TimeOut, BadCheck, Cancelled };

// Reads packets from the link. Bytes are taken in runs where the link has
// them, and the read-ahead stays here for the next packet.
class PacketReader {
 public:
  // On a line of 7 bits the parity bit that comes with each byte is dropped.
  PacketReader(worker::EngineLink& link, bool sevenBit) : link_(link), sevenBit_(sevenBit) {}

  // The next packet that starts with `mark`: everything before the mark is
  // dropped and a mark inside a packet starts it again. Each character is
  // waited for `seconds` (0: without limit), and so is the whole search for
  // a mark among bytes that keep coming. A send-init ("S" or "I") is
  // read with the check of type 1, as it is always sent. On BadCheck, `failure` holds the
  // log line that tells what was computed and received.
  ReadResult Read(std::uint8_t mark, int checkType, int seconds, Packet& packet,
                  std::string& failure);
  // Drops what was read ahead and what the link holds; gives how many bytes.
  std::size_t DropWaiting();

 private:
  int Next(int tenths);

  worker::EngineLink& link_;
  bool sevenBit_;
  std::uint8_t buffer_[4096];
  std::size_t pos_ = 0, end_ = 0;
};

}  // namespace corvil::kermit
