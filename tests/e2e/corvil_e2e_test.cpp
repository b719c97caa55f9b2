// corvil itself, headless, driven by its automation script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

// A Videotex page: clear, a title on row 1, a line on row 5.
const std::string kPage =
    "\x0c\x1f\x41\x41"
    "Bienvenue sur le test"
    "\x1f\x45\x41"
    "Ligne cinq";
const std::string kIdentify = "\x1b\x39\x7b";

TEST(CorvilStart, WithoutResourceLibraryEndsAtOnceShowingNothing) {
  const fs::path dir = FreshDir("nolib");
  fs::copy_file(fs::path(CORVIL_RUN_DIR) / "corvil", dir / "corvil");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork: " << std::strerror(errno);
  if (pid == 0) {
    setenv("CORVIL_HOME", (dir / "home").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    execl((dir / "corvil").c_str(), "corvil", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(dir / "out.txt"), "");
  EXPECT_FALSE(fs::exists(dir / "home" / "CORVIL.INI"));
}

TEST(CorvilStart, TheFallbackLibraryNameIsLoadedToo) {
  const fs::path dir = FreshDir("fallback");
  fs::create_directories(dir / "bin");
  fs::copy_file(fs::path(CORVIL_RUN_DIR) / "corvil", dir / "bin" / "corvil");
  fs::copy_file(fs::path(CORVIL_RUN_DIR) / "CVILRESF.FRN", dir / "bin" / "CVILRES.DLL");
  fs::copy_file(fs::path(CORVIL_RUN_DIR) / "CVILFONT.FON", dir / "bin" / "CVILFONT.FON");
  WriteAll(dir / "home" / "CORVIL.INI", "[Ports]\nCOM1=" + (dir / "absent").string() + "\n");
  Corvil corvil(dir, "log run.log\nmessage-box ok\n", {}, dir / "bin" / "corvil");
  EXPECT_EQ(corvil.Wait(20).status, 0);
  EXPECT_NE(ReadAll(dir / "run.log").find("Aucun port"), std::string::npos);
}

TEST(CorvilStart, WithoutAnyPortTellsSoAndEndsNormally) {
  const fs::path dir = FreshDir("noport");
  WriteAll(dir / "home" / "CORVIL.INI", "[Ports]\nCOM1=" + (dir / "absent").string() + "\n");
  Corvil corvil(dir, "log run.log\nmessage-box ok\nwait 5\n");
  const Outcome o = corvil.Wait(20);
  EXPECT_EQ(o.status, 0);
  const std::string log = ReadAll(dir / "run.log");
  // The box came up before the log was named: its text is kept for it.
  EXPECT_EQ(log.find("message-box: Aucun port"), 0u) << log;
  EXPECT_NE(log.find("message-box answered ok"), std::string::npos) << log;
}

// A settings file that is a FIFO is not waited on: it reads as no settings.
TEST(CorvilStart, ASettingsFileThatIsAFifoDoesNotHangTheStart) {
  const fs::path dir = FreshDir("fifo-ini");
  fs::create_directories(dir / "home");
  ASSERT_EQ(mkfifo((dir / "home" / "CORVIL.INI").c_str(), 0600), 0);
  Corvil corvil(dir, "log run.log\nwait 0.5\nquit\n");
  EXPECT_NE(corvil.Wait(30).status, -1);
  EXPECT_TRUE(fs::exists(dir / "run.log"));
}

TEST(CorvilStart, AStepThatTimesOutEndsWithStatus3) {
  LineRun run("timeout");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start("log run.log\nwait-text 1 0 \"never\" 0.5\ndump-page never.txt\n");
  EXPECT_EQ(run.Wait(20).status, 3);
  EXPECT_NE(run.Log().find("timeout: step 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(run.dir / "never.txt"));
}

TEST(CorvilLine, ShowsAPageAndAnswersTheIdentificationRequest) {
  LineRun run("page");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "screenshot start.png\n"
            "type \"R\"\n"
            "wait-text 5 0 \"Ligne cinq\" 10\n"
            "wait-text 8 0 \"@@!@@\" 10\n"
            "wait-idle 5\n"
            "dump-page page.txt\n"
            "dump-cells cells.txt\n"
            "screenshot shot.png\n"
            "dump-menu menu.txt\n"
            "wait 0.5\n"
            "quit\n");
  // The far end speaks once corvil has typed on the run.line.
  EXPECT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  // A transfer signature in the middle of the page is recognised (and
  // shown); the DAX download it starts is broken off at once.
  ASSERT_TRUE(run.line.Send(kPage + kIdentify + "\x1f\x48\x41\r@@!@@\r#BREAK#\r"));
  const std::string answer = run.line.ReadUntil("\x04", 10);
  const Outcome o = run.Wait(20);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_NE(answer.find("\x01"), std::string::npos);
  // The identification at 9600 bits/s, no parity, on a direct run.line.
  EXPECT_EQ(answer.substr(answer.find('\x01')), std::string("\x01\x50\x76\x32\x04", 5));
  const std::string page = run.Read("page.txt");
  EXPECT_NE(page.find("Bienvenue sur le test\n"), std::string::npos) << page;
  EXPECT_NE(run.Read("menu.txt").find("104 \"&Quitter"), std::string::npos);
  EXPECT_NE(run.Log().find("auto-start: dax-download"), std::string::npos);
  EXPECT_NE(page.find("@@!@@"), std::string::npos) << page;
  // The start-up picture first, then the page in 40 columns of 8 x 10 cells.
  const QImage start((run.dir / "start.png").c_str());
  const QImage shot((run.dir / "shot.png").c_str());
  ASSERT_EQ(shot.size(), QSize(320, 250));
  ASSERT_EQ(start.size(), shot.size());
  int painted = 0;
  for (int y = 0; y < start.height(); ++y)
    for (int x = 0; x < start.width(); ++x) painted += start.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_GT(painted, start.width() * start.height() / 2);
  int lit = 0;
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 21 * 8; ++x) lit += shot.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_GT(lit, 100);  // the title's letters on row 1
  EXPECT_EQ(shot.pixel(300, 240), qRgb(0, 0, 0));
}

TEST(CorvilMenu, StatesFollowTheModeAndTheAboutBoxOpensAndCloses) {
  LineRun run("menu");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 323\n"
            "command 602\n"
            "dump-dialog 1 about.txt\n"
            "dialog 1 press 1\n"
            "dump-menu menu.txt\n"
            "key Alt+X\n");  // Quit, by its accelerator
  const Outcome o = run.Wait(20);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_NE(run.Read("about.txt").find("132 label \"Emulateur Vid"), std::string::npos)
      << run.Read("about.txt");
  const std::string menu = run.Read("menu.txt");
  EXPECT_NE(menu.find("302 \"&Polices...\" greyed"), std::string::npos) << menu;
  EXPECT_NE(menu.find("308 \"&Couleurs\" enabled checked"), std::string::npos) << menu;
  EXPECT_NE(menu.find("323 \"&Ymodem Batch\" enabled checked"), std::string::npos) << menu;
  EXPECT_NE(menu.find("330 \"&DAX\" enabled unchecked"), std::string::npos) << menu;
  EXPECT_NE(menu.find("popup \"Rappel des touches\""), std::string::npos) << menu;
  EXPECT_NE(ReadAll(run.home / "CORVIL.INI").find("Protocol=323"), std::string::npos);
}

// What the line sends while a modal dialog is open (the directory at start,
// the About box later) is decoded behind it: the page is there before the
// dialog closes.
TEST(CorvilLine, ThePageFillsBehindAModalDialog) {
  const struct {
    const char* name;
    const char* before;  // what opens the dialog
    int dialog;
    int close;
  } cases[] = {
      {"directory", "", 2, 2},
      {"about", "dialog 2 press 2\ncommand 602\n", 1, 1},
  };
  for (const auto& c : cases) {
    LineRun run(std::string("behind-") + c.name);
    ASSERT_TRUE(run.ok());
    run.LineSettings();
    run.Start(std::string("log run.log\n") + c.before + "dump-dialog " + std::to_string(c.dialog) +
              " open.txt\n"
              "wait-text 1 0 \"Derriere\" 15\n"
              "dump-dialog " +
              std::to_string(c.dialog) +
              " still.txt\n"
              "dialog " +
              std::to_string(c.dialog) + " press " + std::to_string(c.close) + "\nquit\n");
    ASSERT_TRUE(WaitForText(run.dir / "run.log", "open.txt", 15)) << c.name;
    ASSERT_TRUE(
        run.line.Send("\x0c\x1f\x41\x41"
                      "Derriere"));
    EXPECT_EQ(run.Wait(30).status, 0) << c.name << "\n" << run.Log();
    EXPECT_FALSE(run.Read("still.txt").empty()) << c.name << ": the dialog was still open";
  }
}

TEST(CorvilLine, AMegabyteStreamIsDecodedWithNothingLost) {
  LineRun run("megabyte");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  std::string stream;
  for (int n = 0; stream.size() < (1u << 20); ++n)
    stream +=
        "\x0c\x1f\x41\x41"
        "Page " +
        std::to_string(n) + " \x1f\x43\x41" + std::string(300, 'a' + n % 26);
  const std::string last =
      "\x0c\x1f\x41\x41"
      "Fin du flux";
  stream += last;
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "type \"R\"\n"
            "wait-text 1 0 \"Fin du flux\" 60\n"
            "wait-idle 10\n"
            "dump-page page.txt\n"
            "quit\n");
  ASSERT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  ASSERT_TRUE(run.line.Send(stream, 60));
  const Outcome o = run.Wait(90);
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(run.Read("page.txt").find("Fin du flux"), std::string::npos);
  EXPECT_NE(run.Log().find("bytes decoded: " + std::to_string(stream.size())), std::string::npos)
      << run.Log();
}

