#include "shell/automate/runner.h"

#include <QString>
#include <QTimer>

#include "shell/platform/automation_hooks.h"
#include "shell/platform/clock.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_queue.h"
#include "terminal/page_dump.h"
#include "terminal/row_text.h"

namespace corvil::automate {

namespace auto_ = platform::automation;

namespace {

Runner* g_runner = nullptr;

constexpr int kPollMs = 10;
constexpr double kDialogWait = 10.0;
constexpr uint64_t kQuietMs = 500;
constexpr size_t kEarlyLines = 1000;

// Row text is Windows-1252 (0xB7 a mosaic); the script's texts are UTF-8.
QString RowString(const terminal::Page& page, int row) {
  char buffer[256] = {};
  const int n = terminal::RowText(page, row, buffer);
  static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString s;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<uint8_t>(buffer[i]);
    s += (c >= 0x80 && c < 0xA0) ? QChar(k80[c - 0x80]) : QChar(c);
  }
  return s;
}

}  // namespace

Runner* CurrentRunner() { return g_runner; }

void LogEvent(std::string_view line) {
  if (g_runner) g_runner->LogProgramEvent(line);
}

Runner::Runner(Script script, Target& target) : script_(std::move(script)), target_(target) {
  g_runner = this;
}

Runner::~Runner() {
  if (g_runner == this) g_runner = nullptr;
}

void Runner::Start() {
  timer_ = std::make_unique<QTimer>();
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
  timer_->start(kPollMs);
}

void Runner::LogProgramEvent(std::string_view line) {
  constexpr std::size_t kEventsKept = 1 << 20;
  if (events_.size() > kEventsKept) events_.erase(0, events_.size() - kEventsKept / 2);
  events_.append(line).push_back('\n');
  Log(line);
}

void Runner::Log(std::string_view line) {
  // What happens before the script names its log (a message box at start-up)
  // is kept for it.
  if (!log_.is_open()) {
    if (early_.size() < kEarlyLines) early_.emplace_back(line);
    return;
  }
  log_ << line << "\n";
  log_.flush();
}

bool Runner::WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) Log("error: cannot write " + path);
  return static_cast<bool>(out);
}

void Runner::Poll() {
  if (polling_ || stopped_) return;
  polling_ = true;
  while (!stopped_ && next_ < script_.steps.size()) {
    // A nested pass goes on after the step whose action opened the loop.
    if (outer_ != kNoStep && next_ <= outer_) {
      next_ = outer_ + 1;
      step_start_ = 0;
      continue;
    }
    const Step& step = script_.steps[next_];
    if (step_start_ == 0) {
      step_start_ = platform::MonotonicMs();
      Log("step " + std::to_string(step.line) + ": " + Echo(step));
    }
    // A step may enter a nested loop (a button that opens a modal dialog):
    // the runner is released first, so the nested loop runs the next steps.
    const size_t index = next_;
    const size_t outer = outer_;
    outer_ = index;
    polling_ = false;
    // Qt fires no timer again while its own handler runs: a nested loop
    // opened by this step's action polls through a timer of its own.
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, [this] { Poll(); });
    nested.start(kPollMs);
    const Outcome outcome = RunStep(step);
    nested.stop();
    polling_ = true;
    outer_ = outer;
    if (outcome == Outcome::Waiting) break;
    if (next_ != index) break;  // a nested pass went on meanwhile
    if (outcome == Outcome::TimedOut || outcome == Outcome::Failed) {
      Log(std::string(outcome == Outcome::TimedOut ? "timeout" : "failed") + ": step " +
          std::to_string(step.line) + ": " + Echo(step));
      stopped_ = true;
      target_.Quit(kTimeoutStatus);
      break;
    }
    ++next_;
    step_start_ = 0;
  }
  polling_ = false;
}

Runner::Outcome Runner::WaitFor(bool ready, double seconds) {
  if (ready) return Outcome::Done;
  const double elapsed = static_cast<double>(platform::MonotonicMs() - step_start_) / 1000.0;
  return elapsed >= seconds ? Outcome::TimedOut : Outcome::Waiting;
}

