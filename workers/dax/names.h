// The names of DAX: what the progress dialog shows of a remote name, the
// local name of a received file, and the file a directory listing of the
// server is kept in.
#pragma once

#include <string>
#include <string_view>

namespace corvil::dax {

// A header name beginning with ":/" announces a directory listing.
bool IsListingName(std::string_view name);

// The part after the last '/', ':', ';', '<', '>', '\', '^' or '|'.
std::string_view DisplayName(std::string_view name);

// The local name of a received file: the display name in capitals, every
// character but a letter, a digit, '.', '_' and '-' made 'X', the extension
// cut to 3 characters. Never empty, never "." or "..", and never a path:
// the file stays in the work directory.
std::string LocalFileName(std::string_view headerName);

// "%c%c%c%x%04X.DIR": three letters of the listing's path, its depth and
// the CRC-16 of the path.
std::string ListingFileName(std::string_view headerName);

// `directory` joined with `name` ("/" between them unless empty).
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace corvil::dax
