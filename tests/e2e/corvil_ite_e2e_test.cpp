// The ITE browser through the real corvil, driven by its script, against the
// test suite's file server on the far end of a pty pair: the server's
// "\r$$!$$\r" and its listing open the browser; the script sorts, enters a
// folder, reads a description and an archive's contents, fills a téléliste,
// goes up, fetches the téléliste's files one after the other and closes.
// Damaged listings are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/transfer/ite/listing_records.h"
#include "tests/workers/xyzmodem/peer.h"
#include "tools/dax-peer/dax_peer.h"
#include "tools/ite-server/ite_server.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;
using corvil::testing::difference;
using iteserver::File;
using iteserver::Folder;
using iteserver::Request;

// Base members are built before derived ones, so `dir` is ready when `ite` is derived from it.
// `Settings` hides the base's method of that name and adds the ITE entries to what it writes.
struct RunDir : LineRun {
  explicit RunDir(const std::string& name) : LineRun("ite-" + name), ite(dir / "ite") {}
  void Settings(const std::string& port) const {
    fs::create_directories(ite);
    // IteSort=0 gives a known starting order, so the IteSort=2 found in CORVIL.INI after the
    // session can only come from the script's sorting. The lines are appended to the end of the
    // ini text, so they belong to whichever section it ends with.
    LineRun::Settings(IniWithWorkDir(port, work) + "ITEWorkDir=" + ite.string() + "/\nIteSort=0\n");
  }
  const fs::path ite;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The items of the icon list as dump-dialog lists them, in display order.
std::vector<std::string> Items(const std::string& dump) {
  std::vector<std::string> items;
  const std::string mark = "701 item ";
  // Each hit yields the text between the first two quotes after the mark, so `701 item ...
  // "/docs"` gives `/docs`. An item line must carry both quotes, and a name holding a quote would
  // be cut at it. Restarting one character further on is enough, as the mark cannot overlap
  // itself.
  for (std::size_t at = dump.find(mark); at != std::string::npos; at = dump.find(mark, at + 1)) {
    const std::size_t open = dump.find('"', at), close = dump.find('"', open + 1);
    items.push_back(dump.substr(open + 1, close - open - 1));
  }
  return items;
}

// The tests lean on these values. The root's files grow in size in the order they are added (300,
// 9000, 20000), so sorting with the largest first turns them round visibly. The two files of docs
// add up to 120 + 5000 = 5120, the total the téléliste must show.
Folder ServerTree() {
  Folder root;
  Folder docs{"docs", {}, {}, 3000};
  docs.files.push_back({"guide.txt", RandomBytes(120, 1), "Le guide\r\ndu serveur.\r\n", "", 500});
  docs.files.push_back({"notes.zip", RandomBytes(5000, 2), "Des notes.",
                        "Archive notes.zip\r\n  a.txt  12\r\n  b.txt  30\r\n", 600});
  Folder jeux{"jeux", {}, {}, 1000};
  jeux.files.push_back({"echecs.bin", RandomBytes(8000, 3), "Un jeu.", "", 700});
  root.folders = {docs, jeux};
  root.files.push_back({"lisezmoi.txt", RandomBytes(300, 4), "Lisez-moi.", "", 100});
  root.files.push_back({"outils.zip", RandomBytes(9000, 5), "Des outils.", "Archive", 200});
  root.files.push_back({"photo.bin", RandomBytes(20000, 6), "Une photo.", "", 300});
  return root;
}

// The script runs in corvil while a second thread plays the server. The checks come after both
// have ended and read the dumps the script left, so a failed expectation does not stop the session
// halfway.
TEST(CorvilIte, AWholeSessionFromTheSignatureToTheClosing) {
  RunDir run("session");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  const std::string script =
      std::string(kStartOnDefaultEntry) +
      "wait 0.5\n"
      "wait-dialog-text 22 502 \"/SERVEUR\" 60\n"
      "dump-dialog 22 root.txt\n"
      "dialog 22 press 711\n"
      "dump-dialog 22 bysize.txt\n"
      "dialog 22 type 701 \"O\"\n"
      "dump-dialog 22 key-o.txt\n"
      "dialog 22 type 701 \"D\"\n"
      "dump-dialog 22 key-d.txt\n"
      "dialog 22 select 701 \"/docs\" press 705\n"
      "wait-dialog-text 22 502 \"/SERVEUR/docs\" 60\n"
      "dump-dialog 22 docs.txt\n"
      "screenshot-dialog 22 docs.png\n"
      "dialog 22 select 701 \"guide.txt\" press 705\n"
      "wait-dialog-text 23 705 \"Le guide\" 60\n"
      "dump-dialog 23 description.txt\n"
      "dialog 22 press 708\n"
      "wait-dialog-text 23 705 \"Serveur de fichiers de demonstration.\" 60\n"
      "dump-dialog 23 comments.txt\n"
      "dialog 22 select 701 \"notes.zip\" press 704\n"
      "wait-dialog-text 24 705 \"Archive notes.zip\" 60\n"
      "dump-dialog 24 contents.txt\n"
      "dialog 22 select 701 \"guide.txt\" press 710\n"
      "dialog 22 select 701 \"notes.zip\" press 710\n"
      "dialog 22 select 701 \"/..\" press 705\n"
      "wait-dialog-text 22 703 \"/docs\" 60\n"
      "dump-dialog 22 up.txt\n"
      "dump-dialog 25 telelist.txt\n"
      "dialog 25 press 115 press 702\n"
      "wait-log \"ite: téléliste done\" 120\n"
      "dump-dialog 25 emptied.txt\n"
      "dialog 25 press 117\n"
      "dump-dialog 25 reloaded.txt\n"
      "dialog 22 close\n"
      "wait-text 1 0 \"Sommaire du serveur\" 30\n"
      "dump-page closed.txt\n"
      "quit\n";
  run.Start(script);
  // The server's first bytes must not come before corvil has got through the starting steps, so
  // this holds until the log shows the script's first wait.
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 20)) << run.Log();

  const Folder tree = ServerTree();
  // The server thread writes these two and the main thread reads them only after the join, which
  // is why they need no lock.
  std::vector<std::string> typed;
  std::string serverError;
  // The server needs its own thread because `run.Wait` below blocks while corvil still expects
  // answers. The lambda captures locals by reference, so the join must come before they go out of
  // scope.
  std::thread server([&] {
    iteserver::Server s(run.line.far_fd(), tree);
    if (!run.line.Send("\x0c"
                       "Serveur de test\r\n") ||
        !s.Start()) {
      serverError = s.Error();
      return;
    }
    for (;;) {
      std::string t;
      const Request r = s.ServeOne(120000, &t);
      // No request within the two minutes ends the loop too, so the join cannot hang on a corvil
      // that has stopped asking.
      if (r == Request::None) break;
      // Recorded before the test for Close, so the closing request is in the list as well. The
      // numbers typed are places in the server's own listing, not on the screen: /docs is shown
      // third once sorted by size, yet "1" is typed for it.
      typed.push_back(t);
      if (r == Request::Close) {
        // Its page again, which the script waits for.
        run.line.Send(
            "\x0c"
            "Sommaire du serveur\r\n");
        break;
      }
    }
    if (!s.Error().empty()) serverError = s.Error();
  });
  const Outcome out = run.Wait(240);
  server.join();
  const std::string log = run.Log();
  EXPECT_EQ(out.status, 0) << log;
  EXPECT_EQ(serverError, "");

  EXPECT_EQ(Items(run.Read("root.txt")),
            (std::vector<std::string>{"/..", "/docs", "/jeux", "lisezmoi.txt", "outils.zip",
                                      "photo.bin"}))
      << run.Read("root.txt");
  // "/.." stays on top and folders stay ahead of files, whatever the order. The files then go down
  // by size: 20000, 9000, 300.
  EXPECT_EQ(Items(run.Read("bysize.txt")),
            (std::vector<std::string>{"/..", "/jeux", "/docs", "photo.bin", "outils.zip",
                                      "lisezmoi.txt"}));
  EXPECT_TRUE(Has(ReadAll(run.dir / "home" / "CORVIL.INI"), "IteSort=2"));
  // Keys in the list: the next name starting so, a folder by its second
  // letter, round from the end.
  EXPECT_TRUE(Has(run.Read("key-o.txt"), "701 list \"\" enabled visible - 4 \"outils.zip\""))
      << run.Read("key-o.txt");
  // Positions count from 0 in the order by size: /.. 0, /jeux 1, /docs 2, photo.bin 3, outils.zip
  // 4. The key O had left the selection on 4, so D reaches 2 only by passing the end.
  EXPECT_TRUE(Has(run.Read("key-d.txt"), "701 list \"\" enabled visible - 2 \"/docs\""))
      << run.Read("key-d.txt");
  EXPECT_TRUE(
      Has(run.Read("key-d.txt"), "703 label \"/docs\" enabled visible - -\n501 label \"<REP>\""))
      << run.Read("key-d.txt");
  // An accented letter sent as SS2, accent, letter keeps the letter.
  EXPECT_TRUE(Has(run.Read("comments.txt"), "ajoutez-le a la teleliste pour le recevoir."))
      << run.Read("comments.txt");
  // The order chosen in the root still holds in the folder entered later: 5000 bytes come before
  // 120, though the server lists guide.txt first.
  EXPECT_EQ(Items(run.Read("docs.txt")),
            (std::vector<std::string>{"/..", "notes.zip", "guide.txt"}));
  EXPECT_TRUE(Has(run.Read("docs.txt"), "502 label \"/SERVEUR/docs\"")) << run.Read("docs.txt");
  EXPECT_TRUE(Has(run.Read("description.txt"), "705 edit \"Le guide\\ndu serveur.\\n\""))
      << run.Read("description.txt");
  EXPECT_TRUE(Has(run.Read("contents.txt"), "  b.txt  30")) << run.Read("contents.txt");
  // Going up selects the folder one came from.
  EXPECT_TRUE(Has(run.Read("up.txt"), "701 list \"\" enabled visible - 2 \"/docs\""))
      << run.Read("up.txt");
  // Both files in the téléliste, 120 and 5000 bytes.
  EXPECT_TRUE(Has(run.Read("telelist.txt"), "305 label \"5120\"")) << run.Read("telelist.txt");

  // Fetched files leave the list; "Charger" brings back the saved ones.
  EXPECT_TRUE(Has(run.Read("emptied.txt"), "305 label \"0\"")) << run.Read("emptied.txt");
  EXPECT_TRUE(Has(run.Read("reloaded.txt"), "305 label \"5120\"")) << run.Read("reloaded.txt");
  // What the server was typed, in order, with the function key after '|'.
  EXPECT_EQ(typed, (std::vector<std::string>{"1|A", "1|D", "CMT|A", "2|B", "|F",
                                             ":/SERVEUR/docs/guide.txt|A",
                                             ":/SERVEUR/docs/notes.zip|A", "*|F"}))
      << log;
  // One line for each file, with its full path and size, in the order added. Fetching empties the
  // list in the window but not this file.
  EXPECT_EQ(ReadAll(run.ite / "telelist.ITE"),
            "/SERVEUR/docs/guide.txt 120\n/SERVEUR/docs/notes.zip 5000\n");
  // The files arrive under upper-case local names, and their bytes are compared with the tree the
  // server was given.
  EXPECT_EQ(difference(ReadAll(run.work / "GUIDE.TXT"), tree.folders[0].files[0].data), "");
  EXPECT_EQ(difference(ReadAll(run.work / "NOTES.ZIP"), tree.folders[0].files[1].data), "");
  EXPECT_TRUE(Has(log, "auto-start: ite-download")) << log;
  EXPECT_TRUE(Has(log, "ite: closed")) << log;
  // The screen was cleared before the terminal window came back, and the
  // server's page shows there.
  EXPECT_FALSE(Has(run.Read("closed.txt"), "Serveur de test")) << run.Read("closed.txt");
  EXPECT_TRUE(Has(run.Read("closed.txt"), "Sommaire du serveur")) << run.Read("closed.txt");
}

