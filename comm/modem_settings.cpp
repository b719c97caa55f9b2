#include "comm/modem_settings.h"

#include <algorithm>

namespace corvil::comm {

int CorrectModemType(int stored) {
  if (stored >= modem::Direct && stored <= modem::Hayes) return stored;
  switch (stored) {
    case 117:
      return modem::Minitel2;
    case 118:
      return modem::Hayes;
    case 119:
      return modem::Direct;
    default:
      return modem::Minitel1;
  }
}

uint8_t NormalizeEndChar(int value) {
  if (value <= 0 || value % 256 == 0) return kDefaultEndChar;
  return static_cast<uint8_t>(value % 256);
}

uint8_t NormalizeWaitInit1(int value) {
  if (value < kMinWaitInit1) return kMinWaitInit1;
  return static_cast<uint8_t>(std::max(value % 256, kMinWaitInit1));
}

int ValidPulseLength(int value, int fallback) {
  return value >= kPulseMin && value <= kPulseMax ? value : fallback;
}

int ScrollPulseLength(int value, ScrollMove move, int thumb) {
  switch (move) {
    case ScrollMove::LineLeft:
    case ScrollMove::PageLeft:
      value -= 1;
      break;
    case ScrollMove::LineRight:
    case ScrollMove::PageRight:
      value += 1;
      break;
    case ScrollMove::Thumb:
      value = thumb;
      break;
    case ScrollMove::Top:
      value = kPulseMin;
      break;
    case ScrollMove::Bottom:
      value = kPulseMax;
      break;
  }
  return std::clamp(value, kPulseMin, kPulseMax);
}

}  // namespace corvil::comm
