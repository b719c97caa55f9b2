// libFuzzer entry for DAX. The first input byte chooses what reads the
// rest: bits 0-1 the part (0: the line reader, each line decoded as a data
// packet and parsed as a header, an acceptance and a synchronisation; 1: the
// rest as file bytes, through every encoding and back; 2 and 3: a whole
// download from a server that sends the rest), bits 2-4 the level (modulo
// 7), bit 5 an 8-bit line, bit 6 the compression of levels below 5.
//
// Checked: a line never holds a CR, a NUL or (on 7 bits) a US, and fits the
// buffer; its running CRC is that of all but its last four characters; a
// packet decoded whole holds exactly its length field, at most 8191 bytes
// and, uncompressed, no more than its characters carry; the 6-bit, 5-for-4
// and dbin8 encodings, the compression and a whole packet give back the
// bytes they were given, in characters a line can carry; a download ends
// once the input is spent, logs its first and last lines, and writes one
// file at most, in the work directory.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/fuzz_support.h"
#include "workers/dax/crc.h"
#include "workers/dax/encoding.h"
#include "workers/dax/line_reader.h"
#include "workers/dax/packet.h"
#include "workers/dax/transfer.h"

namespace {

using corvil::fuzz::Fail;
namespace dax = corvil::dax;

void CheckLine(const dax::LineReader& reader, bool eightBit) {
  const std::string& line = reader.line();
  if (line.size() >= dax::kBufferSize)
    Fail("a line of " + std::to_string(line.size()) + " characters");
  for (char c : line) {
    if (c == '\r' || c == '\0' || (!eightBit && c == 0x1F))
      Fail("a line holding byte " + std::to_string(static_cast<unsigned char>(c)));
  }
  const std::uint16_t crc =
      line.size() <= 4 ? 0 : dax::Crc16(std::string_view(line).substr(0, line.size() - 4));
  if (reader.runningCrc() != crc) Fail("a running CRC that is not the line's");
}

// What `chars` characters of a packet body can carry, uncompressed.
std::size_t Capacity(std::size_t chars, int level, bool eightBit) {
  if (eightBit) return chars;
  return level <= 1 ? chars / 4 * 3 : chars / 5 * 4;
}

void CheckPacket(std::string_view line, std::uint16_t runningCrc, int level, bool eightBit,
                 bool compression) {
  dax::DecodedPacket p;
  const bool good = dax::DecodeDataPacket(line, runningCrc, level, eightBit, compression, p);
  if (good != (p.fault == dax::PacketFault::None)) Fail("a verdict that disagrees with its fault");
  if (!good) return;
  if (p.length < 0 || static_cast<std::size_t>(p.length) > dax::kMaxPacketBytes)
    Fail("a packet of length " + std::to_string(p.length));
  if (p.data.size() != static_cast<std::size_t>(p.length))
    Fail("a packet of " + std::to_string(p.data.size()) + " bytes, length field " +
         std::to_string(p.length));
  if (!dax::HexLengths(level) && !compression &&
      p.data.size() > Capacity(line.size() - 8, level, eightBit))
    Fail("more bytes than the packet carries");
  // Decoded again without the reader's CRC, the same bytes.
  dax::DecodedPacket again;
  if (!dax::DecodeDataPacket(line, 0, level, eightBit, compression, again) || again.data != p.data)
    Fail("the running CRC changes the packet");
}

void CheckParsers(const std::string& line) {
  dax::Header h;
  if (dax::ParseHeader(line, h) &&
      (h.name.empty() || h.name.size() > line.size() || h.field3.size() > line.size()))
    Fail("a header field longer than its line");
  if (!line.empty() && line[0] == '!') dax::ParseAcceptance(line);
  if (!line.empty() && line[0] == '+') dax::ParseSync(line);
  dax::TrailingCrc(line);
  dax::HeaderCrc(line);
}

void ReadLines(corvil::fuzz::FuzzLink& link, int level, bool eightBit, bool compression) {
  dax::LineReader reader(link, 9600);
  reader.eightBit = eightBit;
  while (reader.Receive(10) == dax::LineReader::Result::Line) {
    CheckLine(reader, eightBit);
    CheckParsers(reader.line());
    CheckPacket(reader.line(), reader.runningCrc(), level, eightBit, compression);
  }
}

void CheckLineText(std::string_view text, bool eightBit) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (eightBit ? (b == 0 || b == '\r' || b == '\n') : (b < 0x20 || b > 0x7F))
      Fail("an encoded byte " + std::to_string(b) + " a line cannot carry");
  }
}