TEST(CorvilLine, ALineThatGoesAwayIsToldAndTheProgramStaysUsable) {
  LineRun run("lost");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "type \"R\"\n"
            "wait-text 1 0 \"Bienvenue\" 10\n"
            "message-box ok\n"
            "wait 1.5\n"
            "type \"abc\"\n"
            "command 303\n"
            "dump-menu menu.txt\n"
            "wait-text 1 0 \"\" 1\n"
            "command 104\n");
  ASSERT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  ASSERT_TRUE(run.line.Send(kPage));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.line.Kill();
  const Outcome o = run.Wait(20);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_NE(run.Log().find("message-box answered ok"), std::string::npos);
  EXPECT_NE(run.Read("menu.txt").find("104"), std::string::npos);
  // No busy loop while the line is gone: the run takes a few seconds.
  EXPECT_LT(o.cpu_seconds, 2.0);
}

TEST(CorvilLine, AClickedWordKeysAndTypingReachTheLine) {
  LineRun run("keys");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "type \"R\"\n"
            "wait-text 1 0 \"Tapez SUITE\" 10\n"
            "maybe-dialog 2 0.2 press 1\n"  // no directory dialog opens here
            "click 1 7\n"
            "wait 0.3\n"
            "key Enter\n"
            "wait 0.3\n"
            "type \"ab\"\n"
            "wait 0.5\n"
            "quit\n");
  ASSERT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  ASSERT_TRUE(run.line.Send("\x0c\x1f\x41\x41Tapez SUITE"));
  const std::string sent = run.line.ReadUntil("ab", 10);
  EXPECT_EQ(run.Wait(20).status, 0) << run.Log();
  const size_t suite = sent.find("\x13H");
  const size_t envoi = sent.find(
      "\x13"
      "A");
  const size_t typed = sent.find("ab");
  ASSERT_NE(suite, std::string::npos) << sent;
  ASSERT_NE(envoi, std::string::npos) << sent;
  ASSERT_NE(typed, std::string::npos) << sent;
  EXPECT_LT(suite, envoi);
  EXPECT_LT(envoi, typed);
}

