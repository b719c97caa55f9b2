// The demo service's side of WebSocket: the handshake's accept key, frames
// out, and the reader of a client's masked frames in any pieces.
#include "tools/demo-service/websocket.h"

#include <gtest/gtest.h>

namespace corvil::demo::ws {
namespace {

// A client frame: masked with `key`, as every client must.
std::string ClientFrame(uint8_t first, std::string_view payload, uint32_t key = 0x37FA213D) {
  // The first byte goes in whole: its top bit marks a final frame and its low four bits are the
  // opcode, so 0x01 opens a text message in fragments and 0x80 finishes it.
  std::string f(1, static_cast<char>(first));
  const uint64_t n = payload.size();
  // The 0x80 bit beside the length says a mask follows. Lengths from 126 up put an escape there
  // and the true length after it, high byte first: 70000 goes out as 127, then 00 00 00 00 00 01
  // 11 70.
  if (n < 126) {
    f += static_cast<char>(0x80 | n);
  } else if (n <= 0xFFFF) {
    f += static_cast<char>(0x80 | 126);
    f += static_cast<char>(n >> 8);
    f += static_cast<char>(n);
  } else {
    f += static_cast<char>(0x80 | 127);
    for (int i = 7; i >= 0; --i) f += static_cast<char>(n >> (8 * i));
  }
  // The mask bytes are the key from its high byte down, and the XOR must use them in that same
  // order. With the default key "hi" becomes 0x68 ^ 0x37, 0x69 ^ 0xFA, or 5F 93.
  const char mask[4] = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                        static_cast<char>(key >> 8), static_cast<char>(key)};
  f.append(mask, 4);
  for (size_t i = 0; i < payload.size(); ++i) f += static_cast<char>(payload[i] ^ mask[i % 4]);
  return f;
}

TEST(WebSocketHandshake, AnswersWithTheAcceptKeyOrRefuses) {
  // The example of the protocol's own description.
  const std::string reply = HandshakeReply(
      "GET /chat HTTP/1.1\r\nHost: server.example.com\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
      "Sec-WebSocket-Version: 13\r\n\r\n");
  EXPECT_EQ(reply.rfind("HTTP/1.1 101 ", 0), 0u) << reply;
  EXPECT_NE(reply.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"),
            std::string::npos);
  EXPECT_EQ(HandshakeReply("GET / HTTP/1.1\r\nHost: x\r\n\r\n").rfind("HTTP/1.1 400 ", 0), 0u);
}

TEST(WebSocketFrames, LengthsOfEveryForm) {
  // The sizes lie on both sides of each change of form. Frames from the service carry no mask, so
  // the header is 2, 4 or 10 bytes.
  for (const size_t n : {size_t{0}, size_t{125}, size_t{126}, size_t{65535}, size_t{65536}}) {
    const std::string f = Frame(Binary, std::string(n, 'x'));
    const size_t header = n < 126 ? 2 : n <= 0xFFFF ? 4 : 10;
    EXPECT_EQ(f.size(), header + n) << n;
    EXPECT_EQ(static_cast<uint8_t>(f[0]), 0x82) << n;
  }
  // The argument is Latin-1 and the frame holds UTF-8: E9 becomes C3 A9, which makes the payload
  // three bytes.
  EXPECT_EQ(TextFrame("\x0c\xe9"), std::string("\x81\x03\x0c\xc3\xa9"));
}

TEST(WebSocketFrames, TheReaderTakesFramesInAnyPieces) {
  // Text comes back as Latin-1 and joins the binary data in order; the ping between them only adds
  // a pong to the reply.
  const std::string stream = ClientFrame(0x82, "\x13\x41") + ClientFrame(0x89, "hi") +
                             ClientFrame(0x01, "\xc3\xa9t") + ClientFrame(0x80, "\xc3\xa9") +
                             ClientFrame(0x82, std::string(70000, 'z'));
  // Pieces of one byte split every header, mask and UTF-8 pair; the last size hands over all five
  // frames in a single call.
  for (const size_t piece : {size_t{1}, size_t{3}, size_t{1000}, stream.size()}) {
    SCOPED_TRACE(piece);
    FrameReader reader;
    FrameReader::Output out;
    for (size_t at = 0; at < stream.size(); at += piece)
      reader.Feed(std::string_view(stream).substr(at, piece), out);
    EXPECT_EQ(out.data, "\x13\x41\xe9t\xe9" + std::string(70000, 'z'));
    EXPECT_EQ(out.reply, Frame(Pong, "hi"));
    EXPECT_FALSE(out.closed);
  }
}

TEST(WebSocketFrames, CloseAndProtocolErrorsEndTheVisit) {
  struct Case {
    const char* name;
    std::string frame;
    uint16_t code;
  };
  // The "a" stands apart because \x01a would be read as one hex escape.
  const std::string unmasked = std::string("\x82\x01", 2) + "a";
  const Case cases[] = {
      {"close", ClientFrame(0x88, std::string("\x03\xe8", 2)), 1000},
      {"unmasked", unmasked, 1002},
      {"bad opcode", ClientFrame(0x83, "a"), 1002},
      {"long ping", ClientFrame(0x89, std::string(126, 'p')), 1002},
      {"too large", ClientFrame(0x82, std::string(2000, 'a')), 1009},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader reader(1000);
    FrameReader::Output out;
    // The good frame behind the faulty one arrives in the same call and must leave no data.
    reader.Feed(c.frame + ClientFrame(0x82, "after"), out);
    EXPECT_TRUE(out.closed);
    EXPECT_EQ(out.data, "");
    // A close payload is the code, high byte first: 1002 is 03 EA.
    const char code[2] = {static_cast<char>(c.code >> 8), static_cast<char>(c.code)};
    EXPECT_EQ(out.reply, Frame(Close, std::string_view(code, 2)));
  }
}

}  // namespace
}  // namespace corvil::demo::ws
