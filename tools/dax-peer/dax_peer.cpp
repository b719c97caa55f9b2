/*
 * Moves one file over a line of CR-ended text, as sender (SendFile) or receiver (ReceiveFile).
 * Both go through the same stages: a header is accepted, data packets are answered one at a time,
 * and an end marker closes the transfer. DataPacket packs a chunk, encodes it into characters the
 * line can carry and appends a CRC; ReadPacket undoes this in reverse order. Data packets carry no
 * position, so after a lost or unknown answer a synchronisation packet brings both sides to the
 * same byte count. PeerLine splits the incoming bytes into lines and keeps what follows a CR for
 * the next read.
 */
#include "tools/dax-peer/dax_peer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corvil::daxpeer {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::string;  // raw bytes, one char each

constexpr std::size_t kLineMax = 8191;

std::string Hex4(unsigned v) {
  char t[8];
  std::snprintf(t, sizeof t, "%04x", v & 0xFFFFu);
  return t;
}

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// ---- Encodings, as the wire description gives them -------------------

// 3 bytes, 24 bits, 4 characters of 6 bits from 0x20.
std::string SixBit(const Bytes& in) {
  // A short last group is filled with zero bits and still gives 4 characters: the single byte 0x41
  // becomes 0x30 0x30 0x20 0x20. The filling is not marked here; ReadPacket cuts it off by the
  // length field.
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (i + k < in.size() ? static_cast<std::uint8_t>(in[i + k]) : 0u);
    for (int shift = 18; shift >= 0; shift -= 6)
      out += static_cast<char>(0x20 + ((v >> shift) & 0x3F));
  }
  return out;
}

bool UnSixBit(std::string_view text, Bytes& out) {
  for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int c = static_cast<std::uint8_t>(text[i + k]) - 0x20;
      if (c < 0 || c > 63) return false;
      v = v << 6 | static_cast<std::uint32_t>(c);
    }
    for (int shift = 16; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  }
  return true;
}

// 4 bytes: the first 25 bits in the low 5 bits of 5 characters, the low 7
// bits of the last byte as five base-3 digits in bits 5 and 6.
std::string FiveForFour(const Bytes& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
      v = v << 8 | (i + k < in.size() ? static_cast<std::uint8_t>(in[i + k]) : 0u);
    const std::uint32_t top = v >> 7;  // 25 bits
    int rest = static_cast<int>(v & 0x7F);
    int digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = rest % 3;
      rest /= 3;
    }
    // Bits 5 and 6 hold digit + 1, so they are never 0 and every character lies from 0x20 to 0x7F,
    // clear of CR and NUL. Five base-3 digits reach 242, enough for 7 bits: 127 becomes 1, 1, 2,
    // 0, 1.
    for (int k = 0; k < 5; ++k)
      out += static_cast<char>(((top >> (20 - 5 * k)) & 0x1F) | ((digits[k] + 1) << 5));
  }
  return out;
}

bool UnFiveForFour(std::string_view text, Bytes& out) {
  for (std::size_t i = 0; i + 5 <= text.size(); i += 5) {
    std::uint32_t top = 0;
    int rest = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      const int c = static_cast<std::uint8_t>(text[i + k]);
      const int digit = (c >> 5) - 1;
      if (digit < 0 || digit > 2) return false;
      rest = rest * 3 + digit;
      top = top << 5 | static_cast<std::uint32_t>(c & 0x1F);
    }
    if (rest > 127) return false;
    const std::uint32_t v = top << 7 | static_cast<std::uint32_t>(rest);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  }
  return true;
}

// The least frequent value from 1 to 255, the smallest on a tie; never LF
// or CR (0x01 then).
char Escape(const Bytes& in) {
  long count[256] = {};
  for (const char c : in) ++count[static_cast<std::uint8_t>(c)];
  int best = 1;
  // The search starts at 1: ReadLine would drop a NUL escape in the 8-bit form, and Unpack would
  // take the zero filling of a 7-bit group for the start of a run.
  for (int v = 1; v < 256; ++v)
    if (count[v] < count[best]) best = v;
  if (best == 10 || best == 13) best = 1;
  return static_cast<char>(best);
}

// Replaces bytes that would not survive the line: ReadLine ends at CR and drops NUL. The escape
// goes first in the text so that UnDbin8 knows it. It is never NUL, LF or CR, so the order of the
// tests does not matter.
std::string Dbin8(const Bytes& in) {
  const char e = Escape(in);
  std::string out(1, e);
  for (const char c : in) {
    if (c == '\0')
      out += std::string{e, '0'};
    else if (c == '\n')
      out += std::string{e, 'a'};
    else if (c == '\r')
      out += std::string{e, 'd'};
    else if (c == e)
      out += std::string{e, '4'};
    else
      out += c;
  }
  return out;
}

