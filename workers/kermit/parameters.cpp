#include "workers/kermit/parameters.h"

#include <algorithm>
#include <cstdio>

namespace corvil::kermit {
namespace {

constexpr int kCapasAttributes = 8;
constexpr int kCapasLongPackets = 2;
constexpr int kCapasMore = 1;  // another capability character follows

char ToChar(int v) { return static_cast<char>(v + 32); }
int UnChar(char c) { return static_cast<unsigned char>(c) - 32; }
char Ctl(std::uint8_t c) { return static_cast<char>(c ^ 0x40); }

// The characters that may serve as a prefix: printable, neither a letter nor
// a digit nor a blank.
bool IsPrefix(char c) { return (c >= 33 && c <= 62) || (c >= 96 && c <= 126); }

char PrefixFromText(std::string_view text, char fallback, bool allowNone) {
  if (text.empty()) return fallback;
  if (allowNone && text.front() == 'N') return 0;
  return IsPrefix(text.front()) ? text.front() : fallback;
}

}  // namespace

std::uint8_t CodeFromText(std::string_view text, std::uint8_t fallback) {
  const std::string s(text);
  unsigned column = 0, row = 0;
  if (std::sscanf(s.c_str(), "%x/%x", &column, &row) != 2 || column > 15 || row > 15)
    return fallback;
  return static_cast<std::uint8_t>(column * 16 + row);
}

int CheckTypeFromText(std::string_view text) {
  if (!text.empty() && text.front() == 'C') return 3;
  if (!text.empty() && text.front() == '1') return 2;
  return 1;
}

ParameterSet SetFromStored(const StoredSet& stored) {
  const ParameterSet defaults;
  ParameterSet set;
  // Lengths below 20 leave no room for data; 9024 is the longest the two
  // extended length characters can say.
  set.maxSize = stored.maxSize < 20 ? defaults.maxSize : std::min(stored.maxSize, kMaxLongLength);
  set.timeout = std::clamp(stored.timeout, 0, 94);
  set.padCount = std::clamp(stored.padCount, 0, 94);
  set.quote = PrefixFromText(stored.quote, defaults.quote, false);
  set.eightBit = PrefixFromText(stored.eightBit, defaults.eightBit, true);
  set.repeat = PrefixFromText(stored.repeat, defaults.repeat, true);
  set.mark = CodeFromText(stored.mark, defaults.mark);
  set.eol = CodeFromText(stored.eol, defaults.eol);
  set.padChar = CodeFromText(stored.padChar, defaults.padChar);
  set.checkType = CheckTypeFromText(stored.checksum);
  // The three prefixes must differ, or the data could not be read back.
  if (set.eightBit == set.quote) set.eightBit = 0;
  if (set.repeat == set.quote || set.repeat == set.eightBit) set.repeat = 0;
  return set;
}

std::string SendInitData(const ParameterSet& set, bool eightBitLine) {
  const bool longPackets = set.maxSize > kMaxShortLength;
  std::string d;
  // Above 94 the short length says "^" and the extended length follows.
  d += longPackets ? '^' : ToChar(set.maxSize);
  d += ToChar(set.timeout);
  d += ToChar(set.padCount);
  d += Ctl(set.padChar);
  d += ToChar(set.eol);
  d += set.quote;
  d += set.eightBit == 0 ? 'N' : eightBitLine ? 'Y' : set.eightBit;
  d += static_cast<char>('0' + set.checkType);
  d += set.repeat == 0 ? ' ' : set.repeat;
  // Long packets are always offered, up to the extended length given: a
  // file name longer than the packets of a transfer can still go whole.
  d += ToChar(kCapasAttributes | kCapasLongPackets);
  d += ToChar(1);  // window of one packet
  d += ToChar(set.maxSize / 95);
  d += ToChar(set.maxSize % 95);
  return d;
}

PeerParameters ParsePeerParameters(std::string_view d) {
  PeerParameters p;
  auto has = [&](std::size_t i) { return d.size() > i && d[i] != ' '; };
  if (has(0)) p.maxLength = std::clamp(UnChar(d[0]), 10, kMaxShortLength);
  if (has(1)) p.timeout = std::max(UnChar(d[1]), 0);
  if (has(2)) p.padCount = std::clamp(UnChar(d[2]), 0, 94);
  if (d.size() > 3) p.padChar = static_cast<std::uint8_t>(Ctl(static_cast<std::uint8_t>(d[3])));
  if (has(4)) p.eol = static_cast<std::uint8_t>(UnChar(d[4]) & 0x1F);
  if (has(5) && IsPrefix(d[5])) p.quote = d[5];
  if (d.size() > 6) p.eightBit = d[6];
  if (has(7) && d[7] >= '1' && d[7] <= '3') p.checkType = d[7] - '0';
  if (d.size() > 8) p.repeat = d[8];
  std::size_t i = 9;
  if (d.size() > i) {
    const int capas = UnChar(d[i]);
    p.attributes = (capas & kCapasAttributes) != 0;
    p.longPackets = (capas & kCapasLongPackets) != 0;
    while (d.size() > i && (UnChar(d[i]) & kCapasMore) != 0) ++i;
    ++i;
  }
  // The window size follows the capabilities, then the extended length.
  if (p.longPackets) {
    if (d.size() > i + 2) {
      const int extended = UnChar(d[i + 1]) * 95 + UnChar(d[i + 2]);
      p.maxLength = extended > 0 ? std::min(extended, kMaxLongLength) : 500;
    } else {
      p.maxLength = 500;  // the length a side that says no more takes
    }
  }
  return p;
}

Agreement Agree(const ParameterSet& mine, bool eightBitLine, const PeerParameters& peer,
                bool answering) {
  Agreement a;
  a.checkType = answering ? mine.checkType : peer.checkType;
  const bool longPackets = mine.maxSize > kMaxShortLength && peer.longPackets;
  a.sendLength = std::min(longPackets ? mine.maxSize : std::min(mine.maxSize, kMaxShortLength),
                          peer.maxLength);
  a.peerLength = peer.maxLength;
  const char offered = mine.eightBit == 0 ? 'N' : eightBitLine ? 'Y' : mine.eightBit;
  char eightBit = 0;
  if (IsPrefix(offered) && (peer.eightBit == 'Y' || peer.eightBit == offered))
    eightBit = offered;
  else if (IsPrefix(peer.eightBit) && offered == 'Y')
    eightBit = peer.eightBit;
  const char repeat = mine.repeat != 0 && peer.repeat == mine.repeat ? mine.repeat : 0;
  a.sending = Prefixes{mine.quote, eightBit, repeat};
  a.receiving = Prefixes{peer.quote, eightBit, repeat};
  a.framing = Framing{mine.mark, mine.eol, mine.padChar, mine.padCount};
  return a;
}

}  // namespace corvil::kermit
