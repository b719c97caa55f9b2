#include "transfer/ite/telelist.h"

#include <cstdlib>

namespace corvil::ite {

namespace {

bool CarriedByALine(std::string_view path) {
  if (path.empty()) return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

bool MakeTelelistItem(std::string_view title, std::string_view name, long size,
                      TelelistItem& item) {
  if (name.empty() || name[0] == '/') return false;
  std::string path = std::string(title) + "/" + std::string(name);
  if (!CarriedByALine(path)) return false;
  item = {std::move(path), size};
  return true;
}

std::string FormatTelelist(const std::vector<TelelistItem>& items) {
  std::string text;
  for (const TelelistItem& i : items) text += i.path + " " + std::to_string(i.size) + "\n";
  return text;
}

std::vector<TelelistItem> ParseTelelist(std::string_view text) {
  std::vector<TelelistItem> items;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::string path(line.substr(0, blank));
    const std::string number(line.substr(blank + 1));
    char* stop = nullptr;
    const long size = std::strtol(number.c_str(), &stop, 10);
    if (stop == number.c_str() || !CarriedByALine(path)) continue;
    items.push_back({path, size});
  }
  return items;
}

std::string FetchingText(const TelelistItem& item) {
  const std::size_t slash = item.path.rfind('/');
  const std::string name = slash == std::string::npos ? item.path : item.path.substr(slash + 1);
  return name + "  (" + std::to_string(item.size) + ")";
}

}  // namespace corvil::ite
