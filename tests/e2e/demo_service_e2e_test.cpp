// corvil against the demo service: a visit through its pages driven by the
// automation script, and every page of the service drawn by corvil-render
// compared pixel for pixel with the pictures kept in tests/e2e/demo-pages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kService = std::string(CORVIL_RUN_DIR) + "/corvil-demo-service";
const fs::path kStoredPages = fs::path(CORVIL_SOURCE_DIR) / "tests" / "e2e" / "demo-pages";

// The row of a page dump (0-based), or "" past its end.
std::string Row(const std::string& page, int row) {
  size_t at = 0;
  for (int i = 0; i < row; ++i) {
    at = page.find('\n', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  return page.substr(at, page.find('\n', at) - at);
}

// How many pixels of the picture in `file` differ from the stored picture of
// page `name` (-1 when either is missing or the sizes differ).
int PixelsDiffering(const fs::path& file, const std::string& name) {
  const QImage got =
      QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
  const QImage want = QImage(QString::fromStdString((kStoredPages / (name + ".png")).string()))
                          .convertToFormat(QImage::Format_RGB32);
  if (got.isNull() || want.isNull() || got.size() != want.size()) return -1;
  int differ = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) differ += got.pixel(x, y) != want.pixel(x, y);
  return differ;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DemoVisit, WelcomeMenuArticleAndBackThroughKeysAndAClick) {
  const fs::path dir = FreshDir("demo-visit");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(service.address()));
  // Rows as corvil shows them: row 0 is the status row, the page is rows 1 to
  // 24; a double-width title reads with a space after each letter.
  Corvil corvil(dir,
                std::string(kStartOnDefaultEntry) +
                    "wait-text 21 1 \"Pour commencer\" 15\n"
                    "wait-idle 10\n"
                    "dump-page welcome.txt\n"
                    "screenshot welcome.png\n"
                    "key Enter\n"  // ENVOI
                    "wait-text 3 1 \"Sommaire\" 10\n"
                    "wait-idle 10\n"
                    "dump-page menu.txt\n"
                    "screenshot menu.png\n"
                    "type \"1\"\n"
                    "key Enter\n"
                    "wait-text 3 1 \"Guide de Corvil\" 10\n"
                    "wait-text 6 1 \"S e   c o n n e c t e r\" 10\n"
                    "wait-idle 10\n"
                    "dump-page article-1.txt\n"
                    // The footer's " SUITE " key cap, clicked.
                    "click 23 10\n"
                    "wait-text 6 1 \"M a c r o s ,\" 10\n"
                    "wait-idle 10\n"
                    "dump-page article-2.txt\n"
                    "screenshot article-2.png\n"
                    "key Tab\n"  // SUITE
                    "wait-text 6 1 \"T r a n s f e r t s\" 10\n"
                    "wait-idle 10\n"
                    "dump-page article-3.txt\n"
                    "key Shift+Tab\n"  // RETOUR
                    "wait-text 6 1 \"M a c r o s ,\" 10\n"
                    "wait-idle 10\n"
                    "dump-page article-2-again.txt\n"
                    "key Home\n"  // SOMMAIRE
                    "wait-text 3 1 \"Sommaire\" 10\n"
                    "wait-idle 10\n"
                    "dump-page menu-again.txt\n"
                    "type \"6\"\n"
                    "key Enter\n"
                    "wait-text 3 1 \"Caractères téléchargés\" 10\n"
                    "wait-idle 10\n"
                    "screenshot drcs.png\n"
                    // The 80-column page widens the window, SUITE narrows it again.
                    "key Home\n"
                    "wait-text 3 1 \"Sommaire\" 10\n"
                    "type \"9\"\n"
                    "key Enter\n"
                    "wait-text 1 1 \"CORVIL - LE MODE 80 COLONNES\" 10\n"
                    "wait-text 22 1 \"SUITE ou SOMMAIRE\" 10\n"
                    "wait-idle 10\n"
                    "screenshot mode-80.png\n"
                    "key Tab\n"
                    "wait-text 3 1 \"Votre terminal\" 10\n"
                    "wait-idle 10\n"
                    "screenshot identification.png\n"
                    "quit\n");
  const Outcome o = corvil.Wait(90);
  EXPECT_EQ(o.status, 0) << ReadAll(dir / "run.log");

  const std::string welcome = ReadAll(dir / "welcome.txt");
  EXPECT_TRUE(Has(Row(welcome, 10), "Service de démonstration")) << welcome;
  // The service asked corvil to identify itself and shows the answer.
  EXPECT_TRUE(Has(Row(welcome, 19), "Votre terminal : ")) << welcome;
  EXPECT_FALSE(Has(Row(welcome, 19), "pas de réponse")) << welcome;
  EXPECT_TRUE(Has(Row(welcome, 21), "ENVOI")) << welcome;

  const std::string menu = ReadAll(dir / "menu.txt");
  EXPECT_TRUE(Has(menu, "\n    1   Guide de Corvil")) << menu;
  EXPECT_TRUE(Has(menu, "\n   Votre choix :")) << menu;

  const std::string a1 = ReadAll(dir / "article-1.txt");
  EXPECT_TRUE(Has(Row(a1, 3), "1/3")) << a1;
  EXPECT_TRUE(Has(Row(a1, 8), "Corvil relie votre PC")) << a1;
  EXPECT_EQ(Row(a1, 23).substr(0, 19), " Suite  SUITE   Ret") << a1;

  const std::string a2 = ReadAll(dir / "article-2.txt");
  EXPECT_TRUE(Has(Row(a2, 3), "2/3")) << a2;
  EXPECT_TRUE(Has(Row(a2, 8), "Les macros")) << a2;
  EXPECT_EQ(ReadAll(dir / "article-2-again.txt"), a2);

  const std::string a3 = ReadAll(dir / "article-3.txt");
  EXPECT_TRUE(Has(Row(a3, 3), "3/3")) << a3;
  EXPECT_TRUE(Has(Row(a3, 8), "Corvil échange des fichiers")) << a3;
  EXPECT_FALSE(Has(Row(a3, 23), "SUITE")) << a3;

  EXPECT_EQ(ReadAll(dir / "menu-again.txt"), menu);

  // The window shows the pages as corvil-render draws them, downloaded
  // glyphs included.
  EXPECT_EQ(PixelsDiffering(dir / "article-2.png", "article-2"), 0);
  EXPECT_EQ(PixelsDiffering(dir / "drcs.png", "drcs"), 0);
  EXPECT_EQ(PixelsDiffering(dir / "mode-80.png", "mode-80"), 0);
  EXPECT_EQ(QImage(QString::fromStdString((dir / "identification.png").string())).size(),
            QSize(320, 250));
}

