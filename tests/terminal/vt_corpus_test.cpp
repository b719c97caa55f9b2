// The extended emulation of mode 142 against libvterm, on what real
// programs sent to a VT102 of 80 x 24 (tests/terminal/vt_corpus, written by
// record.sh there): at every pause of each recording, the 24 rows, the
// renditions and the cursor must be libvterm's.
#include <gtest/gtest.h>

#include <vterm.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/charset.h"
#include "script_host.h"
#include "terminal/terminal.h"
#include "terminal/vt_charset.h"

namespace corvil::terminal {
namespace {

// Binary mode keeps every byte as recorded, so the offsets in the .snap list count the same bytes
// as this vector does.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One cell as both sides can show it: the character brought to what the
// page holds, and bold, underline and inverse.
struct Cell {
  char32_t ch;
  bool bold, underline, inverse;
  // Compare relies on this: a difference in the character or in one rendition alone makes two
  // cells unequal.
  bool operator==(const Cell&) const = default;
};

// Brings a libvterm character to the form CorvilCell gives. libvterm has 0 in an empty cell and
// 0xFFFFFFFF in the right half of a wide character; both count as a space.
char32_t Shown(char32_t cp) {
  if (cp == 0 || cp == 0xFFFFFFFF) return U' ';
  if (cp < 0x80) return cp;
  // The trip to the page's code and back loses what the page cannot hold, so that a substituted
  // character is no difference. The mark tells which of the two sets the code belongs to.
  const DecGlyph g = PageCharOf(cp);
  return g.marked ? DecGraphicChar(g.code) : charset::FromCp1252(g.code);
}

// A libvterm terminal of the same size, fed the same bytes. Rows and columns count from 0 here.
class Reference {
 public:
  Reference() : vt_(vterm_new(24, 80)) {
    vterm_set_utf8(vt_, 1);
    // The screen belongs to vt_ and goes with it in vterm_free, so it is not freed separately.
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Reference() { vterm_free(vt_); }
  void Write(const uint8_t* bytes, size_t n) {
    // The parser keeps its state between calls, so a snapshot may fall in the middle of a
    // sequence.
    vterm_input_write(vt_, reinterpret_cast<const char*>(bytes), n);
  }
  Cell At(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return {Shown(c.chars[0]), c.attrs.bold != 0, c.attrs.underline != 0, c.attrs.reverse != 0};
  }
  void Cursor(int& row, int& col) const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    row = p.row, col = p.col;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// The same cell from the page under test. Row and column count from 0 as in Reference, while the
// page's text starts at its row 1, hence the + 1.
Cell CorvilCell(const Page& page, int row, int col) {
  const uint8_t code = page.Char(row + 1, col);
  const uint32_t a = page.Attr(row + 1, col);
  // In this emulation the attribute marks a code of the line drawing set; without it the code is
  // read as CP1252.
  const char32_t ch = (a & attr::kDownloadable) ? DecGraphicChar(code) : charset::FromCp1252(code);
  // Bold has no bit of its own here: it is a foreground in the upper half of the colours, 8 and
  // above.
  return {ch, attr::ForegroundOf(a) >= 8, (a & attr::kUnderline) != 0, (a & attr::kInverse) != 0};
}

// Used for messages only, after the cells were compared, so dropping the trailing spaces hides no
// difference.
std::string RowUtf8(const Cell* cells) {
  std::string s;
  for (int c = 0; c < 80; ++c) charset::AppendUtf8(s, cells[c].ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Agreement {
  int snapshots = 0, equal = 0;
  std::string first_difference;
};

Agreement Compare(const std::string& name) {
  const std::string dir = CORVIL_VT_CORPUS;
  const std::vector<uint8_t> stream = ReadFile(dir + "/" + name + ".bin");
  std::ifstream snaps(dir + "/" + name + ".snap");
  testing::ScriptHost host;
  Terminal terminal(host, mode::Unix);
  terminal.page.SetExtended(true);
  Reference reference;
  Agreement result;
  size_t done = 0;
  for (size_t offset; snaps >> offset;) {
    // Offsets count from the start of the stream and must not decrease: offset - done below is
    // unsigned. One past the end is brought back to the end.
    offset = std::min(offset, stream.size());
    for (size_t i = done; i < offset; ++i) terminal.decoder.DecodeByte(stream[i]);
    reference.Write(stream.data() + done, offset - done);
    done = offset;
    ++result.snapshots;
    std::ostringstream why;
    for (int r = 0; r < 24; ++r) {
      Cell ours[80], theirs[80];
      for (int c = 0; c < 80; ++c)
        ours[c] = CorvilCell(terminal.page, r, c), theirs[c] = reference.At(r, c);
      for (int c = 0; c < 80; ++c) {
        if (ours[c] == theirs[c]) continue;
        why << "at byte " << offset << ", row " << r + 1 << " column " << c + 1 << ":\n  ours   \""
            << RowUtf8(ours) << "\" bold/ul/inv " << ours[c].bold << ours[c].underline
            << ours[c].inverse << "\n  vterm  \"" << RowUtf8(theirs) << "\" bold/ul/inv "
            << theirs[c].bold << theirs[c].underline << theirs[c].inverse << "\n";
        break;
      }
      // The first differing cell ends the snapshot; the message already shows both rows whole.
      if (!why.str().empty()) break;
    }
    int row, col;
    reference.Cursor(row, col);
    const Cursor& ours = terminal.page.cursor();
    // The cursor is judged only once all cells agree. The page counts rows from 1 and columns from
    // 0, so its 5,9 equals libvterm's 4,9, and the message gives both as 5,10.
    if (why.str().empty() && (ours.row - 1 != row || ours.column != col)) {
      why << "at byte " << offset << ": cursor " << ours.row << "," << ours.column + 1 << ", vterm "
          << row + 1 << "," << col + 1 << "\n";
    }
    if (why.str().empty())
      ++result.equal;
    else if (result.first_difference.empty())
      result.first_difference = why.str();
  }
  return result;
}

class VtCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(VtCorpus, EverySnapshotIsLibvtermsScreen) {
  const Agreement a = Compare(GetParam());
  std::printf("%s: %d of %d\n", GetParam(), a.equal, a.snapshots);
  // A snapshot list that cannot be read gives 0 of 0, which the equality below would accept.
  ASSERT_GT(a.snapshots, 0);
  EXPECT_EQ(a.equal, a.snapshots) << a.first_difference;
}

INSTANTIATE_TEST_SUITE_P(Recordings, VtCorpus,
                         ::testing::Values("vim", "vim-split", "less", "nano", "htop", "dialog",
                                           "man", "ls", "top"),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so "vim-split" becomes "vim_split".
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace corvil::terminal
