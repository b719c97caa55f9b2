// Starting another program of the system. The programs are named in upper
// case (CVILXYZM); the executables are their lower-case names, looked up in
// the directory of the running program, then the current directory, then
// PATH. A started program inherits the message socket and the shared blocks.
// Only the root program (the host) hands out message links: a program that a
// worker starts runs without one, and its start gives 33.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::platform {

struct ProgramSearch {
  std::string programDir;
  std::string currentDir;
  std::string path;  // as in $PATH
};

// The places of the running program.
ProgramSearch DefaultProgramSearch();
std::string ProgramDirectory();

// The executable a program name stands for: the lower-case name without a
// ".EXE" ending, a path used as given. Empty when none is found.
std::string FindProgram(std::string_view name, const ProgramSearch& where);

// Words of a command line; double quotes group words with blanks.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

struct StartedProgram {
  int result = 0;  // above 32 on success, else the reason as the original gave it
  pid_t pid = -1;
  uint8_t programId = 0;  // the high byte of its window handles; 0 without a link
};

constexpr int kStartOutOfMemory = 0;
constexpr int kStartFileNotFound = 2;
constexpr int kStartBadFormat = 11;

StartedProgram StartProgram(std::string_view commandLine);

// An exit status as waitpid reports it (MessageQueue::ChildExitStatus) says
// that the program ended by itself with status 0: not killed, not crashed.
bool EndedNormally(int waitStatus);
// The original call: the result only. The program is started hidden; a
// program here has no window of its own until it makes one.
int WinExec(std::string_view commandLine, int showCommand);

}  // namespace corvil::platform