bool UnDbin8(std::string_view text, Bytes& out) {
  if (text.empty()) return true;
  const char e = text[0];
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != e) {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '0':
        out += '\0';
        break;
      case '4':
        out += e;
        break;
      case 'a':
        out += '\n';
        break;
      case 'd':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// Level 5 and above: 'C', the escape, runs of 3 to 251 as escape, byte,
// count - 1; the escape alone as escape, escape, 0. '-' and the block when
// that would be longer than the block plus one.
Bytes Pack(const Bytes& in) {
  const char e = Escape(in);
  Bytes out{'C', e};
  for (std::size_t i = 0; i < in.size();) {
    std::size_t j = i;
    while (j < in.size() && in[j] == in[i] && j - i < 251) ++j;
    const std::size_t run = j - i;
    if (run >= 3) {
      out += std::string{e, in[i], static_cast<char>(run - 1)};
      i = j;
    } else {
      out += in[i] == e ? std::string{e, e, '\0'} : std::string(1, in[i]);
      ++i;
    }
  }
  // Three 'A's would become 5 bytes ('C', 1, 1, 'A', 2) against a limit of 4, so they go out as
  // "-AAA". Five 'A's also give 5 bytes, now under the limit of 6, and stay packed. An empty block
  // becomes '-' alone.
  if (out.size() > in.size() + 1) return "-" + in;
  return out;
}

bool Unpack(const Bytes& in, Bytes& out) {
  if (in.empty()) return false;
  if (in[0] == '-') {
    out += in.substr(1);
    return true;
  }
  if (in[0] != 'C' || in.size() < 2) return false;
  const char e = in[1];
  for (std::size_t i = 2; i < in.size(); ++i) {
    if (in[i] != e) {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size()) return false;
    out.append(static_cast<std::uint8_t>(in[i + 2]) + 1u, in[i + 1]);
    i += 2;
  }
  return true;
}

// Below level 5 with compression: 0xBB, count (2 bytes, low first), byte.
Bytes Runs(const Bytes& in) {
  Bytes out;
  for (std::size_t i = 0; i < in.size();) {
    std::size_t j = i;
    while (j < in.size() && in[j] == in[i] && j - i < 65535) ++j;
    const std::size_t run = j - i;
    // A record is 4 bytes, so it saves from 5 equal bytes on. The byte 0xBB is written as a record
    // even when it stands alone (BB 01 00 BB), because UnRuns takes a bare one for the start of a
    // record. A run of 300 has the count bytes 2C 01.
    if (run >= 5 || in[i] == '\xBB') {
      out += std::string{'\xBB', static_cast<char>(run & 0xFF), static_cast<char>(run >> 8), in[i]};
    } else {
      out.append(run, in[i]);
    }
    i = j;
  }
  return out;
}

bool UnRuns(const Bytes& in, Bytes& out) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\xBB') {
      out += in[i];
      continue;
    }
    if (i + 3 >= in.size()) return false;
    const std::size_t n =
        static_cast<std::uint8_t>(in[i + 1]) | static_cast<std::uint8_t>(in[i + 2]) << 8;
    out.append(n, in[i + 3]);
    i += 3;
  }
  return !out.empty();
}

std::string DataPacket(const Bytes& chunk, int level, bool eightBit, bool compression) {
  Bytes block = chunk;
  if (level >= 5)
    block = Pack(chunk);
  else if (compression)
    block = Runs(chunk);
  char field[8];
  // The length counts the chunk before packing, in hexadecimal from level 5 and in decimal below:
  // 1024 bytes give "0400" or "1024". ReadPacket needs it to drop the zero filling of the 7-bit
  // encodings.
  std::snprintf(field, sizeof field, level >= 5 ? "%04zx" : "%04zu", chunk.size());
  std::string text = field;
  text += eightBit ? Dbin8(block) : level <= 1 ? SixBit(block) : FiveForFour(block);
  return text + Hex4(LineCrc(text));
}

