// The twenty lists of the Kermit parameters dialog: for each settings key
// (str::KeyKermitSendMaxsize ... str::KeyKermitReceiveChecksum, which is also
// the list's control) the items offered and the default. A key that holds
// the default is not kept in the entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::transfer {

struct KermitList {
  int key = 0;
  std::vector<std::string> items;
  std::string defaultText;
};

// Send lists first, then the receive lists, in key order.
const std::vector<KermitList>& KermitLists();

// What a list shows for the text stored under its key (empty: none): its
// items, and the index of the one shown. A stored text that is not one of
// the items as it stands ("crc" is not "CRC" to the workers) is added at the
// end, so that an OK given for another list does not change it.
struct KermitShown {
  std::vector<std::string> items;
  int index = 0;
};
KermitShown ShowKermitValue(const KermitList& list, std::string_view stored);

// What OK stores for the text chosen: none (the key removed) for the default.
std::optional<std::string> KermitValueToStore(const KermitList& list, std::string_view chosen);

}  // namespace corvil::transfer