// The text-sending page takes a file sent with the default parameters of
// the Videotex mode: each line with SUITE, paced by the cursor going back
// to the start of the field, across the page change after six lines.
TEST(DemoVisit, ATextFileGoesToTheTextSendingPageLineByLine) {
  const fs::path dir = FreshDir("demo-text");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(service.address()));
  std::string text;
  for (int n = 1; n <= 8; ++n) text += "Ligne " + std::to_string(n) + " du fichier\r\n";
  WriteAll(dir / "lignes.txt", text);
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 21 1 \"Pour commencer\" 15\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Sommaire\" 10\n"
                         "type \"11\"\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Envoi de texte\" 10\n"
                         "wait-idle 10\n"
                         "command 111\n"
                         "file-dialog \"" +
                         (dir / "lignes.txt").string() +
                         "\"\n"
                         "wait 0.5\n"
                         "wait-idle 60\n"
                         "dump-page page.txt\n"
                         "quit\n");
  const Outcome o = corvil.Wait(90);
  const std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(o.status, 0) << log;
  const std::string page = ReadAll(dir / "page.txt");
  // The second page (its number at the end of the title band) holds lines 7 and 8.
  EXPECT_EQ(Row(page, 10), "Ligne 7 du fichier") << page << log;
  EXPECT_EQ(Row(page, 11), "Ligne 8 du fichier") << page;
  EXPECT_TRUE(Has(Row(page, 1) + Row(page, 2) + Row(page, 3), "2")) << page;
}

// The macros a first run starts with: Essai goes to the macro page through
// the sommaire, waits for its prompt, asks for a name and sends it.
TEST(DemoVisit, TheFirstRunsMacroLogsInOnTheMacroPage) {
  const fs::path dir = FreshDir("demo-macro");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(service.address()) + "MacroLevel=1\n");
  WriteAll(dir / "home" / "CORVIL.MAC",
           ReadAll(fs::path(CORVIL_SOURCE_DIR) / "tools" / "demo-service" / "CORVIL.MAC"));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 10 8 \"Service\" 15\n"
                         "dump-dialog 8 bar.txt\n"
                         "key Shift+F3\n"
                         "dialog 3 set 301 \"Camille\" press 1\n"
                         "wait-text 0 0 \"Bonjour Camille !\" 15\n"
                         "dump-page page.txt\n"
                         "quit\n");
  EXPECT_EQ(corvil.Wait(40).status, 0) << ReadAll(dir / "run.log");
  const std::string page = ReadAll(dir / "page.txt");
  EXPECT_TRUE(Has(Row(page, 3), "Les macros")) << page;
  EXPECT_TRUE(Has(ReadAll(dir / "bar.txt"), "403 button \"Essai\"")) << ReadAll(dir / "bar.txt");
}

