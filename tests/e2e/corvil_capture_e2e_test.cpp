// corvil captures what the line sends, page by page, and replays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

// A Videotex page: clear, then its title on row 1.
std::string Screen(const std::string& title) {
  return "\x0c\x1f\x41\x41" + title + "\x1f\x45\x41" + "Ligne cinq de " + title;
}

const std::string kMarker = "\xff\xff";
const std::string kSuite = "\x13H";

bool HasRow(const std::string& page, int row, const std::string& text) {
  size_t at = 0;
  for (int i = 0; i < row; ++i) {
    at = page.find('\n', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return page.compare(at, text.size(), text) == 0;
}

TEST(CorvilCapture, ThreePagesCapturedAtTheKeysAreReplayedPageByPage) {
  LineRun run("capture");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  const std::string capture = (run.dir / "pages.log").string();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 107\n"
            "file-dialog \"" +
            capture +
            "\"\n"
            "type \"R\"\n"
            "wait-text 1 0 \"Page un\" 10\n"
            "key Down\n"
            "wait-text 1 0 \"Page deux\" 10\n"
            "key Down\n"
            "wait-text 1 0 \"Page trois\" 10\n"
            "wait-idle 5\n"
            "command 107\n"
            "dialog 13 press 2\n"  // "&Arrêter"
            "command 113\n"
            "file-dialog \"" +
            capture +
            "\"\n"
            "wait-text 5 0 \"Ligne cinq de Page un\" 10\n"  // the whole page replayed
            "dump-page replay1.txt\n"
            "dump-menu menu.txt\n"
            "key Down\n"
            "wait-text 5 0 \"Ligne cinq de Page deux\" 10\n"  // the whole page replayed
            "dump-page replay2.txt\n"
            "key Down\n"
            "wait-text 5 0 \"Ligne cinq de Page trois\" 10\n"  // the whole page replayed
            "dump-page replay3.txt\n"
            "key Down\n"  // SUITE on the last page replays it
            "wait 0.5\n"
            "wait-text 1 0 \"Page trois\" 10\n"
            "key Up\n"
            "wait-text 5 0 \"Ligne cinq de Page deux\" 10\n"
            "dump-page back2.txt\n"
            "type \"Z\"\n"  // nothing reaches the line during a replay
            "wait 0.3\n"
            "quit\n");  // held until the replay has ended
  ASSERT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  ASSERT_TRUE(run.line.Send(Screen("Page un")));
  ASSERT_NE(run.line.ReadUntil(kSuite, 10).find(kSuite), std::string::npos);
  ASSERT_TRUE(run.line.Send(Screen("Page deux")));
  ASSERT_NE(run.line.ReadUntil(kSuite, 10).find(kSuite), std::string::npos);
  ASSERT_TRUE(run.line.Send(Screen("Page trois")));
  const Outcome o = run.Wait(30);
  // What corvil sent after the last SUITE, still waiting on the far end.
  const std::string later = run.line.ReadUntil("Z", 0.5);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;

  // Every byte received, a marker at each SUITE and one when it stopped.
  EXPECT_EQ(ReadAll(capture), Screen("Page un") + kMarker + Screen("Page deux") + kMarker +
                                  Screen("Page trois") + kMarker);
  EXPECT_TRUE(HasRow(run.Read("replay1.txt"), 1, "Page un")) << log;
  EXPECT_TRUE(HasRow(run.Read("replay1.txt"), 5, "Ligne cinq de Page un"));
  EXPECT_TRUE(HasRow(run.Read("replay2.txt"), 1, "Page deux"));
  EXPECT_TRUE(HasRow(run.Read("replay3.txt"), 5, "Ligne cinq de Page trois"));
  EXPECT_TRUE(HasRow(run.Read("back2.txt"), 5, "Ligne cinq de Page deux"));
  // The replay holds the line: its commands are greyed, nothing is sent.
  const std::string menu = run.Read("menu.txt");
  const size_t replayItem = menu.find("113 ");
  ASSERT_NE(replayItem, std::string::npos) << menu;
  EXPECT_NE(menu.substr(replayItem, menu.find('\n', replayItem) - replayItem).find("grey"),
            std::string::npos)
      << menu;
  EXPECT_EQ(later.find('Z'), std::string::npos) << later;
  EXPECT_EQ(later.find(kSuite), std::string::npos) << later;
}

TEST(CorvilCapture, AVideotexFileIsReplayedPageByPageAtEachClearScreen) {
  LineRun run("vdt");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  const fs::path vdt = run.dir / "guide.vdt";
  WriteAll(vdt, Screen("Accueil") + Screen("Horaires") + Screen("Tarifs"));
  const fs::path recording = run.dir / "pages.txt";
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 109\n"  // page recording: at SUITE and on demand
            "file-dialog \"" +
            recording.string() +
            "\"\n"
            "command 113\n"
            "file-dialog \"" +
            vdt.string() +
            "\"\n"
            "wait-text 1 0 \"Accueil\" 10\n"
            "dump-page p1.txt\n"
            "key Down\n"
            "wait-text 1 0 \"Horaires\" 10\n"
            "dump-page p2.txt\n"
            "command 112\n"
            "key Down\n"
            "wait-text 1 0 \"Tarifs\" 10\n"
            "dump-page p3.txt\n"
            "key Up\n"
            "wait-text 1 0 \"Horaires\" 10\n"
            "command 113\n"  // ends this replay, then asks for another
            "file-dialog cancel\n"
            "wait-idle 5\n"
            "dump-menu menu.txt\n"
            "command 113\n"
            "file-dialog \"" +
            vdt.string() +
            "\"\n"
            "wait-text 1 0 \"Accueil\" 10\n"
            "dialog 15 press 2\n"  // the replay window's "&Arrêter"
            "wait-idle 5\n"
            "dump-menu stopped.txt\n"
            "command 109\n"
            "dialog 13 press 2\n"  // "&Arrêter"
            "quit\n");
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_TRUE(HasRow(run.Read("p1.txt"), 5, "Ligne cinq de Accueil")) << log;
  EXPECT_TRUE(HasRow(run.Read("p2.txt"), 1, "Horaires"));
  EXPECT_TRUE(HasRow(run.Read("p3.txt"), 5, "Ligne cinq de Tarifs"));
  // SUITE recorded the first page before leaving it, "En&registrer" the
  // second: 25 rows each, CR LF after every row.
  const std::string pages = ReadAll(recording);
  const size_t first = pages.find("\r\nAccueil\r\n");
  const size_t second = pages.find("\r\nHoraires\r\n");
  ASSERT_NE(first, std::string::npos) << pages;
  ASSERT_NE(second, std::string::npos) << pages;
  EXPECT_LT(first, second);
  EXPECT_EQ(pages.find("Tarifs"), std::string::npos) << pages;
  // Ended by command 113, then by the replay window: the line is free again.
  for (const char* name : {"menu.txt", "stopped.txt"}) {
    const std::string menu = ReadAll(run.dir / name);
    const size_t replayItem = menu.find("113 ");
    ASSERT_NE(replayItem, std::string::npos) << name << menu;
    EXPECT_EQ(menu.substr(replayItem, menu.find('\n', replayItem) - replayItem).find("grey"),
              std::string::npos)
        << name << menu;
  }
}

// A capture dropped from a file manager on the replay chooser is replayed.
TEST(CorvilCapture, AFileDroppedOnTheReplayChooserIsReplayed) {
  LineRun run("replay-drop");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  WriteAll(run.dir / "dropped.vdt", Screen("Accueil"));
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 113\n"
            "file-drop \"dropped.vdt\"\n"
            "wait-text 1 0 \"Accueil\" 10\n"
            "dialog 15 press 2\n"
            "quit\n");
  const Outcome o = run.Wait(30);
  EXPECT_EQ(o.status, 0) << run.Log();
}

}  // namespace
}  // namespace corvil::e2e
