// The program itself: started on a free port, driven over a socket.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/demo-service/pages.h"

extern char** environ;

namespace {

// The cursor sent to the sommaire's input field.
std::string MenuField() {
  return {'\x1f', static_cast<char>(0x40 + corvil::demo::MenuPromptRow()), '\x52'};
}

using namespace std::chrono_literals;
using namespace std::string_literals;
const std::string kProgram = CORVIL_RUN_DIR "/corvil-demo-service";

// The service as a child process; killed at the end if still running.
class Service {
 public:
  explicit Service(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), kProgram);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~Service() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // The port from the "listening on ADDR:PORT" line, or 0.
  int Port() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      line += c;
    }
    const size_t colon = line.rfind(':');
    if (line.find("listening on 127.0.0.1:") == std::string::npos || colon == std::string::npos)
      return 0;
    return std::stoi(line.substr(colon + 1));
  }

  // The exit status, waiting at most `limit`; -1 if still running.
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      usleep(10'000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
};

class Connection {
 public:
  explicit Connection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Send(std::string_view bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
  }
  // Reads until `needle` has arrived (returns everything read), or 5 s pass
  // (returns what came, which the caller's check then shows).
  std::string ReadUntil(std::string_view needle) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (buffer_.find(needle) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      buffer_.append(buf, static_cast<size_t>(n));
    }
    const size_t at = buffer_.find(needle);
    const size_t end = at == std::string::npos ? buffer_.size() : at + needle.size();
    std::string got = buffer_.substr(0, end);
    buffer_.erase(0, end);
    return got;
  }
  // True when the service closed the connection within 5 s.
  bool Closed() {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      if (recv(fd_, buf, sizeof buf, 0) <= 0) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Service, AVisitOverTcp) {
  Service service({"--port", "0", "--once"});
  const int port = service.Port();
  ASSERT_GT(port, 0);
  Connection c(port);
  ASSERT_TRUE(c.ok());

  // The cursor position request and the identification request come first;
  // the welcome page shows the answer.
  EXPECT_EQ(c.ReadUntil("\x1b\x39\x7b"), "\x1b[6n\x1b\x39\x7b");
  c.Send(
      "\x01"
      "Cv;\x04");
  const std::string welcome = c.ReadUntil("CONNEXION/FIN");
  EXPECT_EQ(welcome.substr(0, 7), "\x1f\x40\x41\x18\x0a\x0c\x14");
  EXPECT_NE(welcome.find("Cv;"), std::string::npos);

  c.Send(
      "\x13"
      "F");  // SOMMAIRE
  EXPECT_TRUE(EndsWith(c.ReadUntil("Votre choix"), "Votre choix"));
  c.ReadUntil("\x11");  // the page ends with the cursor shown in the field
  c.Send("1");
  EXPECT_EQ(c.ReadUntil("1"), MenuField() +
                                  "\x1b\x43"
                                  "1");
  c.Send(
      "\x13"
      "A");  // ENVOI
  EXPECT_TRUE(EndsWith(c.ReadUntil("Se connecter"), "Se connecter"));
  c.Send(
      "\x13"
      "H");  // SUITE
  EXPECT_TRUE(EndsWith(c.ReadUntil("2/3"), "2/3"));
  c.Send(
      "\x13"
      "B");  // RETOUR
  EXPECT_TRUE(EndsWith(c.ReadUntil("1/3"), "1/3"));
  c.Send(
      "\x13"
      "F");
  EXPECT_TRUE(EndsWith(c.ReadUntil("Sommaire"), "Sommaire"));
  c.Send(
      "\x13"
      "I");  // CONNEXION/FIN
  EXPECT_TRUE(EndsWith(c.ReadUntil("Au revoir"), "Au revoir"));
  EXPECT_TRUE(c.Closed());
  EXPECT_EQ(service.Wait(5s), 0);  // --once: the program ends with the visit
}

