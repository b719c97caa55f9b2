// Photographs on the page: placing them, tagging and painting them band by
// band as their rows arrive, repainting them with the page, and letting them
// go when they are overwritten, replaced or cleared.
#include "display/photo_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/rendering_host.h"
#include "terminal/terminal.h"
#include "tests/display/render_fixture.h"
#include "transfer/workerlink/photo_bitmap.h"

namespace corvil::display {
namespace {

namespace attr = terminal::attr;

class PhotoHost : public RenderingHost<> {
 public:
  std::vector<uint8_t> input;
  size_t pos = 0;
  ModeControl* modes = nullptr;
  PhotoTable* photos = nullptr;
  int NextByte(int) override { return pos < input.size() ? input[pos++] : -1; }
  bool InputWaiting() override { return pos < input.size(); }
  void ModeChanged(int mode) override {
    if (modes) modes->ModeChanged(mode);
  }
  void PageClearing() override {
    if (photos) photos->Clear();
  }
};

// The index of picture pixel (x, y); the colour table is the identity grey.
uint8_t IndexAt(int x, int y) { return static_cast<uint8_t>((x * 3 + y * 7) & 0xFF); }
QRgb GreyAt(int x, int y) { return qRgb(IndexAt(x, y), IndexAt(x, y), IndexAt(x, y)); }

class PhotoTableTest : public testing::Test {
 protected:
  PhotoTableTest()
      : terminal(host),
        view(terminal.page),
        renderer(view, testing_support::BuildGlyphs(), surface),
        modes(renderer, window),
        photos(terminal.page, renderer) {
    host.UseRenderer(&renderer);
    host.modes = &modes;
    host.photos = &photos;
    renderer.SetPhotoLayer(&photos);
    renderer.DropSplash(false);
    modes.ModeChanged(terminal.page.mode());
  }

  void Feed(const std::string& bytes) {
    host.input.assign(bytes.begin(), bytes.end());
    host.pos = 0;
    while (host.pos < host.input.size()) terminal.decoder.DecodeByte(host.input[host.pos++]);
    terminal.page.FlushText();
  }

  static std::vector<uint8_t> Header(int width, int height, int bit_count = 8) {
    transfer::BitmapInfo info;
    info.width = width, info.height = height, info.bit_count = bit_count;
    info.colours_used = bit_count == 8 ? 256 : 16;
    std::vector<uint8_t> greys;
    for (uint32_t i = 0; i < info.colours_used; ++i) greys.push_back(static_cast<uint8_t>(i));
    return transfer::BitmapHeader(info, greys);
  }
  bool Place(int width, int height, int row, int column) {
    const std::vector<uint8_t> h = Header(width, height);
    return photos.Place(h.data(), h.size(), static_cast<size_t>(height + 2) * width, row, column);
  }
  void Rows(int width, int first, int last) {
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = first; y <= last; ++y) {
      for (int x = 0; x < width; ++x) row[x] = IndexAt(x, y - 1);
      photos.PutRow(y, row.data(), row.size());
    }
  }
  QRgb Pixel(int x, int y) { return surface.image().pixel(x, y) | 0xFF000000u; }

