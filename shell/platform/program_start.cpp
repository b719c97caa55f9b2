#include "shell/platform/program_start.h"

#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"

extern char** environ;

namespace corvil::platform {
namespace {

constexpr const char* kLinkVariable = "CORVIL_LINK";
// The result of a start that worked when no message link could be given.
constexpr int kStartedAlone = 33;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ExecutableName(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (s.size() > 4 && s.compare(s.size() - 4, 4, ".exe") == 0) s.resize(s.size() - 4);
  return s;
}

}  // namespace

std::string ProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

ProgramSearch DefaultProgramSearch() {
  ProgramSearch s;
  s.programDir = ProgramDirectory();
  std::error_code ec;
  s.currentDir = std::filesystem::current_path(ec).string();
  if (const char* p = getenv("PATH")) s.path = p;
  return s;
}

std::string FindProgram(std::string_view name, const ProgramSearch& where) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    const std::string path(name);
    return IsExecutableFile(path) ? path : std::string();
  }
  const std::string file = ExecutableName(name);
  std::vector<std::string> dirs = {where.programDir, where.currentDir};
  size_t start = 0;
  while (start <= where.path.size()) {
    const size_t colon = where.path.find(':', start);
    const size_t end = colon == std::string::npos ? where.path.size() : colon;
    if (end > start) dirs.push_back(where.path.substr(start, end - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + file;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

StartedProgram StartProgram(std::string_view commandLine) {
  StartedProgram started;
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) {
    started.result = kStartFileNotFound;
    return started;
  }
  const std::string path = FindProgram(words[0], DefaultProgramSearch());
  if (path.empty()) {
    started.result = kStartFileNotFound;
    return started;
  }

  MessageQueue* queue = MessageQueue::Current();
  uint8_t childId = 0;
  const int linkFd = queue != nullptr ? queue->OpenChildLink(&childId) : -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Duplicating a descriptor onto itself clears its close-on-exec flag:
  // these, and only these, reach the child under their own numbers.
  if (linkFd >= 0) posix_spawn_file_actions_adddup2(&actions, linkFd, linkFd);
  for (int fd : SharedBlockDescriptors()) posix_spawn_file_actions_adddup2(&actions, fd, fd);

  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (strncmp(*e, kLinkVariable, strlen(kLinkVariable)) != 0 ||
        (*e)[strlen(kLinkVariable)] != '=')
      env.emplace_back(*e);
  if (linkFd >= 0) env.push_back(std::string(kLinkVariable) + "=" + std::to_string(linkFd));
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> args = words;
  args[0] = path;
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's link end sees the close and forgets the child if it never ran.
  if (linkFd >= 0) close(linkFd);
  if (rc != 0) {
    started.result = rc == ENOEXEC || rc == EACCES ? kStartBadFormat
                     : rc == ENOENT                ? kStartFileNotFound
                                                   : kStartOutOfMemory;
    return started;
  }
  started.pid = pid;
  if (linkFd >= 0) {
    queue->WatchChildProcess(childId, pid);
    started.programId = childId;
    started.result = 0x100 | childId;
  } else {
    if (queue != nullptr) queue->WatchChildProcess(0, pid);
    started.result = kStartedAlone;
  }
  return started;
}

int WinExec(std::string_view commandLine, int /*showCommand*/) {
  return StartProgram(commandLine).result;
}

bool EndedNormally(int waitStatus) { return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0; }

}  // namespace corvil::platform
