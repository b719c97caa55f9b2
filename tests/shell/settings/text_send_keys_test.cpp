// The text-sending parameters as a server section stores them.
#include "shell/settings/text_send_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "resources/ids.h"
#include "shell/settings/profile.h"
#include "tests/shell/settings/key_names.h"

namespace corvil::settings {
namespace {
namespace fs = std::filesystem;

class TextSendKeys : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(CORVIL_TEST_TMP) / "textsend" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "CORVIL.INI";
    UseStringSource(&names_);
  }
  void TearDown() override { UseStringSource(nullptr); }
  void Put(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TableSource names_{testing_names::KeyNames()};
  fs::path dir_, file_;
};

TEST_F(TextSendKeys, DefaultsDependOnTheMode) {
  for (int16_t m : {mode::Videotex40, mode::Videotex80, mode::Unix, mode::Bbs}) {
    const TextSendParams p = ReadTextSendParams("S", m, file_);
    EXPECT_EQ(p.line_reply, m <= mode::Videotex80 ? "{SUITE}" : "{CR}") << m;
    EXPECT_TRUE(p.split_line);
    EXPECT_EQ(p.line_column, 1);  // no other end-of-line sign
    EXPECT_EQ(p.end_row, -1);
    EXPECT_EQ(p.page_string_row, -1);
    EXPECT_FALSE(p.no_cursor_move);
  }
}

TEST_F(TextSendKeys, ColumnOneIsTheSignOnlyWithoutAnother) {
  Put("[S]\nWaitLine=5\n[T]\nLineString=> \n[U]\nLineColumn=0\n");
  EXPECT_EQ(ReadTextSendParams("S", mode::Unix, file_).line_column, 0);
  EXPECT_EQ(ReadTextSendParams("T", mode::Unix, file_).line_column, 0);
  EXPECT_EQ(ReadTextSendParams("U", mode::Unix, file_).line_column, 0);  // stored, not missing
}

TEST_F(TextSendKeys, RowsAreStoredOneHigher) {
  Put("[S]\nEndRow=0\nEndStringRow=1\nPageRow=25\nPageStringRow=-3\n");
  const TextSendParams p = ReadTextSendParams("S", mode::Videotex40, file_);
  EXPECT_EQ(p.end_row, -1);
  EXPECT_EQ(p.end_string_row, 0);
  EXPECT_EQ(p.page_row, 24);
  EXPECT_EQ(p.page_string_row, -1);
}

TEST_F(TextSendKeys, DefaultsAreRemovedAndTheRestReadsBack) {
  Put("[S]\nPort=COM1:1200,e,7,1\nWaitLine=3\nEndString=x\nPageReply={SUITE}\n");
  TextSendParams p = ReadTextSendParams("S", mode::Videotex40, file_);
  p = TextSendParams{};
  p.line_reply = "{SUITE}";
  ASSERT_TRUE(WriteTextSendParams("S", p, file_));
  EXPECT_EQ(Get(), "[S]\nPort=COM1:1200,e,7,1\nLineReply={SUITE}\n");

  TextSendParams full;
  full.line_reply = "<Rien>";
  full.split_line = false;
  full.wait_line = 0;
  full.line_column = 0;
  full.line_string = " > ";
  full.line_string_col = 2;
  full.no_cursor_move = true;
  full.end_row = 0;
  full.end_column = 40;
  full.end_string = "Suite";
  full.end_string_row = 24;
  full.end_string_col = 35;
  full.end_reply = "{SUITE}";
  full.page_row = 1;
  full.page_column = 1;
  full.page_string = "Page";
  full.page_string_row = 0;
  full.page_string_col = 30;
  full.page_reply = "{ENVOI 2}";
  ASSERT_TRUE(WriteTextSendParams("S", full, file_));
  EXPECT_EQ(ReadTextSendParams("S", mode::Videotex40, file_), full);
  EXPECT_EQ(profile::ReadText("S", "SplitLine", "", 8, file_), "0");
  EXPECT_EQ(profile::ReadText("S", "EndRow", "", 8, file_), "1");
}

}  // namespace
}  // namespace corvil::settings
