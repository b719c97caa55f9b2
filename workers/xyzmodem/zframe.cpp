#include "workers/xyzmodem/zframe.h"

#include <algorithm>
#include <array>

#include "workers/xyzmodem/crc.h"

namespace corvil::xyzmodem::z {
namespace {

constexpr std::array<bool, 256> makeEscapeTable() {
  std::array<bool, 256> t{};
  for (std::uint8_t c : {0x18, 0x10, 0x11, 0x13, 0x90, 0x91, 0x93}) t[c] = true;
  return t;
}
constexpr auto kEscape = makeEscapeTable();

// Bytes that stand for themselves in received data: all but ZDLE and the
// flow-control characters the line may have added.
constexpr std::array<bool, 256> makePlainTable() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = true;
  for (std::uint8_t c : {0x18, 0x11, 0x13, 0x91, 0x93}) t[c] = false;
  return t;
}
constexpr auto kPlain = makePlainTable();

bool isFlowControl(int c) {
  return c == XON || c == XOFF || c == (XON | 0x80) || c == (XOFF | 0x80);
}

const char kHex[] = "0123456789abcdef";

// Results of reading one ZDLE-decoded byte, besides 0..255 and the Channel's
// negative codes.
constexpr int kGotEnd = 0x100;  // | the ZCRCx byte
constexpr int kGotCan = 0x200;
constexpr int kBadEscape = -3;

int zdlRead(Channel& ch, int tenths) {
  int c;
  for (;;) {
    c = ch.get(tenths);
    if (c < 0 || (c & 0x60)) return c;  // most bytes: not a control character
    if (c == ZDLE) break;
    if (!isFlowControl(c)) return c;
  }
  int cans = 1;  // the ZDLE itself
  for (;;) {
    c = ch.get(tenths);
    if (c < 0) return c;
    if (c == CAN) {
      if (++cans >= 5) return kGotCan;
      continue;
    }
    switch (c) {
      case ZCRCE:
      case ZCRCG:
      case ZCRCQ:
      case ZCRCW:
        return kGotEnd | c;
      case ZRUB0:
        return 0x7F;
      case ZRUB1:
        return 0xFF;
      default:
        if (isFlowControl(c)) continue;
        if ((c & 0x60) == 0x40) return c ^ 0x40;
        return kBadEscape;
    }
  }
}

Status statusOf(int c) {
  return c == Channel::kAborted   ? Status::Aborted
         : c == Channel::kTimeout ? Status::Timeout
                                  : Status::BadCrc;
}

int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Status readHexBody(Channel& ch, int tenths, std::uint8_t (&body)[7]) {
  for (std::uint8_t& byte : body) {
    int digits[2];
    for (int& d : digits) {
      int c;
      do c = ch.get(tenths);
      while (c >= 0 && isFlowControl(c));
      if (c < 0) return statusOf(c);
      if ((d = hexValue(c)) < 0) return Status::BadCrc;
    }
    byte = static_cast<std::uint8_t>(digits[0] << 4 | digits[1]);
  }
  return crc16(body, 7) == 0 ? Status::Ok : Status::BadCrc;
}

Status readBinaryBody(Channel& ch, int tenths, std::uint8_t* body, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    int c = zdlRead(ch, tenths);
    if (c == kGotCan) return Status::Cancelled;
    if (c < 0) return statusOf(c);
    if (c > 0xFF) return Status::BadCrc;
    body[i] = static_cast<std::uint8_t>(c);
  }
  return Status::Ok;
}

}  // namespace

void Encoder::escaped(std::uint8_t c) {
  if (kEscape[c] || ((c & 0x7F) == '\r' && last_ == '@')) {
    raw(ZDLE);
    raw(c ^ 0x40);
  } else {
    raw(c);
  }
}

void Encoder::escapedRun(const std::uint8_t* data, std::size_t n) {
  std::size_t start = out_.size();
  out_.resize(start + 2 * n);
  std::uint8_t* p = out_.data() + start;
  std::uint8_t last = last_;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t c = data[i];
    if (kEscape[c] || ((c & 0x7F) == '\r' && last == '@')) {
      *p++ = ZDLE;
      *p++ = c ^ 0x40;
      last = c ^ 0x40;
    } else {
      *p++ = c;
      last = c;
    }
  }
  out_.resize(static_cast<std::size_t>(p - out_.data()));
  last_ = last;
}

void Encoder::hexHeader(const Header& h) {
  raw(ZPAD);
  raw(ZPAD);
  raw(ZDLE);
  raw(ZHEX);
  std::uint8_t body[7] = {h.type, h.b[0], h.b[1], h.b[2], h.b[3]};
  std::uint16_t crc = crc16(body, 5);
  body[5] = static_cast<std::uint8_t>(crc >> 8);
  body[6] = static_cast<std::uint8_t>(crc);
  for (std::uint8_t c : body) {
    raw(kHex[c >> 4]);
    raw(kHex[c & 15]);
  }
  raw('\r');
  raw('\n' | 0x80);
  // The receiver may have been stopped by an XOFF; these two end an exchange.
  if (h.type != ZACK && h.type != ZFIN) raw(XON);
}

