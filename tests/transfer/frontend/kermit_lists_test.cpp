// The lists of the Kermit parameters dialog: their items and defaults, what
// a stored value shows, and what OK keeps.
#include "transfer/frontend/kermit_lists.h"

#include <gtest/gtest.h>

#include "resources/ids.h"

namespace corvil::transfer {
namespace {

const KermitList& ListOf(int key) {
  for (const KermitList& l : KermitLists())
    if (l.key == key) return l;
  ADD_FAILURE() << "no list " << key;
  return KermitLists().front();
}

TEST(KermitLists, EachKeyHasItsItemsAndItsDefault) {
  ASSERT_EQ(KermitLists().size(), 20u);
  const struct {
    int key;
    size_t count;
    const char* first;
    const char* last;
    const char* def;
  } cases[] = {
      {str::KeyKermitSendMaxsize, 4, "32", "94", "80"},
      {str::KeyKermitReceiveMaxsize, 9, "32", "4096", "80"},
      {str::KeyKermitSendTimeout, 10, "0", "60", "30"},
      {str::KeyKermitSendMark, 31, "0/1", "1/F", "0/1"},
      {str::KeyKermitReceiveEol, 31, "0/1", "1/F", "0/D"},
      {str::KeyKermitSendQuote, 32, "!", "~", "#"},
      {str::KeyKermitReceive8bits, 33, "No", "~", "&"},
      {str::KeyKermitSendRepeat, 33, "No", "~", "~"},
      {str::KeyKermitReceivePadcount, 10, "0", "60", "0"},
      {str::KeyKermitSendPadchar, 128, "0/0", "7/F", "0/0"},
      {str::KeyKermitReceiveChecksum, 3, "6-bit", "CRC", "CRC"},
  };
  for (const auto& c : cases) {
    const KermitList& l = ListOf(c.key);
    ASSERT_EQ(l.items.size(), c.count) << c.key;
    EXPECT_EQ(l.items.front(), c.first) << c.key;
    EXPECT_EQ(l.items.back(), c.last) << c.key;
    EXPECT_EQ(l.defaultText, c.def) << c.key;
  }
  // Every default is an item; the send and receive sets differ only in size.
  for (int i = 0; i < 10; ++i) {
    const KermitList& send = KermitLists()[i];
    const KermitList& receive = KermitLists()[i + 10];
    EXPECT_EQ(send.key, str::KeyKermitSendMaxsize + i);
    EXPECT_EQ(receive.key, str::KeyKermitReceiveMaxsize + i);
    EXPECT_EQ(send.defaultText, receive.defaultText);
    if (i > 0) {
      EXPECT_EQ(send.items, receive.items) << send.key;
    }
    EXPECT_EQ(ShowKermitValue(send, "").items, send.items) << send.key;
  }
  // Every list left as shown without a key stores no key.
  for (const KermitList& l : KermitLists()) {
    const KermitShown shown = ShowKermitValue(l, "");
    EXPECT_EQ(KermitValueToStore(l, shown.items[shown.index]), std::nullopt) << l.key;
  }
}

TEST(KermitLists, ThePrefixesArePunctuationInCodeOrder) {
  const std::vector<std::string>& q = ListOf(str::KeyKermitSendQuote).items;
  std::string all;
  for (const std::string& item : q) all += item;
  EXPECT_EQ(all, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
  EXPECT_EQ(ListOf(str::KeyKermitSend8bits).items[1], "!");
  EXPECT_EQ(ListOf(str::KeyKermitSendEol).items[12], "0/D");
  EXPECT_EQ(ListOf(str::KeyKermitSendPadchar).items[0x7F], "7/F");
}

TEST(KermitLists, AStoredValueIsShownAndKept) {
  const KermitList& size = ListOf(str::KeyKermitReceiveMaxsize);
  const KermitList& check = ListOf(str::KeyKermitSendChecksum);
  const KermitList& eight = ListOf(str::KeyKermitSend8bits);
  const struct {
    const KermitList* list;
    const char* stored;
    int index;
    size_t count;
  } cases[] = {
      {&size, "", 2, 9},  // none: the default
      {&size, "1024", 6, 9},  {&check, "12-bit", 1, 3},
      {&eight, "No", 0, 33},  {&check, "crc", 3, 4},  // the workers tell the case apart
      {&size, "1000", 9, 10},                         // not offered: added, so OK keeps it
      {&size, "10", 9, 10},                           // not the first item it begins
  };
  for (const auto& c : cases) {
    const KermitShown shown = ShowKermitValue(*c.list, c.stored);
    EXPECT_EQ(shown.index, c.index) << c.stored;
    EXPECT_EQ(shown.items.size(), c.count) << c.stored;
  }
  EXPECT_EQ(ShowKermitValue(size, "1000").items.back(), "1000");

  EXPECT_EQ(KermitValueToStore(size, "80"), std::nullopt);  // the default: no key
  EXPECT_EQ(KermitValueToStore(size, "4096"), "4096");
  EXPECT_EQ(KermitValueToStore(check, "12-bit"), "12-bit");
  EXPECT_EQ(KermitValueToStore(check, "CRC"), std::nullopt);
}

}  // namespace
}  // namespace corvil::transfer
