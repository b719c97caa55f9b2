// The lines of DAX: the file header and its acceptance, data packets and
// synchronisation packets. Texts are given without their closing CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workers/dax/encoding.h"

namespace corvil::dax {

// A line holds at most this many characters, a packet this many bytes.
constexpr std::size_t kBufferSize = 8192;
constexpr std::size_t kMaxPacketBytes = kBufferSize - 1;
// The level the sender announces, and the largest packet either side
// takes at level 5 and above.
constexpr int kSendLevel = 6;
constexpr int kMaxPacketSize = 3072;
constexpr int kMinPacketSize = 256;
constexpr int kMode = 666;

// From level 5 the length field is hexadecimal and every packet carries a
// compression method.
inline bool HexLengths(int level) { return level >= 5; }

struct Header {
  long size = 0;
  std::string name;
  std::string field3;  // the date in hexadecimal, or a listing's CRC-32
  int mode = 0;
  int level = 0;
  int compression = 0;
  int eightBit = 0;
  unsigned crc = 0;  // 0: not checked
};

// Reads the eight fields; false when the line holds no size and name.
bool ParseHeader(std::string_view line, Header& h);
// The CRC a header's last field must carry: that of the text in front of
// its last blank and four digits.
std::uint16_t HeaderCrc(std::string_view line);
std::string FormatHeader(long size, const std::string& name, long date, int level, int compression,
                         bool eightBit);

// The receiver's "!": below level 5 the level and a resume position; from
// level 5 also the largest packet and a CRC.
std::string FormatAcceptance(int level, long position);
struct Acceptance {
  int level = 0;
  long position = 0;
  int packetSize = 0;
  unsigned crc = 0;
};
// `reply` starts at its "!".
Acceptance ParseAcceptance(std::string_view reply);

// A data packet carrying `n` bytes at `level`: compressed from level 5,
// then escaped (8-bit line) or encoded for 7 bits.
std::string BuildDataPacket(const std::uint8_t* data, std::size_t n, int level, bool eightBit);

enum class PacketFault { None, Crc, Length, Encoding, Dbin8, CDecode, Method };
struct DecodedPacket {
  long length = 0;  // the length field
  Bytes data;       // exactly `length` bytes when good
  PacketFault fault = PacketFault::None;
  unsigned crcExpected = 0, crcComputed = 0;
  Dbin8Fault dbin8;
};
// `runningCrc` is the CRC of the line without its last four characters when
// the reader kept it, else 0 (then it is computed here).
bool DecodeDataPacket(std::string_view line, std::uint16_t runningCrc, int level, bool eightBit,
                      bool compression, DecodedPacket& p);

std::string FormatSync(long position);
struct Sync {
  long position = 0;
  unsigned crc = 0;
  bool parsed = false;
};
Sync ParseSync(std::string_view line);  // `line` starts with its "+"

// The four hexadecimal digits at the end of a line, as a CRC.
unsigned TrailingCrc(std::string_view line);

}  // namespace corvil::dax
