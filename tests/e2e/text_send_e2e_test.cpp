// corvil sends text files at the pace of a host on a pseudo-terminal, prints
// the page to a PDF file, and copies and pastes the page.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

// The far end of the line as a host program: every byte corvil sends goes
// to `react`, whose answer is written back; `idle` may write something at
// each pause of 50 ms.
class Host {
 public:
  using React = std::function<std::string(char)>;
  Host(PtyPair& line, React react, std::function<std::string()> idle = {})
      : line_(line), react_(std::move(react)), idle_(std::move(idle)), thread_([this] { Run(); }) {}
  ~Host() {
    stop_ = true;
    thread_.join();
  }
  std::string received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{line_.far_fd(), POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) {
        if (idle_) line_.Send(idle_(), 2);
        continue;
      }
      char buf[4096];
      const ssize_t n = read(line_.far_fd(), buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          received_ += buf[i];
        }
        const std::string answer = react_(buf[i]);
        if (!answer.empty()) line_.Send(answer, 2);
      }
    }
  }

  PtyPair& line_;
  React react_;
  std::function<std::string()> idle_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A Unix host that echoes what it gets, a carriage return as CR LF.
std::string Echo(char c) { return c == '\r' ? std::string("\r\n") : std::string(1, c); }

// The settings of a Unix host: the mode, then what the test adds.
constexpr const char* kUnixMode = "ModeScreen=142\n";

TEST(CorvilTextSend, ADroppedFileGoesLineByLineEachWithTheLineReply) {
  LineRun run("text-echo");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  WriteAll(run.dir / "three.txt", "one\r\ntwo\r\nthree\r\n");
  Host host(run.line, Echo);
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "file-drop \"" +
            (run.dir / "three.txt").string() +
            "\"\n"
            "dialog 16\n"  // "Envoi de texte" while it goes
            "dump-menu sending.txt\n"
            "wait-idle 30\n"
            "dump-page page.txt\n"
            "dump-menu after.txt\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_EQ(host.received(), "one\rtwo\rthree\r") << log;
  const std::string page = run.Read("page.txt");
  EXPECT_NE(page.find("one\ntwo\nthree\n"), std::string::npos) << page;
  EXPECT_NE(run.Read("sending.txt").find("111 "), std::string::npos);
  // The line is held while the text goes: 111 greyed, then enabled again.
  const auto state = [](const std::string& menu, const std::string& id) {
    const size_t at = menu.find(" " + id + " \"");
    return at == std::string::npos ? std::string() : menu.substr(at, menu.find('\n', at) - at);
  };
  EXPECT_NE(state(run.Read("sending.txt"), "111").find("grey"), std::string::npos)
      << run.Read("sending.txt");
  EXPECT_EQ(state(run.Read("after.txt"), "111").find("grey"), std::string::npos);
}

TEST(CorvilTextSend, ALongLineIsSplitAtAWordBoundary) {
  LineRun run("text-split");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  const std::string first = std::string(60, 'a') + " " + std::string(15, 'b') + ",";
  const std::string second = std::string(30, 'c');
  WriteAll(run.dir / "long.txt", first + " " + second + "\n");
  Host host(run.line, Echo);
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "file-dialog \"" +
            (run.dir / "long.txt").string() +
            "\"\n"
            "wait 0.5\n"
            "wait-idle 30\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  EXPECT_EQ(o.status, 0) << run.Log();
  // The comma ends the first piece; the blank after it is not sent.
  EXPECT_EQ(host.received(), first + "\r" + second + "\r");
}

TEST(CorvilTextSend, APageChangeIsAnsweredWithThePageReplySetInTheChooser) {
  LineRun run("text-page");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  WriteAll(run.dir / "four.txt", "l1\nl2\nl3\nl4\n");
  // After two lines the host shows a new page titled "Page 2" and waits
  // for a form feed before it takes more.
  int lines = 0;
  Host host(run.line, [&lines](char c) -> std::string {
    if (c == '\f') return "\x1b[2J\x1b[2;1H";
    if (c != '\r') return std::string(1, c);
    if (++lines == 2) return "\x1b[2J\x1b[1;1HPage 2\x1b[3;1H";
    return "\r\n";
  });
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "dialog 27 press 112\n"  // "&Paramètres..."
            "dialog 21 check 222 1 set 225 \"Page\" set 227 \"1\" set 226 \"1\" "
            "set 228 \"{FF}\" press 1\n"
            "file-dialog \"" +
            (run.dir / "four.txt").string() +
            "\"\n"
            "wait 0.5\n"
            "wait-idle 30\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_EQ(host.received(), "l1\rl2\r\fl3\rl4\r");
  // Set in the chooser, the parameters are not written to the settings.
  EXPECT_EQ(ReadAll(run.home / "CORVIL.INI").find("PageString"), std::string::npos);
}

