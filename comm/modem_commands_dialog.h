// Dialog 11 "Commandes du modem": the command strings of a Hayes modem,
// typed or taken from the modem list of CORVIL.MDM (with or without its
// V23 modems). A modem chosen in the list sets the directory dialog's
// speed, format and parity at once; "Annuler" puts them back.
#pragma once

#include <optional>

#include "comm/directory_host.h"
#include "comm/modem_settings.h"

namespace corvil::comm {

// `directory` is the open directory dialog, `working` its working modem
// values, which OK replaces; `v23` the V23 filter of the entry shown (none
// until decided). 1 for OK, 0 for Annuler.
int RunModemCommandsDialog(DirectoryHost& host, platform::Hwnd directory, ModemSettings& working,
                           std::optional<bool>& v23);

}  // namespace corvil::comm
