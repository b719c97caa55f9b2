/*
 * Reduces a peer's file name to its last component, rewrites it into a small upper-case character
 * set, and joins the result to a work directory.
 */
#include "workers/engine/local_name.h"

namespace corvil::worker {

std::string_view DisplayName(std::string_view name) {
  // A name that ends in one of these separators yields an empty view, which LocalFileName turns
  // into "NONAME".
  const std::size_t cut = name.find_last_of("/:;<>\\^|");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string LocalFileName(std::string_view serverName) {
  std::string s(DisplayName(serverName));
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool kept =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!kept) c = 'X';
  }
  std::string base = s, ext;
  const std::size_t dot = s.rfind('.');
  if (dot != std::string::npos) {
    // Only the last dot splits: "photo.jpeg" gives "PHOTO.JPE", while "a.tar.gz" stays whole as
    // "A.TAR.GZ".
    base = s.substr(0, dot);
    ext = s.substr(dot + 1, 3);
  }
  const std::string name = ext.empty() ? base : base + "." + ext;
  if (name.empty() || name == "." || name == "..") return "NONAME";
  return name;
}

std::string LocalPath(const std::string& workDir, const std::string& fileName) {
  if (workDir.empty()) return fileName;
  return workDir.back() == '/' ? workDir + fileName : workDir + "/" + fileName;
}

}  // namespace corvil::worker
