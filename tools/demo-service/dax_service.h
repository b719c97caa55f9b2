// The transfers of the DAX page, run on the visit's connection: the
// service's side of DAX (tools/dax-peer) sends the demonstration file or
// takes the terminal's. Gives what the status row then says.
#pragma once

#include <string>

#include "tools/demo-service/pages.h"

namespace corvil::demo {

// The file the service sends.
std::string DaxDemoFile();
constexpr const char* kDaxDemoName = "DEMO-DAX.TXT";

std::string RunDaxTransfer(int fd, Transfer transfer);

}  // namespace corvil::demo