// A description longer than the window's buffer is cut there; the rest is
// read and dropped, so that neither it nor its closing STX reaches the page.
TEST(CorvilIte, ALongDescriptionIsCutAtItsBuffer) {
  RunDir run("long-text");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  // The wait of 4 seconds after the text is read leaves time for a second reading or for stray
  // text to show up before the two dumps.
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.5\n"
            "wait-dialog-text 22 502 \"/SERVEUR\" 60\n"
            "dialog 22 select 701 \"gros.txt\" press 705\n"
            "wait-log \"ite: text read\" 60\n"
            "wait 4\n"
            "dump-dialog 23 long.txt\n"
            "dump-page page.txt\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 20)) << run.Log();
  Folder root;
  std::string text;
  // 600 lines of 80 bytes make 48000 bytes, well over the 32763 that are kept. Each line repeats
  // one letter, so any leaked piece is easy to recognise on the page.
  for (int i = 0; i < 600; ++i) text += std::string(78, static_cast<char>('a' + i % 26)) + "\r\n";
  root.files.push_back({"gros.txt", "x", text, "", 0});
  // The script makes a single request, so the server can run on this thread and be done before the
  // wait for corvil.
  iteserver::Server s(run.line.far_fd(), root);
  ASSERT_TRUE(s.Start()) << s.Error();
  EXPECT_EQ(s.ServeOne(60000), Request::Description);
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
  const std::string log = run.Log();
  EXPECT_TRUE(Has(log, "ite: text read, 32763 bytes\n")) << log;
  EXPECT_EQ(log.find("ite: text read, "), log.rfind("ite: text read, ")) << log;  // no second one
  EXPECT_TRUE(Has(run.Read("long.txt"), std::string(78, 'a') + "\\n" + std::string(78, 'b')));
  const std::string page = run.Read("page.txt");
  // A run of 20 is much shorter than the 78 letters of a line, so even part of a leaked line is
  // found.
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_FALSE(Has(page, std::string(20, c))) << page;
}

