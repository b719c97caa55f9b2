// The window system asks for the menu's states before it delivers each
// accelerator key (every arrow, Enter or Tab typed), so they must cost
// nothing noticeable; and the keypad opens and closes at each mode change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "resources/ids.h"
#include "shell/commands/command_host.h"
#include "shell/commands/commands.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"
#include "shell/settings/key_access.h"

namespace corvil::shell::commands {
namespace {

class Host : public CommandHost {
 public:
  platform::Hwnd MainWindow() const override { return main; }
  const platform::ResourceLibrary& Library() const override { return *library; }
  std::string CurrentSection() const override { return "Serveur"; }
  std::string HelpFile(const std::string& name) const override { return name; }
  int Mode() const override { return mode; }
  int Protocol() const override { return cmd::ProtoZModem; }
  void SetProtocol(int) override {}
  int MacroLevel() const override { return 1; }
  bool MacroRunning() const override { return false; }
  bool Transferring() const override { return false; }
  bool Replaying() const override { return false; }
  bool TextSending() const override { return false; }
  bool SplashShown() const override { return false; }
  void RunKey(int) override {}
  void ClearScreen() override {}
  void SetColourMode(bool) override {}
  void HangUp() override {}
  void ChooseFont() override {}
  bool KermitParameters() override { return true; }
  void Beep() override {}

  platform::Hwnd main = 0;
  const platform::ResourceLibrary* library = nullptr;
  int mode = mode::Videotex40;
};

class Keys : public settings::StringSource {
 public:
  explicit Keys(const platform::ResourceLibrary& l) : l_(l) {}
  std::string Text(int id) const override { return std::string(l_.String(id)); }

 private:
  const platform::ResourceLibrary& l_;
};

struct Rig {
  Rig() {
    home = std::filesystem::temp_directory_path() / ("corvil-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("CORVIL_HOME", home.c_str(), 1);
    library = platform::ResourceLibrary::Load(CORVIL_RUN_DIR);
    keys = std::make_unique<Keys>(*library);
    settings::UseStringSource(keys.get());
    host.library = library.get();
    host.main = platform::CreateMainWindow(
        "Corvil", [](platform::Hwnd h, uint16_t m, uint16_t wp, uint32_t lp) {
          return platform::DefWindowProc(h, m, wp, lp);
        });
    menu = platform::LoadMenu(*library, menu::Main);
    platform::SetMenu(host.main, menu);
    platform::ShowWindow(host.main, platform::ShowCommand::Normal);
    commands = std::make_unique<Commands>(host);
  }
  ~Rig() {
    commands.reset();
    platform::DestroyWindow(host.main);
    settings::UseStringSource(nullptr);
    std::filesystem::remove_all(home);
  }
  platform::MessageQueue queue;
  std::filesystem::path home;
  std::unique_ptr<platform::ResourceLibrary> library;
  std::unique_ptr<Keys> keys;
  Host host;
  platform::Hmenu menu = 0;
  std::unique_ptr<Commands> commands;
};

void BM_UpdateMenuStates(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.commands->UpdateMenuStates(rig.menu);
}
BENCHMARK(BM_UpdateMenuStates);

void BM_KeypadOpenAndClose(benchmark::State& state) {
  Rig rig;
  rig.host.mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    rig.commands->Run(cmd::FunctionKeys);
    rig.commands->Run(cmd::FunctionKeys);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_KeypadOpenAndClose)
    ->Arg(mode::Videotex40)
    ->Arg(mode::Unix)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvil::shell::commands

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
