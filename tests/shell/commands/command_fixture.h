// A main window with the library's menu, a settings directory of the test's
// own, and a host that records what the commands hand to other parts.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/commands/commands.h"
#include "shell/platform/main_window.h"
#include "shell/platform/menu.h"
#include "shell/settings/key_access.h"
#include "tests/shell/platform/windows_fixture.h"

namespace corvil::shell::commands {

struct Call {
  std::string what;
  int a = 0;
  int b = 0;
  bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.what << "(" << c.a << ", " << c.b << ")";
}

class RecordingHost : public CommandHost {
 public:
  platform::Hwnd MainWindow() const override { return main; }
  const platform::ResourceLibrary& Library() const override { return *library; }
  std::string CurrentSection() const override { return section; }
  std::string HelpFile(const std::string& name) const override { return "/opt/corvil/" + name; }
  int Mode() const override { return mode; }
  int Protocol() const override { return protocol; }
  void SetProtocol(int p) override { protocol = p; }
  int MacroLevel() const override { return macro_level; }
  bool MacroRunning() const override { return macro_running; }
  bool Transferring() const override { return transferring; }
  bool Replaying() const override { return replaying; }
  bool TextSending() const override { return text_sending; }
  bool SplashShown() const override { return splash; }

  void RunKey(int command) override { calls.push_back({"RunKey", command}); }
  void ClearScreen() override { calls.push_back({"ClearScreen"}); }
  void SetColourMode(bool grey) override { calls.push_back({"SetColourMode", grey}); }
  void HangUp() override { calls.push_back({"HangUp"}); }
  void ChooseFont() override { calls.push_back({"ChooseFont"}); }
  bool KermitParameters() override {
    calls.push_back({"KermitParameters"});
    return kermit_ok;
  }
  void Beep() override { calls.push_back({"Beep"}); }
  void NotBuiltYet(int command) override { calls.push_back({"NotBuiltYet", command}); }
  void SendFile(int p) override { calls.push_back({"SendFile", p}); }
  void ReceiveFile(int p) override { calls.push_back({"ReceiveFile", p}); }
  void RunMacro(int index, int level) override { calls.push_back({"RunMacro", index, level}); }

  platform::Hwnd main = 0;
  const platform::ResourceLibrary* library = nullptr;
  std::string section = "Serveur";
  int mode = mode::Videotex40;
  int protocol = cmd::ProtoDax;
  int macro_level = 1;
  bool macro_running = false, transferring = false, replaying = false, text_sending = false;
  bool splash = false, kermit_ok = true;
  std::vector<Call> calls;
};

// Key names come from the library, as in the program.
class LibraryKeys : public settings::StringSource {
 public:
  explicit LibraryKeys(const platform::ResourceLibrary& library) : library_(library) {}
  std::string Text(int id) const override { return std::string(library_.String(id)); }

 private:
  const platform::ResourceLibrary& library_;
};

class CommandTest : public platform::WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    // A settings directory per test program: ctest may run them side by side.
    home = std::filesystem::path(CORVIL_TEST_TMP) / ("commands-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("CORVIL_HOME", home.c_str(), 1);
    keys = std::make_unique<LibraryKeys>(*library);
    settings::UseStringSource(keys.get());

    main = platform::CreateMainWindow(
        "Corvil",
        [this](platform::Hwnd h, uint16_t m, uint16_t wp, uint32_t lp) -> platform::LResult {
          if (m == platform::wm::Command || m == platform::wm::KeyDown ||
              m == platform::wm::SysKeyDown || m == platform::wm::Char ||
              m == platform::wm::Close || m == platform::wm::Paint)
            received.push_back(platform::Seen{m, wp, 0});
          if (m == platform::wm::Close) return 0;
          return platform::DefWindowProc(h, m, wp, lp);
        });
    made.push_back(main);
    menu = platform::LoadMenu(*library, menu::Main);
    platform::SetMenu(main, menu);
    platform::ShowWindow(main, platform::ShowCommand::Normal);
    host.main = main;
    host.library = library.get();
    commands = std::make_unique<Commands>(host);
  }
  void TearDown() override {
    commands.reset();
    WindowsTest::TearDown();
    settings::UseStringSource(nullptr);
    std::filesystem::remove_all(home);
  }

  // The messages posted to the main window, handled.
  void Drain() {
    platform::Message m;
    while (queue.PeekMessage(m, true)) {
      platform::TranslateMessage(m);
      queue.DispatchMessage(m);
    }
  }
  int State(int command) { return platform::GetMenuState(menu, static_cast<uint16_t>(command), 0); }
  bool Greyed(int command) { return State(command) & platform::mf::Grayed; }
  bool Checked(int command) { return State(command) & platform::mf::Checked; }
  std::string Default(int key) {
    return settings::ReadStringKey(settings::DefaultSection(), key, "-", 64);
  }
  std::string Current(int key) { return settings::ReadStringKey(host.section, key, "-", 64); }

  std::filesystem::path home;
  std::unique_ptr<LibraryKeys> keys;
  platform::Hwnd main = 0;
  platform::Hmenu menu = 0;
  RecordingHost host;
  std::unique_ptr<Commands> commands;
  std::vector<platform::Seen> received;
};

}  // namespace corvil::shell::commands
