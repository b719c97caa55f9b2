// What the directory's port box shows and takes: each COMn with what it
// stands for ("COM5 — telnet:host:23"), and a target typed in the box (a
// device path, tcp:HOST:PORT, telnet:HOST:PORT, ws:// or wss://, or "COMn="
// and a target)
// given a COMn in the [Ports] section, so that entries keep storing "COMn"
// in their `Port` text whatever the line is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/port_names.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {

// The highest COMn the driver knows.
constexpr int kHighestPortName = 255;
// Without a [Ports] section COM1 to COM4 are the first four serial devices;
// the section, once written, keeps them.
constexpr int kDefaultPortCount = 4;

// The item of port `number` in the port box, Windows-1252: the name, and
// when the port stands for something, an em dash and that target.
std::string PortItemText(int number, std::string_view target);

// What port `number` stands for in `table` (the first four serial devices
// when there is no section); empty when nothing.
std::string TargetOf(const platform::PortTable& table, int number);

// The items of the port box, COM1 up to the highest port there is.
std::vector<std::string> PortItems(const platform::PortTable& table);

// A device path ("/dev/ttyUSB0"), tcp:HOST:PORT or telnet:HOST:PORT, with a
// port number from 1 to 65535 ("[::1]:23" for an IPv6 address), or a
// WebSocket address ws://HOST[:PORT]/PATH or wss://..., with ";text" for a
// service that takes text frames only.
bool IsPortTarget(std::string_view text);

// What the user typed in the port box.
struct PortRequest {
  enum class Kind {
    Invalid,
    Name,    // "COM3", "com3:", or an item of the list
    Target,  // a target: the COMn that has it, or the first free one
    Assign,  // "COM7=telnet:host:23": that COMn gets the target
  };
  Kind kind = Kind::Invalid;
  int number = 0;
  std::string target;
};
PortRequest ParsePortRequest(std::string_view typed);

enum class MapError {
  None,
  BadTarget,   // not a port name nor a target
  NoFreeName,  // COM1 to COM255 all stand for something
  PortInUse,   // the open port would be given another target
  NotWritten,  // CORVIL.INI could not be written
};

struct PortMapping {
  int number = 0;  // the COMn chosen, when no error
  MapError error = MapError::None;
};

// The COMn for `typed`, writing the [Ports] section when a target needs a
// name: a target some COMn already has keeps that COMn; otherwise the
// lowest COMn without one gets it. The section is written with COM1 to COM4
// as they stood when it was missing. `open_port` (a number, 0 for none)
// never changes target.
PortMapping MapPortRequest(std::string_view typed, int open_port,
                           const std::filesystem::path& file = settings::kSettingsFile);

// The string shown for a mapping error; 0 for none.
int MapErrorMessage(MapError error);

}  // namespace corvil::comm
