// The rig of the dialog tests: the window services running headless (a Qt
// application and the program's message queue), a host that plays the main
// program around the directory (recording what it is asked), a port on a
// pseudo-terminal, and scripts of steps that act on open dialogs from inside
// their modal loops, as a user would, within a time bound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/comm_port.h"
#include "comm/directory_host.h"
#include "shell/platform/window_messages.h"
#include "tests/comm/directory_rig.h"

class QApplication;

namespace corvil::platform {
class MessageQueue;
}

namespace corvil::comm::testing {

class RigPortHost : public PortHost {
 public:
  explicit RigPortHost(LiveEntry& live) : live_(live) {}
  std::string CurrentEntry() override { return live_.name; }
  int ModemType() override { return live_.modem.type; }
  int ScreenMode() override { return live_.mode; }
  platform::Hwnd MainWindow() override { return main; }
  void OpenDirectory() override {}
  void AbortMacro() override {}
  void Wait(int) override {}

  platform::Hwnd main = 0;

 private:
  LiveEntry& live_;
};

class RigHost : public DirectoryHost {
 public:
  RigHost(const platform::ResourceLibrary& lib, platform::Hwnd main);

  const platform::ResourceLibrary& Library() override { return lib_; }
  platform::Hwnd MainWindow() override { return main_; }
  std::filesystem::path ModemListFile() override { return modem_list; }
  LiveEntry& Live() override { return live; }
  CommPort& Port() override { return port; }
  void ChangeMode(int mode) override { mode_changes.push_back(mode); }
  void UseExtendedTerminal(bool on) override { extended_terminal.push_back(on); }
  bool KeypadShown() override { return keypad_shown; }
  void RunCommand(int command) override;
  void PostCommand(int command) override { posted.push_back(command); }
  bool EditTextSending(platform::Hwnd owner, settings::TextSendParams& params, int mode) override;
  DialResult DialServer() override;
  void ShowHelp(platform::Hwnd, int context) override { help.push_back(context); }

  LiveEntry live;
  std::vector<bool> extended_terminal;  // UseExtendedTerminal calls
  RigPortHost port_host{live};
  CommPort port{port_host};
  std::filesystem::path modem_list;
  bool keypad_shown = false;
  std::vector<int> commands;  // run at once
  std::vector<int> posted;
  std::vector<int> mode_changes;
  std::vector<int> help;
  std::vector<LiveEntry> dialed;  // the server in use at each call
  DialResult dial_result = DialResult::Done;
  // What the text-sending dialog does when asked: its edit, its answer.
  std::function<void(settings::TextSendParams&)> text_sending_edit;
  bool text_sending_answer = false;
  std::vector<int> text_sending_modes;

 private:
  const platform::ResourceLibrary& lib_;
  platform::Hwnd main_;
};

// A pseudo-terminal pair: the port opens `device`, the test holds the
// master end.
class Pty {
 public:
  Pty();
  ~Pty();
  bool ok() const { return master_ >= 0; }
  const std::string& device() const { return device_; }

 private:
  int master_ = -1;
  std::string device_;
};

// A TCP listener on the loopback: "tcp:127.0.0.1:PORT" connects to it.
class Listener {
 public:
  Listener();
  ~Listener();
  std::string target() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Steps run one at a time from whatever message loop runs (the modal loop
// of a dialog), each until it returns true. When a step waits longer than
// the bound, or dialogs stay open that long after the last step, every
// dialog still open is cancelled and the script says where it stopped.
class Script {
 public:
  using Step = std::function<bool()>;
  explicit Script(int bound_ms = 10000);
  ~Script();
  Script& Then(std::string what, Step step);
  // A step that waits for dialog `template_id` and keeps its handle.
  Script& WaitFor(int template_id, platform::Hwnd* dialog);
  void Start();
  bool done() const { return next_ == steps_.size() && failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  void Tick();
  bool finished() const { return next_ == steps_.size(); }

  std::vector<std::pair<std::string, Step>> steps_;
  size_t next_ = 0;
  bool running_ = false;  // a step that runs a loop must not be run again from it
  platform::Hwnd helper_ = 0;
  uint64_t deadline_ = 0;
  int bound_ms_;
  std::string failure_;
};

class DialogFixture : public DirectoryFixture {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // COMn to a target in [Ports].
  void MapPort(int number, const std::string& target);
  // Message boxes shown (UTF-8), each answered with OK.
  std::vector<std::string> boxes_;
  std::unique_ptr<RigHost> host_;

  static QApplication* app_;
  static platform::MessageQueue* queue_;
  platform::Hwnd main_ = 0;
};

// A few servers in CORVIL.INI, COM1 and COM2 on pseudo-terminals, and the
// port open on COM1 for the default entry.
class ServersFixture : public DialogFixture {
 protected:
  void SetUp() override;
  // The directory dialog with `script` acting in it; its result.
  int RunDirectory(Script& script);

  Pty pty1_, pty2_;
  platform::Hwnd dir_ = 0;
};

// Dialog texts are Windows-1252; tests write UTF-8.
std::string Ansi(const std::string& utf8);

// The selected item of a list or combo box, and all its items.
std::string Selected(platform::Hwnd dialog, int id);
std::vector<std::string> Items(platform::Hwnd dialog, int id);
// A step that acts once.
Script::Step Do(std::function<void()> f);
// A click on a button that opens a modal dialog, posted: the dialog then
// runs in the loop that serves the script rather than inside a step.
void PostPress(platform::Hwnd dialog, int id);
// A step that waits for dialog `template_id` to be gone.
Script::Step Closed(int template_id);

}  // namespace corvil::comm::testing
