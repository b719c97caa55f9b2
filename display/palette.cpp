#include "display/palette.h"

namespace corvil::display {

namespace {

constexpr std::array<QRgb, 8> kVideotexColours = {
    qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

constexpr std::array<QRgb, 16> kTerminalColours = {
    qRgb(0, 0, 0),       qRgb(191, 0, 0),   qRgb(0, 191, 0),   qRgb(191, 191, 0),
    qRgb(0, 0, 191),     qRgb(191, 0, 191), qRgb(0, 191, 191), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

std::array<QRgb, 8> Greys(const std::array<int, 8>& levels) {
  std::array<QRgb, 8> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = qRgb(levels[i], levels[i], levels[i]);
  return t;
}

}  // namespace

Palette::Palette()
    : colour_table_(kVideotexColours),
      grey_table_(Greys(kFourGreyLevels)),
      terminal_table_(kTerminalColours) {}

// With a hardware palette the entries refer to the realised palette of 256
// greys, whose entry i is (i, i, i): on our surfaces the same colours as a
// true-colour display.
void Palette::SettleGrey(DisplayDepth depth) {
  grey_table_ = Greys(depth == DisplayDepth::SixteenColours ? kFourGreyLevels : kGreyLevels);
}

}  // namespace corvil::display
