#include "comm/port_mapping.h"

#include <cctype>

#include "comm/port_table.h"
#include "comm/port_text.h"
#include "resources/ids.h"
#include "shell/settings/profile.h"

namespace corvil::comm {
namespace {

// The em dash of Windows-1252, between blanks.
constexpr std::string_view kItemSeparator = " \x97 ";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool ValidHostPort(std::string_view address) {
  std::string_view host, port;
  if (!address.empty() && address.front() == '[') {
    const size_t close = address.find(']');
    if (close == std::string_view::npos || close + 1 >= address.size() || address[close + 1] != ':')
      return false;
    host = address.substr(1, close - 1);
    port = address.substr(close + 2);
  } else {
    const size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
  }
  if (host.empty() || port.empty() || port.size() > 5) return false;
  for (const char c : host)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  unsigned value = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

// "COM12" at the start of `text`: its number and length, or 0.
int LeadingPortName(std::string_view text, size_t& length) {
  if (!StartsWithNoCase(text, "com")) return 0;
  size_t end = 3;
  while (end < text.size() && end < 6 && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == 3 || text[3] == '0') return 0;
  if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) return 0;
  const int number = std::stoi(std::string(text.substr(3, end - 3)));
  if (number > kHighestPortName) return 0;
  length = end;
  return number;
}

}  // namespace

std::string PortItemText(int number, std::string_view target) {
  std::string item = PortName(number);
  if (!target.empty()) {
    item += kItemSeparator;
    item += target;
  }
  return item;
}

std::string TargetOf(const platform::PortTable& table, int number) {
  if (!table.hasSection)
    return number >= 1 && number <= kDefaultPortCount ? "/dev/ttyS" + std::to_string(number - 1)
                                                      : std::string();
  const auto it = table.targets.find(number);
  return it == table.targets.end() ? std::string() : it->second;
}

std::vector<std::string> PortItems(const platform::PortTable& table) {
  const int highest = !table.hasSection       ? kDefaultPortCount
                      : table.targets.empty() ? 0
                                              : table.targets.rbegin()->first;
  std::vector<std::string> items;
  for (int n = 1; n <= highest; ++n) items.push_back(PortItemText(n, TargetOf(table, n)));
  return items;
}

bool IsPortTarget(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
  if (text.size() > 1 && text.front() == '/') return true;
  if (StartsWithNoCase(text, "tcp:")) return ValidHostPort(text.substr(4));
  if (StartsWithNoCase(text, "telnet:")) return ValidHostPort(text.substr(7));
  if (StartsWithNoCase(text, "ws://") || StartsWithNoCase(text, "wss://")) {
    const std::string_view rest = text.substr(text.find("//") + 2);
    return !rest.empty() && rest.front() != '/' && rest.front() != ':' &&
           rest.find(' ') == std::string_view::npos;
  }
  return false;
}

PortRequest ParsePortRequest(std::string_view typed) {
  const std::string_view text = Trim(typed);
  PortRequest r;
  size_t length = 0;
  if (const int number = LeadingPortName(text, length); number > 0) {
    std::string_view rest = text.substr(length);
    if (rest.empty() || rest == ":" || rest.substr(0, kItemSeparator.size()) == kItemSeparator) {
      r.kind = PortRequest::Kind::Name;
      r.number = number;
      return r;
    }
    rest = Trim(rest);
    if (rest.front() == '=') {
      const std::string_view target = Trim(rest.substr(1));
      if (!IsPortTarget(target)) return r;
      r.kind = PortRequest::Kind::Assign;
      r.number = number;
      r.target = std::string(target);
    }
    return r;
  }
  if (IsPortTarget(text)) {
    r.kind = PortRequest::Kind::Target;
    r.target = std::string(text);
  }
  return r;
}

PortMapping MapPortRequest(std::string_view typed, int open_port,
                           const std::filesystem::path& file) {
  const PortRequest request = ParsePortRequest(typed);
  PortMapping m;
  if (request.kind == PortRequest::Kind::Invalid) {
    m.error = MapError::BadTarget;
    return m;
  }
  if (request.kind == PortRequest::Kind::Name) {
    m.number = request.number;
    return m;
  }

  platform::PortTable table = ReadPortsSection(file);
  if (!table.hasSection) {
    for (int n = 1; n <= kDefaultPortCount; ++n) table.targets[n] = TargetOf(table, n);
  }
  int number = request.number;
  if (request.kind == PortRequest::Kind::Target) {
    for (const auto& [n, target] : table.targets)
      if (target == request.target) number = n;
    if (number == 0) {
      for (int n = 1; n <= kHighestPortName && number == 0; ++n)
        if (!table.targets.count(n)) number = n;
    }
    if (number == 0) {
      m.error = MapError::NoFreeName;
      return m;
    }
  }
  const auto it = table.targets.find(number);
  if (it != table.targets.end() && it->second == request.target) {
    m.number = number;
    return m;
  }
  if (number == open_port && it != table.targets.end()) {
    m.error = MapError::PortInUse;
    return m;
  }
  table.targets[number] = request.target;
  // A new section takes the default names first, so that they keep meaning
  // what they meant.
  for (const auto& [n, target] : table.targets) {
    if (table.hasSection && n != number) continue;
    if (!profile::WriteText(settings::kPortsSection, PortName(n), target, file)) {
      m.error = MapError::NotWritten;
      return m;
    }
  }
  m.number = number;
  return m;
}

int MapErrorMessage(MapError error) {
  switch (error) {
    case MapError::None:
      return 0;
    case MapError::BadTarget:
      return str::PortTargetInvalid;
    case MapError::NoFreeName:
      return str::NoFreePortName;
    case MapError::PortInUse:
      return str::PortTargetInUse;
    case MapError::NotWritten:
      return str::SettingsNotWritten;
  }
  return 0;
}

}  // namespace corvil::comm
