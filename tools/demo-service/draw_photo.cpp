// Draws the demo service's photograph, a lighthouse on a cliff over the sea
// at sunset, as a colour PPM that the build compresses with cjpeg.
// Usage: draw_photo WIDTH HEIGHT OUT.ppm
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Pixel(double x, double y) {  // both 0..1, y downwards
  const double horizon = 0.58;
  Rgb c = Mix({40, 70, 150}, {250, 190, 120}, y / horizon);  // the sky
  const double sx = x - 0.28, sy = y - 0.42;
  const double sun = std::sqrt(sx * sx + sy * sy);
  if (sun < 0.07)
    c = {255, 240, 200};
  else
    c = Mix(c, {255, 220, 160}, 0.5 - (sun - 0.07) * 3);
  if (y > horizon) {  // the sea, with the sun's path on it
    c = Mix({70, 100, 140}, {20, 40, 80}, (y - horizon) * 2.5);
    const double wave = std::sin(y * 180 + std::sin(x * 25) * 2);
    c = Mix(c, {230, 200, 150},
            (wave > 0.6 && std::abs(x - 0.28) < 0.05 + (y - horizon)) ? 0.7 : 0.0);
    c = Mix(c, {10, 20, 40}, wave < -0.8 ? 0.3 : 0.0);
  }
  // The cliff, from the right edge, with grass on its top.
  const double cliff = 0.55 + 0.08 * std::sin(x * 9) - 0.35 * (x - 0.55);
  if (x > 0.55 && y > cliff) {
    c = Mix({90, 75, 60}, {40, 30, 25}, (y - cliff) * 3 + 0.2 * std::sin(x * 90 + y * 60));
    if (y < cliff + 0.03) c = {60, 120, 50};
  }
  // The lighthouse: a white tower with red bands, its lamp and beam.
  const double tx = 0.78, top = 0.22, base = 0.5;
  const double half = 0.025 + 0.02 * (y - top) / (base - top);
  if (y > top && y < base && std::abs(x - tx) < half) {
    c = static_cast<int>((y - top) * 40) % 3 == 0 ? Rgb{200, 40, 40} : Rgb{245, 245, 240};
    c = Mix(c, {0, 0, 0}, (x - tx + half) / (2 * half) * 0.35);
  }
  if (y > top - 0.05 && y <= top && std::abs(x - tx) < 0.03) c = {255, 250, 180};
  const double beam = (y - (top - 0.025)) + 0.12 * (x - tx);
  if (x < tx && std::abs(beam) < 0.01 * (tx - x) * 4) c = Mix(c, {255, 250, 200}, 0.5);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  std::FILE* f = std::fopen(argv[3], "wb");
  if (w <= 0 || h <= 0 || f == nullptr) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = Pixel((x + 0.5) / w, (y + 0.5) / h);
      const unsigned char px[3] = {static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0)),
                                   static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0)),
                                   static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0))};
      std::fwrite(px, 1, 3, f);
    }
  return std::fclose(f) == 0 ? 0 : 1;
}
