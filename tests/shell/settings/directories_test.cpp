// Where the files live.
#include "shell/settings/directories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace corvil::settings {
namespace {
namespace fs = std::filesystem;

// Sets environment variables for one test and puts them back after it.
class Environment {
 public:
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    for (auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

struct DirCase {
  const char* corvil_home;
  const char* xdg_config_home;
  const char* home;
  const char* expected;
};

void PrintTo(const DirCase& c, std::ostream* os) { *os << c.expected; }

class WindowsDir : public testing::TestWithParam<DirCase> {};

TEST_P(WindowsDir, FromTheEnvironment) {
  const DirCase& c = GetParam();
  Environment env;
  env.Set("CORVIL_HOME", c.corvil_home);
  env.Set("XDG_CONFIG_HOME", c.xdg_config_home);
  env.Set("HOME", c.home);
  EXPECT_EQ(WindowsDirectory(), fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Settings, WindowsDir,
                         testing::Values(DirCase{"/c", "/x", "/h", "/c"},
                                         DirCase{"", "/x", "/h", "/x/corvil"},
                                         DirCase{nullptr, "/x", "/h", "/x/corvil"},
                                         DirCase{nullptr, "relative", "/h", "/h/.config/corvil"},
                                         DirCase{nullptr, nullptr, "/h", "/h/.config/corvil"}));

TEST(Directories, ProgramDirectoryIsTheExecutablesFolder) {
  // The test programs are built into the folder above their scratch folder.
  EXPECT_EQ(fs::canonical(ProgramDirectory()),
            fs::canonical(fs::path(CORVIL_TEST_TMP).parent_path()));
}

TEST(Directories, BareNamesLiveInTheWindowsDirectory) {
  Environment env;
  const fs::path home = fs::path(CORVIL_TEST_TMP) / "dirs" / "home";
  fs::remove_all(home);
  env.Set("CORVIL_HOME", home.c_str());
  EXPECT_EQ(InWindowsDirectory("CORVIL.INI"), home / "CORVIL.INI");
  EXPECT_EQ(InWindowsDirectory("./CORVIL.INI"), fs::path("./CORVIL.INI"));
  EXPECT_EQ(InWindowsDirectory("/etc/x.ini"), fs::path("/etc/x.ini"));
  EXPECT_TRUE(MakeWindowsDirectory());
  EXPECT_TRUE(fs::is_directory(home));
}

}  // namespace
}  // namespace corvil::settings