TEST(CorvilTextSend, TheDirectorySetsTheServersParametersAndSavesThem) {
  LineRun run("text-directory");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  WriteAll(run.dir / "two.txt", "a\nb\n");
  Host host(run.line, Echo);
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 301\n"
            "dialog 2 press 200\n"
            "dialog 21 set 201 \"{CR}{LF}\" check 214 1 set 211 \"4\" press 1\n"
            "wait 0.2\n"
            "dialog 2 press 115 press 1\n"
            "wait 0.5\n"
            "command 111\n"
            "file-dialog \"" +
            (run.dir / "two.txt").string() +
            "\"\n"
            "wait 0.5\n"
            "wait-idle 30\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_EQ(host.received(), "a\r\nb\r\n");
  const std::string ini = ReadAll(run.home / "CORVIL.INI");
  EXPECT_NE(ini.find("LineReply={CR}{LF}"), std::string::npos) << ini;
  EXPECT_NE(ini.find("WaitLine=4"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("LineColumn"), std::string::npos) << ini;
}

TEST(CorvilTextSend, StopStopsASendingWhileTheHostFloodsTheLine) {
  LineRun run("text-stop");
  ASSERT_TRUE(run.ok());
  // A fixed wait after each line: the host that never falls silent keeps
  // the sender waiting until "Arrêter".
  run.LineSettings(std::string(kUnixMode) + "WaitLine=3\n");
  WriteAll(run.dir / "many.txt", "one\ntwo\nthree\nfour\nfive\n");
  std::atomic<int> lines{0};
  Host host(
      run.line,
      [&lines](char c) -> std::string {
        if (c == '\r') ++lines;
        return Echo(c);
      },
      [&lines] { return lines >= 2 ? std::string("*") : std::string(); });
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "file-dialog \"" +
            (run.dir / "many.txt").string() +
            "\"\n"
            "wait-text 3 0 \"*****\" 30\n"
            "dialog 16 press 2\n"
            "wait 1\n"
            "dump-menu after.txt\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_EQ(host.received(), "one\rtwo\r") << log;
  EXPECT_NE(log.find("text sending ended"), std::string::npos) << log;
}

TEST(CorvilTextSend, QuittingDuringASendingToASilentHostEndsTheProgram) {
  LineRun run("text-quit");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  std::string big;
  for (int i = 0; i < 100; ++i) big += "line " + std::to_string(i) + "\n";
  WriteAll(run.dir / "big.txt", big);
  Host host(run.line, [](char) { return std::string(); });  // never answers
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "file-dialog \"" +
            (run.dir / "big.txt").string() +
            "\"\n"
            "dialog 16\n"
            "quit\n");
  const Outcome o = run.Wait(30);
  EXPECT_EQ(o.status, 0) << run.Log();
  EXPECT_EQ(host.received(), "line 0\r");
}