// The bytes of a packet, or false when it is damaged.
bool ReadPacket(const std::string& line, int level, bool eightBit, bool compression, Bytes& out,
                long& length) {
  if (line.size() < 8) return false;
  const std::string body = line.substr(0, line.size() - 4);
  char* end = nullptr;
  const std::string crcText = line.substr(line.size() - 4);
  const unsigned long crc = std::strtoul(crcText.c_str(), &end, 16);
  if (*end != '\0' || crc != LineCrc(body)) return false;
  const std::string field = line.substr(0, 4);
  length = std::strtol(field.c_str(), &end, level >= 5 ? 16 : 10);
  if (*end != '\0' || length < 0 || length > 8191) return false;
  const std::string_view payload = std::string_view(body).substr(4);
  Bytes decoded;
  const bool ok = eightBit     ? UnDbin8(payload, decoded)
                  : level <= 1 ? UnSixBit(payload, decoded)
                               : UnFiveForFour(payload, decoded);
  if (!ok) return false;
  Bytes data;
  if (level >= 5) {
    if (!Unpack(decoded, data)) return false;
  } else if (compression) {
    if (!UnRuns(decoded, data)) return false;
  } else {
    data = decoded;
  }
  // More data than the length is normal: the zero bytes that filled the last encoded group come
  // through the unpacking as plain bytes and are cut off below. Too little means that the packet
  // is bad.
  if (data.size() < static_cast<std::size_t>(length)) return false;
  out = data.substr(0, static_cast<std::size_t>(length));
  return true;
}

std::string SyncPacket(long position) {
  // The blank belongs to the CRC here, as in the acceptance from level 5; in the header it does
  // not. So readers cut 4 characters off this line and 5 off a header.
  const std::string text = "+" + std::to_string(position) + " ";
  return text + Hex4(LineCrc(text));
}

// One character of a packet made another, still a character of the line.
std::string Damaged(std::string packet) {
  const std::size_t at = packet.size() / 2;
  char& c = packet[at];
  c = c == 'A' ? 'B' : 'A';
  return packet;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// After a refusal: a line cut in two by a damaged byte draws two answers,
// and the second must not be taken for the answer to the next line.
void DropLateAnswers(PeerLine& line) {
  std::string late;
  while (line.ReadLine(late, 300)) {
  }
}

}  // namespace

