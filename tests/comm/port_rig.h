// The rig of the serial port tests: a settings folder of the test's own with
// the string table of the real resource library, pseudo-terminal pairs made
// by socat (the port opens one end, the test plays the far end), a host that
// records what the port asks of the program, and the directory dialog's port
// group as a small table of lists.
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

struct ShownError {
  int id;
  bool in_dialog;
  bool operator==(const ShownError&) const = default;
};

class RecordingHost : public PortHost {
 public:
  explicit RecordingHost(const platform::ResourceLibrary& lib) : lib_(lib) {}
  std::string CurrentEntry() override { return entry; }
  int ModemType() override { return modem_type; }
  int ScreenMode() override { return screen_mode; }
  std::string Text(int id) override { return std::string(lib_.String(id)); }
  void ShowError(int id, PortControls* dialog) override { errors.push_back({id, dialog != nullptr}); }
  void OpenDirectory() override { ++directories; }
  void AbortMacro() override { ++macro_aborts; }
  void Wait(int tenths) override { waits.push_back(tenths); }

  std::string entry;
  int modem_type = 502;
  int screen_mode = 140;
  std::vector<ShownError> errors;
  int directories = 0;
  int macro_aborts = 0;
  std::vector<int> waits;

 private:
  const platform::ResourceLibrary& lib_;
};

// Drop lists by identifier.
class ListControls : public PortControls {
 public:
  struct List {
    std::vector<std::string> items;
    int selected = -1;
  };
  void ClearList(int control) override { lists[control] = {}; }
  void AddItem(int control, std::string_view text) override {
    lists[control].items.emplace_back(text);
  }
  void SelectItem(int control, int index) override {
    List& l = lists[control];
    l.selected = index >= 0 && index < static_cast<int>(l.items.size()) ? index : -1;
  }
  int SelectedItem(int control) override { return lists[control].selected; }
  // Selects the item with this text; false when there is none.
  bool Choose(int control, const std::string& text);
  std::string SelectedText(int control);

  std::map<int, List> lists;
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
