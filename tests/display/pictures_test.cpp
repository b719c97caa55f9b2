// The pictures shown instead of the page: the splash chosen by the client
// height, the minimised picture, and the hooks of the photographs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/photo_layer.h"
#include "display/splash.h"
#include "tests/display/render_fixture.h"

namespace corvil::display {
namespace {

using namespace testing_support;

class Pictures : public PictureSource {
 public:
  QImage Bitmap(std::string_view name) const override {
    asked.emplace_back(name);
    const QSize size = name == "SABREL1"   ? QSize(300, 220)
                       : name == "SABREL2" ? QSize(450, 325)
                                           : QSize(620, 448);
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    return image;
  }
  QImage Icon(int) const override {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(200, 0, 0));
    return image;
  }
  mutable std::vector<std::string> asked;
};

TEST(Splash, ChosenByClientHeight) {
  struct Case {
    int height;
    const char* name;
  } cases[] = {{250, "SABREL1"}, {324, "SABREL1"}, {325, "SABREL2"}, {330, "SABREL2"},
               {447, "SABREL2"}, {448, "SABREL3"}, {500, "SABREL3"}};
  for (const Case& c : cases) EXPECT_STREQ(SplashNameForHeight(c.height), c.name) << c.height;
}

// Centred on white when narrower than the client area, loaded once until
// dropped; the splash hides the page and the caret.
TEST(Splash, DrawnCentredAndKeptUntilDropped) {
  Pictures pictures;
  FakePage page;
  Surface surface;
  Renderer renderer(page, BuildGlyphs(), surface);
  renderer.SetPictures(&pictures);
  renderer.SetVideotexSize(2);  // 480 x 375: SABREL2
  renderer.FitSurface();
  ASSERT_EQ(pictures.asked, std::vector<std::string>{"SABREL2"});
  EXPECT_EQ(surface.Pixel(0, 0) | 0xFF000000, kWhite);
  EXPECT_EQ(surface.Pixel(15, 25) | 0xFF000000, qRgb(10, 20, 30));  // (480-450)/2, (375-325)/2
  EXPECT_EQ(surface.Pixel(14, 25) | 0xFF000000, kWhite);
  renderer.SetVideotexSize(3);
  renderer.FitSurface();
  EXPECT_EQ(pictures.asked.size(), 1u);  // the same bitmap, now centred in 640 x 500

  page.SetCursor(1, 0, true);
  renderer.FocusGained();
  EXPECT_FALSE(renderer.caret().shown);
  page.Set(1, 0, 0x7F, Word(terminal::kFormMosaic, 7, 0));
  renderer.DrawCell(1, 0);  // not over the splash
  EXPECT_EQ(surface.Pixel(1, 21) | 0xFF000000, kWhite);
  renderer.DropSplash();
  EXPECT_EQ(surface.Pixel(1, 21) | 0xFF000000, kWhite);  // now the page's white block
  EXPECT_EQ(surface.Pixel(1, 45) | 0xFF000000, kBlack);
  EXPECT_TRUE(renderer.caret().shown);
}

TEST(Minimised, IconOrTransferProgress) {
  Pictures pictures;
  Surface surface(QSize(64, 64));
  DrawMinimised(surface, pictures.Icon(241), "", {});
  EXPECT_EQ(surface.Pixel(32, 32) | 0xFF000000, qRgb(200, 0, 0));
  EXPECT_EQ(surface.Pixel(2, 2) | 0xFF000000, kBlack);

  MinimisedStyle style;
  style.frame = qRgb(0, 0, 255);
  style.window = qRgb(255, 255, 255);
  DrawMinimised(surface, pictures.Icon(241), "12 Ko", style);
  EXPECT_EQ(surface.Pixel(0, 0) | 0xFF000000, kBlue);
  EXPECT_EQ(surface.Pixel(1, 1) | 0xFF000000, kWhite);
}

// Photographs are drawn by their layer before the page; the cells they
// cover are left to them, and a tag without a photograph draws the cell.
class OnePhoto : public PhotoLayer {
 public:
  void DropStale() override { ++drops; }
  void Draw(Surface& surface, const QRect& pixels, glyphs::CellSize cell, int) override {
    surface.Fill(QRect(0, cell.height, 4 * cell.width, cell.height) & pixels, qRgb(1, 2, 3));
  }
  bool Shows(int number) const override { return number == 1; }
  int drops = 0;
};

TEST_F(RenderTest, PhotoCellsAreLeftToThePhotograph) {
  OnePhoto photo;
  renderer.SetPhotoLayer(&photo);
  const uint32_t tag1 = attr::kPhoto | 1u << attr::kPhotoNumberShift;
  const uint32_t tag2 = attr::kPhoto | 2u << attr::kPhotoNumberShift;
  for (int c = 0; c < 4; ++c)
    page.Set(1, c, 'X', Word(0, 7, 0, tag1 | c << attr::kPhotoColumnShift));
  for (int c = 4; c < 8; ++c) page.Set(1, c, ' ', Word(0, 7, 4, tag2));  // no such photograph
  RepaintAll();
  EXPECT_EQ(photo.drops, 1);
  EXPECT_EQ(surface.Pixel(3, 13) | 0xFF000000, qRgb(1, 2, 3));
  EXPECT_EQ(surface.Pixel(35, 13) | 0xFF000000, kBlue);
}

}  // namespace
}  // namespace corvil::display
