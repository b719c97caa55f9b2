// Where the files live. The Windows directory holds the user's files
// (CORVIL.INI, CORVIL.MAC, CORVIL.LOG, WIN.INI); the program's directory holds
// what ships with the programs (the resource library, glyphs, CORVIL.MDM).
#pragma once

#include <filesystem>
#include <string>

namespace corvil::settings {

// $CORVIL_HOME when set, else $XDG_CONFIG_HOME/corvil, else ~/.config/corvil.
// Only named here; MakeWindowsDirectory creates it.
std::filesystem::path WindowsDirectory();

// Creates the Windows directory when it is missing; false when it cannot be.
bool MakeWindowsDirectory();

// The directory of the running executable (the current directory when the
// system cannot say).
std::filesystem::path ProgramDirectory();

// A file name given without a folder ("CORVIL.INI") names a file of the
// Windows directory; a name with a folder is taken as it is.
std::filesystem::path InWindowsDirectory(const std::filesystem::path& file);

}  // namespace corvil::settings
