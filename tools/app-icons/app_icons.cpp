// Build-time tool: writes the program icon as DIR/NxN/apps/corvil.png for
// each size N given, a multiple of 32 (a freedesktop icon theme folder).
//   corvil-app-icons DIR N...
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "resources/artwork/pictures.h"
#include "resources/ids.h"

namespace {

using corvil::artwork::Canvas;

QImage IconImage(const Canvas& c, int scale) {
  QImage image(c.width() * scale, c.height() * scale, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const uint8_t v = c.At(x / scale, y / scale);
      image.setPixel(x, y,
                     v == corvil::artwork::Transparent
                         ? 0u
                         : 0xFF000000u | corvil::artwork::kPalette[v & 0x0F]);
    }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
    return 2;
  }
  Canvas icon(32, 32, corvil::artwork::Transparent);
  if (!corvil::artwork::DrawIcon(corvil::icon::Program, icon)) {
    std::fprintf(stderr, "no drawing for the program icon\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 32 || size % 32 != 0) {
      std::fprintf(stderr, "%s: a size is a multiple of 32, not %s\n", argv[0], argv[i]);
      return 2;
    }
    const QString folder = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
    if (!QDir().mkpath(folder) || !IconImage(icon, size / 32).save(folder + "/corvil.png", "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s/corvil.png\n", argv[0], qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
