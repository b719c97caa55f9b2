#include "workers/xyzmodem/local_name.h"

#include <algorithm>

namespace corvil::xyzmodem {
namespace {

// Length of the UTF-8 sequence starting at s[i], 1 for a byte that starts none.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  if (n == 1 || i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string sanitized(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    std::size_t n = sequenceLength(s, i);
    if (c >= 'a' && c <= 'z')
      out += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')
      out += c;
    else
      out += '_';
    i += n;
  }
  return out;
}

}  // namespace

std::string_view displayName(std::string_view name) {
  std::size_t cut = name.find_last_of("/:;<>\\^|");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string localFileName(std::string_view receivedName) {
  std::string name = sanitized(displayName(receivedName));
  std::string base = name, ext;
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1, 3);
  }
  if (base.size() > 8) base.resize(8);
  for (char& c : base)
    if (c == '.') c = '_';
  // "NAME." and "NAME" are one name on the disks this rule was made for.
  std::string local = ext.empty() ? base : base + "." + ext;
  return local.empty() ? "NONAME" : local;
}

std::string numberedName(const std::string& local, int k) {
  std::size_t dot = local.find('.');
  std::string base = local.substr(0, dot), ext = dot == std::string::npos ? "" : local.substr(dot);
  std::string number = std::to_string(k);
  if (base.size() + number.size() > 8) base.resize(8 - std::min<std::size_t>(8, number.size()));
  return base + number + ext;
}

std::string printableName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

std::string bareName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '/') c = '_';
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace corvil::xyzmodem
