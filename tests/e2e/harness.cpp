#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace corvil::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// A failed system call, with its reason, on the test's output (the
// benchmarks share the harness, so it is no test failure itself: what the
// call was for fails instead).
void Failed(const std::string& what) {
  std::fprintf(stderr, "harness: %s: %s\n", what.c_str(), std::strerror(errno));
}

// fork(), its failure reported; the caller then has -1.
pid_t Fork(const std::string& what) {
  const pid_t pid = fork();
  if (pid < 0) Failed("cannot start " + what + ": fork");
  return pid;
}
}  // namespace

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) Failed("cannot write " + path.string());
}

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(CORVIL_TEST_TMP) / "e2e" / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  return dir;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

bool WaitForText(const fs::path& path, const std::string& text, double seconds) {
  const auto start = Clock::now();
  while (Since(start) < seconds) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

PtyPair::PtyPair(const fs::path& dir) : near_(dir / "near"), far_(dir / "far") {
  fs::remove(near_);
  fs::remove(far_);
  socat_ = Fork("socat");
  if (socat_ < 0) return;
  if (socat_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 2);
    const std::string a = "pty,raw,echo=0,link=" + near_.string();
    const std::string b = "pty,raw,echo=0,link=" + far_.string();
    execlp("socat", "socat", "-d", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto start = Clock::now();
  while (Since(start) < 5 && !(fs::exists(near_) && fs::exists(far_)))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  fd_ = open(far_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) Failed("cannot open the far end " + far_.string());
}

PtyPair::~PtyPair() { Kill(); }

void PtyPair::Kill() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (socat_ > 0) {
    kill(socat_, SIGTERM);
    const auto start = Clock::now();
    int status = 0;
    while (waitpid(socat_, &status, WNOHANG) == 0) {
      if (Since(start) > 1) kill(socat_, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    socat_ = -1;
  }
}

bool PtyPair::Send(const std::string& bytes, double seconds) {
  const auto start = Clock::now();
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (Since(start) > seconds) return false;
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, 20);
  }
  return true;
}

std::string PtyPair::ReadUntil(const std::string& want, double seconds) {
  std::string got;
  const auto start = Clock::now();
  while (got.find(want) == std::string::npos && Since(start) < seconds) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
  }
  return got;
}

PeerOnPty::PeerOnPty(const fs::path& far_pty, const std::string& command, const fs::path& dir) {
  pid_ = Fork("socat for " + command);
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 2);
    const std::string a = "GOPEN:" + far_pty.string() + ",raw,echo=0";
    const std::string b = "EXEC:" + command;
    execlp("socat", "socat", "-d", "-t", "0.05", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

PeerOnPty::~PeerOnPty() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto start = Clock::now();
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Since(start) > 1) kill(pid_, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Corvil::Corvil(const fs::path& dir, const std::string& script,
               const std::vector<std::string>& extra_env, const fs::path& exe_path) {
  WriteAll(dir / "script.txt", script);
  pid_ = Fork("corvil");
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("CORVIL_HOME", (dir / "home").c_str(), 1);
    setenv("CORVIL_AUTOMATE", "script.txt", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const std::string& e : extra_env) putenv(const_cast<char*>(e.c_str()));
    const int out = open("corvil.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 2);
    const std::string exe =
        exe_path.empty() ? std::string(CORVIL_RUN_DIR) + "/corvil" : exe_path.string();
    execl(exe.c_str(), "corvil", static_cast<char*>(nullptr));
    _exit(127);
  }
}

Corvil::~Corvil() {
  if (!done_ && pid_ > 0) Wait(0);
}

std::vector<pid_t> Corvil::Children(const std::string& name) const {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& task :
       fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
    std::istringstream in(ReadAll(task.path() / "children"));
    for (pid_t child; in >> child;)
      if (ReadAll("/proc/" + std::to_string(child) + "/comm").rfind(name, 0) == 0)
        found.push_back(child);
  }
  return found;
}

Outcome Corvil::Wait(double seconds) {
  Outcome o;
  // Without a child (fork failed) there is nothing to wait for: waiting for
  // "any child" would reap the test's other programs instead.
  if (pid_ <= 0) {
    done_ = true;
    return o;
  }
  const auto start = Clock::now();
  int status = 0;
  rusage use{};
  for (;;) {
    const pid_t r = wait4(pid_, &status, WNOHANG, &use);
    if (r == pid_) break;
    if (r < 0) {
      Failed("cannot wait for corvil");
      done_ = true;
      return o;
    }
    if (Since(start) >= seconds) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &use);
      done_ = true;
      return o;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done_ = true;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.cpu_seconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                  static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  return o;
}

std::string IniFor(const std::string& port, int modem_type) {
  return "[Ports]\nCOM1=" + port + "\n\n[Défaut]\nModemType=" + std::to_string(modem_type) +
         "\nPort=COM1:9600,N,8,1\n";
}

std::string IniWithWorkDir(const std::string& port, const fs::path& work_dir) {
  fs::create_directories(work_dir);
  return IniFor(port) + "WorkDir=" + work_dir.string() + "\n";
}

DemoService::DemoService(const std::vector<std::string>& args, const std::string& exe) {
  int out[2];
  if (pipe(out) != 0) {
    Failed("cannot start the demo service: pipe");
    return;
  }
  const std::string program =
      exe.empty() ? std::string(CORVIL_RUN_DIR) + "/corvil-demo-service" : exe;
  std::vector<std::string> argv = {program, "--port", "0", "--once"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = Fork("the demo service");
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> v;
    for (std::string& a : argv) v.push_back(a.data());
    v.push_back(nullptr);
    execv(v[0], v.data());
    _exit(127);
  }
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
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

DemoService::~DemoService() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

int RunProgram(const std::vector<std::string>& argv, double seconds) {
  const pid_t pid = Fork(argv.empty() ? std::string("a program") : argv[0]);
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  const auto start = Clock::now();
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid, &status, WNOHANG)) == 0) {
    if (Since(start) > seconds) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (r < 0) {
    Failed("cannot wait for " + argv[0]);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FreeTcpPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) {
    Failed("cannot find a free TCP port: socket");
    return 0;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    Failed("cannot find a free TCP port");
  else
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

LineRun::LineRun(const std::string& name)
    : dir(FreshDir(name)), home(dir / "home"), work(dir / "down"), line(dir) {}

void LineRun::Settings(const std::string& ini) const { WriteAll(home / "CORVIL.INI", ini); }

void LineRun::LineSettings(const std::string& extra, int modem_type) const {
  Settings(IniFor(line.near_path(), modem_type) + extra);
}

void LineRun::WorkDirSettings(const std::string& extra) const {
  Settings(IniWithWorkDir(line.near_path(), work) + extra);
}

void LineRun::Start(const std::string& script, const std::vector<std::string>& extra_env) {
  corvil_.emplace(dir, script, extra_env);
}

Outcome LineRun::Wait(double seconds) {
  if (!corvil_) {
    std::fprintf(stderr, "harness: corvil was not started\n");
    return {};
  }
  return corvil_->Wait(seconds);
}

}  // namespace corvil::e2e
