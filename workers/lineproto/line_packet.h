// Packets of the simple line protocol. The server sends FF, LEN, SEQ, TYPE,
// LEN data characters and CHECK, each character being a value + 32; the
// terminal answers with TAB, LEN, its text (SEQ, TYPE, data), CHECK and the
// ENVOI key (SEP "A"). Data carry 3 bytes in every 4 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workers/engine/engine_link.h"

namespace corvil::lineproto {

constexpr int kMaxDataLength = 90;
constexpr std::uint8_t kPacketStart = 0x0C;  // FF

struct Packet {
  char lenChar = ' ';
  char seqChar = ' ';
  char type = 0;
  std::string data;  // the data characters as received
  char check = 0;
  int seq() const { return seqChar - 32; }
};

// The low 6 bits of the sum of the LEN, SEQ and TYPE characters and of the
// data characters.
int Checksum(char lenChar, char seqChar, char type, std::string_view data);
// The packet's CHECK character agrees with its contents.
bool ChecksumMatches(const Packet& p);

// The bytes carried by data characters: 3 for every 4, and 1 or 2 for a
// last group of 2 or 3.
std::vector<std::uint8_t> DecodeData(std::string_view chars);
// The decoded data as a text, up to its first NUL.
std::string DecodeText(std::string_view chars);

// Reads the next packet, waiting without limit (or `tenths`) for each byte.
// NUL bytes are dropped; a LEN above 90 or below 0 makes the reader look for
// the next FF, and so does an FF inside a packet, which no valid packet
// holds. False when a byte did not come (cancel, host gone, time-out).
bool ReadPacket(worker::EngineLink& link, Packet& p, int tenths = 0);

// The terminal's packet for `text` (its SEQ and TYPE first), ready to send.
std::vector<std::uint8_t> AnswerPacket(std::string_view text);

}  // namespace corvil::lineproto
