// The lines of the automation script meant for one worker program: a test
// or a headless run names the file to store with
//   worker cvilxyzm dialog 100 set 101 "FILE.BIN" press 1
// Lines are read from the file that CORVIL_AUTOMATE names, when it is set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvil::xyzmodem {

struct DialogAction {
  enum class Kind { Set, Check, Select, Press } kind;
  int control = 0;
  std::string text;  // Set, Select: the text; Check: "0" or "1"
};

struct DialogSteps {
  int templateId = 0;
  std::vector<DialogAction> actions;
};

// The `dialog` steps of `program` in the script text, in order. A line
// that does not parse is skipped whole.
std::vector<DialogSteps> ParseWorkerDialogSteps(std::string_view script, std::string_view program);

// Those of the file CORVIL_AUTOMATE names; none when it is unset or unreadable.
std::vector<DialogSteps> LoadWorkerDialogSteps(std::string_view program);

}  // namespace corvil::xyzmodem
