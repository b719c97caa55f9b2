// Loading the resource library by file name: the French set, the fallback
// name, a translated set, files that are not resource libraries, and the
// LoadString truncation callers rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/ids.h"
#include "shell/platform/resource_library.h"

namespace corvil::platform {
namespace {

namespace fs = std::filesystem;

const std::string kFrench = std::string(CORVIL_RUN_DIR) + "/" + ResourceLibrary::kFileName;
const std::string kEnglish = std::string(CORVIL_TEST_SETS) + "/CVILRESE.FRN";
const std::string kStray = std::string(CORVIL_TEST_SETS) + "/STRAY.FRN";

// A fresh directory per test, as a program directory holding library files.
class LibraryDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(CORVIL_TEST_TMP) / "resource_library" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void Put(const std::string& from, const char* name) { fs::copy_file(from, dir_ / name); }
  void PutText(const char* name, const char* text) { std::ofstream(dir_ / name) << text; }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

TEST_F(LibraryDir, LoadsTheFrenchSetByItsFileName) {
  Put(kFrench, ResourceLibrary::kFileName);
  std::string error;
  auto lib = ResourceLibrary::Load(dir(), &error);
  ASSERT_NE(lib, nullptr) << error;
  EXPECT_EQ(fs::path(lib->path()).filename(), ResourceLibrary::kFileName);
  EXPECT_EQ(lib->language(), "fr");
  EXPECT_EQ(lib->String(str::Program), "Corvil");
}

TEST_F(LibraryDir, FallsBackToTheSecondName) {
  Put(kFrench, ResourceLibrary::kFallbackName);
  auto lib = ResourceLibrary::Load(dir());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(fs::path(lib->path()).filename(), ResourceLibrary::kFallbackName);
  EXPECT_EQ(lib->String(str::Program), "Corvil");
}

TEST_F(LibraryDir, FallsBackWhenTheFirstFileIsNotALibrary) {
  PutText(ResourceLibrary::kFileName, "not a shared object\n");
  Put(kFrench, ResourceLibrary::kFallbackName);
  auto lib = ResourceLibrary::Load(dir());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(fs::path(lib->path()).filename(), ResourceLibrary::kFallbackName);
}

TEST_F(LibraryDir, FailsWithoutEitherFileAndSaysWhyForBoth) {
  std::string error;
  EXPECT_EQ(ResourceLibrary::Load(dir(), &error), nullptr);
  EXPECT_NE(error.find(ResourceLibrary::kFileName), std::string::npos) << error;
  EXPECT_NE(error.find(ResourceLibrary::kFallbackName), std::string::npos) << error;
}

TEST_F(LibraryDir, RefusesObjectsThatAreNotResourceLibraries) {
  PutText(ResourceLibrary::kFileName,
          "\x7f"
          "ELF but not really");
  Put(kStray, ResourceLibrary::kFallbackName);
  std::string error;
  EXPECT_EQ(ResourceLibrary::Load(dir(), &error), nullptr);
  EXPECT_NE(error.find("not a Corvil resource table"), std::string::npos) << error;
}

// A translated user interface is another file with the same identifiers.
TEST_F(LibraryDir, TakesATranslatedSetByFileName) {
  auto english = ResourceLibrary::LoadFile(kEnglish);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->language(), "en");
  EXPECT_EQ(english->String(str::TerminalVideotex), "Videotex terminal");
  EXPECT_EQ(english->String(str::DefaultSection),
            "D\xE9"
            "faut");  // a section name stays
  EXPECT_EQ(english->String(str::KeyFontSize), "FontSize");
  EXPECT_NE(english->FindDialog(dlg::Directory), nullptr);

  // Installed under the first name, it wins over a French fallback.
  Put(kEnglish, ResourceLibrary::kFileName);
  Put(kFrench, ResourceLibrary::kFallbackName);
  auto lib = ResourceLibrary::Load(dir());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->String(str::OutOfMemory), "Out of memory");

  // Both sets loaded at once keep their own texts.
  auto french = ResourceLibrary::LoadFile(kFrench);
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->String(str::OutOfMemory), "M\xE9moire insuffisante");
  EXPECT_EQ(lib->String(str::OutOfMemory), "Out of memory");
}

TEST(ResourceLibraryStrings, LoadStringTruncatesToTheBufferLessOne) {
  auto lib = ResourceLibrary::LoadFile(kFrench);
  ASSERT_NE(lib, nullptr);
  const std::string full(lib->String(str::NoPortAvailable));
  ASSERT_EQ(full.size(), 46u);
  struct Case {
    int size;
    int copied;
  };
  const Case cases[] = {{1, 0}, {2, 1}, {10, 9}, {46, 45}, {47, 46}, {64, 46}, {256, 46}};
  for (const Case& c : cases) {
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(lib->LoadString(str::NoPortAvailable, buffer, c.size), c.copied) << c.size;
    EXPECT_EQ(std::string(buffer), full.substr(0, c.copied)) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer of " << c.size;
  }
  // The program name fits the 10-byte caption buffer.
  char caption[10];
  EXPECT_EQ(lib->LoadString(str::Program, caption, sizeof caption), 6);
  EXPECT_STREQ(caption, "Corvil");
}

TEST(ResourceLibraryStrings, MissingStringsAndBuffersGiveNothing) {
  auto lib = ResourceLibrary::LoadFile(kFrench);
  ASSERT_NE(lib, nullptr);
  char buffer[8] = "abc";
  EXPECT_EQ(lib->LoadString(136, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(lib->HasString(136));
  EXPECT_EQ(lib->String(136), "");
  buffer[0] = 'z';
  EXPECT_EQ(lib->LoadString(str::Program, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(lib->LoadString(str::Program, nullptr, 10), 0);
}

TEST(ResourceLibraryLookups, FindsResourcesByNameAndNumber) {
  auto lib = ResourceLibrary::LoadFile(kFrench);
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(lib->LoadMenu(menu::Main), nullptr);
  EXPECT_EQ(lib->LoadMenu("corvil"), nullptr);
  EXPECT_NE(lib->LoadAccelerators(accel::Videotex), nullptr);
  EXPECT_NE(lib->LoadAccelerators(accel::Teleinfo), nullptr);
  EXPECT_EQ(lib->LoadAccelerators("ANSI"), nullptr);
  EXPECT_NE(lib->FindDialog(dlg::IteLarge), nullptr);
  EXPECT_EQ(lib->FindDialog(30), nullptr);
  EXPECT_NE(lib->LoadBitmap(bitmap::SplashLarge), nullptr);
  EXPECT_NE(lib->LoadIcon(icon::Program), nullptr);
}

}  // namespace
}  // namespace corvil::platform
