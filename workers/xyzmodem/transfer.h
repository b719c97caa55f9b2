// The X/Y/ZModem engines: one transfer (or one batch) in either direction,
// run over an EngineLink, logged in the transfer log.
#pragma once

#include "workers/engine/engine_link.h"

namespace corvil::xyzmodem {

struct TransferParams {
  int protocol = 0;      // 320..325, the protocol's menu command
  bool receive = false;  // direction
  long lineSpeed = 0;    // bit/s of the port
  bool sound = false;    // beep at the end
};

// Runs the whole transfer; true when it ended normally. An upload for which
// the host gives no file name does nothing and returns false.
bool runTransfer(worker::EngineLink& link, const TransferParams& params);

// "XModem", "YModem" or "ZModem"; nullptr for a protocol these engines do not run.
const char* protocolName(int protocol);

}  // namespace corvil::xyzmodem