  PhotoHost host;
  terminal::Terminal terminal;
  PageView view;
  Surface surface;
  Renderer renderer;
  HeadlessWindow window;
  ModeControl modes;
  PhotoTable photos;
};

TEST_F(PhotoTableTest, APictureFillsTheWorkingAreaBandByBand) {
  ASSERT_TRUE(Place(320, 240, 1, 0));
  EXPECT_EQ(photos.CellsOf(1), QRect(0, 1, 40, 24));
  Rows(320, 1, 9);
  EXPECT_FALSE(terminal.page.ShowsPhoto(1, 0, 1));  // no band is complete yet
  EXPECT_NE(Pixel(5, 10), GreyAt(5, 0));
  Rows(320, 10, 10);
  EXPECT_TRUE(terminal.page.ShowsPhoto(1, 39, 1));
  EXPECT_EQ(terminal.page.Attr(1, 7) & attr::kPhotoColumnMask, 7u << attr::kPhotoColumnShift);
  EXPECT_EQ(Pixel(5, 10), GreyAt(5, 0));
  EXPECT_FALSE(terminal.page.ShowsPhoto(2, 0, 1));
  Rows(320, 11, 240);
  photos.Finish();
  for (int y = 10; y < 250; y += 7)
    for (int x = 0; x < 320; x += 13) ASSERT_EQ(Pixel(x, y), GreyAt(x, y - 10)) << x << "," << y;
  // A repaint from the cells draws the same.
  const QImage drawn = surface.image().copy();
  renderer.RedrawAll();
  EXPECT_EQ(drawn, surface.image());
}

TEST_F(PhotoTableTest, AtTheLargerVideotexSizesThePixelsAreStretched) {
  renderer.SetVideotexSize(2);  // 12 x 15 cells
  modes.ModeChanged(terminal.page.mode());
  ASSERT_TRUE(Place(320, 240, 1, 0));
  EXPECT_EQ(photos.CellsOf(1), QRect(0, 1, 40, 24));
  Rows(320, 1, 240);
  photos.Finish();
  for (int y = 15; y < 375; y += 11)
    for (int x = 0; x < 480; x += 17)
      ASSERT_EQ(Pixel(x, y), GreyAt(x * 2 / 3, (y - 15) * 2 / 3)) << x << "," << y;
}

TEST_F(PhotoTableTest, InEightyColumnsTheCellsKeepThePictureInProportion) {
  terminal.page.SwitchMode(mode::Videotex80);
  TerminalFont font;
  font.cell = {8, 16};
  renderer.SetTerminalFont(font);
  ASSERT_EQ(renderer.cell(), (glyphs::CellSize{8, 16}));
  ASSERT_TRUE(Place(320, 240, 1, 0));
  EXPECT_EQ(photos.CellsOf(1), QRect(0, 1, 64, 24));
}

TEST_F(PhotoTableTest, ThePositionComesFromTheCursorOrTheHeader) {
  ASSERT_TRUE(Place(16, 30, 0, 3));  // row 0 becomes 1
  EXPECT_EQ(photos.CellsOf(1), QRect(3, 1, 2, 3));
  ASSERT_TRUE(Place(16, 50, -4, 28));  // counted from the bottom
  EXPECT_EQ(photos.CellsOf(2), QRect(28, 16, 2, 5));
}

TEST_F(PhotoTableTest, AFullPictureReplacesAllEarlierOnes) {
  ASSERT_TRUE(Place(16, 20, 5, 5));
  Rows(16, 1, 20);
  ASSERT_TRUE(Place(16, 20, 8, 8));
  EXPECT_EQ(photos.count(), 2);
  ASSERT_TRUE(Place(320, 240, 1, 0));
  EXPECT_EQ(photos.count(), 1);
}

TEST_F(PhotoTableTest, OverwrittenPicturesGoAtTheNextRepaint) {
  ASSERT_TRUE(Place(80, 20, 3, 2));  // 10 columns by 2 rows
  Rows(80, 1, 20);
  ASSERT_TRUE(Place(80, 20, 10, 2));
  Rows(80, 1, 20);
  // Text over every cell of the first, and over all but one of the second.
  Feed(
      "\x1f\x43\x43"
      "AAAAAAAAAA"
      "\x1f\x44\x43"
      "AAAAAAAAAA");
  Feed(
      "\x1f\x4a\x43"
      "AAAAAAAAAA"
      "\x1f\x4b\x43"
      "AAAAAAAAA");
  renderer.RedrawAll();
  EXPECT_FALSE(photos.Shows(1));
  ASSERT_TRUE(photos.Shows(2));
  // Only the untouched cell shows the picture.
  EXPECT_EQ(Pixel(11 * 8 + 3, 11 * 10 + 4), GreyAt(9 * 8 + 3, 10 + 4));
  EXPECT_NE(Pixel(2 * 8 + 3, 11 * 10 + 4), GreyAt(3, 10 + 4));
  Feed("\x0c");
  EXPECT_EQ(photos.count(), 0);
}

TEST_F(PhotoTableTest, TheLastPartialBandIsPaintedWhenThePhotoEnds) {
  ASSERT_TRUE(Place(80, 30, 4, 0));  // 25 rows sent of 30
  Rows(80, 1, 25);
  EXPECT_TRUE(terminal.page.ShowsPhoto(5, 0, 1));
  EXPECT_FALSE(terminal.page.ShowsPhoto(6, 0, 1));
  photos.Finish();
  EXPECT_TRUE(terminal.page.ShowsPhoto(6, 9, 1));
  EXPECT_EQ(Pixel(4, 6 * 10 + 4), GreyAt(4, 24));
  EXPECT_EQ(photos.receiving(), 0);
}

TEST_F(PhotoTableTest, DamagedPicturesAreNotStoredAndTheirRowsDropped) {
  std::vector<uint8_t> h = Header(80, 20);
  h[0] = 12;  // not a bitmap header
  EXPECT_FALSE(photos.Place(h.data(), h.size(), 22 * 80, 1, 0));
  h = Header(80, 20);
  EXPECT_FALSE(photos.Place(h.data(), 40, 22 * 80, 1, 0));        // no colour table
  EXPECT_FALSE(photos.Place(h.data(), h.size(), 10 * 80, 1, 0));  // the rows do not fit
  h = Header(8000, 8000);
  EXPECT_FALSE(photos.Place(h.data(), h.size(), 8002u * 8000, 1, 0));  // beyond reason
  Rows(80, 1, 20);
  EXPECT_EQ(photos.count(), 0);
  // Rows outside the picture change nothing.
  ASSERT_TRUE(Place(80, 20, 1, 0));
  std::vector<uint8_t> row(9000, 7);
  photos.PutRow(0, row.data(), 80);
  photos.PutRow(21, row.data(), 80);
  photos.PutRow(-5, row.data(), 80);
  photos.PutRow(10, row.data(), row.size());
  EXPECT_TRUE(terminal.page.ShowsPhoto(1, 0, 1));
}

TEST_F(PhotoTableTest, FourBitRowsCarryTwoPixelsABYte) {
  const std::vector<uint8_t> h = Header(16, 10, 4);
  ASSERT_TRUE(photos.Place(h.data(), h.size(), 12 * 8, 1, 0));
  std::vector<uint8_t> row(8);
  for (int i = 0; i < 8; ++i) row[i] = static_cast<uint8_t>((2 * i) << 4 | (2 * i + 1));
  for (int y = 1; y <= 10; ++y) photos.PutRow(y, row.data(), row.size());
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(x, 15), qRgb(x, x, x)) << x;
}

// Tags tell 63 pictures apart: the 64th takes the place of the oldest,
// whose cells become ordinary cells again.
TEST_F(PhotoTableTest, TheSixtyFourthPictureTakesTheOldestOnesPlace) {
  for (int i = 0; i < 63; ++i) {
    ASSERT_TRUE(Place(8, 10, 1 + i / 40, i % 40));
    Rows(8, 1, 10);
  }
  EXPECT_EQ(photos.count(), 63);
  ASSERT_TRUE(Place(8, 10, 10, 10));
  Rows(8, 1, 10);
  EXPECT_EQ(photos.count(), 63);
  EXPECT_FALSE(terminal.page.Attr(1, 0) & attr::kPhoto);
  EXPECT_TRUE(terminal.page.ShowsPhoto(10, 10, 1));
  EXPECT_TRUE(terminal.page.ShowsPhoto(1, 1, 2));
  renderer.RedrawAll();
  EXPECT_EQ(photos.count(), 63);
}

}  // namespace
}  // namespace corvil::display
