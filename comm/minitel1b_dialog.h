// Dialog 10 "Numérotation Minitel 1B": the lengths of the pulses of a
// Minitel 1B's emulated dialing, on two scroll bars from 3 to 20. A move
// takes effect at once; "Annuler" brings both lengths back.
#pragma once

#include "comm/directory_host.h"

namespace corvil::comm {

// 1 for OK, 0 for Annuler (or the system close).
int RunMinitel1bDialog(DirectoryHost& host, platform::Hwnd owner);

}  // namespace corvil::comm
