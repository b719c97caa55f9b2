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

// The program as the far end of the line, on a pseudo-terminal of its own.
std::string OnTerminal(const fs::path& dir, const std::string& command) {
  WriteAll(dir / "program.sh",
           "stty rows 24 cols 80\nexport TERM=vt102 LANG=C.UTF-8 LC_ALL=C.UTF-8\nexec " + command + "\n");
  return "sh program.sh,pty,setsid,ctty,stderr";
}

std::string ExtendedUnixIni(const std::string& near) {
  return IniFor(near) + "ModeScreen=142\nExtendedTerminal=1\n";
}

TEST(CorvilExtendedTerminal, VimEditsThroughTheUnixMode) {
  const fs::path dir = FreshDir("extended-vim");
  PtyPair line(dir);
  ASSERT_TRUE(line.ok());
  WriteAll(dir / "home" / "CORVIL.INI", ExtendedUnixIni(line.near_path()));
  std::string numbers;
  for (int i = 1; i <= 60; ++i) numbers += "line number " + std::to_string(i) + "\n";
  WriteAll(dir / "numbers.txt", numbers);
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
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
                         "type \":q!\"\nkey Enter\n"
                         "wait 0.5\n"
                         "quit\n");
  PeerOnPty vim(dir / "far", OnTerminal(dir, "vim.tiny -u NONE -N -i NONE numbers.txt"), dir);
  const Outcome o = corvil.Wait(60);
  EXPECT_EQ(o.status, 0) << ReadAll(dir / "run.log") << ReadAll(dir / "page.txt");
  const std::string page = ReadAll(dir / "page.txt");
  // The text scrolled up under vim's command line, line 4 came up to row 3.
  EXPECT_NE(page.find("\n     37 line number 38\n     38 line number 39\n"), std::string::npos) << page;
  EXPECT_NE(page.find(":set nu"), std::string::npos) << page;
}

// vttest asks the terminal who it is before it shows anything.
TEST(CorvilExtendedTerminal, VttestGetsItsAnswersAndShowsItsMenu) {
  const fs::path dir = FreshDir("extended-vttest");
  PtyPair line(dir);
  ASSERT_TRUE(line.ok());
  WriteAll(dir / "home" / "CORVIL.INI", ExtendedUnixIni(line.near_path()));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 3 9 \"VT100 test program\" 20\n"
                         "dump-page menu.txt\n"
                         "type \"0\"\nkey Enter\n"
                         "wait 0.5\n"
                         "quit\n");
  PeerOnPty vttest(dir / "far", OnTerminal(dir, "vttest"), dir);
  const Outcome o = corvil.Wait(60);
  EXPECT_EQ(o.status, 0) << ReadAll(dir / "run.log") << ReadAll(dir / "menu.txt");
  EXPECT_NE(ReadAll(dir / "menu.txt").find("Test of cursor movements"), std::string::npos)
      << ReadAll(dir / "menu.txt");
}

}  // namespace
}  // namespace corvil::e2e
