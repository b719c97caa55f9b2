// What follows the choice of a server: the directory command with the
// keypad put away and brought back, the macro bar refreshed, the server
// dialed and its macro started; and the same dialing at start-up.
#pragma once

#include "comm/directory_host.h"

namespace corvil::comm {

// The directory command (301, Alt+N).
void RunConnectSequence(DirectoryHost& host);

// The directory opened at once at start-up on the default entry (what the
// port asks for with PortHost::OpenDirectory): the dialog, then the macro
// bar refreshed for the entry chosen. 1 when confirmed.
int RunStartupDirectory(DirectoryHost& host);

// The automatic call at start-up, once the port is open: the server is
// dialed when it asks for it, and its macro posted.
void StartupCall(DirectoryHost& host);

}  // namespace corvil::comm