// `label` names both the test and its run directory, so it must be unique and made of letters,
// digits or underscores. `message` is a part of the log line that gives the reason for refusal.
struct DamagedCase {
  const char* label;
  std::string bytes;
  const char* message;
};

// GoogleTest finds this by its argument type and prints the label instead of the raw listing
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

class CorvilIteDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(CorvilIteDamaged, ARefusedListingOpensNothing) {
  const DamagedCase& c = GetParam();
  RunDir run(std::string("damaged-") + c.label);
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.5\n"
            "wait 3\n"
            "wait-idle 40\n"
            "message-box ok\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 20)) << run.Log();
  ASSERT_TRUE(run.line.Send("\r$$!$$\r"));
  daxpeer::SendOptions o;
  o.name = ":/SERVEUR/abimee";
  o.data = c.bytes;
  // The CRC is computed over the damaged bytes, so the transfer itself is sound and the refusal
  // has to come from reading the listing.
  o.field3 = daxpeer::ListingCrc(o.data);
  o.signature = false;
  daxpeer::PeerLine far(run.line.far_fd());
  EXPECT_EQ(daxpeer::SendFile(far, o).end, "#H");
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
  const std::string log = run.Log();
  EXPECT_TRUE(Has(log, c.message)) << log;
  // The message alone would not prove that the browser stayed shut, so its opening line must be
  // absent too.
  EXPECT_FALSE(Has(log, "ite: open")) << log;
}

std::string Records(int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += ite::testing::ListingRecord(false, "f" + std::to_string(i), i, 0);
  return out;
}

// The last case puts a good record first: one unreadable name is enough to refuse the whole
// listing.
const DamagedCase kDamaged[] = {
    {"Truncated", Records(3).substr(0, 70), "incomplète"},
    {"TooLong", Records(210), "trop longue"},
    {"ControlCharacterInAName", Records(1) + ite::testing::ListingRecord(false, "a\x1b[2J", 1, 0),
     "nom illisible"},
};

INSTANTIATE_TEST_SUITE_P(Listing, CorvilIteDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace corvil::e2e
