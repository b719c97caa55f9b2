// The error box of the communications: the text of a string-table entry, the
// program's caption ("Corvil") and the stop icon, modal to its owner.
#pragma once

#include "shell/platform/window_messages.h"

namespace corvil::comm {

void ShowErrorBox(platform::Hwnd owner, int string_id);

}  // namespace corvil::comm
