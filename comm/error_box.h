// The error box of the communications: the text of a string-table entry, the
// program's caption ("Corvil") and the stop icon, modal to its owner.
#pragma once

#include <string>

#include "shell/platform/serial_port.h"
#include "shell/platform/window_messages.h"

namespace corvil::comm {

void ShowErrorBox(platform::Hwnd owner, int string_id);

// What more can be said of a line that would not open than the usual
// message: a device that exists but may not be opened (with the group whose
// members may), a server whose certificate was refused (with the reason).
struct LineRefusal {
  platform::PortError error = platform::PortError::None;
  std::string device, device_group;
  std::string host, reason;

  bool explained() const {
    return (error == platform::PortError::AccessDenied && !device.empty()) ||
           error == platform::PortError::CertificateRefused;
  }
};
LineRefusal RefusalOf(const platform::PortOpen& opened);

// The box that explains `refusal`; nothing when there is nothing to explain.
void ShowRefusalBox(platform::Hwnd owner, const LineRefusal& refusal);

}  // namespace corvil::comm
