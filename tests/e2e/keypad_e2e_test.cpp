// The keypad windows of the real corvil: opened by their command, their
// buttons send the keys they name, and the option stays checked in the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

TEST(CorvilKeypad, TheVideotexKeypadSendsItsKeysAndIsCheckedInTheMenu) {
  LineRun run("keypad");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 305\n"
            "dialog 7 press 708\n"  // SUITE
            "dialog 7 press 706\n"  // SOMMAIRE
            "dump-dialog 7 keypad.txt\n"
            "dump-menu menu.txt\n"
            "wait 0.5\n"
            "quit\n");
  const std::string sent = run.line.ReadUntil(
      "\x13"
      "F",
      10);
  EXPECT_EQ(run.Wait(20).status, 0) << run.Log();
  EXPECT_NE(sent.find("\x13"
                      "H"
                      "\x13"
                      "F"),
            std::string::npos)
      << sent;
  EXPECT_NE(run.Read("keypad.txt").find("709 button \"Connexion/Fin\""), std::string::npos)
      << run.Read("keypad.txt");
  EXPECT_NE(run.Read("menu.txt").find("305 \"&Touches de fonctions\\tAlt+K\" enabled checked"),
            std::string::npos)
      << run.Read("menu.txt");
}

}  // namespace
}  // namespace corvil::e2e
