// Serial port costs, on a pseudo-terminal whose master the benchmark holds.
// Opening the entry's port reads the settings and the port table each time; a
// speed change goes through the directory dialog's lists;
// the close of a Minitel 2 line waits for its six leave bytes on the wire
// (55 ms at 1200 bit/s), which is the figure to expect there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "comm/comm_port.h"
#include "comm/port_table.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"
#include "shell/settings/key_access.h"
#include "shell/settings/profile.h"

using namespace corvil;

namespace {

class Strings : public settings::StringSource {
 public:
  explicit Strings(const platform::ResourceLibrary& lib) : lib_(lib) {}
  std::string Text(int id) const override { return std::string(lib_.String(id)); }

 private:
  const platform::ResourceLibrary& lib_;
};

class Host : public comm::PortHost {
 public:
  std::string CurrentEntry() override { return settings::DefaultSection(); }
  int ModemType() override { return modem_type; }
  int ScreenMode() override { return mode::Videotex40; }
  platform::Hwnd MainWindow() override { return 0; }
  void OpenDirectory() override {}
  void AbortMacro() override {}
  void Wait(int) override {}
  int modem_type = modem::Minitel1;
};

// The settings, the string table and a pseudo-terminal as COM1, for the
// whole run.
struct Rig {
  Rig() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = std::make_unique<QApplication>(argc, argv);
    home =
        std::filesystem::temp_directory_path() / ("corvil-port-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("CORVIL_HOME", home.c_str(), 1);
    lib = platform::ResourceLibrary::Load(CORVIL_RUN_DIR);
    if (!lib) return;
    strings = std::make_unique<Strings>(*lib);
    settings::UseStringSource(strings.get());
    comm::InstallPortTableReader();
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    termios t{};
    tcgetattr(master, &t);
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    profile::WriteText("Ports", "COM1", ptsname(master), "CORVIL.INI");
    ok = true;
  }
  ~Rig() {
    if (master >= 0) close(master);
    settings::UseStringSource(nullptr);
    std::filesystem::remove_all(home);
  }
  void Drain() {
    char buf[256];
    while (read(master, buf, sizeof buf) > 0) {
    }
  }
  static inline int argc = 1;
  static inline char arg0[] = "port_bench";
  static inline char* argv[] = {arg0, nullptr};
  std::unique_ptr<QApplication> app;
  platform::MessageQueue queue;
  std::filesystem::path home;
  std::unique_ptr<platform::ResourceLibrary> lib;
  std::unique_ptr<Strings> strings;
  int master = -1;
  bool ok = false;
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

void BM_OpenPort(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) return state.SkipWithError("no rig");
  Host host;
  for (auto _ : state) {
    comm::CommPort port(host);
    if (!port.OpenPort(true)) return state.SkipWithError("port did not open");
  }
}
BENCHMARK(BM_OpenPort)->Unit(benchmark::kMicrosecond);

void BM_ApplySpeedChange(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) return state.SkipWithError("no rig");
  Host host;
  comm::CommPort port(host);
  if (!port.OpenPort(true)) return state.SkipWithError("port did not open");
  const platform::Hwnd dialog = platform::CreateDialog(
      *rig.lib, dlg::Directory, 0, [](platform::Hwnd, uint16_t, uint16_t, uint32_t) { return 0; });
  if (dialog == 0) return state.SkipWithError("no dialog");
  port.FillPortControls(dialog);
  int speed = 0;
  for (auto _ : state) {
    platform::ListSetCurSel(dialog, ctl::directory::Speed, 2 + (speed++ & 3));  // 1200 ... 9600
    if (!port.ApplyPortChoice(dialog)) return state.SkipWithError("refused");
  }
  platform::DestroyWindow(dialog);
}
BENCHMARK(BM_ApplySpeedChange)->Unit(benchmark::kMicrosecond);

void BM_CloseMinitel2At1200(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok) return state.SkipWithError("no rig");
  Host host;
  host.modem_type = modem::Minitel2;
  for (auto _ : state) {
    state.PauseTiming();
    comm::CommPort port(host);
    if (!port.OpenPort(true)) return state.SkipWithError("port did not open");
    state.ResumeTiming();
    port.ClosePort();
    state.PauseTiming();
    rig.Drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CloseMinitel2At1200)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