// A server in the BBS mode with the extended emulation answers the
// service's cursor position request, and gets the BBS screen, drawn on 25
// rows.
TEST(DemoVisit, TheBbsModeWithTheExtendedEmulationGetsTheBbsScreen) {
  const fs::path dir = FreshDir("demo-bbs");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI",
           IniFor(service.address()) + "ModeScreen=143\nExtendedTerminal=1\n");
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 24 59 \"Corvil, d\" 15\n"
                         "wait-idle 10\n"
                         "dump-page bbs.txt\n"
                         "quit\n");
  EXPECT_EQ(corvil.Wait(40).status, 0) << ReadAll(dir / "run.log");
  const std::string page = ReadAll(dir / "bbs.txt");
  // The title box on the top row, the SAUCE record not shown.
  EXPECT_EQ(page.find("\xC3\x89\xC3\x8D"), 0u) << page;  // CP437 0xC9 0xCD as row text
  EXPECT_TRUE(Has(page, "CORVIL BBS")) << page;
  EXPECT_FALSE(Has(page, "SAUCE00")) << page;
}

// The BBS screen's long text: thousands of coloured lines scrolled through
// as they arrive, and the screen at the end as corvil-render draws the text.
TEST(DemoVisit, TheBbsLongTextScrollsToTheStoredPicture) {
  const fs::path dir = FreshDir("demo-bbs-long");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI",
           IniFor(service.address()) + "ModeScreen=143\nExtendedTerminal=1\n");
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 24 59 \"Corvil, d\" 15\n"
                         "wait-idle 10\n"
                         "type \"d\"\n"
                         "wait-text 10 4 \"3000 lignes\" 30\n"
                         "wait-idle 10\n"
                         "dump-page long.txt\n"
                         "screenshot long.png\n"
                         "quit\n");
  EXPECT_EQ(corvil.Wait(60).status, 0) << ReadAll(dir / "run.log");
  const std::string page = ReadAll(dir / "long.txt");
  EXPECT_TRUE(Has(Row(page, 23), "3000 ")) << page;
  EXPECT_EQ(PixelsDiffering(dir / "long.png", "bbs-defilement-etendu"), 0);
}

// The photograph page through corvil and its JPEG worker: the window shows
// it as corvil-render draws it.
TEST(DemoVisit, ThePhotographPageShowsItsPicture) {
  const fs::path dir = FreshDir("demo-photo");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(service.address()));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 21 1 \"Pour commencer\" 15\n"
                         "wait-idle 10\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Sommaire\" 10\n"
                         "wait-idle 10\n"
                         "type \"14\"\n"
                         "key Enter\n"
                         "wait-text 20 1 \"Une photo JPEG\" 20\n"
                         "wait-idle 10\n"
                         "screenshot photo.png\n"
                         "quit\n");
  const Outcome o = corvil.Wait(60);
  ASSERT_EQ(o.status, 0) << ReadAll(dir / "run.log");
  EXPECT_NE(ReadAll(dir / "run.log").find("photo end"), std::string::npos);
  EXPECT_EQ(PixelsDiffering(dir / "photo.png", "photographie"), 0);
}

// The DAX page: the service sends its demonstration file (its signature
// starts the download in corvil), then asks for one (corvil lets the user
// choose it) and says what it received.
TEST(DemoVisit, TheDaxPageSendsAFileAndTakesOne) {
  const fs::path dir = FreshDir("demo-dax");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  const fs::path work = dir / "down";
  WriteAll(dir / "home" / "CORVIL.INI", IniWithWorkDir(service.address(), work));
  WriteAll(dir / "envoi.txt", std::string(5000, 'e'));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 21 1 \"Pour commencer\" 15\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Sommaire\" 10\n"
                         "type \"15\"\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Transferts DAX\" 10\n"
                         "wait-idle 10\n"
                         "type \"1\"\n"
                         "key Enter\n"
                         "wait 1\n"
                         "wait-idle 30\n"
                         "dump-page after-download.txt\n"
                         "type \"2\"\n"
                         "key Enter\n"
                         "file-dialog \"" +
                         (dir / "envoi.txt").string() +
                         "\"\n"
                         "wait 1\n"
                         "wait-idle 30\n"
                         "dump-page after-upload.txt\n"
                         "quit\n");
  const Outcome o = corvil.Wait(90);
  const std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(o.status, 0) << log;
  const std::string got = ReadAll(work / "DEMO-DAX.TXT");
  EXPECT_EQ(got.rfind("Fichier de démonstration DAX", 0), 0u) << got.substr(0, 80);
  EXPECT_GT(got.size(), 20000u);
  EXPECT_TRUE(Has(log, "transfer auto-receive 330: started")) << log;
  EXPECT_TRUE(Has(log, "transfer auto-send 330: started")) << log;
  EXPECT_TRUE(Has(ReadAll(dir / "after-download.txt"), "Fichier envoyé : DEMO-DAX.TXT"))
      << ReadAll(dir / "after-download.txt");
  EXPECT_TRUE(Has(ReadAll(dir / "after-upload.txt"), "Reçu : envoi.txt, 5000 octets"))
      << ReadAll(dir / "after-upload.txt");
}

