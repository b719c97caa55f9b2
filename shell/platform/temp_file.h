// Temporary files: a new file of a unique name in the system's temporary
// folder (the one TMP names when it names a folder, else TMPDIR, else /tmp),
// created by this program alone and readable by its owner only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace corvil::platform {

// Opened for reading and writing, binary; `path` receives its name, which
// begins with `prefix`. Null when no file could be created.
std::FILE* CreateTempFile(std::string_view prefix, std::string& path);

}  // namespace corvil::platform
