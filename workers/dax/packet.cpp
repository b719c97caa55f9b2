/*
 * Builds and reads the text lines of a transfer. Each Format or Build function puts a CRC of the
 * preceding text at the end, except for acceptances below level 5. DecodeDataPacket checks that
 * CRC itself, whereas the Parse functions only hand over the fields and leave the comparison to
 * their caller. Data passes through the compression and line encodings of encoding.h, in opposite
 * order on the two sides.
 */
#include "workers/dax/packet.h"

#include <cstdio>
#include <cstdlib>

#include "workers/dax/crc.h"

namespace corvil::dax {
namespace {

std::string Hex4(unsigned v) {
  char t[8];
  std::snprintf(t, sizeof t, "%04x", v & 0xFFFF);
  return t;
}

// Four digits of the given base; -1 when one is not such a digit.
long Digits4(std::string_view t, int base) {
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return -1;
    v = v * base + d;
  }
  return v;
}

}  // namespace

bool ParseHeader(std::string_view line, Header& h) {
  h = Header{};
  const std::string text(line.substr(0, kBufferSize));
  // Each buffer is as long as the whole text, so an unbounded %s cannot write past it.
  std::string name(text.size() + 1, '\0'), field3(text.size() + 1, '\0');
  const int n = std::sscanf(text.c_str(), "%ld %s %s %d %d %d %d %04x", &h.size, name.data(),
                            field3.data(), &h.mode, &h.level, &h.compression, &h.eightBit, &h.crc);
  // Fields missing after the name keep their zeros, so a header without a CRC reads as crc 0.
  if (n < 2) return false;
  h.name = name.c_str();
  h.field3 = field3.c_str();
  return true;
}

std::uint16_t HeaderCrc(std::string_view line) {
  return line.size() < 5 ? 0 : Crc16(line.substr(0, line.size() - 5));
}

std::string FormatHeader(long size, const std::string& name, long date, int level, int compression,
                         bool eightBit) {
  char t[64];
  // The mask keeps the date at exactly eight digits even where long has 64 bits. The name is
  // joined outside this buffer, so its length does not matter.
  std::snprintf(t, sizeof t, " %08lx %03d %02x %d %d",
                static_cast<unsigned long>(date) & 0xFFFFFFFFul, kMode, level, compression,
                eightBit ? 1 : 0);
  const std::string text = std::to_string(size) + " " + name + t;
  return text + " " + Hex4(SentCrc16(text));
}

std::string FormatAcceptance(int level, long position) {
  char t[64];
  // Level 3 gives "!03" from the start of a file and "!03 1024" for a resume at 1024.
  if (level < 5) {
    if (position == 0)
      std::snprintf(t, sizeof t, "!%02d", level);
    else
      std::snprintf(t, sizeof t, "!%02d %ld", level, position);
    return t;
  }
  // Any level from 5 up is answered with kSendLevel. The CRC covers the "!" and the blank in front
  // of it.
  std::snprintf(t, sizeof t, "!%02d %ld %d ", kSendLevel, position, kMaxPacketSize);
  return t + Hex4(SentCrc16(t));
}

Acceptance ParseAcceptance(std::string_view reply) {
  Acceptance a;
  // `reply` must not be empty, or substr throws. Fields that are not there stay 0.
  const std::string text(reply.substr(1));
  std::sscanf(text.c_str(), "%d %ld %d %04x", &a.level, &a.position, &a.packetSize, &a.crc);
  return a;
}

std::string BuildDataPacket(const std::uint8_t* data, std::size_t n, int level, bool eightBit) {
  Bytes block;
  const std::uint8_t* body = data;
  std::size_t size = n;
  if (HexLengths(level)) {
    Compress(data, n, block);
    body = block.data();
    size = block.size();
  }
  char field[8];
  // The field gives the length before compression, which the receiver needs to size its output.
  // 3072 bytes are "0c00" at level 6; 1024 bytes are "1024" at level 3.
  std::snprintf(field, sizeof field, HexLengths(level) ? "%04zx" : "%04zu", n);
  std::string text = field;
  text.reserve(4 + 2 * size + 8);
  if (eightBit)
    Dbin8Encode(body, size, text);
  else if (level <= 1)
    Encode6Bit(body, size, text);
  else
    Encode5For4(body, size, text);
  return text + Hex4(Crc16(text));
}

bool DecodeDataPacket(std::string_view line, std::uint16_t runningCrc, int level, bool eightBit,
                      bool compression, DecodedPacket& p) {
  p = DecodedPacket{};
  auto bad = [&p](PacketFault f) {
    p.fault = f;
    return false;
  };
  // Four characters of length and four of CRC are the least a packet can have.
  if (line.size() < 8) return bad(PacketFault::Length);
  const std::string_view checked = line.substr(0, line.size() - 4);
  p.crcExpected = TrailingCrc(line);
  // A running CRC of 0 may also be a real result; computing it again then gives the same value.
  p.crcComputed = runningCrc != 0 && checked.size() > 20 ? runningCrc : Crc16(checked);
  if (p.crcExpected != p.crcComputed) return bad(PacketFault::Crc);
  p.length = Digits4(line, HexLengths(level) ? 16 : 10);
  if (p.length < 0 || static_cast<std::size_t>(p.length) > kMaxPacketBytes)
    return bad(PacketFault::Length);
  const std::string_view payload = checked.substr(4);
  // A compressed block's own length is not known: all of it is decoded.
  const bool packed = HexLengths(level) || compression;
  // Without compression the length cuts off the encoder's filling: 4 bytes travel as 8 characters
  // at level 0, which would decode to 6.
  const std::size_t want = packed ? kBufferSize : static_cast<std::size_t>(p.length);
  Bytes decoded;
  decoded.reserve(payload.size());
  if (eightBit) {
    if (!Dbin8Decode(payload, want, decoded, p.dbin8)) return bad(PacketFault::Dbin8);
  } else if (!(level <= 1 ? Decode6Bit(payload, want, decoded)
                          : Decode5For4(payload, want, decoded))) {
    return bad(PacketFault::Encoding);
  }
  const std::size_t length = static_cast<std::size_t>(p.length);
  // From level 5 the method byte decides, and the `compression` flag is ignored.
  if (HexLengths(level)) {
    p.data.reserve(length);
    if (!Expand(decoded.data(), decoded.size(), length, p.data)) return bad(PacketFault::Method);
  } else if (compression) {
    if (!CDecode(decoded.data(), decoded.size(), length, p.data)) return bad(PacketFault::CDecode);
  } else {
    p.data = std::move(decoded);
  }
  // A length field beyond what the packet carries is a damaged packet.
  if (p.data.size() < length) return bad(PacketFault::Length);
  p.data.resize(length);
  return true;
}

std::string FormatSync(long position) {
  // The blank belongs to the text the CRC covers. Position 0 gives "+0 ", shorter than 4, so its
  // CRC is sent as 0000.
  const std::string text = "+" + std::to_string(position) + " ";
  return text + Hex4(SentCrc16(text));
}

Sync ParseSync(std::string_view line) {
  Sync s;
  const std::string text(line.substr(1));
  s.parsed = std::sscanf(text.c_str(), "%ld %x", &s.position, &s.crc) == 2;
  return s;
}

unsigned TrailingCrc(std::string_view line) {
  if (line.size() < 4) return 0;
  const long v = Digits4(line.substr(line.size() - 4), 16);
  // A value above 16 bits equals no CRC-16, so a damaged CRC field can never match.
  return v < 0 ? 0x10000u : static_cast<unsigned>(v);
}

}  // namespace corvil::dax