std::string Runner::Echo(const Step& step) {
  if (step.verb != "dialog" && step.verb != "maybe-dialog") return step.source;
  const auto& w = step.words;
  const std::optional<int> id = w.empty() ? std::nullopt : ParseInt(w[0].text);
  if (!id) return step.source;
  std::vector<bool> secret(w.size(), false);
  bool any = false;
  for (size_t i = 0; i + 2 < w.size(); ++i) {
    if (w[i].quoted || w[i].text != "set") continue;
    const std::optional<int> control = ParseInt(w[i + 1].text);
    if (control && target_.HidesText(*id, *control)) secret[i + 2] = any = true;
  }
  if (!any) return step.source;
  // Rebuilt from its words, with stars for the hidden texts.
  std::string echo = step.verb;
  for (size_t i = 0; i < w.size(); ++i) {
    const std::string text = secret[i] ? "****" : w[i].text;
    echo += " " + (w[i].quoted || secret[i] ? "\"" + text + "\"" : text);
  }
  return echo;
}

Runner::Outcome Runner::Dialog(const Step& step, size_t first, double seconds, bool maybe) {
  const auto& w = step.words;
  const std::optional<int> id = w.empty() ? std::nullopt : ParseInt(w[0].text);
  if (!id) return Outcome::Failed;
  const platform::Hwnd dialog = auto_::FindDialog(*id);
  if (dialog == 0) {
    const Outcome o = WaitFor(false, seconds);
    return (o == Outcome::TimedOut && maybe) ? Outcome::Done : o;
  }
  for (size_t i = first; i < w.size();) {
    const std::string& action = w[i].text;
    if (action == "close") {
      // The close box of the dialog's frame, as the user clicks it.
      platform::SendMessage(dialog, platform::wm::Close, 0, 0);
      return Outcome::Done;
    }
    const std::optional<int> control = i + 1 < w.size() ? ParseInt(w[i + 1].text) : std::nullopt;
    if (!control) return Outcome::Failed;
    bool ok = false;
    if (action == "press") {
      ok = auto_::Press(dialog, *control);
      i += 2;
    } else if (i + 2 < w.size() && action == "set") {
      ok = auto_::SetText(dialog, *control, w[i + 2].text);
      i += 3;
    } else if (i + 2 < w.size() && action == "check") {
      ok = auto_::Check(dialog, *control, w[i + 2].text == "1");
      i += 3;
    } else if (i + 2 < w.size() && action == "type") {
      ok = auto_::TypeInControl(dialog, *control, w[i + 2].text);
      i += 3;
    } else if (i + 2 < w.size() && action == "select") {
      ok = auto_::Select(dialog, *control, w[i + 2].text);
      i += 3;
    } else if (i + 2 < w.size() && action == "scroll") {
      ok = auto_::Scroll(dialog, *control, w[i + 2].text);
      i += 3;
    } else {
      return Outcome::Failed;
    }
    if (!ok)
      Log("warning: " + action + " " + w[i - (action == "press" ? 1 : 2)].text + " not done");
  }
  return Outcome::Done;
}

// Each verb of the script and what carries it out, in the order of the
// script's description.
const Runner::Verb Runner::kVerbs[] = {
    {"log", &Runner::StepLog},
    {"wait", &Runner::StepWait},
    {"wait-text", &Runner::StepWaitText},
    {"wait-log", &Runner::StepWaitLog},
    {"wait-dialog-text", &Runner::StepWaitDialogText},
    {"wait-idle", &Runner::StepWaitIdle},
    {"command", &Runner::StepCommand},
    {"type", &Runner::StepType},
    {"key", &Runner::StepKey},
    {"click", &Runner::StepClick},
    {"dialog", &Runner::StepDialog},
    {"maybe-dialog", &Runner::StepMaybeDialog},
    {"file-dialog", &Runner::StepFileDialog},
    {"file-drop", &Runner::StepFileDrop},
    {"message-box", &Runner::StepMessageBox},
    {"dump-page", &Runner::StepDumpPage},
    {"dump-cells", &Runner::StepDumpCells},
    {"dump-menu", &Runner::StepDumpMenu},
    {"dump-dialog", &Runner::StepDumpDialog},
    {"screenshot", &Runner::StepScreenshot},
    {"screenshot-dialog", &Runner::StepScreenshotDialog},
    {"quit", &Runner::StepQuit},
};

Runner::Outcome Runner::RunStep(const Step& step) {
  for (const Verb& verb : kVerbs)
    if (step.verb == verb.name) return (this->*verb.run)(step);
  Log("unknown step: " + step.verb);
  return Outcome::Failed;
}

