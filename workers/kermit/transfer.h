// A Kermit transfer of one file in either direction over the engine link.
#pragma once

#include "workers/engine/engine_link.h"
#include "workers/kermit/parameters.h"

namespace corvil::kermit {

struct TransferParams {
  bool receive = false;
  bool eightBitLine = true;  // the port carries 8 data bits
  ParameterSet sendSet;      // the packets of a send
  ParameterSet receiveSet;   // the packets of a receive
};

// Receives one file into the link's work directory, logging it in the
// transfer log; true when it arrived whole.
bool ReceiveFile(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine);
// Sends the file the user chooses; false when none was chosen or the
// transfer failed.
bool SendFile(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine);

bool RunTransfer(worker::EngineLink& link, const TransferParams& params);

}  // namespace corvil::kermit
