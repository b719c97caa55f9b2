// Running corvil as a user would start it, in a folder of its own, with a
// script, and a far end to talk to. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvil::e2e {

std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& text);

// A fresh folder under the test area; the settings live in its "home".
std::filesystem::path FreshDir(const std::string& name);

// `n` bytes of every value, the same for the same seed.
std::string RandomBytes(size_t n, unsigned seed);
// Waits until the file at `path` holds `text`, at most `seconds`.
bool WaitForText(const std::filesystem::path& path, const std::string& text, double seconds);

// socat joining two pseudo-terminals: corvil opens `near`, the test `far`.
class PtyPair {
 public:
  explicit PtyPair(const std::filesystem::path& dir);
  ~PtyPair();
  bool ok() const { return fd_ >= 0; }
  std::string near_path() const { return near_.string(); }
  int far_fd() const { return fd_; }
  // The far end disappears (socat ends and both pseudo-terminals close).
  void Kill();
  // Writes everything, waiting for room at most `seconds` in all.
  bool Send(const std::string& bytes, double seconds = 10);
  // Reads until `want` is among the bytes read or `seconds` pass.
  std::string ReadUntil(const std::string& want, double seconds);

 private:
  std::filesystem::path near_, far_;
  pid_t socat_ = -1;
  int fd_ = -1;
};

// A far-end program (rz, a line sender...) on the test's pseudo-terminal of
// a PtyPair, behind socat (which keeps lrzsz's final flush from losing
// bytes), run in `dir`. Ended when it goes.
class PeerOnPty {
 public:
  PeerOnPty(const std::filesystem::path& far_pty, const std::string& command,
            const std::filesystem::path& dir);
  ~PeerOnPty();
  PeerOnPty(const PeerOnPty&) = delete;
  PeerOnPty& operator=(const PeerOnPty&) = delete;

 private:
  pid_t pid_ = -1;
};

struct Outcome {
  int status = -1;  // exit status; -1 when killed at the time limit
  double cpu_seconds = 0;
};

class Corvil {
 public:
  // Starts corvil in `dir` with CORVIL_HOME=dir/home and the script.
  // `exe` empty: the corvil of the build.
  Corvil(const std::filesystem::path& dir, const std::string& script,
         const std::vector<std::string>& extra_env = {}, const std::filesystem::path& exe = {});
  ~Corvil();
  // Waits for the end, at most `seconds`, then kills it.
  Outcome Wait(double seconds);
  pid_t pid() const { return pid_; }
  // The pids of corvil's child processes whose name starts with `name`
  // (its workers: "cvilxyzm", "cviljpeg", ...).
  std::vector<pid_t> Children(const std::string& name = "") const;

 private:
  pid_t pid_ = -1;
  bool done_ = false;
};

// One run as the tests set it up: a fresh folder `name` (the settings in its
// "home", received files in its "down"), a pseudo-terminal pair whose near end
// becomes corvil's line, the settings file, and corvil started there with a
// script. Corvil goes before the line when the run ends.
class LineRun {
 public:
  explicit LineRun(const std::string& name);
  LineRun(const LineRun&) = delete;
  LineRun& operator=(const LineRun&) = delete;
  bool ok() const { return line.ok(); }

  // The settings file: `ini` as it stands (IniFor(line.near_path()) and
  // what the test adds).
  void Settings(const std::string& ini) const;
  // The settings for the line, with its modem type and more of [Défaut].
  void LineSettings(const std::string& extra = "", int modem_type = 501) const;
  // The same with received files going to `work` (made if missing).
  void WorkDirSettings(const std::string& extra = "") const;

  // Starts corvil on the script (kStartOnDefaultEntry is the test's to add).
  void Start(const std::string& script, const std::vector<std::string>& extra_env = {});
  // Waits for corvil's end, at most `seconds` (Corvil::Wait).
  Outcome Wait(double seconds);
  pid_t pid() const { return corvil_ ? corvil_->pid() : -1; }
  std::vector<pid_t> Children(const std::string& name = "") const {
    return corvil_ ? corvil_->Children(name) : std::vector<pid_t>{};
  }

  // A file of the folder; the run log and the transfer log.
  std::string Read(const std::filesystem::path& name) const { return ReadAll(dir / name); }
  std::string Log() const { return Read("run.log"); }
  std::string WorkerLog() const { return Read(std::filesystem::path("home") / "CORVIL.LOG"); }

  const std::filesystem::path dir;
  const std::filesystem::path home, work;
  PtyPair line;

 private:
  std::optional<Corvil> corvil_;
};

// The first steps of a run that starts on the default entry: the log, and
// the directory that opens at start on that entry, answered "Annuler".
inline constexpr const char* kStartOnDefaultEntry =
    "log run.log\n"
    "dialog 2 press 2\n";

// The demo service of the build (or `exe`) on a port the system picks, for
// one visit, with `args` besides; port() is 0 when it did not start.
class DemoService {
 public:
  explicit DemoService(const std::vector<std::string>& args = {}, const std::string& exe = {});
  ~DemoService();
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;
  int port() const { return port_; }
  // The line that reaches it, as the settings name it.
  std::string address() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Runs a program (argv[0] a path) to its end, its output dropped, at most
// `seconds`: its exit status, -1 when it was killed at the limit or could not
// be started.
int RunProgram(const std::vector<std::string>& argv, double seconds = 60);

// A loopback TCP port that was free a moment ago.
int FreeTcpPort();

// The settings file for a line on `port` ("/dev/pts/N" or "tcp:HOST:PORT").
std::string IniFor(const std::string& port, int modem_type = 501);
// The same with received files going to `work_dir` (made if missing).
std::string IniWithWorkDir(const std::string& port, const std::filesystem::path& work_dir);

}  // namespace corvil::e2e