// The file server: its page opens corvil's ITE window on the service's
// folders; a description is read, two files go through the téléliste, and
// closing the window brings the page back.
TEST(DemoVisit, TheFileServerIsBrowsedAndFillsATelelist) {
  const fs::path dir = FreshDir("demo-ite");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  const fs::path work = dir / "down";
  WriteAll(dir / "home" / "CORVIL.INI", IniWithWorkDir(service.address(), work));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 21 1 \"Pour commencer\" 15\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Sommaire\" 10\n"
                         "type \"17\"\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Serveur de fichiers\" 10\n"
                         "wait-idle 10\n"
                         "type \"1\"\n"
                         "key Enter\n"
                         "wait-dialog-text 22 502 \"/DEMO\" 60\n"
                         "dialog 22 press 707\n"
                         "dump-dialog 22 root.txt\n"
                         "dialog 22 select 701 \"/docs\" press 705\n"
                         "wait-dialog-text 22 502 \"/DEMO/docs\" 60\n"
                         "dialog 22 select 701 \"guide.txt\" press 705\n"
                         "wait-dialog-text 23 705 \"Le guide du serveur\" 60\n"
                         "wait-log \"ite: text read\" 10\n"
                         "dialog 23 press 351\n"
                         "wait-dialog-text 23 705 \"Des notes en archive.\" 60\n"
                         "dump-dialog 22 next.txt\n"
                         "dialog 23 press 709\n"
                         "dialog 22 select 701 \"guide.txt\" press 710\n"
                         "dialog 25 press 702\n"
                         "wait-log \"ite: téléliste done\" 120\n"
                         "dialog 22 close\n"
                         "wait-text 3 1 \"Serveur de fichiers\" 20\n"
                         "wait-idle 10\n"
                         "dump-page after.txt\n"
                         "quit\n");
  const Outcome o = corvil.Wait(240);
  const std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(o.status, 0) << log;
  const std::string root = ReadAll(dir / "root.txt");
  EXPECT_TRUE(
      Has(root, "701 item 1 \"/docs\"\n701 item 2 \"/images\"\n701 item 3 \"lisezmoi.txt\""))
      << root;
  // "Suivant" in the description window: the next file and its description.
  EXPECT_TRUE(Has(ReadAll(dir / "next.txt"), "703 label \"notes.zip\""))
      << ReadAll(dir / "next.txt");
  EXPECT_EQ(ReadAll(work / "GUIDE.TXT").rfind("Guide, ligne 001", 0), 0u);
  EXPECT_EQ(ReadAll(work / "NOTES.ZIP").rfind("Notes, ligne 001", 0), 0u);
  EXPECT_TRUE(Has(log, "ite: closed")) << log;
  EXPECT_TRUE(Has(ReadAll(dir / "after.txt"), "Serveur de fichiers ferm"))
      << ReadAll(dir / "after.txt");
}

// Every page of the service, drawn as corvil draws it, against the stored
// pictures. After an intended change to a page or to the drawing, refresh
// them with the target demo-pages-refresh and look at them before committing.
TEST(DemoPages, EachPageDrawsAsTheStoredPicture) {
  const fs::path dir = FreshDir("demo-pages");
  ASSERT_EQ(RunProgram({kService, "--pages-out", (dir / "vdt").string()}, 20), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kStoredPages))
    if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(dir / "vdt")) written.push_back(e.path().stem());
  std::sort(names.begin(), names.end());
  std::sort(written.begin(), written.end());
  // A page added or removed needs its picture added or removed too.
  ASSERT_EQ(written, names);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path png = dir / (name + ".png");
    std::vector<std::string> render = {std::string(CORVIL_RUN_DIR) + "/corvil-render", "--png",
                                       png.string()};
    // A page named "...-etendu" is drawn as the extended emulation shows it,
    // a page named "bbs-..." in the BBS mode.
    if (name.ends_with("-etendu")) render.push_back("--extended");
    if (name.starts_with("bbs-")) render.insert(render.end(), {"--mode", "143"});
    render.push_back((dir / "vdt" / (name + ".vdt")).string());
    ASSERT_EQ(RunProgram(render, 20), 0);
    EXPECT_EQ(PixelsDiffering(png, name), 0);
  }
}

