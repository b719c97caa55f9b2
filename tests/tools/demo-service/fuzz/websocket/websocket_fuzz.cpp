// libFuzzer entry for the demo service's reader of a client's WebSocket
// frames. The first input byte chooses the largest frame (bit 7 set: bits
// 0-6 bytes, else the service's own limit) and how the rest is cut when it
// is fed a second time (the seed of the piece lengths); the rest is what
// the client sends.
//
// Checked: the stream bytes never pass the payloads of the data frames
// received whole before a close; the reader is closed once a close frame
// or a frame it refuses came, and then gives nothing more for any input;
// the answers are server frames (unmasked pongs, a close at the end only);
// fed whole, byte by byte, or in pieces, the output is the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/fuzz_support.h"
#include "tools/demo-service/websocket.h"

namespace {

using corvil::fuzz::Fail;
namespace ws = corvil::demo::ws;

struct Model {
  uint64_t payload = 0;  // of the data frames received whole
  bool ends = false;     // a close, or a frame the reader must refuse
};

// The frames of the input as the protocol reads them, without unmasking.
Model Expect(std::string_view raw, uint64_t max_frame) {
  Model m;
  size_t at = 0;
  while (at + 2 <= raw.size()) {
    const auto b0 = static_cast<uint8_t>(raw[at]), b1 = static_cast<uint8_t>(raw[at + 1]);
    if ((b1 & 0x80) == 0) return m.ends = true, m;
    const uint8_t len7 = b1 & 0x7F;
    const size_t head = 2 + (len7 == 126 ? 2 : len7 == 127 ? 8 : 0) + 4;
    if (at + head > raw.size()) return m;
    uint64_t n = len7;
    if (len7 >= 126) {
      n = 0;
      for (size_t i = at + 2; i < at + head - 4; ++i) n = n << 8 | static_cast<uint8_t>(raw[i]);
    }
    const uint8_t opcode = b0 & 0x0F;
    const bool control = opcode >= ws::Close;
    if ((opcode > ws::Binary && opcode < ws::Close) || opcode > ws::Pong || (control && n > 125) ||
        n > max_frame)
      return m.ends = true, m;
    if (n > raw.size() - at - head) return m;
    at += head + static_cast<size_t>(n);
    if (opcode == ws::Close) return m.ends = true, m;
    if (!control) m.payload += n;
  }
  return m;
}

void CheckReplies(std::string_view reply, bool closed) {
  size_t at = 0;
  bool close_seen = false;
  while (at < reply.size()) {
    if (close_seen) Fail("an answer after the close");
    if (reply.size() - at < 2) Fail("a cut answer");
    const auto b0 = static_cast<uint8_t>(reply[at]), b1 = static_cast<uint8_t>(reply[at + 1]);
    if (b1 & 0x80) Fail("a masked answer");
    if ((b0 & 0x0F) != ws::Pong && (b0 & 0x0F) != ws::Close)
      Fail("an answer that is neither pong nor close");
    if ((b1 & 0x7F) > 125) Fail("a control frame above 125 bytes");
    close_seen = (b0 & 0x0F) == ws::Close;
    if (close_seen && (b1 & 0x7F) != 2) Fail("a close without its status code");
    at += 2 + (b1 & 0x7F);
  }
  if (at != reply.size()) Fail("a cut answer");
  if (close_seen != closed) Fail("closed without a close answer, or the reverse");
}

ws::FrameReader::Output Run(std::string_view raw, uint64_t max_frame, uint32_t cut_seed,
                            bool& closed) {
  ws::FrameReader reader(max_frame);
  ws::FrameReader::Output out;
  uint32_t rng = cut_seed;
  for (size_t at = 0; at < raw.size();) {
    size_t piece = raw.size() - at;
    if (cut_seed != 0) {
      rng = rng * 1103515245u + 12345u;
      piece = std::min<size_t>(piece, cut_seed == 1 ? 1 : 1 + (rng >> 16) % 23);
    }
    reader.Feed(raw.substr(at, piece), out);
    at += piece;
  }
  closed = reader.closed();
  if (out.closed != closed) Fail("the output and the reader disagree on the close");
  if (closed) {
    const ws::FrameReader::Output before = out;
    reader.Feed(raw.empty() ? std::string_view("\x81\x80\0\0\0\0", 6) : raw, out);
    if (out.data != before.data || out.reply != before.reply) Fail("output after the close");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint64_t max_frame = data[0] & 0x80 ? data[0] & 0x7F : 1u << 20;
  const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
  bool closed = false;
  const ws::FrameReader::Output whole = Run(raw, max_frame, 0, closed);
  const Model m = Expect(raw, max_frame);
  if (whole.data.size() > m.payload)
    Fail("stream bytes " + std::to_string(whole.data.size()) + " beyond payloads of " +
         std::to_string(m.payload));
  if (closed != m.ends)
    Fail(closed ? "closed without a close" : "a close that does not end the visit");
  CheckReplies(whole.reply, closed);
  for (uint32_t seed : {1u, 2u + (data[0] & 0x7Fu)}) {
    bool cut_closed = false;
    const ws::FrameReader::Output cut = Run(raw, max_frame, seed, cut_closed);
    if (cut.data != whole.data || cut.reply != whole.reply || cut_closed != closed)
      Fail("a cut of the input changes the output");
  }
  return 0;
}
