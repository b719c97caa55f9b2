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
using Clock = std::chrono::steady_clock;

const std::string kService = std::string(CORVIL_RUN_DIR) + "/corvil-demo-service";
const fs::path kStoredPages = fs::path(CORVIL_SOURCE_DIR) / "tests" / "e2e" / "demo-pages";

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Runs a program to its end (at most `seconds`); its exit status, -1 if killed.
int RunProgram(const std::vector<std::string>& argv, double seconds) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  const auto start = Clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Since(start) > seconds) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo service on a port the system picks, for one visit.
class DemoService {
 public:
  DemoService() {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl(kService.c_str(), "corvil-demo-service", "--port", "0", "--once",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // "corvil-demo-service: listening on 127.0.0.1:PORT"
    std::string said;
    const auto start = Clock::now();
    while (said.find('\n') == std::string::npos && Since(start) < 10) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      said.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    const size_t colon = said.rfind(':', said.find('\n'));
    if (said.find("listening on 127.0.0.1:") != std::string::npos && colon != std::string::npos)
      port_ = std::stoi(said.substr(colon + 1));
  }
  ~DemoService() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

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
  WriteAll(dir / "home" / "CORVIL.INI", IniFor("tcp:127.0.0.1:" + std::to_string(service.port())));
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
  EXPECT_TRUE(Has(Row(menu, 6), " 1   Guide de Corvil")) << menu;
  EXPECT_TRUE(Has(Row(menu, 18), "Votre choix :")) << menu;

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

// The DAX page: the service sends its demonstration file (its signature
// starts the download in corvil), then asks for one (corvil lets the user
// choose it) and says what it received.
TEST(DemoVisit, TheDaxPageSendsAFileAndTakesOne) {
  const fs::path dir = FreshDir("demo-dax");
  DemoService service;
  ASSERT_GT(service.port(), 0);
  const fs::path work = dir / "down";
  WriteAll(dir / "home" / "CORVIL.INI",
           IniWithWorkDir("tcp:127.0.0.1:" + std::to_string(service.port()), work));
  WriteAll(dir / "envoi.txt", std::string(5000, 'e'));
  Corvil corvil(dir,
                std::string(kStartOnDefaultEntry) +
                "wait-text 21 1 \"Pour commencer\" 15\n"
                "key Enter\n"
                "wait-text 3 1 \"Sommaire\" 10\n"
                "type \"11\"\n"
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
                "file-dialog \"" + (dir / "envoi.txt").string() + "\"\n"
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
  WriteAll(dir / "home" / "CORVIL.INI",
           IniWithWorkDir("tcp:127.0.0.1:" + std::to_string(service.port()), work));
  Corvil corvil(dir,
                std::string(kStartOnDefaultEntry) +
                "wait-text 21 1 \"Pour commencer\" 15\n"
                "key Enter\n"
                "wait-text 3 1 \"Sommaire\" 10\n"
                "type \"12\"\n"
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
  EXPECT_TRUE(Has(root, "701 item 1 \"/docs\"\n701 item 2 \"/images\"\n701 item 3 \"lisezmoi.txt\""))
      << root;
  // "Suivant" in the description window: the next file and its description.
  EXPECT_TRUE(Has(ReadAll(dir / "next.txt"), "703 label \"notes.zip\"")) << ReadAll(dir / "next.txt");
  EXPECT_EQ(ReadAll(work / "GUIDE.TXT").rfind("Guide, ligne 001", 0), 0u);
  EXPECT_EQ(ReadAll(work / "NOTES.ZIP").rfind("Notes, ligne 001", 0), 0u);
  EXPECT_TRUE(Has(log, "ite: closed")) << log;
  EXPECT_TRUE(Has(ReadAll(dir / "after.txt"), "Serveur de fichiers ferm")) << ReadAll(dir / "after.txt");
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
    ASSERT_EQ(RunProgram({std::string(CORVIL_RUN_DIR) + "/corvil-render", "--png", png.string(),
                          (dir / "vdt" / (name + ".vdt")).string()},
                         20),
              0);
    EXPECT_EQ(PixelsDiffering(png, name), 0);
  }
}

}  // namespace
}  // namespace corvil::e2e
