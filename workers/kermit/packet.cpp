/*
 * Frames data into Kermit packets and finds, checks and unpacks the packets that arrive on a link.
 * BuildPacket and PacketReader::Read mirror each other: both handle a short and an extended header
 * and run the check from LEN through the data. Read draws its characters from Next, which empties
 * a buffer before it asks the link again, so bytes left after one packet serve the next Read
 * unless DropWaiting discards them.
 */
#include "workers/kermit/packet.h"

#include <algorithm>
#include <cstdio>

#include "workers/kermit/block_check.h"

namespace corvil::kermit {
namespace {

char ToChar(int v) { return static_cast<char>(v + 32); }
int UnChar(int c) { return c - 32; }

std::string BadCheckLine(int type, unsigned calc, std::string_view calcChars, unsigned rcv,
                         std::string_view rcvChars) {
  char line[96];
  int n;
  if (type == 3)
    n = std::snprintf(line, sizeof line, "bad crc16: calc<%04x> %c%c%c  rcv<%04x> %c%c%c\r\n", calc,
                      calcChars[0], calcChars[1], calcChars[2], rcv, rcvChars[0], rcvChars[1],
                      rcvChars[2]);
  else if (type == 2)
    n = std::snprintf(line, sizeof line, "bad checksum16: calc<%u> rcv<%u>\r\n", calc, rcv);
  else
    n = std::snprintf(line, sizeof line, "bad checksum8: calc<%u> rcv<%u>\r\n", calc, rcv);
  // By its length: a NUL among the received check characters would end
  // the line there, without its CR LF.
  return std::string(line,
                     static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1)));
}

// The value that check characters carry.
unsigned ReceivedValue(int type, std::string_view chars) {
  // Each character carries six bits; three give 18, of which a CRC uses the low 16.
  unsigned v = 0;
  for (char c : chars)
    v = v << 6 | (static_cast<unsigned>(UnChar(static_cast<unsigned char>(c))) & 0x3F);
  return type == 3 ? v & 0xFFFF : v;
}

}  // namespace

std::string BuildPacket(const Framing& f, int checkType, int seq, char type,
                        std::string_view data) {
  const int checkLength = CheckLength(checkType);
  // LEN counts SEQ, TYPE, data and check: 10 data characters with a one-character check give 13,
  // sent as "-".
  const int shortLength = 2 + static_cast<int>(data.size()) + checkLength;
  std::string body;  // LEN through the data: what the check covers
  body.reserve(data.size() + 8);
  if (shortLength <= kMaxShortLength) {
    body += ToChar(shortLength);
    body += ToChar(seq & 63);
    body += type;
  } else {
    // The extended length counts only data and check, in base 95: 1000 + 3 = 1003 gives 10 and 53,
    // sent as "*" and "U".
    const int extended = static_cast<int>(data.size()) + checkLength;
    body += ToChar(0);
    body += ToChar(seq & 63);
    body += type;
    body += ToChar(extended / 95);
    body += ToChar(extended % 95);
    // Covers the five characters before it, the same five that Read sums before it uses the
    // length.
    body += ToChar(static_cast<int>(FoldedSum(body)));
  }
  body += data;
  std::string out(static_cast<std::size_t>(f.padCount), static_cast<char>(f.padChar));
  out.reserve(out.size() + body.size() + checkLength + 2);
  out += static_cast<char>(f.mark);
  out += body;
  out += CheckChars(checkType, CheckValue(checkType, body));
  // Read stops before this character; its next search for a mark skips it.
  out += static_cast<char>(f.eol);
  return out;
}

int PacketReader::Next(int tenths) {
  const int mask = sevenBit_ ? 0x7F : 0xFF;
  if (pos_ < end_) return buffer_[pos_++] & mask;
  pos_ = 0;
  end_ = link_.readLinkBytes(buffer_, sizeof buffer_);
  if (end_ > 0) return buffer_[pos_++] & mask;
  const int c = link_.getLinkByte(tenths);
  // A negative result must bypass the mask: -1 & 0x7F would be 127, an ordinary character.
  return c < 0 ? c : c & mask;
}

std::size_t PacketReader::DropWaiting() {
  std::size_t dropped = end_ - pos_;
  pos_ = end_ = 0;
  while (const std::size_t n = link_.readLinkBytes(buffer_, sizeof buffer_)) dropped += n;
  return dropped;
}

