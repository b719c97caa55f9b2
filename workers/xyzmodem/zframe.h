// ZModem framing: headers (hex, binary with CRC-16, binary with CRC-32), ZDLE
// escaping and data subpackets, in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workers/xyzmodem/channel.h"

namespace corvil::xyzmodem::z {

// Frame types.
enum : std::uint8_t {
  ZRQINIT = 0,
  ZRINIT,
  ZSINIT,
  ZACK,
  ZFILE,
  ZSKIP,
  ZNAK,
  ZABORT,
  ZFIN,
  ZRPOS,
  ZDATA,
  ZEOF,
  ZFERR,
  ZCRC,
  ZCHALLENGE,
  ZCOMPL,
  ZCAN,
  ZFREECNT,
  ZCOMMAND,
  ZSTDERR
};

constexpr std::uint8_t ZPAD = '*';
constexpr std::uint8_t ZDLE = 0x18;
constexpr std::uint8_t ZBIN = 'A';
constexpr std::uint8_t ZHEX = 'B';
constexpr std::uint8_t ZBIN32 = 'C';
// Subpacket ends.
constexpr std::uint8_t ZCRCE = 'h';  // frame ends, no answer
constexpr std::uint8_t ZCRCG = 'i';  // frame goes on, no answer
constexpr std::uint8_t ZCRCQ = 'j';  // frame goes on, ZACK expected
constexpr std::uint8_t ZCRCW = 'k';  // frame ends, ZACK expected
constexpr std::uint8_t ZRUB0 = 'l';
constexpr std::uint8_t ZRUB1 = 'm';

// Receiver capabilities (ZF0 of ZRINIT).
constexpr std::uint8_t CANFDX = 0x01;
constexpr std::uint8_t CANOVIO = 0x02;
constexpr std::uint8_t CANFC32 = 0x20;
// Management option of ZFILE (ZF1): skip a file the receiver does not have.
constexpr std::uint8_t ZMSKNOLOC = 0x80;

constexpr std::uint8_t XON = 0x11;
constexpr std::uint8_t XOFF = 0x13;
constexpr std::uint8_t CAN = 0x18;

// The four bytes after the type: ZP0..ZP3 (a position, low byte first), or
// the flags ZF3..ZF0.
struct Header {
  std::uint8_t type = 0;
  std::uint8_t b[4] = {0, 0, 0, 0};

  static Header at(std::uint8_t type, std::uint32_t pos) {
    return {type,
            {std::uint8_t(pos), std::uint8_t(pos >> 8), std::uint8_t(pos >> 16),
             std::uint8_t(pos >> 24)}};
  }
  static Header flags(std::uint8_t type, std::uint8_t f0, std::uint8_t f1 = 0, std::uint8_t f2 = 0,
                      std::uint8_t f3 = 0) {
    return {type, {f3, f2, f1, f0}};
  }
  std::uint32_t pos() const {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
  }
  std::uint8_t f0() const { return b[3]; }
  std::uint8_t f1() const { return b[2]; }
  std::uint8_t f2() const { return b[1]; }
};

// Builds what goes on the line. Besides ZDLE, DLE, XON and XOFF (with or
// without bit 7), CR is escaped only after "@", the start of a modem's escape.
class Encoder {
 public:
  void hexHeader(const Header& h);
  void binHeader(const Header& h, bool crc32);
  void subpacket(const std::uint8_t* data, std::size_t n, std::uint8_t end, bool crc32);

  std::vector<std::uint8_t>& bytes() { return out_; }
  void clear() { out_.clear(); }

 private:
  void raw(std::uint8_t c) {
    out_.push_back(c);
    last_ = c;
  }
  void escaped(std::uint8_t c);
  void escapedRun(const std::uint8_t* data, std::size_t n);

  std::vector<std::uint8_t> out_;
  std::uint8_t last_ = 0;
};

enum class Status { Ok, Timeout, Aborted, Cancelled, Garbage, BadCrc, TooLong };

// Searches for the next header, each byte awaited `tenths`. Bytes that cannot
// start a header use up `garbageAllowance`; five CAN in a row give Cancelled.
// `crc32` tells whether the header was a 32-bit one (its data will be too).
Status readHeader(Channel& ch, int tenths, long garbageAllowance, Header& h, bool& crc32);

// Reads one data subpacket of at most `max` bytes; `end` receives its ZCRCx.
Status readSubpacket(Channel& ch, int tenths, bool crc32, std::size_t max,
                     std::vector<std::uint8_t>& data, std::uint8_t& end);

}  // namespace corvil::xyzmodem::z
