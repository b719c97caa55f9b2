// The profile functions on real files: defaults when a file cannot be read,
// whole old files when one cannot be written.
#include "shell/settings/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace corvil::profile {
namespace {
namespace fs = std::filesystem;

class ProfileFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(CORVIL_TEST_TMP) / "profile" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "CORVIL.INI";
  }
  void TearDown() override {
    // Give back write permission so that the next run can clean up.
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  }
  void Put(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir_, file_;
};

TEST_F(ProfileFile, MissingFileReadsDefaults) {
  EXPECT_EQ(ReadInt("A", "k", 42, file_), 42);
  EXPECT_EQ(ReadText("A", "k", "def", 256, file_), "def");
  EXPECT_TRUE(Sections(file_).empty());
  EXPECT_TRUE(RemoveKey("A", "k", file_));
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(ProfileFile, WritesReadBackAndKeepOtherLines) {
  Put("; settings\r\n[A]\r\nx = 1 ; kept\r\n\r\n[B]\r\ny=2\r\n");
  ASSERT_TRUE(WriteInt("a", "k", -7, file_));
  ASSERT_TRUE(WriteText("B", "y", "3", file_));
  ASSERT_TRUE(WriteText("C", "z", "4", file_));
  EXPECT_EQ(Get(),
            "; settings\r\n[A]\r\nx = 1 ; kept\r\nk=-7\r\n\r\n[B]\r\ny=3\r\n\r\n[C]\r\nz=4\r\n");
  EXPECT_EQ(ReadInt("A", "K", 0, file_), -7);
  EXPECT_EQ(Sections(file_), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Keys("A", file_), (std::vector<std::string>{"x", "k"}));
  ASSERT_TRUE(RemoveSection("b", file_));
  ASSERT_TRUE(RemoveKey("A", "x", file_));
  EXPECT_EQ(Get(), "; settings\r\n[A]\r\nk=-7\r\n\r\n[C]\r\nz=4\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"CORVIL.INI"});  // no temporary file left
}

TEST_F(ProfileFile, BareNameLivesInTheWindowsDirectoryCreatedOnWrite) {
  const fs::path home = dir_ / "new" / "home";
  const char* old = std::getenv("CORVIL_HOME");
  const std::string saved = old ? old : "";
  setenv("CORVIL_HOME", home.c_str(), 1);
  EXPECT_EQ(ReadText("A", "k", "none", 16, "CORVIL.INI"), "none");
  EXPECT_FALSE(fs::exists(home));
  EXPECT_TRUE(WriteText("A", "k", "v", "CORVIL.INI"));
  EXPECT_EQ(ReadText("A", "k", "", 16, home / "CORVIL.INI"), "v");
  setenv("CORVIL_HOME", saved.c_str(), 1);
}

TEST_F(ProfileFile, FolderThatDoesNotExistIsNotCreated) {
  EXPECT_FALSE(WriteText("A", "k", "v", dir_ / "absent" / "X.INI"));
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// Each write that cannot be done returns false and leaves the old file whole.
TEST_F(ProfileFile, ReadOnlyFileIsLeftWhole) {
  const std::string before = "[A]\nk=1\n";
  Put(before);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(ReadInt("A", "k", 0, file_), 1);
  EXPECT_FALSE(WriteText("A", "k", "2", file_));
  EXPECT_FALSE(RemoveKey("A", "k", file_));
  EXPECT_FALSE(RemoveSection("A", file_));
  EXPECT_TRUE(WriteText("A", "k", "1", file_));  // nothing to change
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(Entries(), std::vector<std::string>{"CORVIL.INI"});
}

TEST_F(ProfileFile, ReadOnlyFolderIsLeftWhole) {
  const std::string before = "[A]\nk=1\n";
  Put(before);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteText("A", "k", "2", file_));
  EXPECT_FALSE(WriteText("A", "k", "2", dir_ / "OTHER.INI"));
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(Entries(), std::vector<std::string>{"CORVIL.INI"});
}

TEST_F(ProfileFile, WhatIsNotAPlainFileReadsAsDefaultsAndIsNotReplaced) {
  fs::create_directory(file_);
  EXPECT_EQ(ReadInt("A", "k", 5, file_), 5);
  EXPECT_FALSE(WriteText("A", "k", "2", file_));
  EXPECT_TRUE(fs::is_directory(file_));
  fs::remove(file_);

  // A FIFO would block a reader that opened it: it is never opened.
  ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
  EXPECT_EQ(ReadText("A", "k", "d", 8, file_), "d");
  EXPECT_FALSE(WriteText("A", "k", "2", file_));
  EXPECT_TRUE(fs::is_fifo(file_));
}

TEST_F(ProfileFile, OversizedFileIsNeitherReadNorRewritten) {
  Put("[A]\nk=1\n");
  fs::resize_file(file_, kMaxFileSize + 1);  // sparse: cheap to make
  EXPECT_EQ(ReadInt("A", "k", 9, file_), 9);
  EXPECT_FALSE(WriteText("A", "k", "2", file_));
  EXPECT_EQ(fs::file_size(file_), kMaxFileSize + 1);
}

TEST_F(ProfileFile, RewriteKeepsPermissionsAndSymbolicLinks) {
  const fs::path real = dir_ / "real.ini";
  std::ofstream(real) << "[A]\nk=1\n";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.ini", file_);
  ASSERT_TRUE(WriteText("A", "k", "2", file_));
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(ReadInt("A", "k", 0, real), 2);
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

struct IntCase {
  const char* value;
  int expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class IntReading : public testing::TestWithParam<IntCase> {};

TEST_P(IntReading, LeadingSignAndDigits) {
  EXPECT_EQ(ParseInt(GetParam().value, -99), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Profile, IntReading,
                         testing::Values(IntCase{"12", 12}, IntCase{"-5", -5}, IntCase{"+7", 7},
                                         IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"-", 0},
                                         IntCase{"0x10", 0}, IntCase{"1 2", 1}, IntCase{"", -99},
                                         IntCase{"99999999999999", INT_MAX},
                                         IntCase{"-99999999999999", INT_MIN}));

TEST_F(ProfileFile, IntegersAreReadFromTheTrimmedUnquotedText) {
  Put("[A]\na=  42  \nb=\"9\"\nc=\nd=x\n");
  EXPECT_EQ(ReadInt("A", "a", -1, file_), 42);
  EXPECT_EQ(ReadInt("A", "b", -1, file_), 9);
  EXPECT_EQ(ReadInt("A", "c", -1, file_), -1);  // empty: the default
  EXPECT_EQ(ReadInt("A", "d", -1, file_), 0);   // not a number
  EXPECT_EQ(ReadInt("A", "e", -1, file_), -1);  // missing
}

TEST_F(ProfileFile, TextIsCutToTheCallersBuffer) {
  Put("[A]\nk=abcdef\n");
  EXPECT_EQ(ReadText("A", "k", "", 0, file_), "");
  EXPECT_EQ(ReadText("A", "k", "", 1, file_), "");
  EXPECT_EQ(ReadText("A", "k", "", 4, file_), "abc");
  EXPECT_EQ(ReadText("A", "k", "", 7, file_), "abcdef");
  EXPECT_EQ(ReadText("A", "x", "default", 4, file_), "def");
}

}  // namespace
}  // namespace corvil::profile
