// Window geometry as tables: client sizes, limits, snapping, caret shapes,
// the Videotex fonts of each size, tool-window places, the caption.
#include <gtest/gtest.h>

#include "display/geometry.h"
#include "resources/ids.h"

namespace corvil::display {
namespace {

TEST(Geometry, ClientSizeIsThePage) {
  struct Case {
    int mode;
    CellSize cell;
    QSize client;
  } cases[] = {
      {mode::Videotex40, glyphs::VideotexCell(1), {320, 250}},
      {mode::Videotex40, glyphs::VideotexCell(2), {480, 375}},
      {mode::Videotex40, glyphs::VideotexCell(3), {640, 500}},
      {mode::Videotex40, glyphs::VideotexCell(7), {640, 500}},  // FontSize 7 is size 3
      {mode::Videotex80, {8, 16}, {640, 400}},
      {mode::Bbs, {7, 14}, {560, 350}},
  };
  for (const Case& c : cases) EXPECT_EQ(PageClientSize(c.mode, c.cell), c.client) << c.mode;
  const FrameMetrics frame{4, 4, 20, 18, 1};
  EXPECT_EQ(OuterWindowSize(mode::Videotex40, {8, 10}, frame), QSize(328, 250 + 8 + 20 + 18 + 1));
}

TEST(Geometry, ResizeSnapping) {
  struct Case {
    int size;
    QSize client;
    int height;  // 0: no change
  } cases[] = {
      {1, {330, 260}, 15},                       // dragged 10 pixels larger
      {1, {600, 250}, 20},                       // dragged to 600 wide
      {1, {322, 252}, 0},                        // within the 2-pixel tolerance
      {1, {320, 250}, 0},  {2, {470, 375}, 10},  // narrower than size 2
      {3, {630, 490}, 15},                       // a little smaller than size 3
      {3, {400, 490}, 10}, {2, {480, 400}, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapVideotexHeight(glyphs::VideotexCell(c.size), c.client), c.height)
        << c.size << " " << c.client.width() << "x" << c.client.height();
  for (auto [h, size] :
       {std::pair{-10, 1}, {0, 1}, {10, 1}, {11, 2}, {15, 2}, {19, 2}, {20, 3}, {-300, 3}})
    EXPECT_EQ(VideotexSizeOfHeight(h), size) << h;
}

TEST(Geometry, SizeLimits) {
  const FrameMetrics frame{4, 4, 20, 18, 1};
  const int decoration = 8 + 20 + 18;
  SizeLimits l = WindowSizeLimits(mode::Videotex40, {12, 15}, frame, true);
  EXPECT_EQ(l.minimum, QSize(328, 250 + decoration));
  EXPECT_EQ(l.maximum, QSize(648, 500 + decoration));
  // During start-up, and in the 80-column modes, the page's own size.
  l = WindowSizeLimits(mode::Videotex40, {12, 15}, frame, false);
  EXPECT_EQ(l.minimum, l.maximum);
  EXPECT_EQ(l.maximum, QSize(488, 375 + decoration));
  l = WindowSizeLimits(mode::Unix, {8, 16}, frame, true);
  EXPECT_EQ(l.minimum, QSize(648, 400 + decoration));
  EXPECT_EQ(l.maximum, l.minimum);
  // A menu bar that wraps on a narrow window adds a line to the minimum.
  const FrameMetrics tall_menu{4, 4, 20, 30, 1};
  l = WindowSizeLimits(mode::Videotex40, {8, 10}, tall_menu, true);
  EXPECT_EQ(l.minimum.height(), 250 + 8 + 20 + 30 + 30);
}

TEST(Geometry, CaretShapes) {
  EXPECT_EQ(CaretShapeOf(mode::Videotex40, {12, 15}, 1), (CaretShape{12, 15, 0}));
  EXPECT_EQ(CaretShapeOf(mode::Videotex80, {8, 16}, 1), (CaretShape{8, 1, 14}));
  EXPECT_EQ(CaretShapeOf(mode::Bbs, {7, 14}, 2), (CaretShape{7, 2, 11}));
}

TEST(Geometry, VideotexFontsOfASize) {
  const auto one = VideotexFontSpecs(1);
  EXPECT_EQ(one[0].face, "Corvil_VDTX");
  EXPECT_EQ(one[0].charset, 128);
  EXPECT_EQ(one[4].face, "Corvil_MOSC");
  EXPECT_EQ(one[4].charset, 130);
  const auto two = VideotexFontSpecs(2);
  EXPECT_EQ(two[1].face, "Corvil1_VDTX");
  EXPECT_EQ((QSize(two[1].width, two[1].height)), QSize(24, 15));
  EXPECT_EQ((QSize(two[2].width, two[2].height)), QSize(12, 30));
  EXPECT_EQ((QSize(two[3].width, two[3].height)), QSize(24, 30));
  EXPECT_EQ(two[0].charset, 129);
  EXPECT_EQ(two[4].charset, 131);
  EXPECT_EQ(VideotexFontSpecs(3)[0].charset, 128);
}

TEST(Geometry, ToolWindowPlaces) {
  const QRect bar(100, 120, 200, 50);
  const QSize screen(1024, 768);
  EXPECT_EQ(ToolWindowPosition({5000, 300}, bar, screen), QPoint(100, 300));
  EXPECT_EQ(ToolWindowPosition({-150, 760}, bar, screen), QPoint(100, 120));
  EXPECT_EQ(ToolWindowPosition({-50, -5}, bar, screen), QPoint(-50, -5));
  EXPECT_EQ(ToolWindowKeysOf(mode::Bbs).keypad_x, 0);
  EXPECT_EQ(ToolWindowKeysOf(mode::Bbs).macro_x, str::KeyBXPosMacro);
  EXPECT_EQ(ToolWindowKeysOf(mode::Videotex80).keypad_y, str::KeyV8YPosKeyboard);
}

TEST(Geometry, CaptionNamesTheEntryAndTheModesTitle) {
  EXPECT_EQ(CaptionTitle(mode::Videotex40), str::TerminalVideotex);
  EXPECT_EQ(CaptionTitle(mode::Videotex80), str::TerminalVideotex);
  EXPECT_EQ(CaptionTitle(mode::Unix), mode::Unix);
  EXPECT_EQ(CaptionTitle(mode::Bbs), mode::Bbs);
  EXPECT_EQ(WindowCaption("Annuaire", "Terminal Vid\xE9otex"), "Annuaire - Terminal Vid\xE9otex");
}

}  // namespace
}  // namespace corvil::display
