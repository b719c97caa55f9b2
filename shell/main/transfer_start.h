// The transfer front-end as the main loop sees it: the automatic starts
// recognised in the received stream, the ESC that cancels a transfer, and
// the worker told to stop at quit. A DAX signature starts cviltrns; the ITE
// signature is only written to the automation log until the ITE interface
// exists (the ZModem start is transfer_wiring's).
#pragma once

#include "shell/main/auto_start.h"

namespace corvil::shell {

void StartAutoTransfer(AutoStart start);
void CancelTransfer();
void StopWorker();

}  // namespace corvil::shell
