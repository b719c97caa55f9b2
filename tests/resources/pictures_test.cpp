// The splash pictures and the icons: sizes, 16 colours, real drawings, and
// the three splash sizes showing the same picture.
#include <array>
#include <cmath>
#include <set>

#include "resources/ids.h"
#include "tests/resources/french_set.h"

namespace corvil::testing {
namespace {

using PicturesTest = FrenchSet;

std::array<double, 16> Histogram(const res::Bitmap& b) {
  std::array<double, 16> h{};
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) h[res::PixelIndex(b, x, y)] += 1;
  for (double& v : h) v /= static_cast<double>(b.width) * b.height;
  return h;
}

TEST_F(PicturesTest, SplashExistsAtThreeSizesOfTheSamePicture) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{bitmap::SplashSmall, 300, 220},
                        {bitmap::SplashMedium, 450, 325},
                        {bitmap::SplashLarge, 620, 448}};
  std::array<double, 16> first{};
  for (const Case& c : cases) {
    const res::Bitmap* b = lib().LoadBitmap(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->width, c.width) << c.name;
    EXPECT_EQ(b->height, c.height) << c.name;
    EXPECT_EQ(b->stride, (c.width + 1) / 2) << c.name;
    EXPECT_EQ(b->colour_count, 16) << c.name;
    const auto h = Histogram(*b);
    int used = 0;
    for (double v : h) used += v > 0.001;
    EXPECT_GE(used, 10) << c.name << " looks blank";
    if (c.width == 300) {
      first = h;
      continue;
    }
    double distance = 0;
    for (int i = 0; i < 16; ++i) distance += std::fabs(h[i] - first[i]);
    EXPECT_LT(distance, 0.15) << c.name << " differs from the small picture";
  }
  EXPECT_EQ(lib().LoadBitmap("SABREL4"), nullptr);
}

TEST_F(PicturesTest, IconsAreDrawnWithMasksAndTheirMonochromeImages) {
  struct Case {
    int id;
    bool monochrome;
  };
  const Case cases[] = {{icon::AboutLeft, false}, {icon::Program, true}, {icon::AboutRight, false},
                        {icon::Directory, true},  {icon::File, true},    {icon::Archive, true},
                        {icon::Text, true}};
  EXPECT_EQ(lib().table().icon_count, std::size(cases));
  for (const Case& c : cases) {
    const res::Icon* i = lib().LoadIcon(c.id);
    ASSERT_NE(i, nullptr) << c.id;
    EXPECT_EQ(i->image.width, 32);
    EXPECT_EQ(i->image.height, 32);
    EXPECT_EQ(i->image.colour_count, 16);
    ASSERT_NE(i->mask, nullptr);
    EXPECT_EQ(i->monochrome != nullptr, c.monochrome) << c.id;
    int opaque = 0;
    std::set<int> colours;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (!res::IconBit(i->mask, x, y)) ++opaque, colours.insert(res::PixelIndex(i->image, x, y));
    EXPECT_GT(opaque, 200) << c.id;
    EXPECT_LT(opaque, 32 * 32) << c.id << " has no transparent pixel";
    EXPECT_GE(colours.size(), 3u) << c.id;
    if (i->monochrome) {
      int white = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) white += res::IconBit(i->monochrome, x, y);
      EXPECT_GT(white, 0) << c.id;
      EXPECT_LT(white, opaque) << c.id;
    }
  }
  EXPECT_EQ(lib().LoadIcon(246), nullptr);
}

}  // namespace
}  // namespace corvil::testing
