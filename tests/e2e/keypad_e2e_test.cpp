// The keypad windows of the real corvil: opened by their command, their
// buttons send the keys they name, and the option stays checked in the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

TEST(CorvilKeypad, TheVideotexKeypadSendsItsKeysAndIsCheckedInTheMenu) {
  const fs::path dir = FreshDir("keypad");
  PtyPair line(dir);
  ASSERT_TRUE(line.ok());
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(line.near_path()));
  Corvil corvil(dir,
                std::string(kStartOnDefaultEntry) +
                    "wait 0.3\n"
                    "command 305\n"
                    "dialog 7 press 708\n"  // SUITE
                    "dialog 7 press 706\n"  // SOMMAIRE
                    "dump-dialog 7 keypad.txt\n"
                    "dump-menu menu.txt\n"
                    "wait 0.5\n"
                    "quit\n");
  const std::string sent = line.ReadUntil(
      "\x13"
      "F",
      10);
  EXPECT_EQ(corvil.Wait(20).status, 0) << ReadAll(dir / "run.log");
  EXPECT_NE(sent.find("\x13"
                      "H"
                      "\x13"
                      "F"),
            std::string::npos)
      << sent;
  EXPECT_NE(ReadAll(dir / "keypad.txt").find("709 button \"Connexion/Fin\""), std::string::npos)
      << ReadAll(dir / "keypad.txt");
  EXPECT_NE(ReadAll(dir / "menu.txt").find("305 \"&Touches de fonctions\\tAlt+K\" enabled checked"),
            std::string::npos)
      << ReadAll(dir / "menu.txt");
}

}  // namespace
}  // namespace corvil::e2e
