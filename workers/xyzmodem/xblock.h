// XModem and YModem blocks: SOH or STX, number, its complement, 128 or 1024
// data bytes, then the checksum or the CRC-16 (high byte first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workers/xyzmodem/channel.h"

namespace corvil::xyzmodem::x {

constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t BS = 0x08;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t SUB = 0x1A;

// Block of `size` bytes (128 or 1024); data shorter than that is padded with SUB.
std::vector<std::uint8_t> makeBlock(std::uint8_t number, const std::uint8_t* data, std::size_t n,
                                    std::size_t size, bool crc, std::uint8_t pad = SUB);

enum class Read { Ok, Eot, Cancelled, Timeout, Aborted, BadHeader, Garbled, BadCrc, BadChecksum };

struct Block {
  int number = 0;
  std::vector<std::uint8_t> data;
};

struct ReadResult {
  Read status;
  int a = 0;  // BadHeader: the byte; Garbled: the number; BadCrc: the remainder
  int b = 0;  // Garbled: the complement
};

// One attempt at reading a block: the first byte awaited `firstTenths`, the
// others a tenth each.
ReadResult readBlock(Channel& ch, int firstTenths, bool crc, Block& block);

}  // namespace corvil::xyzmodem::x
