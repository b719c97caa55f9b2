/*
 * Builds listing files in memory, loads them into a Listing and checks both the records it then
 * shows and the commands sent for them. Load puts a "/.." entry at position 0, so the first record
 * of a file stands at position 1. Sorting moves records to other positions, while the actions
 * still send a record's number in the file. The tests of sorts, keys, positions and actions share
 * one sample listing, and each loads it before anything else.
 */
#include "transfer/ite/listing.h"

#include <gtest/gtest.h>

#include "resources/ids.h"
#include "tests/transfer/ite/listing_records.h"
#include "transfer/ite/actions.h"

namespace corvil::ite {
namespace {

using testing::ListingRecord;

std::vector<std::string> Names(const Listing& l) {
  std::vector<std::string> names;
  for (int i = 0; i < l.Count(); ++i) names.push_back(l.At(i).name);
  return names;
}

// Two folders then three files, in the server's order.
std::string ServerListing() {
  // Sizes, dates and names each give another order of the three files, so a sort by the wrong
  // field shows up.
  return ListingRecord(true, "/docs", 4096, 1000) + ListingRecord(true, "/jeux", 8192, 3000) +
         ListingRecord(false, "lisezmoi.txt", 300, 5000) +
         ListingRecord(false, "outils.zip", 90000, 2000) +
         ListingRecord(false, "zed.bin", 7000, 9000);
}

TEST(IteListing, RecordsFollowTheUpEntryWithDatesFrom1970) {
  Listing l;
  // The third record holds the extremes: a name that fills all 16 bytes, a size of -1 and the
  // largest 32-bit date.
  ASSERT_EQ(l.Load(ListingRecord(true, "/a", 0, 10) + ListingRecord(false, "b", 12, 20) +
                       ListingRecord(false, "sixteen_chars_xx", -1, 0xFFFFFFFFu),
                   1234567),
            ListingError::None);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.At(0).name, "/..");
  EXPECT_TRUE(l.At(0).directory);
  // The up entry has no record in the file; its date is the second argument of Load.
  EXPECT_EQ(l.At(0).date, 1234567);
  EXPECT_EQ(l.At(1).date, 10 + kDateOffset);
  EXPECT_EQ(l.At(2).size, 12);
  EXPECT_EQ(l.At(3).name, "sixteen_chars_xx");  // not terminated: all 16 shown
  EXPECT_EQ(l.At(3).size, -1);
  // The date is read as unsigned and widened before the offset is added: 4294967295 + kDateOffset,
  // not -1 + kDateOffset.
  EXPECT_EQ(l.At(3).date, 0xFFFFFFFFll + kDateOffset);
  EXPECT_EQ(KindOrSizeText(l.At(1)), "<REP>");
  EXPECT_EQ(KindOrSizeText(l.At(2)), "12");
}

TEST(IteListing, BadFilesAreRefusedAndTheListingKept) {
  // One record is 1 + 16 + 4 + 4 = 25 bytes, so the 24-byte cut below lacks its last byte.
  const std::string one = ListingRecord(false, "a", 1, 1);
  std::string tooMany;
  for (int i = 0; i < kMaxRecords + 1; ++i) tooMany += one;
  std::string control = ListingRecord(false, "a\x1b[2J", 1, 1);
  const struct {
    std::string bytes;
    ListingError error;
  } cases[] = {
      {"", ListingError::Empty},
      {one.substr(0, 24), ListingError::Truncated},
      {one + one.substr(0, 3), ListingError::Truncated},
      {tooMany, ListingError::TooLong},
      {ListingRecord(false, "", 1, 1), ListingError::BadName},
      {one + control, ListingError::BadName},
  };
  for (const auto& c : cases) {
    Listing l;
    // Two good records are loaded first. The count of 3 after the refusal is those two and the up
    // entry, so a failed load changes nothing.
    ASSERT_EQ(l.Load(one + one, 0), ListingError::None);
    EXPECT_EQ(l.Load(c.bytes, 0), c.error) << c.bytes.size();
    EXPECT_EQ(l.Count(), 3);
    EXPECT_STRNE(ListingErrorText(c.error), "");
  }
  // Exactly kMaxRecords records are accepted; the up entry is not counted against the limit, hence
  // one more in Count.
  Listing full;
  EXPECT_EQ(full.Load(tooMany.substr(kRecordSize), 0), ListingError::None);
  EXPECT_EQ(full.Count(), kMaxRecords + 1);
}

TEST(IteListing, SortsKeepTheUpEntryAndTheFoldersFirst) {
  Listing l;
  ASSERT_EQ(l.Load(ServerListing(), 0), ListingError::None);
  // Largest first within each group: /jeux 8192 before /docs 4096, then 90000, 7000 and 300.
  l.Sort(SortOrder::Size);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"/..", "/jeux", "/docs", "outils.zip", "zed.bin",
                                                "lisezmoi.txt"}));
  l.Sort(SortOrder::Date);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"/..", "/jeux", "/docs", "zed.bin", "lisezmoi.txt",
                                                "outils.zip"}));
  l.Sort(SortOrder::Name);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"/..", "/docs", "/jeux", "lisezmoi.txt",
                                                "outils.zip", "zed.bin"}));
}

