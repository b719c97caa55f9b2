#include "transfer/ite/listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace corvil::ite {

namespace {

constexpr std::size_t kNameSize = 16;

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) !=
        ending[i])
      return false;
  return true;
}

// Largest first, by a selection sort over the unsigned values, from `first`
// to `last` (exclusive) of the order.
template <typename Key>
void SortRun(std::vector<int>& order, std::size_t first, std::size_t last, Key key) {
  for (std::size_t i = first; i + 1 < last; ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < last; ++j)
      if (key(order[j]) > key(order[best])) best = j;
    std::swap(order[i], order[best]);
  }
}

}  // namespace

ListingError Listing::Load(std::string_view bytes, std::int64_t now) {
  if (bytes.empty()) return ListingError::Empty;
  if (bytes.size() % kRecordSize != 0) return ListingError::Truncated;
  const std::size_t n = bytes.size() / kRecordSize;
  if (n > static_cast<std::size_t>(kMaxRecords)) return ListingError::TooLong;
  std::vector<Record> records;
  records.reserve(n + 1);
  records.push_back({true, "/..", 0, now});
  for (std::size_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i * kRecordSize);
    Record r;
    r.directory = p[0] == 1;
    const auto* name = reinterpret_cast<const char*>(p + 1);
    r.name.assign(name, std::find(name, name + kNameSize, '\0'));
    r.size = static_cast<std::int32_t>(Le32(p + 17));
    r.date = static_cast<std::int64_t>(Le32(p + 21)) + kDateOffset;
    if (!PlainName(r.name)) return ListingError::BadName;
    records.push_back(std::move(r));
  }
  records_ = std::move(records);
  order_.resize(records_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  return ListingError::None;
}

void Listing::Sort(SortOrder order) {
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  if (order == SortOrder::Name) return;
  const auto key = [this, order](int record) {
    const Record& r = records_[static_cast<std::size_t>(record)];
    return order == SortOrder::Date ? static_cast<std::uint32_t>(r.date)
                                    : static_cast<std::uint32_t>(r.size);
  };
  std::size_t firstFile = 1;
  while (firstFile < order_.size() &&
         records_[static_cast<std::size_t>(order_[firstFile])].directory)
    ++firstFile;
  SortRun(order_, 1, firstFile, key);
  SortRun(order_, firstFile, order_.size(), key);
}

int Listing::PositionFor(std::string_view previousTitle) const {
  if (previousTitle.empty()) return 0;
  for (int pos = 1; pos < Count(); ++pos) {
    const Record& r = At(pos);
    if (r.directory && previousTitle.find(r.name) != std::string_view::npos) return pos;
  }
  return 0;
}

int Listing::FindByKey(int current, char key) const {
  if (key < '0' || key > 'Z' || Count() < 2) return -1;
  const char wanted = std::isupper(static_cast<unsigned char>(key))
                          ? static_cast<char>(std::tolower(static_cast<unsigned char>(key)))
                          : key;
  const int n = Count() - 1;  // positions 1 to n
  const int start = current < 0 ? 0 : current;
  for (int step = 1; step <= n; ++step) {
    const int pos = (start - 1 + step) % n + 1;
    const Record& r = At(pos);
    if ((!r.name.empty() && r.name[0] == wanted) ||
        (r.directory && r.name.size() > 1 && r.name[1] == wanted))
      return pos;
  }
  return -1;
}

const char* ListingErrorText(ListingError error) {
  switch (error) {
    case ListingError::Empty:
      return "La liste de fichiers du serveur est vide.";
    case ListingError::Truncated:
      return "La liste de fichiers du serveur est incomplète.";
    case ListingError::TooLong:
      return "La liste de fichiers du serveur est trop longue.";
    case ListingError::BadName:
      return "La liste de fichiers du serveur contient un nom illisible.";
    case ListingError::None:
      break;
  }
  return "";
}

bool IsArchiveName(std::string_view name) {
  for (const char* ext : {".arc", ".pak", ".zip", ".zoo", ".lzh", ".tar", ".sit", ".arj", ".txt"})
    if (EndsWithNoCase(name, ext)) return true;
  return false;
}

IconKind IconFor(const Record& record) {
  if (record.directory) return IconKind::Directory;
  if (EndsWithNoCase(record.name, ".txt")) return IconKind::Text;
  if (IsArchiveName(record.name)) return IconKind::Archive;
  return IconKind::File;
}

std::string KindOrSizeText(const Record& record) {
  return record.directory ? "<REP>" : std::to_string(record.size);
}

std::string DateText(const Record& record) {
  const std::time_t t = static_cast<std::time_t>(record.date);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return {};
  char text[64];
  // The month's name in the C locale, whatever the user's.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::snprintf(text, sizeof text, "%02d %s %d %02d:%02d", tm.tm_mday, kMonths[tm.tm_mon % 12],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
  return text;
}

}  // namespace corvil::ite
