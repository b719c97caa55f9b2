// What each "COMn" stands for, read from the program-wide [Ports] section of
// CORVIL.INI with the settings access, so the file is read one way only.
#pragma once

#include <filesystem>

#include "shell/platform/port_names.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {

// The [Ports] section: keys COMn (any case, "COMn:" too), first match wins;
// an empty value names nothing.
platform::PortTable ReadPortsSection(const std::filesystem::path& file = settings::kSettingsFile);

// Makes the serial driver take its port table from ReadPortsSection. Called
// once at start-up, before the port is opened.
void InstallPortTableReader();

}  // namespace corvil::comm
