// The checks of the fuzz target on its seed corpus and on the inputs it once
// failed on, with any compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "terminal/invariants.h"
#include "tests/terminal/fuzz/checked_run.h"
#include "tests/terminal/script_host.h"

namespace corvil::terminal::fuzz {
namespace {

std::string Checked(const std::vector<uint8_t>& input) {
  return RunChecked(input.data(), input.size());
}

TEST(FuzzCorpus, EverySeedRunsClean) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CORVIL_FUZZ_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    EXPECT_EQ(Checked(input), "") << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}

TEST(FuzzCorpus, ShortAndEmptyInputs) {
  for (const auto& input : std::vector<std::vector<uint8_t>>{
           {}, {0}, {3}, {0, 0}, {1, 0xFF}, {2, 0x1B}, {0, 0, 0x1F}}) {
    EXPECT_EQ(Checked(input), "") << ::testing::PrintToString(input);
  }
}

// Inputs the fuzzer failed on, as it minimised them (header bytes first).
TEST(FuzzRegressions, FoundInputsRunClean) {
  const std::vector<std::vector<uint8_t>> inputs = {
      // A double-width character written over the left half of another, then
      // a normal one over its own left half: the older right half was left
      // without a double-width neighbour.
      {0x00, 0x47, '|', 0x1B, 0x4E, '/', 0x0D, 'O', 0x1F, 0x41, 0x41, 'A'},
      {0x00, 0x4F, '2', 0x1B, 0x4E, 0x5D, 0x0D, 'n', 0x1F, 0x41, 0x41, 'A'},
      {0x00, 0x00, ' ', 0x1B, 0x4E, 0x5C, 0x0D, 0xEA, 0x1F, 0x58, 0x67, 'M', 'E', 'g'},
      // The same with double size, in the upper row.
      {0x20, 0x20, 0x0B, 0x80, 0x1B, 0x4F, ' ', 0x0D, 'O', 0x1F, 0x57, 0x41, ' '},
  };
  for (const auto& input : inputs) EXPECT_EQ(Checked(input), "") << ::testing::PrintToString(input);
}

TEST(FuzzRegressions, RepairedRightHalfRepairsTheOneAfterIt) {
  using namespace attr;
  testing::Rig rig;
  rig.Feed(testing::Bytes({'|', 0x1B, 0x4E, '/', 0x0D, 'O', 0x1F, 0x41, 0x41, 'A'}));
  EXPECT_EQ(CheckPageInvariants(rig.page), "");
  EXPECT_EQ(rig.Row(1), "AO/");
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(rig.page.Attr(1, col) & kRightHalf, 0u) << col;
    EXPECT_EQ(FormOf(rig.page.Attr(1, col)), kFormNormal) << col;
  }
}

}  // namespace
}  // namespace corvil::terminal::fuzz
