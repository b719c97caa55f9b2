// Listing files written record by record from the listing format: a type
// byte, a 16-byte name, the size and the date from 1980, little-endian.
#pragma once

#include <cstdint>
#include <string>

namespace corvil::ite::testing {

inline void PutLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string ListingRecord(bool directory, const std::string& name, std::int32_t size,
                                 std::uint32_t date1980) {
  std::string r(1, directory ? '\x01' : '\x00');
  std::string field = name.substr(0, 16);
  field.resize(16, '\0');
  r += field;
  PutLe32(r, static_cast<std::uint32_t>(size));
  PutLe32(r, date1980);
  return r;
}

}  // namespace corvil::ite::testing
