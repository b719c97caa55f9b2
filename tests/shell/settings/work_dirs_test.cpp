// The start-up rules of the two work directories, as a table: what is
// stored, and what the program and the workers then use.
#include "shell/settings/work_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvil::settings {
namespace {
namespace fs = std::filesystem;

class WorkDirs : public testing::Test {
 protected:
  void SetUp() override {
    // One folder a test: ctest runs the tests of this file side by side.
    root_ = fs::path(CORVIL_TEST_TMP) / "work-dirs" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ /
                           "T\xC3\xA9l\xC3\xA9"
                           "chargements");      // UTF-8 on disk
    fs::create_directories(root_ / kCyrillic);  // outside Windows-1252
    std::ofstream(root_ / "a-file") << "x";
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  static constexpr const char* kCyrillic =
      "\xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3";
  fs::path root_;
};

TEST_F(WorkDirs, TheStoredWorkDirectoryIsKeptOnlyWhenItCanBeEntered) {
  const std::string here = "/somewhere/current";
  const struct {
    std::string stored, expected;
  } cases[] = {
      {"", here},                      // none stored
      {At("work"), At("work")},        // as stored
      {At("work") + "/", At("work")},  // trailing separators removed
      {At("work") + "///", At("work")},
      {At("T\xC3\xA9l\xC3\xA9"
          "chargements"),
       At("T\xC3\xA9l\xC3\xA9"
          "chargements")},
      {At(kCyrillic) + "/", At(kCyrillic)},
      {At("absent"), here},  // missing
      {At("a-file"), here},  // not a directory
      {At("a-file") + "/", here},
      {"/", "/"},  // the root stays
      {"//", "/"},
      {"C:", here},  // no drives here: a missing folder
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteWorkDir(c.stored, here), c.expected) << c.stored;
  // The current directory as it is given, trailing separators removed.
  EXPECT_EQ(CompleteWorkDir("", "/tmp/"), "/tmp");
}

TEST_F(WorkDirs, TheIteWorkDirectoryEndsWithOneSeparator) {
  const struct {
    const char* stored;
    const char* work;
    const char* expected;
  } cases[] = {
      {"", "/home/u/down", "/home/u/down/"},  // the work directory by default
      {"", "/", "/"},
      {"/srv/ite", "/w", "/srv/ite/"},
      {"/srv/ite/", "/w", "/srv/ite/"},
      {"/srv/ite//", "/w", "/srv/ite/"},
      {"/", "/w", "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompleteIteWorkDir(c.stored, c.work), c.expected) << c.stored;
  EXPECT_EQ(WithoutTrailingSlash("/a/b//"), "/a/b");
  EXPECT_EQ(WithoutTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
}

}  // namespace
}  // namespace corvil::settings
