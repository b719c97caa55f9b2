// The simple line protocol's download: the server announces a file, then
// sends it in blocks of 2048 bytes, each cut into numbered sub-packets of 64
// bytes; the terminal asks again for the sub-packets whose checksum is wrong.
#pragma once

#include "workers/engine/engine_link.h"

namespace corvil::lineproto {

// Receives one file into the link's work directory, logging it; true when
// the whole file arrived.
bool ReceiveFile(worker::EngineLink& link);

}  // namespace corvil::lineproto