TEST(IteListing, KeysFindTheNextMatchingNameAndWrap) {
  Listing l;
  ASSERT_EQ(l.Load(ServerListing() + ListingRecord(false, "Zorro", 1, 1) +
                       ListingRecord(false, "zinc", 1, 1) + ListingRecord(false, "2cv", 1, 1),
                   0),
            ListingError::None);
  // The key comes as a capital and is compared with small initials. Positions here: 5 zed.bin, 6
  // Zorro, 7 zinc, 8 2cv.
  EXPECT_EQ(l.FindByKey(0, 'Z'), 5);  // zed.bin
  EXPECT_EQ(l.FindByKey(5, 'Z'), 7);  // zinc; "Zorro" is not found
  EXPECT_EQ(l.FindByKey(7, 'Z'), 5);  // wraps round
  EXPECT_EQ(l.FindByKey(0, 'J'), 2);  // a folder by its second character
  EXPECT_EQ(l.FindByKey(0, '2'), 8);
  EXPECT_EQ(l.FindByKey(0, 'Q'), -1);
  EXPECT_EQ(l.FindByKey(0, 'a'), -1);  // beyond 'Z': the list's own handling
}

TEST(IteListing, GoingUpSelectsTheFolderOneCameFrom) {
  Listing l;
  ASSERT_EQ(l.Load(ServerListing(), 0), ListingError::None);
  // The last part of the path, "/jeux", is looked up among the names; a path with no match gives
  // the up entry, 0.
  EXPECT_EQ(l.PositionFor("/SERVEUR/jeux"), 2);
  EXPECT_EQ(l.PositionFor("/SERVEUR"), 0);
  EXPECT_EQ(l.PositionFor(""), 0);
}

TEST(IteListing, IconsFollowTheKindAndTheExtension) {
  const struct {
    Record record;
    IconKind kind;
  } cases[] = {
      {{true, "/lisez.txt", 0, 0}, IconKind::Directory},
      {{false, "NOTES.TXT", 0, 0}, IconKind::Text},
      {{false, "a.Zip", 0, 0}, IconKind::Archive},
      {{false, "b.lzh", 0, 0}, IconKind::Archive},
      {{false, "c.exe", 0, 0}, IconKind::File},
      {{false, "zip", 0, 0}, IconKind::File},
  };
  // Case does not matter in an extension, a name without a dot has none, and a folder stays a
  // folder even when it ends in .txt.
  for (const auto& c : cases) EXPECT_EQ(IconFor(c.record), c.kind) << c.record.name;
}

TEST(IteActions, EachCommandSendsTheRecordNumberAndItsKey) {
  Listing l;
  ASSERT_EQ(l.Load(ServerListing(), 0), ListingError::None);
  // The order is now /.., /jeux, /docs, outils.zip, so position 1 must send "2", the place of
  // /jeux in the file.
  l.Sort(SortOrder::Size);  // position 3 shows record 4, outils.zip
  EXPECT_EQ(OpenAction(l, 0)->bytes, "");
  EXPECT_EQ(OpenAction(l, 0)->key, cmd::Sommaire);
  EXPECT_EQ(OpenAction(l, 1)->bytes, "2");
  EXPECT_EQ(OpenAction(l, 1)->key, cmd::Envoi);
  EXPECT_EQ(OpenAction(l, 3)->bytes, "4");
  EXPECT_EQ(OpenAction(l, 3)->key, cmd::Guide);
  EXPECT_EQ(TransferAction(l, 3)->key, cmd::Envoi);
  EXPECT_EQ(ContentsAction(l, 3)->key, cmd::Retour);
  // Neither the up entry nor a folder can be transferred, so no action comes back.
  EXPECT_FALSE(TransferAction(l, 0));
  EXPECT_FALSE(TransferAction(l, 1));
  EXPECT_FALSE(ContentsAction(l, 0));
  EXPECT_FALSE(OpenAction(l, -1));
  EXPECT_FALSE(OpenAction(l, l.Count()));
  EXPECT_EQ(CommentsAction().bytes, "CMT");
  EXPECT_EQ(CloseAction().bytes, "*");
  EXPECT_EQ(CloseAction().key, cmd::Sommaire);
}

}  // namespace
}  // namespace corvil::ite
