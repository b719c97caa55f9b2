// What "COMn" stands for. The [Ports] section of CORVIL.INI gives each name
// a device path, tcp:HOST:PORT or telnet:HOST:PORT; without the section COM1
// to COM4 are /dev/ttyS0 to /dev/ttyS3.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace corvil::platform {

struct PortTable {
  bool hasSection = false;
  std::map<int, std::string> targets;  // by port number
  // Key TrustedCertificates: a PEM file of certificate authorities that wss://
  // lines trust besides the system's (a service with a private authority).
  std::string trusted_certificates;
};

inline constexpr const char kTrustedCertificatesKey[] = "TrustedCertificates";

// Where the table comes from. The program installs the reader of CORVIL.INI
// at start-up, so that the file is read one way only, with the checks of the
// settings access; until then (and after a reset with nullptr) there is no
// [Ports] section.
using PortTableReader = std::function<PortTable()>;
void SetPortTableReader(PortTableReader reader);
PortTable ReadPortTable();

// The number of "COM2", "COM2:" or "com2"; 0 for anything else.
int ParsePortName(const std::string& name);
// The target of port `number`; empty when it has none.
std::string PortTarget(int number);
// The highest port number there is: the highest configured one, or 4.
int HighestPortNumber();

}  // namespace corvil::platform
