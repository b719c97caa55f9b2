#include "transfer/frontend/kermit_lists.h"

#include <cctype>
#include <cstdio>

#include "resources/ids.h"

namespace corvil::transfer {
namespace {

std::vector<std::string> Numbers(std::initializer_list<int> values) {
  std::vector<std::string> out;
  for (int v : values) out.push_back(std::to_string(v));
  return out;
}

// Codes written as column/row of the ASCII table: 0x0D is "0/D".
std::vector<std::string> Codes(int first, int last) {
  std::vector<std::string> out;
  for (int c = first; c <= last; ++c) {
    char text[8];
    std::snprintf(text, sizeof text, "%X/%X", c >> 4, c & 0xF);
    out.emplace_back(text);
  }
  return out;
}

// The 32 printable characters that are neither letters nor digits, in code
// order; "No" first where the prefix may be left out.
std::vector<std::string> Punctuation(bool withNo) {
  std::vector<std::string> out;
  if (withNo) out.emplace_back("No");
  for (int c = 0x21; c <= 0x7E; ++c)
    if (!std::isalnum(c)) out.emplace_back(1, static_cast<char>(c));
  return out;
}

std::vector<KermitList> MakeLists() {
  const std::vector<std::string> waits = Numbers({0, 5, 10, 15, 20, 25, 30, 40, 50, 60});
  std::vector<KermitList> lists;
  for (const bool receive : {false, true}) {
    const int base = receive ? str::KeyKermitReceiveMaxsize : str::KeyKermitSendMaxsize;
    const int offset = base - str::KeyKermitSendMaxsize;
    lists.push_back({base,
                     receive ? Numbers({32, 64, 80, 94, 256, 512, 1024, 2048, 4096})
                             : Numbers({32, 64, 80, 94}),
                     "80"});
    lists.push_back({str::KeyKermitSendTimeout + offset, waits, "30"});
    lists.push_back({str::KeyKermitSendMark + offset, Codes(1, 31), "0/1"});
    lists.push_back({str::KeyKermitSendEol + offset, Codes(1, 31), "0/D"});
    lists.push_back({str::KeyKermitSendQuote + offset, Punctuation(false), "#"});
    lists.push_back({str::KeyKermitSend8bits + offset, Punctuation(true), "&"});
    lists.push_back({str::KeyKermitSendRepeat + offset, Punctuation(true), "~"});
    lists.push_back({str::KeyKermitSendPadcount + offset, waits, "0"});
    lists.push_back({str::KeyKermitSendPadchar + offset, Codes(0, 127), "0/0"});
    lists.push_back({str::KeyKermitSendChecksum + offset, {"6-bit", "12-bit", "CRC"}, "CRC"});
  }
  return lists;
}

}  // namespace

const std::vector<KermitList>& KermitLists() {
  static const std::vector<KermitList> lists = MakeLists();
  return lists;
}

KermitShown ShowKermitValue(const KermitList& list, std::string_view stored) {
  KermitShown shown{list.items, -1};
  const std::string_view wanted = stored.empty() ? std::string_view(list.defaultText) : stored;
  for (size_t i = 0; i < shown.items.size() && shown.index < 0; ++i)
    if (shown.items[i] == wanted) shown.index = static_cast<int>(i);
  if (shown.index < 0) {
    shown.items.emplace_back(wanted);
    shown.index = static_cast<int>(shown.items.size()) - 1;
  }
  return shown;
}

std::optional<std::string> KermitValueToStore(const KermitList& list, std::string_view chosen) {
  if (chosen == list.defaultText) return std::nullopt;
  return std::string(chosen);
}

}  // namespace corvil::transfer
