// Real full-screen programs through corvil over a pseudo-terminal, in the
// Unix mode with the server's extended emulation: the program runs on a
// terminal of its own (TERM=vt102, 80 x 24), corvil is its screen and
// keyboard.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

// Runs `command` as the far end of the line, on a pseudo-terminal of its
// own (TERM=vt102, 80 x 24), while corvil, in the Unix mode with the
// extended emulation, runs `steps` after the start; returns the page dumped
// by the steps into page.txt.
std::string OnTerminal(LineRun& run, const std::string& command, const std::string& steps) {
  EXPECT_TRUE(run.ok());
  run.LineSettings("ModeScreen=142\nExtendedTerminal=1\n");
  WriteAll(run.dir / "program.sh",
           "stty rows 24 cols 80\nexport TERM=vt102 LANG=C.UTF-8 LC_ALL=C.UTF-8\nexec " + command +
               "\n");
  run.Start(std::string(kStartOnDefaultEntry) + steps + "wait 0.5\nquit\n");
  PeerOnPty program(run.dir / "far", "sh program.sh,pty,setsid,ctty,stderr", run.dir);
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log() << ReadAll(run.dir / "page.txt");
  return ReadAll(run.dir / "page.txt");
}

TEST(CorvilExtendedTerminal, VimEditsThroughTheUnixMode) {
  LineRun run("extended-vim");
  std::string numbers;
  for (int i = 1; i <= 60; ++i) numbers += "line number " + std::to_string(i) + "\n";
  WriteAll(run.dir / "numbers.txt", numbers);
  const std::string page =
      OnTerminal(run, "vim.tiny -u NONE -N -i NONE numbers.txt",
                 "wait-text 1 0 \"line number 1\" 20\n"
                 // The keys are posted: the wait lets them out before the text.
                 "key Down\nkey Down\nwait 0.3\n"
                 "type \"dd\"\n"
                 "wait-text 3 0 \"line number 4\" 10\n"
                 "type \":set nu\"\nkey Enter\n"
                 "wait-text 3 0 \"      3 line number 4\" 10\n"
                 "type \"G\"\n"
                 "wait-text 23 0 \"     59 line number 60\" 10\n"
                 "dump-page page.txt\n"
                 "type \":q!\"\nkey Enter\n");
  // The text scrolled up under vim's command line, line 4 came up to row 3.
  EXPECT_NE(page.find("\n     37 line number 38\n     38 line number 39\n"), std::string::npos)
      << page;
  EXPECT_NE(page.find(":set nu"), std::string::npos) << page;
}

// vttest asks the terminal who it is before it shows anything.
TEST(CorvilExtendedTerminal, VttestGetsItsAnswersAndShowsItsMenu) {
  LineRun run("extended-vttest");
  const std::string page = OnTerminal(run, "vttest",
                                      "wait-text 3 9 \"VT100 test program\" 20\n"
                                      "dump-page page.txt\n"
                                      "type \"0\"\nkey Enter\n");
  EXPECT_NE(page.find("Test of cursor movements"), std::string::npos) << page;
}

}  // namespace
}  // namespace corvil::e2e
