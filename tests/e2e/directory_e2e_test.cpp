// The directory of servers in the running program: opened at start-up on
// the default entry, a new server on a telnet target chosen from it, and a
// port that cannot be opened refused with its message.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

// The demo service on `port`, for one session.
class DemoService {
 public:
  explicit DemoService(int port) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string exe = std::string(CORVIL_RUN_DIR) + "/corvil-demo-service";
      const std::string p = std::to_string(port);
      execl(exe.c_str(), "corvil-demo-service", "--port", p.c_str(), "--once",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ~DemoService() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

TEST(CorvilDirectory, ANewServerOnATelnetTargetShowsItsPage) {
  LineRun run("dir-telnet");
  ASSERT_TRUE(run.ok());
  const int port = FreeTcpPort();
  DemoService service(port);
  run.LineSettings();
  const std::string target = "telnet:127.0.0.1:" + std::to_string(port);
  run.Start(
      "log run.log\n"
      // Started on the default entry: the directory is open at once.
      "dialog 2 press 2\n"
      "command 301\n"
      "dialog 2 set 105 \"Demo\" set 103 \"" +
      target +
      "\" press 115 press 1\n"
      "wait-text 10 0 \"\" 1\n"
      "wait-idle 15\n"
      "dump-page page.txt\n"
      "quit\n");
  const Outcome o = run.Wait(40);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  const std::string page = run.Read("page.txt");
  EXPECT_NE(page.find("Service de démonstration"), std::string::npos) << page << log;
  // The new server is kept with the port name its target was given.
  const std::string ini = ReadAll(run.home / "CORVIL.INI");
  EXPECT_NE(ini.find("[Demo]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("=" + target), std::string::npos) << ini;
}

TEST(CorvilDirectory, APortThatCannotBeOpenedIsToldAndTheLineKept) {
  LineRun run("dir-absent");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(
      "log run.log\n"
      "dialog 2 press 2\n"
      "command 301\n"
      "dialog 2 set 103 \"" +
      (run.dir / "absent").string() +
      "\" press 1\n"
      "message-box ok\n"
      "dialog 2 press 2\n"
      "type \"Z\"\n"
      "wait 0.5\n"
      "quit\n");
  // The old line still works after the refusal.
  EXPECT_NE(run.line.ReadUntil("Z", 20).find('Z'), std::string::npos);
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("message-box: Impossible d'ouvrir le port de communication."),
            std::string::npos)
      << log;
}

// Counts the times `what` is in `text`.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CorvilDirectory, OkWithAppelerDialsTheMinitelAndHangUpReleasesTheLine) {
  LineRun run("dir-dial");
  ASSERT_TRUE(run.ok());
  run.LineSettings("", 503);
  run.Start(
      "log run.log\n"
      "dialog 2 press 2\n"
      "command 301\n"
      "dialog 2 set 113 \"3615&DEMO\" check 102 1 press 1\n"
      "wait-text 1 0 \"Connecte\" 20\n"
      "dump-page page.txt\n"
      "command 306\n"
      "wait 1\n"
      "quit\n");
  // The Minitel is told to dial the number before the ampersand, then to
  // take the run.line.
  const std::string dialed = run.line.ReadUntil("\x1b\x39\x68", 20);
  EXPECT_NE(dialed.find("\x1b;a\\S3615\x1b\x39\x68"), std::string::npos) << dialed;
  EXPECT_EQ(dialed.find("DEMO"), std::string::npos);
  ASSERT_TRUE(
      run.line.Send("\x0c\x1f\x41\x41"
                    "Connecte"));
  // The hang-up and then the exit each release the run.line.
  const std::string leave = "\x1b\x39\x67\x1b\x39\x57";
  std::string after = run.line.ReadUntil(leave, 20);
  after += run.line.ReadUntil(leave, 20);
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(run.Read("page.txt").find("Connecte"), std::string::npos) << log;
  EXPECT_EQ(Count(after, leave), 2u) << log;
}

// The directory that opens at start clears "Appeler": the start-up call
// dials what it confirms.
TEST(CorvilDirectory, TheStartUpDirectoryConfirmedWithAppelerIsDialedOnce) {
  LineRun run("dir-startcall");
  ASSERT_TRUE(run.ok());
  run.LineSettings("PhoneNumber=3614\nCallServer=1\n", 503);
  run.Start(
      "log run.log\n"
      "dialog 2 check 102 1 press 1\n"
      "wait-text 1 0 \"Connecte\" 20\n"
      "quit\n");
  std::string dialed = run.line.ReadUntil("\x1b\x39\x68", 20);
  ASSERT_TRUE(
      run.line.Send("\x0c\x1f\x41\x41"
                    "Connecte"));
  EXPECT_EQ(run.Wait(30).status, 0) << run.Log();
  dialed += run.line.ReadUntil("(the rest)", 0.5);
  EXPECT_EQ(Count(dialed, "\x1b;a\\S3614\x1b\x39\x68"), 1u) << dialed;
}

// A server called with "Appeler" asks for its service code (ESC 0x20 ...
// '0'): the name after the number is typed once, with ENVOI.
TEST(CorvilDirectory, TheServiceCodeOfTheNumberCalledIsSentWhenAskedFor) {
  LineRun run("dir-service-code");
  ASSERT_TRUE(run.ok());
  run.LineSettings("", 503);
  run.Start(
      "log run.log\n"
      "dialog 2 set 113 \"3615 ANNUAIRE\" check 102 1 press 1\n"
      "wait-text 1 0 \"Encore\" 20\n"
      "quit\n");
  run.line.ReadUntil("\x1b\x39\x68", 20);
  ASSERT_TRUE(
      run.line.Send("\x0c\x1f\x41\x41"
                    "Code ?\x1b\x20\x41\x30"));
  const std::string typed = run.line.ReadUntil("\x13\x41", 20);
  EXPECT_NE(typed.find("ANNUAIRE\x13\x41"), std::string::npos) << typed;
  // Asked again: the code went out already.
  ASSERT_TRUE(
      run.line.Send("\x1b\x20\x30\x1f\x41\x41"
                    "Encore"));
  EXPECT_EQ(run.Wait(30).status, 0) << run.Log();
  const std::string after = run.line.ReadUntil("(the rest)", 0.5);
  EXPECT_EQ(after.find("ANNUAIRE"), std::string::npos) << after;
}

TEST(CorvilDirectory, AnotherModeChosenSwitchesTheDisplay) {
  LineRun run("dir-mode");
  ASSERT_TRUE(run.ok());
  run.LineSettings();
  run.Start(
      "log run.log\n"
      "dialog 2 select 110 \"Vidéotex 80 col.\" press 1\n"
      "type \"R\"\n"
      "wait-text 1 0 \"" +
      std::string(60, 'x') +
      "\" 10\n"
      "dump-page page.txt\n"
      "quit\n");
  ASSERT_NE(run.line.ReadUntil("R", 10).find('R'), std::string::npos);
  // Sixty characters fit on one row of 80 columns only.
  ASSERT_TRUE(run.line.Send("\x0c\x1f\x41\x41" + std::string(60, 'x')));
  EXPECT_EQ(run.Wait(30).status, 0) << run.Log();
  EXPECT_NE(ReadAll(run.home / "CORVIL.INI").find("ModeScreen=140"), std::string::npos);
}

}  // namespace
}  // namespace corvil::e2e
