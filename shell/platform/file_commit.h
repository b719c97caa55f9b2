// Committing a file to disk: what a log line needs to survive a crash of the
// program or of the machine right after it was written.
#pragma once

#include <cstdio>

namespace corvil::platform {

// Flushes the stream and has the system write the file's data to the disk.
// False when either step failed.
bool CommitFile(std::FILE* file);

}  // namespace corvil::platform
