// Row text: what a reader sees on a row.
#include <gtest/gtest.h>

#include "script_host.h"
#include "terminal/videotex_codes.h"

namespace corvil::terminal {
namespace {

using testing::Bytes;
using testing::Rig;

using namespace c0;

TEST(RowText, Videotex) {
  struct Case {
    std::vector<uint8_t> in;
    int row;
    std::string text;
  } cases[] = {
      // A double-height title is read once, on its lower row.
      {Bytes({US, 0x45, 0x41, ESC, attr_code::DoubleHeight, 'T', 'i', 't', 'l', 'e'}), 5, "Title"},
      {Bytes({US, 0x45, 0x41, ESC, attr_code::DoubleHeight, 'T', 'i', 't', 'l', 'e'}), 4, ""},
      // Right halves of double-width characters are dropped.
      {Bytes({US, 0x43, 0x41, ESC, attr_code::DoubleWidth, 'A', 'B'}), 3, "A B"},
      // Text in its background colour is hidden.
      {Bytes({US, 0x43, 0x41, 'a', ESC, attr_code::Background + 4, ' ', ESC,
              attr_code::Foreground + 4, 'b', ESC, attr_code::Foreground + 7, 'c'}),
       3, "a  c"},
      // Mosaics are dots; mosaic spaces stay spaces.
      {Bytes({US, 0x43, 0x41, SO, 0x7F, 0x20, 0x21, 0x60}), 3, "\xB7 \xB7\xB7"},
      {Bytes({US, 0x43, 0x41, SS2, 0x2C, SS2, 0x2D, SS2, 0x2E, SS2, 0x2F, '{', '}', '`', '~'}), 3,
       "^^^^||--"},
      {Bytes({US, 0x43, 0x41, 'x', 0x7F, 'y'}), 3, "x y"},
      {Bytes({}), 7, ""},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Feed(c.in);
    char buffer[41];
    const int n = RowText(rig.page, c.row, buffer);
    EXPECT_EQ(std::string(buffer), c.text) << ::testing::PrintToString(c.in);
    EXPECT_EQ(n, static_cast<int>(c.text.size()));
  }
}

TEST(RowText, TextModesReplaceTheDrawingCharactersToo) {
  for (int mode : {mode::Unix, mode::Bbs}) {
    Rig rig(mode);
    rig.Feed("{a}`b~");
    EXPECT_EQ(rig.Row(1), "|a|-b-") << mode;
    rig.Feed(Bytes({ESC, '[', '3', '3', ';', '4', '3', 'm', 'h'}));
    EXPECT_EQ(rig.Row(1), "|a|-b-") << mode;  // yellow on yellow
  }
  Rig rig(mode::Unix);
  char buffer[81];
  EXPECT_EQ(RowText(rig.page, 25, buffer), 0);
  EXPECT_EQ(RowText(rig.page, -1, buffer), 0);
}

}  // namespace
}  // namespace corvil::terminal
