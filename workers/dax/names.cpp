/*
 * Derives local names from names the far end sends, which may hold any character. LocalFileName
 * and ListingFileName both reduce their input to a small set of ASCII characters without a path
 * separator; JoinPath then puts a directory in front.
 */
#include "workers/dax/names.h"

#include <cstdio>

#include "workers/dax/crc.h"

namespace corvil::dax {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Deeper paths are written with depth 0.
constexpr int kMaxDepth = 16;

}  // namespace

bool IsListingName(std::string_view name) { return name.substr(0, 2) == ":/"; }

std::string_view DisplayName(std::string_view name) {
  const std::size_t cut = name.find_last_of("/:;<>\\^|");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string LocalFileName(std::string_view headerName) {
  std::string s(DisplayName(headerName));
  for (char& c : s) {
    c = Upper(c);
    // Bytes above 0x7F are neither letter nor digit here, whatever the locale, and become 'X' too.
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '.' && c != '_' && c != '-') c = 'X';
  }
  // Only the last dot parts off an extension: "my file.tar.html" becomes "MYXFILE.TAR.HTM".
  const std::size_t dot = s.rfind('.');
  std::string base = s, ext;
  if (dot != std::string::npos) {
    ext.assign(s, dot + 1, 3);
    base.resize(dot);
  }
  for (char& c : ext)
    if (c == '.') c = 'X';
  // Leading dots would make "." or "..", or a hidden file: the name of a
  // file from the server is always an ordinary name in the work directory.
  for (char& c : base) {
    if (c != '.') break;
    c = 'X';
  }
  // A name such as ".profile" has nothing before its dot and becomes "X.PRO".
  if (base.empty()) base = "X";
  if (!ext.empty()) base.append(1, '.').append(ext);
  return base;
}

std::string ListingFileName(std::string_view headerName) {
  // ":/ROOT/docs/.misc/a": the server's root is dropped, "/docs/.misc/a" kept.
  std::string_view path;
  const std::size_t first = headerName.find('/');
  if (first != std::string_view::npos) {
    const std::size_t next = headerName.find('/', first + 1);
    if (next != std::string_view::npos) path = headerName.substr(next);
  }
  // 'X' stays where the path has fewer than three parts.
  char letters[3] = {'X', 'X', 'X'};
  int depth = -1;
  unsigned h = 1;
  if (path.empty()) {
    // Without a path behind the root the name is always "ITE00001.DIR": depth 0 and the initial h
    // of 1.
    letters[0] = 'I', letters[1] = 'T', letters[2] = 'E';
  } else {
    // The CRC tells apart paths that share their letters and depth. The example above gives D, M,
    // A and depth 2.
    h = Crc16(path);
    int found = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] != '/') continue;
      ++depth;
      // Later slashes still count towards the depth.
      if (found >= 3) continue;
      std::size_t at = i + 1;
      if (at < path.size() && path[at] == '.') ++at;
      // Only a letter or digit names the file: nothing else may reach a path.
      const char c = at < path.size() ? Upper(path[at]) : 'X';
      letters[found++] = IsAsciiLetter(c) || IsAsciiDigit(c) ? c : 'X';
    }
  }
  if (depth < 0 || depth > kMaxDepth) depth = 0;
  char name[32];
  std::snprintf(name, sizeof name, "%c%c%c%x%04X.DIR", letters[0], letters[1], letters[2], depth,
                h & 0xFFFF);
  return name;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  // This must come first: back() may not be called on an empty string.
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace corvil::dax
