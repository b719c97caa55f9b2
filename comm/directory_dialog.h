// Dialog 2 "Annuaire", the directory of servers: the list of entries, the
// values of the one shown, saving and deleting entries, and on OK the port,
// the display mode and the other values of the chosen entry made live.
//
// While it is open the modem strings, the protocol and the text-sending
// parameters are edited in working copies that only OK makes live. A name
// typed in the name field is looked up when the field loses the focus (or
// before any other control acts): an existing entry is loaded, a new name is
// added to the list with the values shown.
#pragma once

#include "comm/directory_host.h"

namespace corvil::comm {

// 1 for OK (the chosen entry is live and the port set), 0 for Annuler.
int RunDirectoryDialog(DirectoryHost& host);

}  // namespace corvil::comm
