// corvil on WebSocket lines: the demo service's pages over ws:// in binary
// and in text frames, servers of the test's own that close, send one huge
// frame or never answer the handshake, and wss:// through a TLS relay whose
// certificate is trusted only through the settings.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"
#include "tools/demo-service/websocket.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The search resumes one character after each match, not after its end, so overlapping matches
// count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Rows count from 0 and are split at newlines: for "a\nb\nc" and row 1, `at` moves to 2 and the
// result is "b". A row past the end gives an empty string. A last row without a newline is still
// whole, since substr cuts an overlong length at the end of the text.
std::string Row(const std::string& page, int row) {
  size_t at = 0;
  for (int i = 0; i < row && at != std::string::npos; ++i) {
    at = page.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : page.substr(at, page.find('\n', at) - at);
}

bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, so the loop goes on from `done`. MSG_NOSIGNAL turns a
    // client that has left into an error return; without it SIGPIPE would end the whole test
    // program.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A WebSocket server of the test's on a loopback port, for one visit: it
// answers the opening handshake (unless told not to), then runs `serve`.
class TestServer {
 public:
  // The socket is bound and listening before the constructor returns, so url() can be used at once
  // and a client may connect before the thread reaches accept. If the set-up fails, no thread is
  // started and port_ stays 0.
  TestServer(std::function<void(int fd)> serve, bool answer_handshake = true) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The address carries port 0, which makes the kernel pick a free port; getsockname then reads
    // back which one it was.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    // `serve` is captured by copy because the constructor's parameter is gone by the time the
    // thread calls it. `this` is captured as well, so the object must outlive the thread, which
    // the destructor's join sees to.
    thread_ = std::thread([this, serve, answer_handshake] {
      pollfd p{listener_, POLLIN, 0};
      // A client that never comes ends the thread after 60 s, so the join cannot wait for a visit
      // without end.
      if (poll(&p, 1, 60000) <= 0) return;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::string request;
      char buf[4096];
      // TCP may deliver the request in pieces, so reading goes on until the blank line that ends
      // the HTTP headers.
      while (!Has(request, "\r\n\r\n")) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      if (answer_handshake) {
        SendAll(fd, demo::ws::HandshakeReply(request));
        serve(fd);
      } else {
        // Reads whatever comes until the client gives up.
        while (recv(fd, buf, sizeof buf, 0) > 0) {
        }
      }
      close(fd);
    });
  }
  ~TestServer() {
    // Shutting the listener down wakes a thread still waiting in poll. The join comes before
    // close, so that the descriptor number cannot be reused while the thread still holds it. A
    // visit already under way is not cut short: the join waits until `serve` returns.
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/service"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Waits for the client's close or its going, at most `seconds`.
void WaitForTheClient(int fd, double seconds) {
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  // What arrives is thrown away. Each pass waits up to `seconds` afresh, so the limit is on the
  // silence between arrivals; recv returning 0 means that the client has closed its end.
  while (poll(&p, 1, static_cast<int>(seconds * 1000)) > 0 && recv(fd, buf, sizeof buf, 0) > 0) {
  }
}

// `more` is placed before the [Défaut] header and so belongs to [Ports]; it must bring its own
// newline, or the header's line would be joined to it.
std::string IniForTarget(const std::string& target, const std::string& more = "") {
  return "[Ports]\nCOM1=" + target + "\n" + more +
         "\n[Défaut]\nModemType=501\nPort=COM1:9600,N,8,1\n";
}

// Both images are brought to one pixel format so that the comparison is about the picture and not
// about how each PNG was stored. A file that cannot be read gives a null image, which differs from
// any loaded one.
QImage Picture(const fs::path& file) {
  return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// `name` becomes part of the run directory and of the gtest name, so it must be unique and made of
// letters, digits or underscores.
struct FrameCase {
  const char* name;
  const char* service_option;  // how the demo service frames its pages
  const char* target_option;   // how corvil frames its keys
};

class DemoOverWebSocket : public testing::TestWithParam<FrameCase> {};

// The same pages as over TCP, the terminal's identification and keys going
// back in frames.
TEST_P(DemoOverWebSocket, ShowsThePagesAndTakesTheKeys) {
  const FrameCase& c = GetParam();
  const fs::path dir = FreshDir(std::string("ws-demo-") + c.name);
  DemoService service({c.service_option});
  ASSERT_GT(service.port(), 0);
  WriteAll(
      dir / "home" / "CORVIL.INI",
      IniForTarget("ws://127.0.0.1:" + std::to_string(service.port()) + "/" + c.target_option));
  // The script waits for a text of each page before it sends the next key or click, so no input
  // goes to the page before.
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 21 1 \"Pour commencer\" 15\n"
                         "wait-idle 10\n"
                         "dump-page welcome.txt\n"
                         "key Enter\n"
                         "wait-text 3 1 \"Sommaire\" 10\n"
                         "type \"1\"\n"
                         "key Enter\n"
                         "wait-text 6 1 \"S e   c o n n e c t e r\" 10\n"
                         "click 23 10\n"
                         "wait-text 6 1 \"M a c r o s ,\" 10\n"
                         "wait-idle 10\n"
                         "screenshot article-2.png\n"
                         "quit\n");
  ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(dir / "run.log");
  const std::string welcome = ReadAll(dir / "welcome.txt");
  EXPECT_TRUE(Has(Row(welcome, 10), "Service de démonstration")) << welcome;
  EXPECT_TRUE(Has(Row(welcome, 19), "Votre terminal : ")) << welcome;
  // Row 19 tells what the service learnt of the terminal; without "pas de réponse" there, the
  // identification did travel back through the frames.
  EXPECT_FALSE(Has(Row(welcome, 19), "pas de réponse")) << welcome;
  const QImage want = Picture(fs::path(CORVIL_SOURCE_DIR) / "tests/e2e/demo-pages/article-2.png");
  EXPECT_EQ(Picture(dir / "article-2.png"), want);
}

INSTANTIATE_TEST_SUITE_P(Frames, DemoOverWebSocket,
                         testing::Values(FrameCase{"binary", "--websocket", ""},
                                         FrameCase{"text", "--websocket-text", ";text"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebSocketLine, AServerThatClosesIsALostLineToldOnce) {
  const fs::path dir = FreshDir("ws-close");
  TestServer server([](int fd) {
    // The literal is split because a hex escape takes every hex digit that follows: in
    // "\x0cBonjour" the B would become part of the escape.
    SendAll(fd, demo::ws::Frame(demo::ws::Binary,
                                "\x0c"
                                "Bonjour"));
    WaitForTheClient(fd, 1.5);
    // The close frame's payload is the status code in network byte order: 0x03E8 is 1000, the
    // normal closure.
    SendAll(fd, demo::ws::Frame(demo::ws::Close, std::string("\x03\xe8", 2)));
  });
  WriteAll(dir / "home" / "CORVIL.INI", IniForTarget(server.url()));
  Corvil corvil(dir, std::string(kStartOnDefaultEntry) +
                         "wait-text 1 0 \"Bonjour\" 10\n"
                         "message-box ok\n"
                         "wait 2\n"
                         "quit\n");
  ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(dir / "run.log");
  const std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(Count(log, "message-box: La liaison avec le port de communication est coup"), 1u)
      << log;
}

TEST(WebSocketLine, AOneMegabyteFrameArrivesWhole) {
  const fs::path dir = FreshDir("ws-huge");
  // The loop adds 34 bytes at a time and stops at 1048595, just past 1 MiB; the form feed and last
  // words bring the page to 1048607 bytes. A payload above 65535 needs the 64-bit length field of
  // the frame header.
  std::string page = "\x0c";
  while (page.size() < (1u << 20)) page += "Ligne de texte d'une longue page. ";
  page +=
      "\x0c"
      "FIN DU FLOT";
  // `page` is captured by reference and read on the server's thread, so it must be declared before
  // the server and stay unchanged from here on.
  TestServer server([&page](int fd) {
    SendAll(fd, demo::ws::Frame(demo::ws::Binary, page));
    WaitForTheClient(fd, 60);
  });
  WriteAll(dir / "home" / "CORVIL.INI", IniForTarget(server.url()));
  Corvil corvil(dir,
                std::string(kStartOnDefaultEntry) + "wait-text 1 0 \"FIN DU FLOT\" 40\nquit\n");
  ASSERT_EQ(corvil.Wait(90).status, 0) << ReadAll(dir / "run.log");
  // The last words on the screen would not reveal a gap in the middle, so the count of decoded
  // bytes must equal the page's size too.
  EXPECT_NE(ReadAll(dir / "run.log").find("bytes decoded: " + std::to_string(page.size())),
            std::string::npos)
      << ReadAll(dir / "run.log");
}

TEST(WebSocketLine, AServerThatNeverAnswersTheHandshakeTimesOut) {
  const fs::path dir = FreshDir("ws-silent");
  TestServer server([](int) {}, false);
  WriteAll(dir / "home" / "CORVIL.INI", IniForTarget(server.url()));
  Corvil corvil(dir, "log run.log\nmessage-box ok\nwait 1\n");
  ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(dir / "run.log");
  EXPECT_TRUE(Has(ReadAll(dir / "run.log"), "message-box: Aucun port")) << ReadAll(dir / "run.log");
}

// True once a socket listens on loopback port `port` (read from the
// kernel's table, so that no connection is used up).
bool Listening(int port) {
  char want[16];
  // The kernel's table writes ports as four upper-case hex digits after a colon: port 8080 is
  // looked for as ":1F90".
  std::snprintf(want, sizeof want, ":%04X", port);
  std::istringstream table(ReadAll("/proc/net/tcp"));
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream f(line);
    std::string slot, local, remote, state;
    f >> slot >> local >> remote >> state;
    // State 0A is a listening socket. The size test keeps the subtraction from wrapping on short
    // fields, and the table's heading line fails the state test.
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == want) return true;
  }
  return false;
}

// socat's TLS end on `port`, relaying one connection to the demo service.
class Relay {
 public:
  Relay(int port, const std::string& cert, int service_port) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string listen = "OPENSSL-LISTEN:" + std::to_string(port) +
                                 ",bind=127.0.0.1,reuseaddr,cert=" + cert + ",verify=0";
      const std::string to = "TCP:127.0.0.1:" + std::to_string(service_port);
      execlp("socat", "socat", listen.c_str(), to.c_str(), static_cast<char*>(nullptr));
      // Reached only if socat could not be run. _exit ends the child without running the exit
      // handlers it inherited from the test program.
      _exit(127);
    }
    // Waits up to 200 times 25 ms, 5 s in all. A test connection instead of Listening would use up
    // the single one socat accepts.
    for (int i = 0; i < 200 && pid_ > 0 && !Listening(port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    listening_ = pid_ > 0 && Listening(port);
  }
  ~Relay() {
    if (pid_ > 0) {
      // socat may have ended by itself after its connection; until waitpid collects it, its pid is
      // not given to another process, so the signal cannot reach a stranger.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool listening() const { return listening_; }

 private:
  pid_t pid_ = -1;
  bool listening_ = false;
};

// wss:// through socat's TLS end in front of the demo service, with a
// certificate made for the test: refused with a message naming the host
// until the test's authority is trusted in the settings.
TEST(WebSocketLine, SecureLinesTrustOnlyWhatVerifies) {
  const fs::path dir = FreshDir("wss");
  const fs::path certs = dir / "certs";
  fs::create_directories(certs);
  const std::string c = certs.string();
  // The server's certificate is signed by the test authority and names DNS:localhost, which is why
  // the URL below says localhost and not 127.0.0.1. server-full.pem holds certificate and key
  // together, as socat gets both through its one cert= option.
  const std::string make =
      "cd '" + c +
      "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2"
      " -subj '/CN=Corvil test authority' && openssl req -newkey rsa:2048 -nodes -keyout server.key"
      " -out server.csr -subj '/CN=localhost' && printf 'subjectAltName=DNS:localhost\\n' > ext &&"
      " openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem"
      " -days 2 -extfile ext && cat server.pem server.key > server-full.pem";
  // The parentheses make the redirection cover the whole chain of commands and not just the last
  // one.
  if (std::system(("(" + make + ") >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "openssl cannot make the certificates";

  for (const bool trusted : {false, true}) {
    SCOPED_TRACE(trusted);
    const fs::path run = FreshDir(std::string("wss-") + (trusted ? "trusted" : "untrusted"));
    DemoService service({"--websocket"});
    ASSERT_GT(service.port(), 0);
    const int tls_port = FreeTcpPort();
    const Relay relay(tls_port, c + "/server-full.pem", service.port());
    ASSERT_TRUE(relay.listening());
    WriteAll(run / "home" / "CORVIL.INI",
             IniForTarget("wss://localhost:" + std::to_string(tls_port) + "/",
                          trusted ? "TrustedCertificates=" + c + "/ca.pem\n" : ""));
    const std::string script =
        trusted ? std::string(kStartOnDefaultEntry) + "wait-text 21 1 \"Pour commencer\" 20\nquit\n"
                : "log run.log\nmessage-box ok\nmessage-box ok\nwait 1\n";
    Corvil corvil(run, script);
    ASSERT_EQ(corvil.Wait(60).status, 0) << ReadAll(run / "run.log");
    const std::string log = ReadAll(run / "run.log");
    // One comparison serves both passes: the message must be there without the authority and must
    // be absent with it.
    EXPECT_EQ(Has(log, "message-box: Le certificat du serveur localhost n'a pas pu être vérifié"),
              !trusted)
        << log;
  }
}

}  // namespace
}  // namespace corvil::e2e
