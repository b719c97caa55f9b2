// The few things DAX asks of a file besides reading and writing it: its
// length, its date, and a date given to it.
#pragma once

#include <string>

namespace corvil::dax {

// -1 when there is no such file.
long FileLength(const std::string& path);
// Seconds since 1970 of its last change, 0 when unknown.
long FileDate(const std::string& path);
// A date beyond about 146 years either side of 1970 is not set.
void SetFileDate(const std::string& path, long date);
bool CutFile(const std::string& path, long length);
bool RemoveFile(const std::string& path);

}  // namespace corvil::dax
