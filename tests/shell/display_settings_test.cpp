// The display's settings as the program reads them from CORVIL.INI and
// writes back what the display changed.
#include "shell/main/display_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/ids.h"
#include "shell/settings/key_access.h"
#include "tests/shell/settings/key_names.h"

namespace corvil::shell {
namespace {

namespace fs = std::filesystem;

class DisplaySettingsFile : public testing::Test {
 protected:
  // The folder carries the running test's name and is emptied first, so each test starts without a
  // settings file and shares none with another.
  void SetUp() override {
    home_ = fs::path(CORVIL_TEST_TMP) / "display_settings" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(home_);
    fs::create_directories(home_);
    setenv("CORVIL_HOME", home_.c_str(), 1);
    // The source is handed over by address, so names_ has to outlive its use; TearDown withdraws
    // it before the fixture's members are destroyed.
    settings::UseStringSource(&names_);
  }
  void TearDown() override { settings::UseStringSource(nullptr); }

  std::string File() const {
    std::ifstream in(home_ / settings::kSettingsFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path home_;
  settings::TableSource names_{settings::testing_names::KeyNames()};
};

// What a settings file without the keys gives is what a display without a
// caller starts with (corvil-render, the tests).
TEST_F(DisplaySettingsFile, AFileWithoutTheKeysGivesTheDisplaysDefaults) {
  EXPECT_EQ(ReadDisplaySettings(), display::DisplaySettings{});
  // This check has to follow the read: the folder starts empty, and it is ReadDisplaySettings that
  // puts FontSize=1 into the file.
  EXPECT_NE(File().find("FontSize=1"), std::string::npos) << "the size is written back";
}

TEST_F(DisplaySettingsFile, WhatTheDisplayChangedIsReadBack) {
  // Two values here do not come back as written: height -20 is read as 20, and the face of 40
  // letters is cut to 31.
  const display::FontRequest pc{-20, 700, true, std::string(40, 'F')};
  ASSERT_TRUE(WriteVideotexSize(3));
  ASSERT_TRUE(WriteFontSettings(mode::Bbs, pc));
  // Starting from the defaults makes the comparison cover the fields nobody wrote as well.
  display::DisplaySettings want;
  want.videotex_size = 3;
  want.pc_font = display::StoredFont(pc);
  EXPECT_EQ(ReadDisplaySettings(), want);
  EXPECT_EQ(want.pc_font, (display::FontRequest{20, 700, true, std::string(31, 'F')}));

  const display::FontRequest ansi{16, 400, false, "DejaVu Sans Mono"};
  ASSERT_TRUE(WriteFontSettings(mode::Unix, ansi));
  want.ansi_font = ansi;
  EXPECT_EQ(ReadDisplaySettings(), want) << "modes 141 and 142 share the ANSI keys";
  EXPECT_EQ(ReadDisplaySettings().FontOf(mode::Videotex80), ansi);
}

}  // namespace
}  // namespace corvil::shell
