// Runs an automation script inside the running program, one step at a
// time, from a timer of the event loop: the steps also advance while the
// program waits in a nested loop or a modal dialog. A step that waits keeps
// its place until what it waits for is there or its time runs out; a time-out
// is logged and the program closes with exit status 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/automate/script.h"
#include "shell/automate/target.h"

class QTimer;

namespace corvil::automate {

// The exit status of a run whose step timed out.
constexpr int kTimeoutStatus = 3;

class Runner {
 public:
  Runner(Script script, Target& target);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  void Start();
  // One pass: runs steps until one has to wait. Re-entered from a nested
  // loop, it goes on with the next step.
  void Poll();
  bool finished() const { return next_ >= script_.steps.size(); }

  // A line in the run log (beeps, message boxes, the program's own events).
  void Log(std::string_view line);
  // The same for the program's events, which wait-log looks for.
  void LogProgramEvent(std::string_view line);

 private:
  enum class Outcome { Done, Waiting, TimedOut, Failed };
  Outcome RunStep(const Step& step);

  // The script's verbs as a table: a name and the step that carries it out.
  struct Verb {
    std::string_view name;
    Outcome (Runner::*run)(const Step& step);
  };
  static const Verb kVerbs[];
  Outcome StepLog(const Step& step);
  Outcome StepWait(const Step& step);
  Outcome StepWaitText(const Step& step);
  Outcome StepWaitLog(const Step& step);
  Outcome StepWaitDialogText(const Step& step);
  Outcome StepWaitIdle(const Step& step);
  Outcome StepCommand(const Step& step);
  Outcome StepType(const Step& step);
  Outcome StepKey(const Step& step);
  Outcome StepClick(const Step& step);
  Outcome StepDialog(const Step& step);
  Outcome StepMaybeDialog(const Step& step);
  Outcome StepFileDialog(const Step& step);
  Outcome StepFileDrop(const Step& step);
  Outcome StepMessageBox(const Step& step);
  Outcome StepDumpPage(const Step& step);
  Outcome StepDumpCells(const Step& step);
  Outcome StepDumpMenu(const Step& step);
  Outcome StepDumpDialog(const Step& step);
  Outcome StepScreenshot(const Step& step);
  Outcome StepScreenshotDialog(const Step& step);
  Outcome StepQuit(const Step& step);

  // Waits for `ready` at most `seconds` from the step's start.
  Outcome WaitFor(bool ready, double seconds);
  Outcome Dialog(const Step& step, size_t first_action, double seconds, bool maybe);
  // The step as the log shows it: texts set in a password field are hidden.
  std::string Echo(const Step& step);
  bool WriteFile(const std::string& path, const std::string& text);

  Script script_;
  Target& target_;
  size_t next_ = 0;
  uint64_t step_start_ = 0;  // 0: the next step has not begun
  bool polling_ = false;
  // The step an outer pass is carrying out, while its action runs a nested loop.
  static constexpr size_t kNoStep = static_cast<size_t>(-1);
  size_t outer_ = kNoStep;
  bool stopped_ = false;
  std::ofstream log_;
  std::vector<std::string> early_;
  std::string events_;  // every event line so far, for wait-log (bounded)
  std::unique_ptr<QTimer> timer_;
};

// The runner of this program, while one runs; the log of beeps and boxes
// goes through it.
Runner* CurrentRunner();
void LogEvent(std::string_view line);

}  // namespace corvil::automate