unsigned LineCrc(std::string_view text) {
  unsigned crc = 0;
  for (const char ch : text) {
    crc ^= static_cast<unsigned>(static_cast<std::uint8_t>(ch)) << 8;
    for (int b = 0; b < 8; ++b)
      crc = crc & 0x8000 ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return crc;
}

std::string ListingCrc(std::string_view data) {
  std::uint32_t crc = 0;
  for (const char ch : data) {
    // Bits go lowest first. With a start value of 0 and no inversion at the end this is not the
    // usual CRC-32 of zlib, and NUL bytes at the front leave it at 0.
    crc ^= static_cast<std::uint8_t>(ch);
    for (int b = 0; b < 8; ++b) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  char t[16];
  std::snprintf(t, sizeof t, "%08x", crc);
  return t;
}

bool PeerLine::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PeerLine::ReadLine(std::string& line, int timeoutMs) {
  line.clear();
  const Clock::time_point start = Clock::now();
  for (;;) {
    // Looked for before the clock, so a line already held is returned even when the time-out is 0.
    // One read can bring several lines; the rest waits in pending_ for the next call.
    const std::size_t cr = pending_.find('\r');
    if (cr != std::string::npos) {
      for (std::size_t i = 0; i < cr; ++i)
        if (pending_[i] != '\0') line += pending_[i];
      pending_.erase(0, cr + 1);
      return true;
    }
    const int left = timeoutMs - ElapsedMs(start);
    if (left <= 0) {
      // What came of the line is handed over and forgotten, so its tail, if it comes later, will
      // be read as a line of its own.
      line = pending_;
      pending_.clear();
      return false;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

SendReport SendFile(PeerLine& line, const SendOptions& o) {
  SendReport r;
  char tail[64];
  const std::string third = o.field3.empty() ? [&] {
    char t[16];
    std::snprintf(t, sizeof t, "%08lx", o.date);
    return std::string(t);
  }() : o.field3;
  std::snprintf(tail, sizeof tail, " %03d %02x %d %d", 666, o.level, o.compression ? 1 : 0,
                o.eightBit ? 1 : 0);
  const std::string text = std::to_string(o.data.size()) + " " + o.name + " " + third + tail;
  const std::string header = text + " " + Hex4(LineCrc(text));

  // The header, until the receiver takes it or refuses it.
  std::string reply;
  // Restarted only when a data packet is accepted, so time spent on the header and on
  // synchronising counts against giveUpMs too.
  Clock::time_point progress = Clock::now();
  for (;;) {
    if (ElapsedMs(progress) > o.giveUpMs) {
      r.error = "no answer to the header";
      return r;
    }
    const bool spoil = o.badHeaderCrcFirst && r.headers == 0;
    const std::string sent = spoil ? header.substr(0, header.size() - 4) + "0001" : header;
    if (o.signature || r.headers > 0) line.Write("\r@@!@@\r");
    line.Write(sent + "\r");
    ++r.headers;
    if (!line.ReadLine(reply, o.replyTimeoutMs)) continue;
    // ReceiveFile answers a header with a wrong CRC by a bare CR, which arrives here as an empty
    // line: the header is sent again.
    if (reply.empty()) continue;
    if (StartsWith(reply, "#BREAK#")) {
      r.end = "#BREAK#";
      return r;
    }
    const std::size_t bang = reply.find('!');
    if (bang == std::string::npos) {
      r.error = "header refused: " + reply;
      r.end = reply;
      return r;
    }
    reply.erase(0, bang);
    int level = 0, max = 0;
    unsigned crc = 0;
    long position = 0;
    // A short answer such as "!04" leaves position, max and crc at 0; crc 0 counts as no CRC and
    // is not checked. The full form is "!06 0 3072 " and four hexadecimal digits.
    std::sscanf(reply.c_str() + 1, "%d %ld %d %x", &level, &position, &max, &crc);
    if (crc != 0 && crc != LineCrc(std::string_view(reply).substr(0, reply.size() - 4))) continue;
    r.accepted = true;
    r.resumedAt = position;
    r.receiverMax = max;
    break;
  }
  std::size_t size = o.packetSize;
  if (o.level >= 5 && r.receiverMax > 0 && static_cast<std::size_t>(r.receiverMax) < size)
    size = static_cast<std::size_t>(r.receiverMax);

  // Asks where the receiver stands until it says "!".
  auto synchronise = [&](long position) {
    for (;;) {
      if (ElapsedMs(progress) > o.giveUpMs) return false;
      line.Write(SyncPacket(position) + "\r");
      ++r.syncs;
      if (!line.ReadLine(reply, o.replyTimeoutMs)) continue;
      if (StartsWith(reply, "!")) return true;
      if (StartsWith(reply, "#BREAK#")) return false;
      DropLateAnswers(line);
    }
  };

  long position = r.resumedAt < 0 ? 0 : r.resumedAt;
  long previous = position;
  // Set only by an accepted packet shorter than `size`, so 2048 bytes in packets of 1024 go out as
  // 1024, 1024 and an empty one.
  bool end = false;
  while (!end) {
    // The fault sets are looked up by packets sent, repeats included, so a fault strikes one
    // sending and the repeat has the next number.
    if (o.syncBefore.count(r.packets) && !synchronise(position)) break;
    if (o.rewindBefore.count(r.packets) && position > previous) {
      position = previous;
      if (!synchronise(position)) break;
    }
    const std::size_t at = std::min(static_cast<std::size_t>(position), o.data.size());
    const Bytes chunk = o.data.substr(at, size);
    const std::string packet = DataPacket(chunk, o.level, o.eightBit, o.compression);
    line.Write((o.damage.count(r.packets) ? Damaged(packet) : packet) + "\r");
    ++r.packets;
    const bool answered = line.ReadLine(reply, o.replyTimeoutMs);
    if (ElapsedMs(progress) > o.giveUpMs) {
      r.error = "no progress";
      return r;
    }
    if (answered && StartsWith(reply, "#BREAK#")) {
      r.end = "#BREAK#";
      return r;
    }
    // Only "!" moves the position forward. After "?" the same bytes go again; after silence or an
    // unknown answer it is open whether the packet was stored, so the two sides synchronise first.
    if (answered && StartsWith(reply, "!")) {
      previous = position;
      position += static_cast<long>(chunk.size());
      end = chunk.size() < size;
      progress = Clock::now();
      if (o.stopAfter >= 0 && position >= o.stopAfter) {
        r.error = "stopped as asked";
        return r;
      }
    } else if (answered && StartsWith(reply, "?")) {
      ++r.rejected;
      DropLateAnswers(line);
    } else if (!synchronise(position)) {
      break;
    }
  }
  // Also reached when a synchronisation failed. The marker goes out at most five times, until an
  // answer starts with "#".
  for (int tries = 0; tries < 5; ++tries) {
    line.Write("@@!@@\r");
    if (!line.ReadLine(reply, o.replyTimeoutMs)) continue;
    if (StartsWith(reply, "#")) {
      r.end = StartsWith(reply, "#BREAK#") ? "#BREAK#" : reply;
      return r;
    }
  }
  r.error = "no answer to the end";
  return r;
}

ReceiveReport ReceiveFile(PeerLine& line, const ReceiveOptions& o) {
  ReceiveReport r;
  std::string text;
  // The header: a line that starts with a digit.
  for (;;) {
    if (!line.ReadLine(text, o.timeoutMs)) {
      r.error = "no header";
      return r;
    }
    if (text.empty() || text == "@@!@@" || text[0] < '0' || text[0] > '9') continue;
    ++r.headers;
    // Each buffer is as long as the line plus a NUL, so %s cannot run past it.
    std::string name(text.size() + 1, '\0'), third(text.size() + 1, '\0');
    int mode = 0, level = 0, compression = 0, eightBit = 0;
    unsigned crc = 0;
    const int n = std::sscanf(text.c_str(), "%ld %s %s %d %d %d %d %x", &r.size, name.data(),
                              third.data(), &mode, &level, &compression, &eightBit, &crc);
    if (n < 2) continue;
    // Five characters come off because the header's CRC leaves out the blank before it. A missing
    // CRC reads as 0 and is let through. The bare CR makes SendFile repeat the header.
    if (r.headers <= o.emptyHeaderReplies ||
        (crc != 0 && text.size() > 5 &&
         crc != LineCrc(std::string_view(text).substr(0, text.size() - 5)))) {
      line.Write("\r");
      continue;
    }
    r.name = name.c_str();
    r.level = level;
    r.eightBit = eightBit != 0;
    break;
  }
  char answer[64];
  if (r.level < 5) {
    if (o.resumeAt > 0)
      std::snprintf(answer, sizeof answer, "!%02d %ld", r.level, o.resumeAt);
    else
      std::snprintf(answer, sizeof answer, "!%02d", r.level);
    line.Write(std::string(answer) + "\r");
  } else {
    std::snprintf(answer, sizeof answer, "!%02d %ld %d ", 6, o.resumeAt, o.maxPacket);
    line.Write(answer + Hex4(LineCrc(answer)) + "\r");
  }
  std::size_t packets = 0;
  for (;;) {
    if (!line.ReadLine(text, o.timeoutMs)) {
      r.error = "the sender went silent";
      return r;
    }
    if (text.empty()) continue;
    if (StartsWith(text, "#BREAK#")) {
      r.error = "the sender broke off";
      return r;
    }
    if (text[0] == '+') {
      long position = 0;
      unsigned crc = 0;
      const bool parsed = std::sscanf(text.c_str() + 1, "%ld %x", &position, &crc) == 2;
      ++r.syncs;
      const long have = o.resumeAt + static_cast<long>(r.data.size());
      if (!parsed ||
          (r.level > 5 && crc != LineCrc(std::string_view(text).substr(0, text.size() - 4)))) {
        line.Write("/H\r");
      } else if (position > have || position < o.resumeAt) {
        line.Write("#BREAK#\r");
        r.error = "synchronisation beyond the data";
        return r;
      } else {
        // After "/" a packet was stored but the sender did not move on, so it names the old
        // position and sends the packet again; cutting back here keeps the bytes from standing
        // twice. Resumed at 1000 with 2048 bytes held, position 2024 keeps 1024.
        r.data.resize(static_cast<std::size_t>(position - o.resumeAt));
        line.Write("!H\r");
      }
      continue;
    }
    if (StartsWith(text, "@@!@@")) {
      line.Write("#H\r");
      r.complete = o.resumeAt + static_cast<long>(r.data.size()) == r.size;
      return r;
    }
    Bytes data;
    long length = 0;
    if (!ReadPacket(text, r.level, r.eightBit, false, data, length)) {
      ++r.rejected;
      line.Write("?H\r");
      continue;
    }
    // `packets` counts only those that passed ReadPacket: a damaged one uses up no answer of the
    // string.
    const char how = packets < o.answers.size() ? o.answers[packets] : '!';
    ++packets;
    r.lengths.push_back(length);
    if (how == '?') {
      ++r.rejected;
      line.Write("?H\r");
      continue;
    }
    // Bytes beyond the announced size are dropped. The room is negative when resumeAt lies past
    // the size, hence the lower limit of 0.
    const long room = r.size - o.resumeAt - static_cast<long>(r.data.size());
    r.data += data.substr(0, static_cast<std::size_t>(std::max(0L, std::min(room, length))));
    line.Write(how == '/' ? "/H\r" : "!H\r");
  }
}

}  // namespace corvil::daxpeer
