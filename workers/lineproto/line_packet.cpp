#include "workers/lineproto/line_packet.h"

#include <algorithm>

namespace corvil::lineproto {
namespace {

// The next byte that is not NUL, or -1.
int NextByte(worker::EngineLink& link, int tenths) {
  for (;;) {
    const int b = link.getLinkByte(tenths);
    if (b != 0) return b;
  }
}

}  // namespace

int Checksum(char lenChar, char seqChar, char type, std::string_view data) {
  unsigned sum = static_cast<unsigned char>(lenChar) + static_cast<unsigned char>(seqChar) +
                 static_cast<unsigned char>(type);
  for (char c : data) sum += static_cast<unsigned char>(c);
  return static_cast<int>(sum & 0x3F);
}

bool ChecksumMatches(const Packet& p) {
  return Checksum(p.lenChar, p.seqChar, p.type, p.data) + 32 == static_cast<unsigned char>(p.check);
}

std::vector<std::uint8_t> DecodeData(std::string_view chars) {
  std::vector<std::uint8_t> out;
  out.reserve(chars.size() * 3 / 4);
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    unsigned d[4] = {0, 0, 0, 0};
    const std::size_t n = std::min<std::size_t>(4, chars.size() - i);
    for (std::size_t k = 0; k < n; ++k)
      d[k] = (static_cast<unsigned char>(chars[i + k]) - 32u) & 0x3F;
    if (n >= 2) out.push_back(static_cast<std::uint8_t>(d[0] | (d[1] & 3) << 6));
    if (n >= 3) out.push_back(static_cast<std::uint8_t>(d[1] >> 2 | (d[2] & 0x0F) << 4));
    if (n == 4) out.push_back(static_cast<std::uint8_t>(d[2] >> 4 | d[3] << 2));
  }
  return out;
}

std::string DecodeText(std::string_view chars) {
  const std::vector<std::uint8_t> bytes = DecodeData(chars);
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  return text;
}

bool ReadPacket(worker::EngineLink& link, Packet& p, int tenths) {
  int b = 0;
  do {
    b = NextByte(link, tenths);
    if (b < 0) return false;
  } while (b != kPacketStart);
  for (;;) {  // at an FF
    p = Packet{};
    b = NextByte(link, tenths);
    if (b < 0) return false;
    if (b == kPacketStart) continue;
    const int length = b - 32;
    if (length < 0 || length > kMaxDataLength) {
      do {
        b = NextByte(link, tenths);
        if (b < 0) return false;
      } while (b != kPacketStart);
      continue;
    }
    p.lenChar = static_cast<char>(b);
    char* fields[2] = {&p.seqChar, &p.type};
    bool restart = false;
    for (char* field : fields) {
      b = NextByte(link, tenths);
      if (b < 0) return false;
      if (b == kPacketStart) {
        restart = true;
        break;
      }
      *field = static_cast<char>(b);
    }
    while (!restart && static_cast<int>(p.data.size()) < length) {
      b = NextByte(link, tenths);
      if (b < 0) return false;
      if (b == kPacketStart)
        restart = true;
      else
        p.data += static_cast<char>(b);
    }
    if (restart) continue;
    b = NextByte(link, tenths);
    if (b < 0) return false;
    if (b == kPacketStart) continue;
    p.check = static_cast<char>(b);
    return true;
  }
}

std::vector<std::uint8_t> AnswerPacket(std::string_view text) {
  if (text.size() < 2) return {};
  const char lenChar = static_cast<char>(text.size() - 2 + 32);
  std::string packet = "\t";
  packet += lenChar;
  packet += text;
  packet += static_cast<char>(Checksum(lenChar, text[0], text[1], text.substr(2)) + 32);
  packet += "\x13\x41";
  return std::vector<std::uint8_t>(packet.begin(), packet.end());
}

}  // namespace corvil::lineproto
