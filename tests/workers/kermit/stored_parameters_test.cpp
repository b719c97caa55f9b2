// The worker's parameters come from the section of the entry in use, key by
// key, with the defaults for the keys the entry does not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "workers/kermit/program/stored_parameters.h"

namespace corvil::kermit {
namespace {

namespace fs = std::filesystem;

TEST(StoredParameters, TheEntrySectionAndTheDefaults) {
  const fs::path dir = fs::path(CORVIL_TEST_TMP) / "kermit-settings";
  fs::create_directories(dir);
  const fs::path ini = dir / "CORVIL.INI";
  std::ofstream(ini, std::ios::binary)
      << "[D\xC3\xA9"
         "faut]\nKermitSendMaxsize=32\n\n"
      << "[Serveur \xC3\xA9t\xC3\xA9]\n"
         "KermitReceiveMaxsize=1000\nKermitSendChecksum=12-bit\n"
         "KermitReceive8bits=No\nKermitSendRepeat=%\nKermitSendPadcount=3\n"
         "KermitSendPadchar=7/F\nKermitReceiveMark=0/2\nKermitReceiveTimeout=5\n";
  // The entry's name as the host passes it, in Windows-1252.
  const StoredParameters entry = ReadStoredParameters("Serveur \xE9t\xE9", ini);
  EXPECT_EQ(entry.receive.maxSize, 1000);
  EXPECT_EQ(entry.send.checkType, 2);
  EXPECT_EQ(entry.receive.checkType, 3);
  EXPECT_EQ(entry.receive.eightBit, 0);
  EXPECT_EQ(entry.send.eightBit, '&');
  EXPECT_EQ(entry.send.repeat, '%');
  EXPECT_EQ(entry.send.padCount, 3);
  EXPECT_EQ(entry.send.padChar, 0x7F);
  EXPECT_EQ(entry.receive.mark, 2);
  EXPECT_EQ(entry.receive.timeout, 5);
  EXPECT_EQ(entry.send.maxSize, 80);  // not the default section's 32
  const StoredParameters none = ReadStoredParameters("", ini);
  EXPECT_EQ(none.send.maxSize, 32);
  EXPECT_EQ(none.receive.maxSize, 80);
  EXPECT_EQ(none.send.eol, 0x0D);
}

}  // namespace
}  // namespace corvil::kermit
