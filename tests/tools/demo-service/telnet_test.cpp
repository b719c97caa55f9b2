#include "tools/demo-service/telnet.h"

#include <gtest/gtest.h>

namespace corvil::demo {
namespace {

constexpr char IAC = '\xFF', WILL = '\xFB', WONT = '\xFC', DO = '\xFD', DONT = '\xFE';
constexpr char SB = '\xFA', SE = '\xF0';
constexpr char BINARY = 0, ECHO = 1, SGA = 3, TTYPE = 24;

std::string Cmd(char command, char option) { return {IAC, command, option}; }

TEST(Telnet, NegotiationIsAnsweredOnceAndStripped) {
  struct Case {
    const char* what;
    std::string in;
    std::string data;
    std::string reply;
  } cases[] = {
      {"binary asked", Cmd(DO, BINARY), "", Cmd(WILL, BINARY)},
      {"binary offered", Cmd(WILL, BINARY), "", Cmd(DO, BINARY)},
      {"our echo", Cmd(DO, ECHO), "", Cmd(WILL, ECHO)},
      {"go-ahead suppressed", Cmd(DO, SGA) + Cmd(WILL, SGA), "", Cmd(WILL, SGA) + Cmd(DO, SGA)},
      {"terminal type refused once", Cmd(DO, TTYPE) + Cmd(DO, TTYPE), "", Cmd(WONT, TTYPE)},
      {"their option refused", Cmd(WILL, TTYPE), "", Cmd(DONT, TTYPE)},
      {"agreement not repeated", Cmd(DO, BINARY) + Cmd(DO, BINARY), "", Cmd(WILL, BINARY)},
      {"withdrawn", Cmd(DO, BINARY) + Cmd(DONT, BINARY), "", Cmd(WILL, BINARY) + Cmd(WONT, BINARY)},
      {"refusal of what we never did", Cmd(DONT, BINARY) + Cmd(WONT, SGA), "", ""},
      {"subnegotiation", std::string{'a', IAC, SB, TTYPE, 1, IAC, SE, 'b'}, "ab", ""},
      {"data around commands",
       "1" + Cmd(DO, BINARY) +
           "2\x13"
           "A",
       "12\x13"
       "A",
       Cmd(WILL, BINARY)},
  };
  for (const Case& c : cases) {
    Telnet t;
    std::string reply;
    const std::string data = t.Receive(c.in, reply);
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(reply, c.reply) << c.what;
  }
}

TEST(Telnet, A0xFFFromARawTerminalIsData) {
  // Before any command the peer is raw (0xFF is 0x7F with a parity bit).
  Telnet t;
  std::string reply;
  EXPECT_EQ(t.Receive(std::string{IAC, 'x', IAC, IAC, 'y'}, reply),
            std::string({IAC, 'x', IAC, 'y'}));
  EXPECT_FALSE(t.active());
  EXPECT_EQ(reply, "");
}

TEST(Telnet, AnUnendedSubnegotiationDoesNotSwallowTheSession) {
  Telnet t;
  std::string reply;
  const std::string data = t.Receive(std::string{IAC, SB} + std::string(600, 'x') +
                                         "\x13"
                                         "F",
                                     reply);
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(data.substr(data.size() - 2),
            "\x13"
            "F");
  EXPECT_LT(data.size(), 600u);
}

TEST(Telnet, CommandsSplitAcrossReadsAndEscapingOnceActive) {
  Telnet t;
  std::string reply;
  EXPECT_EQ(t.Escape("\xFF"), "\xFF");  // a raw peer: bytes go as they are
  EXPECT_EQ(t.Receive(std::string{IAC}, reply), "");
  EXPECT_EQ(t.Receive(std::string{DO}, reply), "");
  EXPECT_EQ(t.Receive(std::string{BINARY}, reply), "");
  EXPECT_EQ(reply, Cmd(WILL, BINARY));
  EXPECT_TRUE(t.active());
  EXPECT_EQ(t.Receive(std::string{IAC, IAC}, reply), "\xFF");
  EXPECT_EQ(t.Escape("a\xFF"
                     "b"),
            "a\xFF\xFF"
            "b");
}

}  // namespace
}  // namespace corvil::demo
