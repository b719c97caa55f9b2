// The transfer front-end as the main loop sees it: the automatic starts
// recognised in the received stream, the ESC that cancels a transfer, and
// the worker told to stop at quit. The DAX signatures start cviltrns, the
// ITE one in ITE mode (the ZModem start is transfer_wiring's).
#pragma once

#include "shell/main/auto_start.h"

namespace corvil::shell {

void StartAutoTransfer(AutoStart start);
void CancelTransfer();
void StopWorker();

}  // namespace corvil::shell