namespace {

std::string TextOf(const Step& step, size_t i) {
  return i < step.words.size() ? step.words[i].text : std::string();
}

std::optional<double> Seconds(const Step& step, size_t i) { return ParseSeconds(TextOf(step, i)); }

}  // namespace

Runner::Outcome Runner::StepLog(const Step& step) {
  if (step.words.empty()) return Outcome::Failed;
  log_.close();
  log_.open(TextOf(step, 0), std::ios::out | std::ios::trunc);
  if (!log_.is_open()) return Outcome::Failed;
  // The step's own line is among them.
  for (const std::string& line : early_) Log(line);
  early_.clear();
  return Outcome::Done;
}

Runner::Outcome Runner::StepWait(const Step& step) {
  const auto s = Seconds(step, 0);
  if (!s) return Outcome::Failed;
  const double elapsed = static_cast<double>(platform::MonotonicMs() - step_start_) / 1000.0;
  return elapsed >= *s ? Outcome::Done : Outcome::Waiting;
}

Runner::Outcome Runner::StepWaitText(const Step& step) {
  const auto row = ParseInt(TextOf(step, 0));
  const auto col = ParseInt(TextOf(step, 1));
  const auto s = Seconds(step, 3);
  if (!row || !col || !s || step.words.size() < 3) return Outcome::Failed;
  const QString text = RowString(target_.Page(), *row).mid(*col);
  return WaitFor(text.startsWith(QString::fromUtf8(TextOf(step, 2))), *s);
}

Runner::Outcome Runner::StepWaitLog(const Step& step) {
  // An event of the program (not a step) that the log has shown.
  const auto s = Seconds(step, 1);
  if (!s || step.words.empty()) return Outcome::Failed;
  return WaitFor(events_.find(TextOf(step, 0)) != std::string::npos, *s);
}

Runner::Outcome Runner::StepWaitDialogText(const Step& step) {
  // The dialog's control shows a text beginning so (a window the program
  // fills from the line, a list that a server's answer changes).
  const auto id = ParseInt(TextOf(step, 0));
  const auto control = ParseInt(TextOf(step, 1));
  const auto s = Seconds(step, 3);
  if (!id || !control || !s || step.words.size() < 4) return Outcome::Failed;
  const platform::Hwnd dialog = auto_::FindDialog(*id);
  const std::string want = TextOf(step, 2);
  const std::string text = dialog != 0 ? auto_::DialogItemText(dialog, *control) : std::string();
  return WaitFor(dialog != 0 && text.compare(0, want.size(), want) == 0, *s);
}

Runner::Outcome Runner::StepWaitIdle(const Step& step) {
  const auto s = Seconds(step, 0);
  if (!s) return Outcome::Failed;
  const uint64_t now = platform::MonotonicMs();
  const uint64_t last = target_.LastDecodeMs();
  const bool quiet = last == 0 || now - last >= kQuietMs;
  return WaitFor(!target_.Busy() && quiet, *s);
}

Runner::Outcome Runner::StepCommand(const Step& step) {
  const auto id = ParseInt(TextOf(step, 0));
  if (!id || *id < 0 || *id > 0xFFFF) return Outcome::Failed;
  const auto level = step.words.size() > 1 ? ParseInt(TextOf(step, 1)) : std::optional<int>(0);
  if (!level) return Outcome::Failed;
  platform::PostMessage(target_.MainWindow(), platform::wm::Command, static_cast<uint16_t>(*id),
                        static_cast<uint32_t>(*level));
  return Outcome::Done;
}

Runner::Outcome Runner::StepType(const Step& step) {
  if (step.words.empty()) return Outcome::Failed;
  for (const char32_t c : QString::fromUtf8(TextOf(step, 0)).toStdU32String()) target_.Type(c);
  return Outcome::Done;
}

Runner::Outcome Runner::StepKey(const Step& step) {
  return auto_::PressKey(target_.MainWindow(), TextOf(step, 0)) ? Outcome::Done : Outcome::Failed;
}

Runner::Outcome Runner::StepClick(const Step& step) {
  const auto row = ParseInt(TextOf(step, 0));
  const auto col = ParseInt(TextOf(step, 1));
  if (!row || !col) return Outcome::Failed;
  return auto_::Click(target_.MainWindow(), target_.CellCentre(*row, *col)) ? Outcome::Done
                                                                            : Outcome::Failed;
}

