#include "tests/comm/dialog_rig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>

#include "comm/directory_dialog.h"
#include "comm/port_table.h"
#include "common/charset.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/profile.h"

namespace corvil::comm::testing {

namespace fs = std::filesystem;
using platform::Hwnd;

QApplication* DialogFixture::app_ = nullptr;
platform::MessageQueue* DialogFixture::queue_ = nullptr;

std::string Ansi(const std::string& utf8) { return charset::Utf8ToCp1252(utf8); }

std::string Selected(Hwnd dialog, int id) {
  return platform::ListGetText(dialog, id, platform::ListGetCurSel(dialog, id));
}

std::vector<std::string> Items(Hwnd dialog, int id) {
  std::vector<std::string> items;
  for (int i = 0; i < platform::ListGetCount(dialog, id); ++i)
    items.push_back(platform::ListGetText(dialog, id, i));
  return items;
}

void PostPress(Hwnd dialog, int id) {
  platform::PostMessage(dialog, platform::wm::Command, static_cast<uint16_t>(id),
                        platform::MakeLong(dialog, platform::notify::Clicked));
}

Script::Step Closed(int template_id) {
  return [template_id] { return platform::automation::FindDialog(template_id) == 0; };
}

Script::Step Do(std::function<void()> f) {
  return [f] {
    f();
    return true;
  };
}

RigHost::RigHost(const platform::ResourceLibrary& lib, Hwnd main)
    : modem_list(fs::path(CORVIL_RUN_DIR) / "CORVIL.MDM"), lib_(lib), main_(main) {
  live.name = settings::DefaultSection();
  port_host.main = main;
}

void RigHost::RunCommand(int command) {
  commands.push_back(command);
  if (command == cmd::FunctionKeys) {
    keypad_shown = !keypad_shown;
    // The keypad command keeps its state in the current entry.
    settings::WriteFlagKey(live.name, str::KeyFunctionKey, keypad_shown);
  }
}

bool RigHost::EditTextSending(Hwnd, settings::TextSendParams& params, int mode) {
  text_sending_modes.push_back(mode);
  if (text_sending_answer && text_sending_edit) text_sending_edit(params);
  return text_sending_answer;
}

DialResult RigHost::DialServer() {
  dialed.push_back(live);
  return dial_result;
}

Pty::Pty() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    if (master_ >= 0) close(master_);
    master_ = -1;
    return;
  }
  device_ = ptsname(master_);
}

Pty::~Pty() {
  if (master_ >= 0) close(master_);
}

Listener::Listener() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return;
  port_ = ntohs(a.sin_port);
}

Listener::~Listener() {
  if (fd_ >= 0) close(fd_);
}

Script::Script(int bound_ms) : bound_ms_(bound_ms) {}

Script::~Script() {
  if (helper_ != 0) platform::MessageQueue::Current()->DestroyWindow(helper_);
}

Script& Script::Then(std::string what, Step step) {
  steps_.emplace_back(std::move(what), std::move(step));
  return *this;
}

Script& Script::WaitFor(int template_id, Hwnd* dialog) {
  return Then("dialog " + std::to_string(template_id) + " open", [template_id, dialog] {
    *dialog = platform::automation::FindDialog(template_id);
    return *dialog != 0;
  });
}

void Script::Start() {
  platform::MessageQueue* q = platform::MessageQueue::Current();
  helper_ =
      q->CreateWindow([this](Hwnd, uint16_t message, uint16_t, uint32_t) -> platform::LResult {
        if (message == platform::wm::Timer) Tick();
        return 0;
      });
  deadline_ = platform::MonotonicMs() + static_cast<uint64_t>(bound_ms_);
  q->SetTimer(helper_, 1, 5);
}

// One step per tick, so that a dialog a step ends has left its loop before
// the next step acts.
void Script::Tick() {
  if (running_) return;
  if (platform::MonotonicMs() > deadline_) {
    if (!finished() && failure_.empty()) failure_ = "timed out at: " + steps_[next_].first;
    bool open = false;
    for (int id : {dlg::ModemCommands, dlg::Minitel1bDialing, dlg::Directory}) {
      if (const Hwnd h = platform::automation::FindDialog(id)) {
        platform::EndDialog(h, cmd::Cancel);
        open = true;
      }
    }
    if (finished() && open && failure_.empty()) failure_ = "a dialog was left open";
    if (!open) platform::MessageQueue::Current()->KillTimer(helper_, 1);
    return;
  }
  if (finished()) return;
  running_ = true;
  if (steps_[next_].second()) {
    ++next_;
    deadline_ = platform::MonotonicMs() + static_cast<uint64_t>(bound_ms_);
  }
  running_ = false;
}

void DialogFixture::SetUpTestSuite() {
  DirectoryFixture::SetUpTestSuite();
  if (app_ == nullptr) {
    static int argc = 1;
    static char name[] = "comm_dialog_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    queue_ = new platform::MessageQueue;
  }
}

void DialogFixture::SetUp() {
  DirectoryFixture::SetUp();
  InstallPortTableReader();
  main_ = platform::CreateMainWindow("Corvil", [](Hwnd h, uint16_t m, uint16_t w, uint32_t l) {
    return platform::DefWindowProc(h, m, w, l);
  });
  ASSERT_NE(main_, 0);
  host_ = std::make_unique<RigHost>(Library(), main_);
  platform::SetMessageBoxHook([this](const platform::MessageBoxInfo& box) -> std::optional<int> {
    boxes_.push_back(box.text);
    return platform::answer::Ok;
  });
}

void DialogFixture::TearDown() {
  platform::SetMessageBoxHook({});
  host_.reset();
  if (main_ != 0) platform::DestroyWindow(main_);
  DirectoryFixture::TearDown();
}

void DialogFixture::MapPort(int number, const std::string& target) {
  ASSERT_TRUE(profile::WriteText("Ports", "COM" + std::to_string(number), target, "CORVIL.INI"));
}

void ServersFixture::SetUp() {
  DialogFixture::SetUp();
  ASSERT_TRUE(pty1_.ok() && pty2_.ok());
  PutIni(
      "[D\xE9"
      "faut]\nPort=COM1:1200,E,7,1\n"
      "[T\xE9l\xE9tel]\nPort=COM1:1200,e,7,1\nModemType=502\nPhoneNumber=3615\nModeScreen=140\n"
      "MacroLevel=2\nExecMacro=3\nCallServer=1\n"
      "[BBS]\nPort=COM2:9600,n,8,1\nModemType=501\nModeScreen=143\nExtendedTerminal=1\n"
      "[Sans port]\nPhoneNumber=999\n"
      "[Ports]\nCOM1=" +
      pty1_.device() + "\nCOM2=" + pty2_.device() + "\n");
  ASSERT_TRUE(host_->port.OpenPort(true));
}

int ServersFixture::RunDirectory(Script& script) {
  script.Start();
  const int result = RunDirectoryDialog(*host_);
  EXPECT_TRUE(script.done()) << script.failure();
  return result;
}

}  // namespace corvil::comm::testing
