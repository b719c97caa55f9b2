// A worker's error box. Until the windowed platform gives workers message
// boxes, the text goes where someone will read it: a detail line of
// CORVIL.LOG and the program's error output.
#pragma once

#include <string>

#include "workers/common/worker_log.h"

namespace corvil::worker {

void ShowErrorBox(const std::string& program, const std::string& text, WorkerLog& log);

}  // namespace corvil::worker
