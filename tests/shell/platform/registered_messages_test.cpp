#include "shell/platform/registered_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace corvil::platform {
namespace {

TEST(RegisteredMessages, TheProgramsNamesAreDistinctAndInRange) {
  const char* names[] = {"Corvil_StartJPEG",
                         "Corvil_GetByte",
                         "Corvil_StopJPEG",
                         "Corvil_Bitmap",
                         "Corvil_PutRow",
                         "Corvil_PutString",
                         "Corvil_PutByte",
                         "Corvil_GetUploadName",
                         "Corvil_GetDownloadName",
                         "Corvil_SetUploadName",
                         "Corvil_SetDownloadName",
                         "Corvil_SetName",
                         "Corvil_Start",
                         "Corvil_Stop",
                         "commdlg_help"};
  std::set<uint16_t> seen;
  for (const char* name : names) {
    const uint16_t id = RegisterWindowMessage(name);
    EXPECT_GE(id, 0xC000) << name;
    EXPECT_TRUE(seen.insert(id).second) << name << " collides";
  }
}

TEST(RegisteredMessages, FixedRuleIgnoringCase) {
  EXPECT_EQ(RegisterWindowMessage("Corvil_Start"), RegisterWindowMessage("CORVIL_START"));
  EXPECT_EQ(RegisterWindowMessage("Corvil_Start"),
            RegisterWindowMessage(std::string("corvil_start")));
  EXPECT_NE(RegisterWindowMessage("Corvil_Start"), RegisterWindowMessage("Corvil_Stop"));
  EXPECT_EQ(RegisterWindowMessage(""), 0);
  // Programs of different builds must agree: the rule may never change.
  EXPECT_EQ(RegisterWindowMessage("Corvil_PutString"), 0xF6F5);
  EXPECT_EQ(RegisterWindowMessage("commdlg_help"), 0xFD40);
}

}  // namespace
}  // namespace corvil::platform
