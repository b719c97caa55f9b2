// The server side of WebSocket, for visits from a WebSocket line: the
// opening handshake, frames out, and a reader of the client's frames. No
// I/O here: the server feeds what it reads and sends what comes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvil::demo::ws {

enum Opcode : uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// The answer to a client's opening request (everything up to its blank
// line): "101 Switching Protocols" with the accept key, or a "400" reply
// when the request is not a WebSocket upgrade.
std::string HandshakeReply(std::string_view request);

// A frame as the server sends it (never masked).
std::string Frame(Opcode opcode, std::string_view payload);
// A text frame carrying `bytes`, each byte the character of the same code.
std::string TextFrame(std::string_view bytes);

// The client's frames turned back into the bytes of the stream. Text frames
// give each character as the byte of the same code (characters above U+00FF
// are dropped); pings are answered; a close is answered and ends the visit;
// a frame above `max_frame` bytes, an unmasked frame or a bad opcode ends it
// with a protocol error.
class FrameReader {
 public:
  explicit FrameReader(uint64_t max_frame = 1u << 20) : max_frame_(max_frame) {}

  struct Output {
    std::string data;   // stream bytes
    std::string reply;  // frames to send back at once (pong, close)
    bool closed = false;
  };
  void Feed(std::string_view raw, Output& out);
  bool closed() const { return closed_; }

 private:
  void Finish(Output& out, uint16_t code);
  void Deliver(Output& out);

  uint64_t max_frame_;
  std::string header_;  // the current frame's header so far
  std::string payload_;
  uint64_t need_ = 0;  // payload bytes still to come
  bool in_payload_ = false;
  uint8_t opcode_ = 0;
  uint8_t message_opcode_ = 0;  // of a fragmented message
  uint8_t mask_[4] = {};
  bool closed_ = false;
};

}  // namespace corvil::demo::ws
