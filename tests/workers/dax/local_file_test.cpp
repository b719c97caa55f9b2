// The file operations of DAX: the date a header gives a received file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "workers/dax/local_file.h"

namespace corvil::dax {
namespace {

class DaxLocalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_);
    std::ofstream(path_) << "data";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  const std::filesystem::path dir_ =
      std::filesystem::path(CORVIL_TEST_TMP) / ("dax-local-file-" + std::to_string(::getpid()));
  const std::string path_ = (dir_ / "DOC.TXT").string();
};

TEST_F(DaxLocalFile, TakesTheDateOfAHeader) {
  SetFileDate(path_, 0x386d4380);
  EXPECT_EQ(FileDate(path_), 0x386d4380);
  SetFileDate(path_, 0xFFFFFFFFl);
  EXPECT_EQ(FileDate(path_), 0xFFFFFFFFl);
}

// A damaged header's date of ten hexadecimal digits is far past what the
// file clock holds: the file keeps the date it had.
TEST_F(DaxLocalFile, ADateTheFileClockCannotHoldIsNotSet) {
  SetFileDate(path_, 0x386d4380);
  SetFileDate(path_, 0x5a3c1e1e20l);
  EXPECT_EQ(FileDate(path_), 0x386d4380);
  SetFileDate(path_, -0x5a3c1e1e20l);
  EXPECT_EQ(FileDate(path_), 0x386d4380);
}

}  // namespace
}  // namespace corvil::dax
