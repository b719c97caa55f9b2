// The page scan of capture files and plain Videotex page files, as tables of
// byte streams and the page starts they give.
#include "automation/page_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"

namespace corvil::automation {
namespace {

using Offsets = std::vector<int64_t>;

PageIndex Scan(const std::string& bytes) {
  ByteReader in;
  in.OpenBytes(bytes);
  return ScanPages(in);
}

std::string Fill(size_t n, char c = 'a') { return std::string(n, c); }
const std::string M = "\xFF\xFF";  // page marker
const std::string FF = "\x0C";     // clear screen
std::string Sep(char key) { return std::string("\x13") + key; }

struct Case {
  const char* what;
  std::string bytes;
  Offsets offsets;
  PageBoundary boundary;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class ScanCases : public ::testing::TestWithParam<Case> {};

TEST_P(ScanCases, GivesThePageStarts) {
  const Case& c = GetParam();
  const PageIndex index = Scan(c.bytes);
  EXPECT_EQ(index.offsets, c.offsets) << c.what;
  EXPECT_EQ(index.boundary, c.boundary) << c.what;
  EXPECT_FALSE(index.truncated);
}

// A 100-byte photograph: segments, entropy-coded data holding a clear screen,
// SEPs of page keys, a stuffed 0xFF and a restart marker, then its end after
// a fill byte (0xFF 0xFF, which a marker scan would take for a page marker).
const std::string kPhoto = std::string("\xFF\xD8\xFF\xE0\x00\x06JFIF\xFF\xDA\x00\x04\x01\x02", 16) +
                           "\x0C\x13\x48" + Fill(20) + std::string("\xFF\x00\xFF\xD3", 4) + "\x0C" +
                           Fill(51) + "\x13\x41" + std::string("\xFF\xFF\xD9", 3);

INSTANTIATE_TEST_SUITE_P(
    Files, ScanCases,
    ::testing::Values(
        Case{"empty file", "", {0}, PageBoundary::ClearScreen},
        Case{"short file without FF", Fill(9), {0}, PageBoundary::ClearScreen},
        Case{"one page, ten bytes", Fill(10), {0, 10}, PageBoundary::ClearScreen},
        Case{"FF first is not a boundary", FF + Fill(20), {0, 21}, PageBoundary::ClearScreen},
        Case{"split at each FF, short pages kept",
             FF + "AAAA" + FF + "BB" + FF + Fill(12),
             {0, 5, 8, 21},
             PageBoundary::ClearScreen},
        Case{"the byte after a boundary is not examined",
             Fill(12) + FF + FF + Fill(12),
             {0, 12, 26},
             PageBoundary::ClearScreen},
        Case{"short tail after FF stays a page",
             Fill(12) + FF + "ab",
             {0, 12, 15},
             PageBoundary::ClearScreen},
        Case{"FF as the last byte is left out", Fill(12) + FF, {0, 12}, PageBoundary::ClearScreen},
        Case{"short file ending with FF", "x" + FF, {0, 1}, PageBoundary::ClearScreen},
        Case{"marker: boundary at its second byte",
             Fill(12) + M + Fill(12),
             {0, 13, 26},
             PageBoundary::Marker},
        Case{"first marker drops the FF boundaries",
             Fill(12) + FF + Fill(12) + M + Fill(12) + FF + Fill(12),
             {0, 26, 52},
             PageBoundary::Marker},
        Case{"page under ten bytes joins the next",
             Fill(12) + M + "abc" + M + Fill(12) + M + Fill(12),
             {0, 13, 32, 45},
             PageBoundary::Marker},
        Case{"a run of 0xFF after a marker and the next byte are passed over",
             Fill(12) + M + "\xFF\xFF\xFF" + "\x0C" + Fill(12),
             {0, 13, 30},
             PageBoundary::Marker},
        Case{"file closed with a marker: the tail joins the last page",
             Fill(12) + M + Fill(12) + M,
             {0, 13, 28},
             PageBoundary::Marker},
        Case{"a short last page joins the page before",
             Fill(12) + M + Fill(12) + M + "abcd",
             {0, 13, 32},
             PageBoundary::Marker},
        Case{"a lone 0xFF and the byte after it",
             Fill(12) + "\xFF" + "\x0C" + Fill(12),
             {0, 26},
             PageBoundary::ClearScreen},
        Case{"a file of 0xFF bytes is one page",
             std::string(50, '\xFF'),
             {0, 50},
             PageBoundary::Marker},
        Case{"SEP of a page key: split at every SEP",
             Fill(12) + FF + Fill(12) + Sep('H') + Fill(12) + Sep('A') + Fill(12),
             {0, 25, 39, 53},
             PageBoundary::Sep},
        Case{"SEP boundaries closer than ten bytes join",
             Fill(12) + Sep('H') + "ab" + Sep('B') + Fill(12),
             {0, 12, 30},
             PageBoundary::Sep},
        Case{"SEP of ANNULATION decides nothing; the byte after a SEP is its parameter",
             Fill(12) + Sep('E') + Fill(12) + "\x13\x0C" + Fill(12),
             {0, 40},
             PageBoundary::ClearScreen},
        Case{"a marker after SEP pages wins",
             Fill(12) + Sep('H') + Fill(12) + M + Fill(12) + Sep('H') + Fill(12),
             {0, 27, 54},
             PageBoundary::Marker},
        Case{"no boundary inside a photograph",
             FF + Fill(12) + kPhoto + FF + Fill(12),
             {0, 113, 126},
             PageBoundary::ClearScreen},
        Case{"a damaged photograph ends where its structure fails",
             Fill(12) + "\xFF\xD8" + "xyz" + FF + Fill(12),
             {0, 17, 30},
             PageBoundary::ClearScreen},
        Case{"a photograph right after a marker",
             Fill(12) + M + kPhoto + M + Fill(12),
             {0, 13, 115, 128},
             PageBoundary::Marker}));

TEST(PageIndex, MarkerPagesPlayFromTheByteAfterTheMarker) {
  const PageIndex index = Scan(Fill(12) + M + "page two..." + M + "page three");
  ASSERT_EQ(index.pages(), 3);
  EXPECT_EQ(index.start(0), 0);
  EXPECT_EQ(index.start(1), 14);
  EXPECT_EQ(index.end(1), 26);
  const PageIndex clear = Scan(Fill(12) + FF + Fill(12));
  EXPECT_EQ(clear.start(1), 12);
}

TEST(PageIndex, KeepsTheFirst8190Pages) {
  struct Limit {
    const char* what;
    std::string bytes;
    int64_t last;
  };
  std::string pairs, clears = std::string(20000, '\x0C'), markers;
  for (int i = 0; i < 10000; ++i)
    pairs +=
        "\x0C"
        "A";
  for (int i = 0; i < 9000; ++i) markers += M + Fill(10);
  const Limit limits[] = {{"10 000 FF pages", pairs, 2 * 8190},
                          {"20 000 FF bytes: every other one ends a page", clears, 2 * 8190 - 1},
                          {"9000 marker pages", markers, 12 * 8190 + 1}};
  for (const Limit& l : limits) {
    const PageIndex index = Scan(l.bytes);
    EXPECT_EQ(index.pages(), kMaxPages) << l.what;
    EXPECT_TRUE(index.truncated) << l.what;
    EXPECT_EQ(index.offsets.back(), l.last) << l.what;
  }
}

TEST(PageIndex, ReadsAFileAcrossItsBufferBoundaries) {
  const auto dir = testing::TestDir();
  // Markers straddling the reader's 64 KiB buffers, and a photo across one.
  std::string bytes = Fill(65535) + M + Fill(65535) + M + Fill(40000) + kPhoto + Fill(30000);
  testing::PutFile(dir / "big.log", bytes);
  ByteReader in;
  ASSERT_TRUE(in.Open(dir / "big.log"));
  const PageIndex index = ScanPages(in);
  EXPECT_EQ(index.offsets, (Offsets{0, 65536, 131073, static_cast<int64_t>(bytes.size())}));
}

TEST(ByteReader, RefusesWhatIsNotAPlainFile) {
  const auto dir = testing::TestDir();
  ByteReader in;
  EXPECT_FALSE(in.Open(dir));
  EXPECT_FALSE(in.Open(dir / "missing.log"));
  EXPECT_FALSE(in.IsOpen());
}

}  // namespace
}  // namespace corvil::automation
