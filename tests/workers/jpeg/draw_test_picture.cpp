// Draws the picture the photograph tests are made of: a colour PPM of the
// given size with gradients, discs and stripes, so that its JPEG has detail
// in every band. Usage: draw_test_picture WIDTH HEIGHT OUT.ppm
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  std::FILE* f = std::fopen(argv[3], "wb");
  if (w <= 0 || h <= 0 || f == nullptr) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = x * 255 / w, g = y * 255 / h, b = ((x / 16 + y / 12) % 2) * 180;
      const double dx = x - w * 0.3, dy = y - h * 0.4;
      if (dx * dx + dy * dy < (w * 0.15) * (w * 0.15)) r = 250, g = 240, b = 40;
      const double ex = x - w * 0.7, ey = y - h * 0.65;
      if (ex * ex + ey * ey < (h * 0.2) * (h * 0.2)) r = 20, g = 30, b = 200;
      if (y % 40 < 3) r = g = b = 255;
      const unsigned char px[3] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                   static_cast<unsigned char>(b)};
      std::fwrite(px, 1, 3, f);
    }
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