ReadResult PacketReader::Read(std::uint8_t mark, int checkType, int seconds, Packet& packet,
                              std::string& failure) {
  const int tenths = seconds * 10;
  int c = 0;
  // Each character, or -1 when none came: then the reason is returned.
  auto next = [&] { return c = Next(tenths); };
  // A cancel takes precedence, since a missing character can mean either.
  auto lost = [&] { return link_.cancelRequested() ? ReadResult::Cancelled : ReadResult::TimeOut; };
  bool atMark = false;
  // Bytes that keep coming without a packet in them end the wait too: by
  // the user's cancel, or by the time-out counted from the start of the wait.
  const std::uint32_t start = link_.milliseconds();
  long skipped = 0;
  for (;;) {
    if (!atMark) {
      do {
        if (next() < 0) return lost();
        if (++skipped % 1024 == 0) {
          if (link_.cancelRequested()) return ReadResult::Cancelled;
          // With 0 seconds this limit is off, and only a cancel or a missing character ends the
          // search.
          if (seconds > 0 &&
              link_.milliseconds() - start >= static_cast<std::uint32_t>(seconds) * 1000u)
            return ReadResult::TimeOut;
        }
      } while (c != mark);
    }
    atMark = false;
    std::string body;
    // The characters of the header; a mark among them starts again.
    auto take = [&](int count) {
      for (int i = 0; i < count; ++i) {
        if (next() < 0) return false;
        // A mark inside a packet abandons what was gathered so far; atMark makes the outer loop
        // start on the new packet without searching for another mark.
        if (c == mark) {
          atMark = true;
          return false;
        }
        body += static_cast<char>(c);
      }
      return true;
    };
    if (!take(3)) {
      if (atMark) continue;
      return lost();
    }
    const int len = UnChar(static_cast<unsigned char>(body[0]));
    // A send-init and its repetitions always carry the check of type 1.
    const bool init = body[2] == 'S' || body[2] == 'I';
    const int type = init ? 1 : checkType;
    const int checkLength = CheckLength(type);
    int dataLength = 0;
    if (len == 0) {
      if (!take(3)) {
        if (atMark) continue;
        return lost();
      }
      const unsigned header = FoldedSum(std::string_view(body).substr(0, 5));
      if (UnChar(static_cast<unsigned char>(body[5])) != static_cast<int>(header)) {
        // The line for type 1 prints only the values, so empty character views are enough.
        failure = BadCheckLine(
            1, header, "", static_cast<unsigned>(UnChar(static_cast<unsigned char>(body[5]))), "");
        return ReadResult::BadCheck;
      }
      const int x1 = UnChar(static_cast<unsigned char>(body[3]));
      const int x2 = UnChar(static_cast<unsigned char>(body[4]));
      // Undoes BuildPacket's split: 10 * 95 + 53 - 3 gives 1000 data characters.
      dataLength = x1 * 95 + x2 - checkLength;
      if (x1 < 0 || x2 < 0 || x1 > 94 || x2 > 94 || dataLength < 0) continue;
    } else {
      // A LEN too small for SEQ, TYPE and the check, or a character below the space, gives a
      // negative count here.
      dataLength = len - 2 - checkLength;
      if (len > kMaxShortLength || dataLength < 0)
        continue;  // not a packet: look for the next mark
    }
    if (!take(dataLength + checkLength)) {
      if (atMark) continue;
      return lost();
    }
    const std::string_view covered = std::string_view(body).substr(0, body.size() - checkLength);
    const std::string_view received = std::string_view(body).substr(covered.size());
    const unsigned calc = CheckValue(type, covered);
    // Compared as characters, not values: ReceivedValue drops spare bits, so a damaged character
    // could still yield the right number.
    if (CheckChars(type, calc) != received) {
      failure =
          BadCheckLine(type, calc, CheckChars(type, calc), ReceivedValue(type, received), received);
      return ReadResult::BadCheck;
    }
    packet.seq = UnChar(static_cast<unsigned char>(body[1])) & 63;
    packet.type = body[2];
    // Skips LEN, SEQ and TYPE, and in the extended form also the two length characters and the
    // header check.
    packet.data.assign(covered.substr(len == 0 ? 6 : 3));
    return ReadResult::Ok;
  }
}

}  // namespace corvil::kermit
