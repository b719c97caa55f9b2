// The Kermit parameters as the entry of the directory stores them: twenty
// keys named by the worker's strings 800 to 819, read from CORVIL.INI at
// every transfer.
#pragma once

#include <filesystem>
#include <string>

#include "shell/settings/key_access.h"

#include "workers/kermit/parameters.h"

namespace corvil::kermit {

// The send set and the receive set of the section (an entry's name, or the
// default section when `section` is empty). Missing keys take the defaults.
struct StoredParameters {
  ParameterSet send, receive;
};
StoredParameters ReadStoredParameters(const std::string& section,
                                      const std::filesystem::path& file = settings::kSettingsFile);

}  // namespace corvil::kermit
