// Names in profile files (sections, keys) and a few texts of the settings are
// compared without regard to case, for ASCII and the Windows-1252 letters.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvil::settings {

// The lower-case form of a Windows-1252 byte (A-Z, the accented capitals,
// Š Œ Ž Ÿ); other bytes are returned as they are.
uint8_t LowerCp1252(uint8_t byte);

bool SameName(std::string_view a, std::string_view b);

}  // namespace corvil::settings
