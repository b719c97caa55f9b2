// The colour tables: the Videotex colours, their grey rendering and the 16
// colours of the 80-column terminal modes.
#pragma once

#include <QRgb>

#include <array>

namespace corvil::display {

// What the display offers, settled once at start-up: the grey table follows it.
enum class DisplayDepth {
  HardwarePalette,  // a logical palette of 256 greys is realised
  TrueColour,       // more than 16 colours
  SixteenColours,   // 16 colours or fewer
};

// The grey level of each Videotex colour: black, blue, red, magenta, green,
// cyan, yellow, white in order of brightness.
inline constexpr std::array<int, 8> kGreyLevels = {0, 128, 175, 230, 102, 153, 204, 255};
// The grey table kept on a display of 16 colours or fewer.
inline constexpr std::array<int, 8> kFourGreyLevels = {0, 128, 192, 255, 128, 128, 192, 255};

class Palette {
 public:
  Palette();

  // Settles the grey table for the display.
  void SettleGrey(DisplayDepth depth);
  // Makes the grey table (true) or the colour table (false) the active
  // Videotex table.
  void SetGrey(bool grey) { grey_ = grey; }
  bool grey() const { return grey_; }

  // Any index is accepted: the Videotex table is indexed modulo 8 and the
  // terminal table modulo 16, so a damaged attribute word reads no further.
  QRgb Videotex(int index) const { return (grey_ ? grey_table_ : colour_table_)[index & 7]; }
  QRgb Terminal(int index) const { return terminal_table_[index & 15]; }
  // The terminal table with the PC's brown (170, 85, 0) for colour 3, as
  // ANSI art expects it.
  QRgb TerminalPc(int index) const {
    return (index & 15) == 3 ? qRgb(170, 85, 0) : Terminal(index);
  }

  // Colour 0 of the Videotex table: black in both tables; the fill of every
  // strip that a scroll uncovers.
  QRgb Black() const { return Videotex(0); }

 private:
  bool grey_ = false;
  std::array<QRgb, 8> colour_table_;
  std::array<QRgb, 8> grey_table_;
  std::array<QRgb, 16> terminal_table_;
};

}  // namespace corvil::display
