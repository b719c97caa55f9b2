// The automation script: one step a line, words separated by blanks, texts
// in double quotes (with \" and \\ inside), "#" starting a comment outside a
// text. Parsing only; running is the runner's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::automate {

struct Word {
  std::string text;  // without its quotes
  bool quoted = false;
};

struct Step {
  int line = 0;        // 1-based, for the log
  std::string source;  // the line as written, without comment
  std::string verb;
  std::vector<Word> words;  // after the verb
};

struct Script {
  std::vector<Step> steps;
};

// The steps of the main program (lines that begin with "worker" are the
// workers' own and are left out). On a line that cannot be read, none and
// `error` says which line and why.
std::optional<Script> ParseScript(std::string_view text, std::string* error);

// The steps of one worker: the lines "worker NAME ...", without those two
// words.
std::optional<Script> ParseWorkerScript(std::string_view text, std::string_view worker,
                                        std::string* error);

// Seconds as written ("2", "0.5"); none when it is not a number >= 0.
std::optional<double> ParseSeconds(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

}  // namespace corvil::automate
