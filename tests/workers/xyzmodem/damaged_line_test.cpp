// Transfers over a line that drops and flips bytes: the file arrives exact,
// or the transfer fails cleanly with its log line and the peer ends.
#include <gtest/gtest.h>

#include "tests/workers/xyzmodem/rig.h"

namespace corvil::testing {
namespace {

struct Case {
  const char* label;
  int protocol;
  bool download;
  const char* command;
  std::size_t size;
  Damage damage;  // on the way from the sender
};

const Case kCases[] = {
    {"ZModemDownloadDrops", 325, true, "sz -q data.bin", 400000, {1.0 / 10000, 0}},
    {"ZModemDownloadFlips", 325, true, "sz -q data.bin", 400000, {0, 1.0 / 10000}},
    {"ZModemUploadDamaged", 325, false, "rz -y", 400000, {1.0 / 20000, 1.0 / 20000}},
    {"YModemDownloadDamaged", 323, true, "sb -q data.bin", 60000, {1.0 / 20000, 1.0 / 20000}},
};

class DamagedLine : public ::testing::TestWithParam<std::tuple<Case, unsigned>> {};

TEST_P(DamagedLine, DeliversExactFilesOrFailsCleanly) {
  const auto& [c, seed] = GetParam();
  Rig rig(std::string("damaged_") + c.label + std::to_string(seed));
  std::string data = randomBytes(c.size, seed);
  std::string source = (c.download ? rig.peerDir : rig.workDir) + "/data.bin";
  writeFile(source, data);
  Damage none;
  ASSERT_TRUE(rig.startThrough(c.command, c.download ? c.damage : none,
                               c.download ? none : c.damage, seed));
  rig.link->uploadDir = rig.workDir;
  rig.link->uploadName = "data.bin";
  bool ok = rig.run(c.protocol, c.download, 115200);
  EXPECT_TRUE(rig.peerEnded(15000));
  std::string got = readFile(c.download ? rig.workDir + "/DATA.BIN" : rig.peerDir + "/data.bin");
  std::string log = rig.link->logText();
  if (ok) {
    EXPECT_EQ(difference(got, data), "") << log;
  } else {
    EXPECT_NE(log.find("Abnormally terminated at "), std::string::npos) << log;
    EXPECT_EQ(difference(got, data.substr(0, got.size())), "") << "what was kept is right";
  }
  EXPECT_GT(rig.relay->damaged(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, DamagedLine,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1u, 2u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).label) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace corvil::testing
