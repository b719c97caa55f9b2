// A server's directory listing as the ITE browser shows it: the records of
// the listing file, the entry CORVIL adds to go up, the display order and
// its sorts, the search by a key, and what the information bar shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::ite {

constexpr std::size_t kRecordSize = 25;
constexpr int kMaxRecords = 209;
// Seconds from 1 January 1970 to 1 January 1980, the epoch of the file's dates.
constexpr std::int64_t kDateOffset = 315550800;

struct Record {
  bool directory = false;
  std::string name;  // at most 16 characters
  std::int32_t size = 0;
  std::int64_t date = 0;  // seconds from 1 January 1970
};

enum class ListingError {
  None,
  Empty,      // no record at all
  Truncated,  // the file ends inside a record
  TooLong,    // more records than the browser holds
  BadName,    // a record with an empty name or a control character in it
};

enum class SortOrder { Name = 0, Date = 1, Size = 2 };

enum class IconKind { Directory, File, Archive, Text };

class Listing {
 public:
  // Record 0 is "/.." dated `now`; records 1 to n come from `bytes`. On an
  // error the listing is left as it was.
  ListingError Load(std::string_view bytes, std::int64_t now);

  int Count() const { return static_cast<int>(order_.size()); }  // positions, n + 1
  // The record shown at a position.
  int RecordAt(int position) const { return order_[static_cast<std::size_t>(position)]; }
  const Record& At(int position) const {
    return records_[static_cast<std::size_t>(RecordAt(position))];
  }

  // By name keeps the server's order; by date and by size the run of
  // directories at the start, then everything from the first file on, each
  // largest first. Position 0 never moves.
  void Sort(SortOrder order);
  // The position to select after entering a listing: the first directory
  // whose name occurs in `previousTitle` (going up selects where one came
  // from), else 0.
  int PositionFor(std::string_view previousTitle) const;
  // A key '0' to 'Z' typed in the list: the next position after `current`
  // (wrapping to position 1) whose name starts with it, a letter taken in
  // lower case, or for a directory whose second character is it; -1 when
  // none or for another key.
  int FindByKey(int current, char key) const;

 private:
  std::vector<Record> records_;
  std::vector<int> order_;
};

const char* ListingErrorText(ListingError error);
IconKind IconFor(const Record& record);
bool IsArchiveName(std::string_view name);
// The information bar: "<REP>" or the size, and the date in local time.
std::string KindOrSizeText(const Record& record);
std::string DateText(const Record& record);

}  // namespace corvil::ite
