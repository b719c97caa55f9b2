#include "shell/platform/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvil::platform {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240,
                  NOP = 241;
constexpr uint8_t BINARY = 0, ECHO = 1, SGA = 3, TTYPE = 24, NAWS = 31;

struct Decoded {
  Bytes data, reply;
};
Decoded Feed(TelnetCodec& c, const Bytes& in) {
  Decoded d;
  c.Decode(in.data(), in.size(), d.data, d.reply);
  return d;
}

TEST(TelnetCodec, OffersBinaryAndSuppressGoAhead) {
  TelnetCodec c;
  EXPECT_EQ(c.Greeting(),
            (Bytes{IAC, WILL, BINARY, IAC, DO, BINARY, IAC, WILL, SGA, IAC, DO, SGA}));
  // The peer's acknowledgements are not answered again.
  const Decoded d = Feed(c, {IAC, DO, BINARY, IAC, WILL, BINARY, IAC, DO, SGA, IAC, WILL, SGA});
  EXPECT_TRUE(d.reply.empty());
  EXPECT_TRUE(d.data.empty());
  EXPECT_TRUE(c.binary_in());
  EXPECT_TRUE(c.binary_out());
}

TEST(TelnetCodec, AnswersRequests) {
  struct Case {
    Bytes in;
    Bytes reply;
  } cases[] = {
      {{IAC, DO, ECHO}, {IAC, WONT, ECHO}},
      {{IAC, WILL, ECHO}, {IAC, DONT, ECHO}},
      {{IAC, DO, NAWS, IAC, WILL, TTYPE}, {IAC, WONT, NAWS, IAC, DONT, TTYPE}},
      {{IAC, WONT, ECHO, IAC, DONT, NAWS}, {}},            // already off: nothing to say
      {{IAC, DO, BINARY}, {IAC, WILL, BINARY}},            // asked first by the peer
      {{IAC, WILL, SGA, IAC, WILL, SGA}, {IAC, DO, SGA}},  // answered once
  };
  for (const Case& k : cases) {
    TelnetCodec c;
    EXPECT_EQ(Feed(c, k.in).reply, k.reply);
  }
}

TEST(TelnetCodec, PeerTurningBinaryOffIsAcknowledged) {
  TelnetCodec c;
  c.Greeting();
  Feed(c, {IAC, DO, BINARY, IAC, WILL, BINARY});
  EXPECT_EQ(Feed(c, {IAC, DONT, BINARY, IAC, WONT, BINARY}).reply,
            (Bytes{IAC, WONT, BINARY, IAC, DONT, BINARY}));
  EXPECT_FALSE(c.binary_out());
  // Outside binary mode a CR alone goes out as CR NUL, and CR NUL comes in as CR.
  Bytes out;
  const Bytes text = {'a', 13, 'b', 13, 10};
  c.Encode(text.data(), text.size(), out);
  EXPECT_EQ(out, (Bytes{'a', 13, 0, 'b', 13, 10}));
  EXPECT_EQ(Feed(c, {'x', 13, 0, 'y', 13, 10}).data, (Bytes{'x', 13, 'y', 13, 10}));
}

TEST(TelnetCodec, RepeatedRequestsAreIgnoredWhileThePeerDoesNotRead) {
  TelnetCodec c;
  c.Greeting();
  const Bytes repeats = {IAC, DO, TTYPE, IAC, DO, TTYPE, IAC, WILL, BINARY, IAC, WONT, BINARY};
  Decoded d;
  c.Decode(repeats.data(), repeats.size(), d.data, d.reply, true);
  // Each option is answered once; the repeats and the turn-about get nothing.
  EXPECT_EQ(d.reply, (Bytes{IAC, WONT, TTYPE}));
  EXPECT_TRUE(c.binary_in());
  Bytes reply;
  const Bytes more = {IAC, DO, TTYPE, IAC, DO, NAWS};
  c.Decode(more.data(), more.size(), d.data, reply, true);
  EXPECT_EQ(reply, (Bytes{IAC, WONT, NAWS}));  // a first request is still answered
  // Once the peer reads again, every request is answered as before.
  EXPECT_EQ(Feed(c, {IAC, DO, TTYPE, IAC, DO, TTYPE}).reply,
            (Bytes{IAC, WONT, TTYPE, IAC, WONT, TTYPE}));
}

TEST(TelnetCodec, CommandsAndSubnegotiationsLeaveTheData) {
  TelnetCodec c;
  const Bytes in = {'A',   IAC, IAC, 'B', IAC, NOP, 'C', IAC, SB,
                    TTYPE, 1,   IAC, IAC, 'z', IAC, SE,  'D', 0xFE};
  EXPECT_EQ(Feed(c, in).data, (Bytes{'A', 0xFF, 'B', 'C', 'D', 0xFE}));
  // Split anywhere, the same result.
  TelnetCodec s;
  Bytes data;
  for (uint8_t b : in) {
    Bytes reply;
    s.Decode(&b, 1, data, reply);
  }
  EXPECT_EQ(data, (Bytes{'A', 0xFF, 'B', 'C', 'D', 0xFE}));
}

TEST(TelnetCodec, DoublesIacOnOutput) {
  TelnetCodec c;
  c.Greeting();
  Feed(c, {IAC, DO, BINARY});
  Bytes out;
  const Bytes text = {0xFF, 'A', 0xFF, 0xFF, 13};
  c.Encode(text.data(), text.size(), out);
  EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 'A', 0xFF, 0xFF, 0xFF, 0xFF, 13}));
}

}  // namespace
}  // namespace corvil::platform
