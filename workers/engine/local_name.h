// The name a received file gets on disk (the simple line protocol, Kermit):
// the last part of the name the peer gives, upper-cased, with every character
// that is not a letter, a digit, ".", "_" or "-" made "X", and an extension
// of at most 3 characters.
#pragma once

#include <string>
#include <string_view>

namespace corvil::worker {

// The part after the last "/", ":", ";", "<", ">", "\", "^" or "|".
std::string_view DisplayName(std::string_view name);

// The local file name for a server's name. Never a path and never "." or
// "..": a name with nothing left is "NONAME". A name without an extension
// gets no final ".".
std::string LocalFileName(std::string_view serverName);

// The file in the work directory ("%s/%s"), or the name alone without one.
std::string LocalPath(const std::string& workDir, const std::string& fileName);

}  // namespace corvil::worker