Runner::Outcome Runner::StepDialog(const Step& step) { return Dialog(step, 1, kDialogWait, false); }

Runner::Outcome Runner::StepMaybeDialog(const Step& step) {
  const auto s = Seconds(step, 1);
  if (!s) return Outcome::Failed;
  return Dialog(step, 2, *s, true);
}

Runner::Outcome Runner::StepFileDialog(const Step& step) {
  if (step.words.empty()) return Outcome::Failed;
  const Outcome o = WaitFor(auto_::ChooserOpen(), kDialogWait);
  if (o != Outcome::Done) return o;
  Log("file-dialog in " + auto_::ChooserDirectory());
  std::optional<std::string> path;
  if (step.words[0].quoted || step.words[0].text != "cancel") path = step.words[0].text;
  return auto_::AnswerChooser(path) ? Outcome::Done : Outcome::Failed;
}

Runner::Outcome Runner::StepFileDrop(const Step& step) {
  if (step.words.empty()) return Outcome::Failed;
  const Outcome o = WaitFor(auto_::ChooserOpen(), kDialogWait);
  if (o != Outcome::Done) return o;
  Log("file-drop in " + auto_::ChooserDirectory());
  return auto_::DropOnChooser(step.words[0].text) ? Outcome::Done : Outcome::Failed;
}

Runner::Outcome Runner::StepMessageBox(const Step& step) {
  const int button = auto_::AnswerNamed(TextOf(step, 0));
  if (button == 0) return Outcome::Failed;
  const auto box = auto_::OpenMessageBox();
  const Outcome o = WaitFor(box.has_value(), kDialogWait);
  if (o != Outcome::Done) return o;
  Log("message-box answered " + TextOf(step, 0) + ": " + box->text);
  return auto_::AnswerMessageBox(button) ? Outcome::Done : Outcome::Failed;
}

Runner::Outcome Runner::StepDumpPage(const Step& step) {
  return WriteFile(TextOf(step, 0), terminal::DumpText(target_.Page())) ? Outcome::Done
                                                                        : Outcome::Failed;
}

Runner::Outcome Runner::StepDumpCells(const Step& step) {
  return WriteFile(TextOf(step, 0), terminal::DumpCells(target_.Page())) ? Outcome::Done
                                                                         : Outcome::Failed;
}

Runner::Outcome Runner::StepDumpMenu(const Step& step) {
  // As the user sees it: the menu's states are set when it opens.
  platform::SendMessage(target_.MainWindow(), platform::wm::InitMenu,
                        platform::GetMenu(target_.MainWindow()), 0);
  return WriteFile(TextOf(step, 0), auto_::DumpMenu(target_.MainWindow())) ? Outcome::Done
                                                                           : Outcome::Failed;
}

Runner::Outcome Runner::StepDumpDialog(const Step& step) {
  const auto id = ParseInt(TextOf(step, 0));
  if (!id) return Outcome::Failed;
  const platform::Hwnd dialog = auto_::FindDialog(*id);
  const Outcome o = WaitFor(dialog != 0, kDialogWait);
  if (o != Outcome::Done) return o;
  return WriteFile(TextOf(step, 1), auto_::DumpDialog(dialog)) ? Outcome::Done : Outcome::Failed;
}

Runner::Outcome Runner::StepScreenshot(const Step& step) {
  target_.Flush();
  if (auto_::SaveClientPng(target_.MainWindow(), TextOf(step, 0))) return Outcome::Done;
  Log("error: cannot write " + TextOf(step, 0));
  return Outcome::Failed;
}

Runner::Outcome Runner::StepScreenshotDialog(const Step& step) {
  const auto id = ParseInt(TextOf(step, 0));
  if (!id) return Outcome::Failed;
  const platform::Hwnd dialog = auto_::FindDialog(*id);
  const Outcome o = WaitFor(dialog != 0, kDialogWait);
  if (o != Outcome::Done) return o;
  if (auto_::SaveDialogPng(dialog, TextOf(step, 1))) return Outcome::Done;
  Log("error: cannot write " + TextOf(step, 1));
  return Outcome::Failed;
}

Runner::Outcome Runner::StepQuit(const Step&) {
  target_.Quit(0);
  return Outcome::Done;
}

}  // namespace corvil::automate
