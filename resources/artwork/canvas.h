// A 16-colour drawing surface for the build-time artwork: filled shapes,
// lines, ordered dithering and a small pixel font, on palette indices.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvil::artwork {

// The customary 16-colour PC palette, in its usual order.
enum Colour : uint8_t {
  Black,
  DarkRed,
  DarkGreen,
  Olive,
  Navy,
  Purple,
  Teal,
  Silver,
  Grey,
  Red,
  Green,
  Yellow,
  Blue,
  Magenta,
  Cyan,
  White,
  Transparent = 0xFF,  // icons only: left out of the image, set in the mask
};
extern const uint32_t kPalette[16];  // 0x00RRGGBB

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill);

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t At(int x, int y) const { return pixels_[y * width_ + x]; }
  void Set(int x, int y, uint8_t c);

  void FillRect(int x0, int y0, int x1, int y1, uint8_t c);  // inclusive corners
  void FrameRect(int x0, int y0, int x1, int y1, uint8_t c);
  void FillEllipse(int cx, int cy, int rx, int ry, uint8_t c);
  void Line(int x0, int y0, int x1, int y1, uint8_t c);
  // A convex polygon, filled.
  void FillPolygon(const int* xy, int points, uint8_t c);
  // Between colours a and b: level 0 is all a, 16 is all b (4 x 4 Bayer).
  void DitherRect(int x0, int y0, int x1, int y1, uint8_t a, uint8_t b, int level);

  // Text of the pixel font, each font pixel drawn as a scale x scale block
  // less `gap` pixels (a mosaic look). Returns the width drawn.
  int Text(int x, int y, std::string_view utf8, int scale, int gap, uint8_t c);
  static int TextWidth(std::string_view utf8, int scale);
  static constexpr int kGlyphHeight = 7;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace corvil::artwork
