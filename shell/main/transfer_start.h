// The transfer front-end as the main loop sees it: the automatic starts
// recognised in the received stream, the ESC that cancels a transfer, and
// the worker told to stop at quit. The front-end itself is not part of the
// program yet: a recognised start is written to the automation log and
// nothing starts.
#pragma once

#include "shell/main/auto_start.h"

namespace corvil::shell {

void StartAutoTransfer(AutoStart start);
void CancelTransfer();
void StopWorker();

}  // namespace corvil::shell
