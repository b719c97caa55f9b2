#include "transfer/ite/text_reader.h"

#include <gtest/gtest.h>

namespace corvil::ite {
namespace {

std::string Read(std::uint8_t control, const std::string& bytes, bool* ended = nullptr) {
  TextReader r;
  r.Start(control);
  for (const char c : bytes)
    if (!r.Feed(static_cast<std::uint8_t>(c))) break;
  if (ended) *ended = !r.Reading();
  return r.Text();
}

TEST(IteTextReader, KeepsThePrintableTextOnly) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"Bonjour", "Bonjour"},
      {"a\rb\nc", "a\r\nb\r\nc"},
      {"a\r\nb\n\rc\n\n", "a\r\nb\r\n\r\nc\r\n\r\n"},  // CR LF is one line end
      {std::string("a\0b", 3), "ab"},
      {"\x19"
       "Be",
       "e"},  // SS2 and its accent: the letter stays
      {"\x1b"
       "Az",
       "z"},  // ESC and the byte after it
      {"\x16"
       "xy",
       "y"},  // SYN likewise
      {"\x1f"
       "AA\nsuite",
       "suite"},  // US up to its line feed
      {"a\x7f\x80\xe9"
       "b\x0c",
       "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(0x02, c.bytes), c.text) << c.bytes;
}

TEST(IteTextReader, TheOpeningByteEndsIt) {
  bool ended = false;
  EXPECT_EQ(Read(0x02,
                 "abc\x02"
                 "def",
                 &ended),
            "abc");
  EXPECT_TRUE(ended);
  EXPECT_EQ(Read(0x06,
                 "ab\x02"
                 "c\x06",
                 &ended),
            "abc");
  EXPECT_TRUE(ended);
  EXPECT_EQ(Read(0x06, "abc", &ended), "abc");
  EXPECT_FALSE(ended);
}

TEST(IteTextReader, ALongTextIsCutAtTheBufferAndReadToItsEnd) {
  TextReader r;
  r.Start(0x02);
  const std::string line = std::string(77, 'x') + "\n";
  for (int i = 0; i < 1000; ++i)
    for (const char c : line) ASSERT_TRUE(r.Feed(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(r.Stored(), kTextStoredMax);
  EXPECT_EQ(r.TakeNew().size(), kTextStoredMax);
  EXPECT_FALSE(r.Feed(0x02));  // its closing byte ends it, and opens nothing
  EXPECT_EQ(r.Stored(), kTextStoredMax);
  EXPECT_EQ(r.TakeNew(), "");
}

}  // namespace
}  // namespace corvil::ite
