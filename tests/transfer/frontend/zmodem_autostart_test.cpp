// The ZModem start signature in the received stream, byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/frontend/zmodem_autostart.h"

namespace corvil::transfer {
namespace {

struct Read {
  std::string bytes;
  bool replaying = false;
};

struct Case {
  const char* what;
  std::vector<Read> reads;
  std::vector<std::size_t> starts;  // offsets in the whole stream after which a start is due
};

const std::string kZrqinit = std::string(
                                 "**\x18"
                                 "B00",
                                 6) +
                             "00000000000000\r\x8a\x11";

TEST(ZmodemStartDetector, Table) {
  const std::vector<Case> cases = {
      {"the header sz sends", {{"rz\r" + kZrqinit}}, {8}},
      {"split across two reads", {{"rz\r**\x18"}, {"B0000000000000000\r\x8a"}}, {8}},
      {"one byte a read", {{"*"}, {"*"}, {"\x18"}, {"B"}, {"0"}, {"0"}}, {5}},
      {"a third star before the header",
       {{"***\x18"
         "B00"}},
       {6}},
      {"stars in text, then the header",
       {{"a*b** *\x18"
         "B00 **\x18"
         "B00"}},
       {17}},
      {"ZRINIT is no start",
       {{"**\x18"
         "B0100000023be50\r\x8a"}},
       {}},
      {"binary ZRQINIT header is not the hex one",
       {{"*\x18"
         "A\0\0\0\0\0"}},
       {}},
      {"without ZDLE", {{"**B00"}}, {}},
      {"a byte between",
       {{"**\x18"
         "xB00"}},
       {}},
      {"NUL inside breaks it", {{std::string("**\x18\0B00", 7)}}, {}},
      {"twice", {{kZrqinit + kZrqinit}}, {5, 28}},
      {"replayed signature", {{kZrqinit, true}}, {}},
      {"start replayed, end live", {{"**\x18", true}, {"B00"}}, {}},
      {"replay between two halves", {{"**\x18"}, {"x", true}, {"B00"}}, {}},
      {"live again after a replay",
       {{"**\x18"
         "B00",
         true},
        {"**\x18"
         "B00"}},
       {11}},
  };
  for (const Case& c : cases) {
    ZmodemStartDetector d;
    std::vector<std::size_t> starts;
    std::size_t offset = 0;
    for (const Read& r : c.reads)
      for (const char b : r.bytes) {
        if (d.Push(static_cast<std::uint8_t>(b), r.replaying)) starts.push_back(offset);
        ++offset;
      }
    EXPECT_EQ(starts, c.starts) << c.what;
  }
}

TEST(ZmodemStartDetector, StartsOverAfterAMatchAndOnReset) {
  ZmodemStartDetector d;
  for (const char b : std::string("**\x18"
                                  "B0"))
    d.Push(static_cast<std::uint8_t>(b), false);
  EXPECT_EQ(d.matched(), 5u);
  d.Reset();
  EXPECT_FALSE(d.Push('0', false));
  EXPECT_EQ(d.matched(), 0u);
}

}  // namespace
}  // namespace corvil::transfer
