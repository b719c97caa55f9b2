// The bytes of the Videotex line that the service sends and reads.
#pragma once

#include <cstdint>

namespace corvil::demo {

namespace vdt {
constexpr char SOH = 0x01;
constexpr char EOT = 0x04;
constexpr char BEL = 0x07;
constexpr char BS = 0x08;
constexpr char LF = 0x0A;
constexpr char FF = 0x0C;
constexpr char CR = 0x0D;
constexpr char SO = 0x0E;   // mosaic set (G1)
constexpr char SI = 0x0F;   // alphanumeric set (G0)
constexpr char CON = 0x11;  // cursor shown
constexpr char REP = 0x12;
constexpr char SEP = 0x13;
constexpr char COFF = 0x14;  // cursor hidden
constexpr char CAN = 0x18;   // erase to the end of the row
constexpr char SS2 = 0x19;   // G2: accents and symbols
constexpr char ESC = 0x1B;
constexpr char US = 0x1F;  // positioning, downloaded glyphs

// The third byte of ESC 0x39 ... (PRO1) and ESC 0x3A ... (PRO2).
constexpr char PRO1 = 0x39;
constexpr char PRO2 = 0x3A;
constexpr char kAskIdentification[] = {ESC, PRO1, 0x7B, 0};
}  // namespace vdt

// The function keys of the terminal: SEP followed by this byte.
enum class Key : char {
  Envoi = 0x41,
  Retour = 0x42,
  Repetition = 0x43,
  Guide = 0x44,
  Annulation = 0x45,
  Sommaire = 0x46,
  Correction = 0x47,
  Suite = 0x48,
  ConnexionFin = 0x49,
};

enum class Colour : uint8_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

}  // namespace corvil::demo