TEST(Service, SeveralVisitsAtOnceAndATelnetClient) {
  Service service({"--port", "0"});
  const int port = service.Port();
  ASSERT_GT(port, 0);
  Connection a(port), b(port), telnet(port);
  ASSERT_TRUE(a.ok() && b.ok() && telnet.ok());
  for (Connection* c : {&a, &b, &telnet})
    EXPECT_EQ(c->ReadUntil("\x1b\x39\x7b"), "\x1b[6n\x1b\x39\x7b");

  b.Send(
      "\x01"
      "Pv2\x04");
  EXPECT_NE(b.ReadUntil("Pv2").find("Pv2"), std::string::npos);
  // Without an answer the welcome page still comes, after a second.
  EXPECT_NE(a.ReadUntil("pas de r").find("pas de r"), std::string::npos);

  telnet.Send("\xff\xfd\x00\xff\xfb\x00"s);  // DO BINARY, WILL BINARY
  EXPECT_TRUE(EndsWith(telnet.ReadUntil("\xff\xfd\x00"s), "\xff\xfb\x00\xff\xfd\x00"s));
  a.Send(
      "\x13"
      "I");
  EXPECT_TRUE(a.Closed());
  b.Send(
      "\x13"
      "F");
  EXPECT_NE(b.ReadUntil("Sommaire").find("Sommaire"), std::string::npos);
  EXPECT_EQ(service.Wait(0ms), -1);  // still serving the others
}

// Silent connections give up their places: they cannot lock visitors out.
TEST(Service, SilentConnectionsGiveUpTheirPlaces) {
  Service service({"--port", "0", "--visits", "2", "--quiet", "1"});
  const int port = service.Port();
  ASSERT_GT(port, 0);
  Connection silent1(port), silent2(port);
  ASSERT_TRUE(silent1.ok() && silent2.ok());
  EXPECT_TRUE(silent1.Closed());
  EXPECT_TRUE(silent2.Closed());
  Connection visitor(port);
  EXPECT_EQ(visitor.ReadUntil("\x1b\x39\x7b"), "\x1b[6n\x1b\x39\x7b");
}

// With every place taken, the visit quiet the longest makes room for a new
// one; the others go on.
TEST(Service, WithEveryPlaceTakenTheVisitQuietTheLongestGivesWay) {
  Service service({"--port", "0", "--visits", "2", "--quiet", "1"});
  const int port = service.Port();
  ASSERT_GT(port, 0);
  Connection first(port);
  ASSERT_TRUE(first.ok());
  first.ReadUntil("\x1b\x39\x7b");
  first.Send(
      "\x01"
      "Cv;\x04");
  first.ReadUntil("CONNEXION/FIN");
  Connection second(port);
  ASSERT_TRUE(second.ok());
  second.ReadUntil("\x1b\x39\x7b");
  second.Send(
      "\x01"
      "Cv;\x04");
  second.ReadUntil("CONNEXION/FIN");
  std::this_thread::sleep_for(1500ms);  // both quiet for longer than --quiet

  Connection third(port);
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(third.ReadUntil("\x1b\x39\x7b"), "\x1b[6n\x1b\x39\x7b");
  EXPECT_TRUE(first.Closed());
  second.Send(
      "\x13"
      "F");
  EXPECT_NE(second.ReadUntil("Sommaire").find("Sommaire"), std::string::npos);
}

TEST(Service, PagesOutWritesEveryPage) {
  const std::filesystem::path dir = std::filesystem::path(CORVIL_TEST_TMP) / "demo-pages";
  std::filesystem::remove_all(dir);
  Service service({"--pages-out", dir.string()});
  ASSERT_EQ(service.Wait(5s), 0);
  for (const char* name :
       {"accueil", "sommaire", "article-1", "article-2", "article-3", "mosaiques", "couleurs",
        "tailles", "accents", "drcs", "ligne-etat", "rouleau", "mode-80", "identification",
        "envoi-texte", "guide-1", "guide-2", "au-revoir"}) {
    std::ifstream in(dir / (std::string(name) + ".vdt"), std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 50u) << name;
  }
}

TEST(Service, BadOptionsAreRefused) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--port", "x"}, {"--port"}, {"--frobnicate"}, {"--idle", "0"}}) {
    Service service(args);
    EXPECT_EQ(service.Wait(5s), 2) << args[0];
  }
  Service taken({"--bind", "256.0.0.1", "--port", "0"});
  EXPECT_EQ(taken.Wait(5s), 1);
}

}  // namespace
