// The checks of the fuzz target on its seed corpus and on the inputs it once
// failed on, with any compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/terminal/fuzz/checked_run.h"

namespace corvil::terminal::fuzz {
namespace {

std::string Checked(const std::vector<uint8_t>& input) { return RunChecked(input.data(), input.size()); }

TEST(FuzzCorpus, EverySeedRunsClean) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CORVIL_FUZZ_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(Checked(input), "") << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}

TEST(FuzzCorpus, ShortAndEmptyInputs) {
  for (const auto& input : std::vector<std::vector<uint8_t>>{{}, {0}, {3}, {0, 0}, {1, 0xFF}, {2, 0x1B}, {0, 0, 0x1F}}) {
    EXPECT_EQ(Checked(input), "") << ::testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace corvil::terminal::fuzz
