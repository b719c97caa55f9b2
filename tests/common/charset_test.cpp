#include "common/charset.h"

#include <gtest/gtest.h>

namespace corvil::charset {
namespace {

TEST(Charset, Cp1252RoundTripsEveryDefinedByte) {
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = FromCp1252(static_cast<uint8_t>(b));
    EXPECT_EQ(ToCp1252(cp), b) << "byte " << b;
  }
  EXPECT_EQ(FromCp1252(0x80), U'\u20AC');
  EXPECT_EQ(FromCp1252(0xE9), U'é');
}

TEST(Charset, Cp437GraphicsAndBoxDrawing) {
  EXPECT_EQ(FromCp437(0xC4), U'\u2500');
  EXPECT_EQ(FromCp437(0xDB), U'\u2588');
  EXPECT_EQ(FromCp437(0x01), U'\u263A');
  EXPECT_EQ(FromCp437(0x82), U'é');
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(ToCp437(FromCp437(static_cast<uint8_t>(b))), b) << "byte " << b;
}

TEST(Charset, Utf8ConversionsAndInvalidInput) {
  EXPECT_EQ(Cp1252ToUtf8("D\xE9"
                         "faut"),
            "Défaut");
  EXPECT_EQ(Utf8ToCp1252("Défaut"),
            "D\xE9"
            "faut");
  // Not UTF-8: taken as Windows-1252 already.
  EXPECT_EQ(Utf8ToCp1252("D\xE9"
                         "faut"),
            "D\xE9"
            "faut");
  EXPECT_FALSE(IsValidUtf8("\xC3"));          // truncated
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");
}

}  // namespace
}  // namespace corvil::charset
