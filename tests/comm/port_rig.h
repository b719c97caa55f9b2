// The rig of the serial port tests: a settings folder of the test's own with
// the string table of the real resource library, pseudo-terminal pairs made
// by socat (the port opens one end, the test plays the far end), a host that
// records what the port asks of the program, the message boxes it shows, and
// the directory dialog built from the resource library.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/port_host.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window_messages.h"
#include "shell/settings/key_access.h"

namespace corvil::comm::testing {

using Bytes = std::vector<uint8_t>;

// Strings by number from the loaded library.
class LibraryStrings : public settings::StringSource {
 public:
  explicit LibraryStrings(const platform::ResourceLibrary& lib) : lib_(lib) {}
  std::string Text(int id) const override { return std::string(lib_.String(id)); }

 private:
  const platform::ResourceLibrary& lib_;
};

// Two linked pseudo-terminals: `near` is the port's device, `far` the test's.
class PtyLink {
 public:
  explicit PtyLink(const std::filesystem::path& dir);
  ~PtyLink();
  bool ok() const { return far_fd_ >= 0; }
  const std::string& near() const { return near_; }
  // Ends the far side and socat: the port's device goes away.
  void Cut();
  // Brings a link back under the same names.
  bool Restart();
  // Reads from the far end until `n` bytes came or two seconds passed.
  Bytes FarRead(size_t n, int quiet_ms = 2000);
  void FarWrite(const Bytes& b);

 private:
  bool Start();
  std::string near_, far_;
  pid_t socat_ = -1;
  int far_fd_ = -1;
};

// An error box as the program shows it: UTF-8 text and caption, style.
struct ShownBox {
  std::string text;
  std::string caption;
  uint16_t style;
  bool operator==(const ShownBox&) const = default;
};

// Answers every message box at once and keeps what it said.
class BoxRecorder {
 public:
  BoxRecorder();
  ~BoxRecorder();
  std::vector<ShownBox> boxes;
};

class RecordingHost : public PortHost {
 public:
  std::string CurrentEntry() override { return entry; }
  int ModemType() override { return modem_type; }
  int ScreenMode() override { return screen_mode; }
  platform::Hwnd MainWindow() override { return 0; }
  void OpenDirectory() override { ++directories; }
  void AbortMacro() override { ++macro_aborts; }
  void Wait(int tenths) override { waits.push_back(tenths); }

  std::string entry;
  int modem_type = 502;
  int screen_mode = 140;
  int directories = 0;
  int macro_aborts = 0;
  std::vector<int> waits;
};

// The directory dialog, built from its template and left open (modeless)
// so that the test reaches its controls.
class DirectoryDialog {
 public:
  explicit DirectoryDialog(const platform::ResourceLibrary& lib);
  ~DirectoryDialog();
  platform::Hwnd hwnd() const { return hwnd_; }
  // Selects the item with this text; false when there is none.
  bool Choose(int control, const std::string& text);
  std::string Selected(int control);
  std::vector<std::string> Items(int control);
  // The modem-type list as the directory fills it, with `type` chosen.
  void ChooseModemType(int type);

 private:
  platform::Hwnd hwnd_ = 0;
};

// termios of a device as another descriptor on it sees it.
struct TermiosView {
  bool ok = false;
  uint32_t speed = 0;  // bits per second
  bool cs8 = false, parenb = false, parodd = false, cstopb = false, crtscts = false;
  bool ixon = false, ixoff = false;
};
TermiosView ReadTermios(const std::string& device);

}  // namespace corvil::comm::testing
