#include "comm/modem_list.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace corvil::comm {
namespace {

// The integer reading of the profile files: a sign and the leading digits;
// a text without digits reads as 0.
int ParseInt(std::string_view s) {
  bool negative = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > INT_MAX) value = INT_MAX + 1LL;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The values of a modem as found along its chain: a key is taken from the
// first section that gives it a non-empty value.
struct Found {
  std::optional<std::string> format, speed, parity;
  std::array<std::optional<std::string>, 5> init;
  std::optional<std::string> prefix, end_char, wait_init1;
};

void TakeMissing(const MdmSection& section, std::string_view key,
                 std::optional<std::string>& slot) {
  if (slot) return;
  if (const auto value = section.Find(key); value && !value->empty()) slot = std::string(*value);
}

std::string Cut(std::string_view s, size_t max) { return std::string(s.substr(0, max)); }

}  // namespace

MdmNames MdmNames::FromStrings(const std::function<std::string(int id)>& text) {
  MdmNames n;
  n.v23_prefix = text(str::V23Prefix);
  n.format = text(str::KeyFormat);
  n.speed = text(str::KeySpeed);
  n.parity = text(str::KeyParity);
  const int init[5] = {str::KeyHayesInit1, str::KeyHayesInit2, str::KeyHayesInit3,
                       str::KeyHayesInit4, str::KeyHayesInit5};
  for (size_t i = 0; i < n.init.size(); ++i) n.init[i] = text(init[i]);
  n.prefix = text(str::KeyHayesNumero);
  n.end_char = text(str::KeyHayesEndChar);
  n.wait_init1 = text(str::KeyHayesWaitInit1);
  n.idem = text(str::KeyIdem);
  return n;
}

std::vector<std::string> ModemListItems(const MdmFile& file, bool v23, const MdmNames& names) {
  std::vector<std::string> items{""};
  if (file.status != MdmStatus::Ok) return items;
  const std::string_view prefix = names.v23_prefix;
  std::unordered_set<std::string> listed;
  for (const MdmSection& s : file.sections) {
    const bool is_v23 = !prefix.empty() && StartsWithName(s.name, prefix);
    if (is_v23 != v23) continue;
    const std::string item = is_v23 ? s.name.substr(prefix.size()) : s.name;
    if (item.empty()) continue;
    if (listed.insert(FoldedName(item)).second) items.push_back(item);
  }
  return items;
}

std::optional<ModemEntry> ReadModemEntry(const MdmFile& file, std::string_view item, bool v23,
                                         const MdmNames& names) {
  if (file.status != MdmStatus::Ok || item.empty()) return std::nullopt;
  std::string name = v23 ? names.v23_prefix + std::string(item) : std::string(item);
  std::optional<size_t> at = file.Find(name);
  if (!at) return std::nullopt;

  Found f;
  std::vector<bool> read(file.sections.size(), false);
  while (at && !read[*at]) {
    read[*at] = true;
    const MdmSection* section = &file.sections[*at];
    TakeMissing(*section, names.format, f.format);
    TakeMissing(*section, names.speed, f.speed);
    TakeMissing(*section, names.parity, f.parity);
    for (size_t i = 0; i < f.init.size(); ++i) TakeMissing(*section, names.init[i], f.init[i]);
    TakeMissing(*section, names.prefix, f.prefix);
    TakeMissing(*section, names.end_char, f.end_char);
    TakeMissing(*section, names.wait_init1, f.wait_init1);

    const auto idem = section->Find(names.idem);
    at = idem && !idem->empty() ? file.Find(*idem) : std::nullopt;
  }

  ModemEntry e;
  if (f.format) e.data_bits = f.format->front() == '7' ? 7 : 8;
  if (f.speed) e.speed = *f.speed;
  if (f.parity) {
    const char p = f.parity->front();
    e.parity = p == 'E' || p == 'e'   ? Parity::Even
               : p == 'O' || p == 'o' ? Parity::Odd
                                      : Parity::None;
  }
  for (size_t i = 0; i < e.init.size(); ++i) e.init[i] = Cut(f.init[i].value_or(""), kHayesTextMax);
  e.prefix = Cut(f.prefix.value_or(""), kHayesTextMax);
  if (f.end_char) e.end_char = ParseInt(*f.end_char);
  if (f.wait_init1) e.wait_init1 = std::max(ParseInt(*f.wait_init1), kMinWaitInit1);
  return e;
}

bool V23ForSpeed(std::string_view speed_text) {
  const int speed = ParseInt(speed_text);
  return speed == 75 || speed == 1200;
}

void TakeModemCommands(const ModemEntry& edited, ModemSettings& s) {
  for (size_t i = 0; i < s.init.size(); ++i) s.init[i] = Cut(edited.init[i], kHayesTextMax);
  s.prefix = Cut(edited.prefix, kHayesTextMax);
  s.end_char = NormalizeEndChar(edited.end_char);
  s.wait_init1 = NormalizeWaitInit1(edited.wait_init1);
}

ModemEntry ModemCommandsOf(const ModemSettings& s) {
  ModemEntry e;
  e.init = s.init;
  e.prefix = s.prefix;
  e.end_char = s.end_char;
  e.wait_init1 = s.wait_init1;
  return e;
}

}  // namespace corvil::comm
