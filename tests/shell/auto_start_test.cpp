#include "shell/main/auto_start.h"

#include <gtest/gtest.h>

#include <string>

namespace corvil::shell {
namespace {

AutoStart Feed(AutoStartHistory& h, const std::string& bytes) {
  AutoStart last = AutoStart::None;
  for (const char c : bytes) {
    const AutoStart s = h.Push(static_cast<uint8_t>(c));
    if (s != AutoStart::None) last = s;
  }
  return last;
}

TEST(AutoStart, TheThreeSignaturesAnywhereInTheStream) {
  const struct {
    std::string stream;
    AutoStart want;
  } cases[] = {
      {"\r@@!@@\r", AutoStart::DaxDownload},
      {"page text\r@@!@@\r", AutoStart::DaxDownload},
      {"\r!!@!!\r", AutoStart::DaxUpload},
      {"xx\r$$!$$\r", AutoStart::IteDownload},
      {std::string("\r@@\0!@@\r", 8), AutoStart::DaxDownload},  // NUL is not history
      {"\r@@!@\r", AutoStart::None},
      {"@@!@@\r\r", AutoStart::None},
      {"\r@@?@@\r", AutoStart::None},
  };
  for (const auto& c : cases) {
    AutoStartHistory h;
    EXPECT_EQ(Feed(h, c.stream), c.want) << c.stream;
  }
}

TEST(AutoStart, TheHistoryIsEmptiedByAStart) {
  AutoStartHistory h;
  EXPECT_EQ(Feed(h, "\r@@!@@\r"), AutoStart::DaxDownload);
  EXPECT_EQ(h.size(), 0u);
  // The closing CR of one signature does not open the next one.
  EXPECT_EQ(Feed(h, "@@!@@\r"), AutoStart::None);
  EXPECT_EQ(Feed(h, "\r!!@!!\r"), AutoStart::DaxUpload);
}

}  // namespace
}  // namespace corvil::shell
