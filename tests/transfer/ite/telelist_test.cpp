/*
 * Checks how a folder path and a file name become a telelist item, and how a list of items is
 * written as text and read back.
 */
#include "transfer/ite/telelist.h"

#include <gtest/gtest.h>

namespace corvil::ite {
namespace {

TEST(IteTelelist, ItemsAreTheTitleAndTheName) {
  TelelistItem item;
  ASSERT_TRUE(MakeTelelistItem("/SERVEUR/docs", "guide.txt", 300, item));
  EXPECT_EQ(item.path, "/SERVEUR/docs/guide.txt");
  EXPECT_EQ(FetchingText(item), "guide.txt  (300)");
  // A name that starts with a slash is a folder or the up entry, which cannot be an item.
  EXPECT_FALSE(MakeTelelistItem("/SERVEUR", "/..", 0, item));
  EXPECT_FALSE(MakeTelelistItem("/SERVEUR", "/docs", 0, item));
  EXPECT_FALSE(MakeTelelistItem("/SERVEUR", "deux mots", 0, item));  // its line could not be read
  EXPECT_FALSE(MakeTelelistItem("/SERVEUR", "", 0, item));
}

TEST(IteTelelist, TheFileRoundTripsAndBadLinesAreSkipped) {
  const std::vector<TelelistItem> items = {{"/S/a.zip", 90000}, {"/S/d/b.txt", 0}};
  const std::string text = FormatTelelist(items);
  EXPECT_EQ(text, "/S/a.zip 90000\n/S/d/b.txt 0\n");
  // Three appended lines are dropped: one without a size, one whose size is no number, and an
  // empty one. The CR before the last line feed is tolerated.
  const auto back = ParseTelelist(text + "nothing\n/S/c.bin x\n\n/S/e.bin 12\r\n");
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].path, "/S/a.zip");
  EXPECT_EQ(back[1].size, 0);
  EXPECT_EQ(back[2].path, "/S/e.bin");
  EXPECT_EQ(back[2].size, 12);
}

}  // namespace
}  // namespace corvil::ite
