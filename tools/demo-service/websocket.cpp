#include "tools/demo-service/websocket.h"

#include <array>
#include <cstring>

namespace corvil::demo::ws {
namespace {

// SHA-1, for the handshake's accept key only.
std::array<uint8_t, 20> Sha1(std::string_view text) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string m(text);
  const uint64_t bits = static_cast<uint64_t>(text.size()) * 8;
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  for (int i = 7; i >= 0; --i) m += static_cast<char>(bits >> (8 * i));
  auto rotl = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
  for (size_t block = 0; block < m.size(); block += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = static_cast<uint32_t>(static_cast<uint8_t>(m[block + 4 * i])) << 24 |
             static_cast<uint32_t>(static_cast<uint8_t>(m[block + 4 * i + 1])) << 16 |
             static_cast<uint32_t>(static_cast<uint8_t>(m[block + 4 * i + 2])) << 8 |
             static_cast<uint8_t>(m[block + 4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      const uint32_t f = i < 20   ? (b & c) | (~b & d)
                         : i < 40 ? b ^ c ^ d
                         : i < 60 ? (b & c) | (b & d) | (c & d)
                                  : b ^ c ^ d;
      const uint32_t k = i < 20   ? 0x5A827999
                         : i < 40 ? 0x6ED9EBA1
                         : i < 60 ? 0x8F1BBCDC
                                  : 0xCA62C1D6;
      const uint32_t t = rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::array<uint8_t, 20> out{};
  for (int i = 0; i < 20; ++i) out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

std::string Base64(const uint8_t* p, size_t n) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < n; i += 3) {
    const uint32_t v = static_cast<uint32_t>(p[i]) << 16 | (i + 1 < n ? p[i + 1] << 8 : 0) |
                       (i + 2 < n ? p[i + 2] : 0);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < n ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < n ? kDigits[v & 63] : '=';
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of header `name` (any case) in `request`, trimmed; none if absent.
std::optional<std::string> Header(std::string_view request, std::string_view name) {
  size_t at = request.find("\r\n");
  while (at != std::string_view::npos && at + 2 < request.size()) {
    const size_t start = at + 2;
    const size_t end = request.find("\r\n", start);
    const std::string_view line = request.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon == name.size()) {
      bool same = true;
      for (size_t i = 0; i < colon && same; ++i) same = Lower(line[i]) == Lower(name[i]);
      if (same) {
        std::string_view v = line.substr(colon + 1);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        return std::string(v);
      }
    }
    at = end;
  }
  return std::nullopt;
}

bool HasToken(const std::string& value, std::string_view token) {
  std::string lower;
  for (char c : value) lower += Lower(c);
  return lower.find(token) != std::string::npos;
}

void AppendUtf8(std::string& out, uint8_t byte) {
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else {
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
}

// A text payload back to bytes: each character of U+0000 to U+00FF its byte.
void Utf8ToBytes(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
      const uint32_t c = (b & 0x1Fu) << 6 | (static_cast<uint8_t>(text[i + 1]) & 0x3Fu);
      if (c <= 0xFF) out += static_cast<char>(c);
      i += 2;
    } else {
      ++i;
      while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
    }
  }
}

}  // namespace

std::string HandshakeReply(std::string_view request) {
  const std::optional<std::string> key = Header(request, "Sec-WebSocket-Key");
  const std::optional<std::string> upgrade = Header(request, "Upgrade");
  if (request.substr(0, 4) != "GET " || !key || key->empty() || !upgrade ||
      !HasToken(*upgrade, "websocket"))
    return "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  const auto digest = Sha1(*key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: " +
         Base64(digest.data(), digest.size()) + "\r\n\r\n";
}

std::string Frame(Opcode opcode, std::string_view payload) {
  std::string f;
  f += static_cast<char>(0x80 | opcode);
  const uint64_t n = payload.size();
  if (n < 126) {
    f += static_cast<char>(n);
  } else if (n <= 0xFFFF) {
    f += static_cast<char>(126);
    f += static_cast<char>(n >> 8);
    f += static_cast<char>(n);
  } else {
    f += static_cast<char>(127);
    for (int i = 7; i >= 0; --i) f += static_cast<char>(n >> (8 * i));
  }
  f += payload;
  return f;
}

std::string TextFrame(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(text, static_cast<uint8_t>(c));
  return Frame(Text, text);
}

void FrameReader::Finish(Output& out, uint16_t code) {
  const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
  out.reply += Frame(Close, std::string_view(payload, 2));
  out.closed = closed_ = true;
}

void FrameReader::Deliver(Output& out) {
  switch (opcode_) {
    case Ping:
      out.reply += Frame(Pong, payload_);
      break;
    case Close:
      Finish(out, 1000);
      break;
    case Pong:
      break;
    default: {
      const uint8_t kind = opcode_ == Continuation ? message_opcode_ : opcode_;
      if (kind == Text)
        Utf8ToBytes(payload_, out.data);
      else
        out.data += payload_;
    }
  }
  payload_.clear();
}

void FrameReader::Feed(std::string_view raw, Output& out) {
  while (!raw.empty() && !closed_) {
    if (!in_payload_) {
      header_ += raw.front();
      raw.remove_prefix(1);
      if (header_.size() < 2) continue;
      const auto b0 = static_cast<uint8_t>(header_[0]), b1 = static_cast<uint8_t>(header_[1]);
      const uint8_t len7 = b1 & 0x7F;
      const size_t want = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0) + 4;
      if ((b1 & 0x80) == 0) return Finish(out, 1002);  // clients always mask
      if (header_.size() < want) continue;
      uint64_t n = len7;
      if (len7 >= 126) {
        n = 0;
        for (size_t i = 2; i < want - 4; ++i) n = n << 8 | static_cast<uint8_t>(header_[i]);
      }
      opcode_ = b0 & 0x0F;
      const bool control = opcode_ >= Close;
      if ((opcode_ > Binary && opcode_ < Close) || opcode_ > Pong || (control && n > 125))
        return Finish(out, 1002);
      if (n > max_frame_) return Finish(out, 1009);
      if (!control && opcode_ != Continuation) message_opcode_ = opcode_;
      std::memcpy(mask_, header_.data() + want - 4, 4);
      header_.clear();
      need_ = n;
      in_payload_ = true;
      payload_.clear();
    }
    const size_t take = static_cast<size_t>(std::min<uint64_t>(need_, raw.size()));
    const size_t done = payload_.size();
    payload_.append(raw.data(), take);
    for (size_t i = 0; i < take; ++i)
      payload_[done + i] = static_cast<char>(payload_[done + i] ^ mask_[(done + i) % 4]);
    raw.remove_prefix(take);
    need_ -= take;
    if (need_ == 0) {
      in_payload_ = false;
      Deliver(out);
    }
  }
}

}  // namespace corvil::demo::ws