// The welcome page through corvil, up to its last row, then `more` steps.
std::string WelcomeScript(const std::string& more) {
  return std::string(kStartOnDefaultEntry) +
         "wait-text 21 1 \"Pour commencer\" 15\n"
         "wait-idle 10\n" +
         more + "quit\n";
}

QImage Picture(const fs::path& file) {
  return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// On a screen of two or three device pixels per pixel the page is drawn at
// that whole scale: every pixel becomes a square of identical pixels, so
// glyphs and mosaics stay exactly as sharp.
TEST(DemoVisit, HighDensityScreensEnlargeThePageByWholePixels) {
  QImage normal;
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    DemoService service;
    ASSERT_GT(service.port(), 0);
    const fs::path run = FreshDir("demo-hidpi-" + std::to_string(scale));
    WriteAll(run / "home" / "CORVIL.INI", IniFor(service.address()));
    Corvil corvil(run, WelcomeScript("screenshot welcome.png\n"),
                  {"QT_SCALE_FACTOR=" + std::to_string(scale)});
    ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(run / "run.log");
    const QImage got = Picture(run / "welcome.png");
    if (scale == 1) {
      normal = got;
      ASSERT_EQ(normal.size(), QSize(320, 250));
      continue;
    }
    ASSERT_EQ(got.size(), normal.size() * scale);
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x)
        differ += got.pixel(x, y) != normal.pixel(x / scale, y / scale);
    EXPECT_EQ(differ, 0);
  }
}

// The tree that `cmake --install` lays out runs by itself: corvil and the
// demo service started from the prefix's bin, corvil-render drawing a page
// as the build's does, and the desktop files in place.
TEST(InstalledTree, RunsFromThePrefixAlone) {
  const fs::path dir = FreshDir("installed-tree");
  const fs::path prefix = dir / "prefix";
  ASSERT_EQ(
      RunProgram({CORVIL_CMAKE, "--install", CORVIL_BUILD_DIR, "--prefix", prefix.string()}, 120),
      0);
  const fs::path bin = prefix / "bin";
  for (const char* f :
       {"bin/corvil", "bin/corvil-render", "bin/corvil-demo-service", "lib/corvil/CVILRESF.FRN",
        "lib/corvil/CVILFONT.FON", "lib/corvil/CORVIL.MDM", "lib/corvil/CORVIL.html",
        "lib/corvil/cvilxyzm", "share/applications/org.corvil.Corvil.desktop",
        "share/metainfo/org.corvil.Corvil.metainfo.xml",
        "share/icons/hicolor/32x32/apps/corvil.png", "share/icons/hicolor/256x256/apps/corvil.png",
        "share/man/man1/corvil.1", "share/man/man1/corvil-render.1",
        "share/man/man1/corvil-demo-service.1"})
    EXPECT_TRUE(fs::exists(prefix / f)) << f;
  EXPECT_EQ(Picture(prefix / "share/icons/hicolor/256x256/apps/corvil.png").size(),
            QSize(256, 256));

  DemoService service({}, (bin / "corvil-demo-service").string());
  ASSERT_GT(service.port(), 0);
  WriteAll(dir / "home" / "CORVIL.INI", IniFor(service.address()));
  Corvil corvil(dir, WelcomeScript("dump-page welcome.txt\n"), {}, bin / "corvil");
  ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(dir / "run.log");
  EXPECT_TRUE(Has(Row(ReadAll(dir / "welcome.txt"), 10), "Service de démonstration"));

  ASSERT_EQ(
      RunProgram({(bin / "corvil-demo-service").string(), "--pages-out", (dir / "vdt").string()},
                 20),
      0);
  const fs::path png = dir / "accueil.png";
  ASSERT_EQ(RunProgram({(bin / "corvil-render").string(), "--png", png.string(),
                        (dir / "vdt" / "accueil.vdt").string()},
                       20),
            0);
  EXPECT_EQ(PixelsDiffering(png, "accueil"), 0);
}

}  // namespace
}  // namespace corvil::e2e