void RoundTrips(const std::uint8_t* data, std::size_t size, int level, bool eightBit) {
  const std::size_t n = std::min(size, dax::kMaxPacketBytes);
  const dax::Bytes given(data, data + n);
  std::string text;
  dax::Bytes back;
  dax::Encode6Bit(data, n, text);
  CheckLineText(text, false);
  if (!dax::Decode6Bit(text, n, back) || back != given) Fail("6-bit encoding does not come back");
  text.clear();
  back.clear();
  dax::Encode5For4(data, n, text);
  CheckLineText(text, false);
  if (!dax::Decode5For4(text, n, back) || back != given)
    Fail("5-for-4 encoding does not come back");
  text.clear();
  back.clear();
  dax::Dbin8Encode(data, n, text);
  CheckLineText(text, true);
  dax::Dbin8Fault fault;
  if (!dax::Dbin8Decode(text, n, back, fault) || back != given) Fail("dbin8 does not come back");
  back.clear();
  dax::Bytes packed;
  dax::Compress(data, n, packed);
  if (packed.size() > n + 1) Fail("compression that grows a block past its plain form");
  if (!dax::Expand(packed.data(), packed.size(), dax::kBufferSize, back) || back != given)
    Fail("compression does not come back");
  // A packet holds at most the largest block either side takes.
  const std::size_t block = std::min<std::size_t>(n, dax::kMaxPacketSize);
  const std::string packet = dax::BuildDataPacket(data, block, level, eightBit);
  CheckLineText(packet, eightBit);
  if (packet.size() >= dax::kBufferSize) Fail("a packet longer than a line");
  dax::DecodedPacket p;
  if (!dax::DecodeDataPacket(packet, 0, level, eightBit, false, p) ||
      p.data != dax::Bytes(data, data + block))
    Fail("a packet does not come back, fault " + std::to_string(static_cast<int>(p.fault)));
}

void CheckDownload(const std::string& log, const std::string& work) {
  if (log.rfind("Download DAX started at ", 0) != 0) Fail("log without its first line: " + log);
  if (log.size() < 2 || log.rfind("Download ended at ") == std::string::npos ||
      log.find("\r\n", log.rfind("Download ended at ")) != log.size() - 2)
    Fail("log without its end line: " + log);
  corvil::fuzz::CheckLoggedPaths(log, "\tFull name : ", work);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const corvil::fuzz::Sandbox box("dax-fuzz");
  const int part = data[0] & 3;
  const int level = (data[0] >> 2 & 7) % 7;
  const bool eightBit = data[0] & 0x20;
  const bool compression = data[0] & 0x40;
  if (part == 1) {
    RoundTrips(data + 1, size - 1, level, eightBit);
    return 0;
  }
  corvil::fuzz::FuzzLink link(data + 1, size - 1, box.work().string());
  if (part == 0) {
    ReadLines(link, level, eightBit, compression);
    return 0;
  }
  static constexpr long kSpeeds[] = {1200, 4800, 9600, 38400};
  dax::DaxParams params;
  params.speed = kSpeeds[data[0] >> 2 & 3];
  params.eightBit = eightBit;
  dax::ReceiveFile(link, params);
  CheckDownload(link.log, box.work().string());
  box.CheckAndEmpty();
  return 0;
}
