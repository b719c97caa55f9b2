// The error box of the communications: the text of a string-table entry, the
// program's caption ("Corvil") and the stop icon, modal to its owner.
#pragma once

#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::comm {

void ShowErrorBox(platform::Hwnd owner, int string_id);

// A serial device that exists but may not be opened: names it and the
// group whose members may open it.
void ShowAccessDeniedBox(platform::Hwnd owner, const std::string& device, const std::string& group);

}  // namespace corvil::comm
