#include "tests/comm/directory_rig.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "common/charset.h"
#include "shell/platform/port_names.h"
#include "shell/settings/profile.h"

namespace corvil::comm::testing {

namespace fs = std::filesystem;

platform::ResourceLibrary* DirectoryFixture::lib_ = nullptr;

void DirectoryFixture::SetUpTestSuite() {
  if (!lib_) lib_ = platform::ResourceLibrary::Load(CORVIL_RUN_DIR).release();
  ASSERT_NE(lib_, nullptr);
}

void DirectoryFixture::TearDownTestSuite() {}

void DirectoryFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  home_ = fs::path(CORVIL_TEST_TMP) / ("dir-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(home_);
  fs::create_directories(home_);
  setenv("CORVIL_HOME", home_.c_str(), 1);
  text_ = std::make_unique<LibraryText>(*lib_);
  settings::UseStringSource(text_.get());
}

void DirectoryFixture::TearDown() {
  platform::SetPortTableReader(nullptr);
  settings::UseStringSource(nullptr);
  std::error_code ec;
  fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(home_, ec);
}

void DirectoryFixture::PutIni(const std::string& cp1252) {
  std::ofstream(Ini(), std::ios::binary) << charset::Cp1252ToUtf8(cp1252);
}

std::string DirectoryFixture::GetIni() const {
  std::ifstream in(Ini(), std::ios::binary);
  return charset::Utf8ToCp1252(
      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::optional<std::string> DirectoryFixture::Stored(const std::string& section, int key) const {
  return StoredRaw(section, std::string(lib_->String(key)));
}

std::optional<std::string> DirectoryFixture::StoredRaw(const std::string& section,
                                                       const std::string& key) const {
  const std::string none = "\x01";
  std::string v = profile::ReadText(section, key, none, 1024, Ini());
  if (v == none) return std::nullopt;
  return v;
}

}  // namespace corvil::comm::testing