// Keys and typed text reach the line in the order of the steps, with no
// wait between them.
TEST(CorvilLine, KeysAndTypedTextKeepTheirOrder) {
  LineRun run("key-order");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "key Enter\n"
            "type \"\xC3\xA9\"\n"
            "key Enter\n"
            "type \"xy\"\n"
            "wait 0.5\n"
            "quit\n");
  const std::string sent = run.line.ReadUntil("xy", 10);
  EXPECT_EQ(run.Wait(20).status, 0) << run.Log();
  EXPECT_EQ(sent,
            "\x13"
            "A"
            "\x19"
            "Be"
            "\x13"
            "A"
            "xy");
}

TEST(CorvilLine, TheDemoServiceShowsItsWelcomePageOverTcp) {
  const fs::path dir = FreshDir("demo");
  const int port = FreeTcpPort();
  const pid_t service = fork();
  ASSERT_GE(service, 0) << "fork: " << std::strerror(errno);
  if (service == 0) {
    const std::string exe = std::string(CORVIL_RUN_DIR) + "/corvil-demo-service";
    const std::string p = std::to_string(port);
    execl(exe.c_str(), "corvil-demo-service", "--port", p.c_str(), "--once",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  WriteAll(dir / "home" / "CORVIL.INI", IniFor("tcp:127.0.0.1:" + std::to_string(port)));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 10 0 \"\" 1\n"
                         "wait-idle 15\n"
                         "dump-page page.txt\n"
                         "quit\n");
  const Outcome o = corvil.Wait(30);
  kill(service, SIGTERM);
  waitpid(service, nullptr, 0);
  EXPECT_EQ(o.status, 0);
  const std::string page = ReadAll(dir / "page.txt");
  EXPECT_NE(page.find("Service de démonstration"), std::string::npos) << page;
}

}  // namespace
}  // namespace corvil::e2e
