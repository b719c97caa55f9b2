// The time stamp of the transfer log's first and last lines: the 24-character
// ctime text of the present local time, without its line feed.
#pragma once

#include <string>

namespace corvil::worker {

std::string LogTimeNow();

}  // namespace corvil::worker
