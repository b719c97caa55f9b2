// The two procedures of the DAX worker: receiving a file the server sends
// (a file, a resumed file or a directory listing) and sending the file the
// user chose. Both run over the engine link and return when the transfer
// is over; everything they did is in the log.
#pragma once

#include "workers/engine/engine_link.h"

namespace corvil::dax {

struct DaxParams {
  long speed = 0;         // bit/s of the line
  int modemType = 504;    // 502 and 503 are Minitels used as modems
  bool eightBit = false;  // the line carries 8 bits
  bool sound = false;
};

// True when the file arrived whole (or the listing held is current).
bool ReceiveFile(worker::EngineLink& link, const DaxParams& params);
// True when the server took the whole file.
bool SendFile(worker::EngineLink& link, const DaxParams& params);

}  // namespace corvil::dax
