// How a received file is named on disk: the name the sender gives is reduced
// to its last component and to a short upper-case name, so that what arrives
// always lands inside the work directory.
#pragma once

#include <string>
#include <string_view>

namespace corvil::xyzmodem {

// The part after the last "/", ":", ";", "<", ">", "\", "^" or "|".
std::string_view displayName(std::string_view name);

// The 8.3 upper-case name made from the display name: letters upper-cased,
// other characters than letters, digits, ".", "_" and "-" replaced by "_"
// (a multi-byte UTF-8 character counts as one), base cut to 8 characters with
// its dots made "_", extension the first 3 characters after the last ".".
// Never empty, never a path: a name with nothing left becomes "NONAME".
std::string localFileName(std::string_view receivedName);

// Another name for the same file when `local` is taken: the end of the base
// becomes the number `k` ("REPORT-2.PDF", 1 gives "REPORT-1.PDF").
std::string numberedName(const std::string& local, int k);

// A name as it may be written in the log: control characters become "?".
std::string printableName(std::string_view name);

// A name sent without its file information: "/" become "_", a final "." goes.
std::string bareName(std::string_view name);

std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace corvil::xyzmodem