void Encoder::binHeader(const Header& h, bool crc32) {
  raw(ZPAD);
  raw(ZDLE);
  raw(crc32 ? ZBIN32 : ZBIN);
  std::uint8_t body[5] = {h.type, h.b[0], h.b[1], h.b[2], h.b[3]};
  for (std::uint8_t c : body) escaped(c);
  if (crc32) {
    std::uint32_t crc = ~crc32Update(kCrc32Start, body, 5);
    for (int i = 0; i < 4; ++i) escaped(static_cast<std::uint8_t>(crc >> (8 * i)));
  } else {
    std::uint16_t crc = crc16(body, 5);
    escaped(static_cast<std::uint8_t>(crc >> 8));
    escaped(static_cast<std::uint8_t>(crc));
  }
}

void Encoder::subpacket(const std::uint8_t* data, std::size_t n, std::uint8_t end, bool crc32) {
  escapedRun(data, n);
  raw(ZDLE);
  raw(end);
  if (crc32) {
    std::uint32_t crc = ~crc32Byte(crc32Update(kCrc32Start, data, n), end);
    for (int i = 0; i < 4; ++i) escaped(static_cast<std::uint8_t>(crc >> (8 * i)));
  } else {
    std::uint16_t crc = crc16Byte(crc16(data, n), end);
    escaped(static_cast<std::uint8_t>(crc >> 8));
    escaped(static_cast<std::uint8_t>(crc));
  }
  if (end == ZCRCW) raw(XON);
}

Status readHeader(Channel& ch, int tenths, long garbageAllowance, Header& h, bool& crc32) {
  long garbage = 0;
  int cans = 0;
  enum { Idle, Pad, Dle } state = Idle;
  for (;;) {
    int c = ch.get(tenths);
    if (c < 0) return statusOf(c);
    if (isFlowControl(c)) continue;
    cans = c == CAN ? cans + 1 : 0;
    if (cans >= 5) return Status::Cancelled;
    if (state == Dle && (c == ZBIN || c == ZHEX || c == ZBIN32)) {
      Status st;
      std::uint8_t body[9];
      if (c == ZHEX) {
        std::uint8_t hex[7];
        st = readHexBody(ch, tenths, hex);
        std::copy(hex, hex + 5, body);
      } else {
        std::size_t n = c == ZBIN32 ? 9 : 7;
        st = readBinaryBody(ch, tenths, body, n);
        if (st == Status::Ok) {
          bool good = c == ZBIN32 ? crc32Update(kCrc32Start, body, 9) == kCrc32Residue
                                  : crc16(body, 7) == 0;
          if (!good) st = Status::BadCrc;
        }
      }
      if (st != Status::Ok) return st;
      h.type = body[0];
      std::copy(body + 1, body + 5, h.b);
      crc32 = c == ZBIN32;
      return Status::Ok;
    }
    if (c == ZPAD) {
      state = Pad;
      continue;
    }
    if (state == Pad && c == ZDLE) {
      state = Dle;
      continue;
    }
    state = Idle;
    if (++garbage > garbageAllowance) {
      ch.log("\tZMODEM Garbage count exceeded\r\n");
      return Status::Garbage;
    }
  }
}

Status readSubpacket(Channel& ch, int tenths, bool crc32, std::size_t max,
                     std::vector<std::uint8_t>& data, std::uint8_t& end) {
  data.resize(max);
  std::uint8_t* out = data.data();
  std::size_t n = 0;
  for (;;) {
    // Most bytes stand for themselves: take the run of them that is
    // already there at once.
    const std::uint8_t* run;
    std::size_t avail = std::min(ch.buffered(run), max - n), k = 0;
    while (k < avail && kPlain[run[k]]) ++k;
    std::copy(run, run + k, out + n);
    n += k;
    ch.consume(k);
    int c = ch.get(tenths);
    if (c >= 0 && kPlain[c]) {
      if (n >= max) {
        data.resize(n);
        return Status::TooLong;
      }
      out[n++] = static_cast<std::uint8_t>(c);
      continue;
    }
    if (c >= 0) {
      ch.unget(c);
      c = zdlRead(ch, tenths);
    }
    if (c >= 0 && c <= 0xFF) {
      if (n >= max) {
        data.resize(n);
        return Status::TooLong;
      }
      out[n++] = static_cast<std::uint8_t>(c);
      continue;
    }
    data.resize(n);
    if (c == kGotCan) return Status::Cancelled;
    if (c < 0) return statusOf(c);
    end = static_cast<std::uint8_t>(c & 0xFF);
    std::uint8_t check[4];
    Status st = readBinaryBody(ch, tenths, check, crc32 ? 4 : 2);
    if (st != Status::Ok) return st;
    bool good;
    if (crc32) {
      std::uint32_t crc = crc32Byte(crc32Update(kCrc32Start, data.data(), n), end);
      good = crc32Update(crc, check, 4) == kCrc32Residue;
    } else {
      std::uint16_t crc = crc16Byte(crc16(data.data(), n), end);
      good = crc16(check, 2, crc) == 0;
    }
    return good ? Status::Ok : Status::BadCrc;
  }
}

}  // namespace corvil::xyzmodem::z
