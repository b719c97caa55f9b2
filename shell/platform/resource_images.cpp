#include "shell/platform/resource_images.h"

namespace corvil::platform {

QImage BitmapImage(const res::Bitmap& b) {
  QImage img(b.width, b.height, QImage::Format_RGB32);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t i = res::PixelIndex(b, x, y);
      img.setPixel(x, y, 0xFF000000u | (i < b.colour_count ? b.palette[i] : 0u));
    }
  return img;
}

QImage IconImage(const res::Icon& icon) {
  QImage img = BitmapImage(icon.image).convertToFormat(QImage::Format_ARGB32);
  if (icon.mask != nullptr)
    for (int y = 0; y < img.height() && y < 32; ++y)
      for (int x = 0; x < img.width() && x < 32; ++x)
        if (res::IconBit(icon.mask, x, y)) img.setPixel(x, y, 0x00000000u);
  return img;
}

}  // namespace corvil::platform