TEST(CorvilTextSend, AFileThatCannotBeReadIsRefusedWithAMessage) {
  LineRun run("text-unreadable");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  fs::path locked = run.dir / "locked.txt";
  WriteAll(locked, "secret\n");
  fs::permissions(locked, fs::perms::none);
  // Root reads every file but this one of the kernel's, which is write-only.
  if (access(locked.c_str(), R_OK) == 0) locked = "/proc/sys/vm/compact_memory";
  if (access(locked.c_str(), F_OK) != 0 || access(locked.c_str(), R_OK) == 0)
    GTEST_SKIP() << "no file here that cannot be read";
  Host host(run.line, Echo);
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.3\n"
            "command 111\n"
            "file-dialog \"" +
            locked.string() +
            "\"\n"
            "message-box ok\n"
            "quit\n");
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("Impossible d'ouvrir le fichier"), std::string::npos) << log;
  EXPECT_EQ(host.received(), "");
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(CorvilPrint, ThePageIsPrintedToThePdfFileThatWinIniNames) {
  LineRun run("print-pdf");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  const fs::path pdf = run.dir / "page.pdf";
  WriteAll(run.home / "WIN.INI", "[windows]\ndevice=PDF,PDF," + pdf.string() + "\n");
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait-text 2 0 \"Deuxi\" 10\n"
            "command 106\n"
            "quit\n");
  // "Café" in the host's Latin-1, a line of its own, the cursor after it.
  ASSERT_TRUE(
      run.line.Send("\x1b[2J\x1b[1;1HBonjour l'imprimante\r\nDeuxi\xe8me ligne, caf\xe9\r\n"));
  const Outcome o = run.Wait(30);
  EXPECT_EQ(o.status, 0) << run.Log();
  ASSERT_TRUE(fs::exists(pdf)) << run.Log();
  const std::string text = Output("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(text.find("Bonjour l'imprimante"), std::string::npos) << text;
  EXPECT_NE(text.find("Deuxième ligne, café"), std::string::npos) << text;
  EXPECT_LT(text.find("Bonjour"), text.find("Deuxième"));
}

TEST(CorvilPrint, NoPrinterEntryPrintsNothing) {
  LineRun run("print-none");
  ASSERT_TRUE(run.ok());
  run.LineSettings(kUnixMode);
  WriteAll(run.home / "WIN.INI", "[windows]\ndevice=PDF\n");  // no driver, no port
  run.Start(std::string(kStartOnDefaultEntry) + "command 106\nwait 0.3\nquit\n");
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("print: no printer"), std::string::npos) << log;
}

// Copy, then paste: the page goes back to the host line by line through
// the text sender, each line with its reply, and the temporary file goes.
struct PasteCase {
  const char* name;
  int mode;
  std::string page;               // what the host shows, ending on a new line
  std::vector<std::string> rows;  // the page's rows 0, 1, ... as they come back
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class CorvilCopyPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(CorvilCopyPaste, ThePageCopiedComesBackWhenPasted) {
  const PasteCase& c = GetParam();
  LineRun run(std::string("paste-") + c.name);
  ASSERT_TRUE(run.ok());
  run.LineSettings("ModeScreen=" + std::to_string(c.mode) + "\n");
  fs::create_directories(run.dir / "tmp");
  std::atomic<bool> pasting{false};
  Host host(run.line, [&pasting](char ch) { return pasting ? Echo(ch) : std::string(); });
  run.Start(std::string(kStartOnDefaultEntry) + "wait-text 1 0 \"" + c.name +
                "\" 10\n"
                "command 202\n"
                "command 303\n"  // a clear page: what comes back is the pasted text
                "wait 0.2\n"
                "command 201\n"
                "wait 0.5\n"
                "wait-idle 60\n"
                "quit\n",
            {"TMP=" + (run.dir / "tmp").string()});
  run.line.Send(c.page);
  // The page is shown before the host starts echoing.
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "step 5:", 20)) << run.Log();
  pasting = true;
  const Outcome o = run.Wait(90);
  EXPECT_EQ(o.status, 0) << run.Log();
  std::string expected;
  for (int row = 0; row < 25; ++row)
    expected +=
        (row < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(row)] : "") + "\r";
  EXPECT_EQ(host.received(), expected) << run.Log();
  EXPECT_TRUE(fs::is_empty(run.dir / "tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CorvilCopyPaste,
    ::testing::Values(
        PasteCase{"Unix",
                  142,
                  "\x1b[2J\x1b[1;1HUnix page\r\nCaf\xe9 cr\xe8me\r\n",
                  {"", "Unix page", "Caf\xe9 cr\xe8me"}},
        // CP437 box drawing in the BBS mode survives the clipboard both ways.
        PasteCase{"BBS",
                  143,
                  "\x1b[2J\x1b[1;1H"
                  "BBS \xc9\xcd\xcd\xbb\r\n\xba\x87\x8a\xe9\xba\r\n\xc8\xcd\xcd\xbc\r\n",
                  {"", "BBS \xc9\xcd\xcd\xbb", "\xba\x87\x8a\xe9\xba", "\xc8\xcd\xcd\xbc"}}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvil::e2e
