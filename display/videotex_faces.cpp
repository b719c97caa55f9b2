#include "display/videotex_faces.h"

#include <algorithm>

namespace corvil::glyphs {

int ClampFontSize(int fontSize) { return std::clamp(fontSize, 1, 3); }

CellSize VideotexCell(int fontSize) {
  switch (ClampFontSize(fontSize)) {
    case 1:
      return {8, 10};
    case 2:
      return {12, 15};
    default:
      return {16, 20};
  }
}

std::string_view FaceOfForm(int form) {
  switch (form) {
    case kNormal:
      return kTextFace;
    case kDoubleWidth:
    case kDoubleHeight:
    case kDoubleSize:
      return kDoubleFace;
    case kMosaic:
      return kMosaicFace;
    default:
      return {};
  }
}

CellSize FormGlyphSize(int form, int fontSize) {
  CellSize c = VideotexCell(fontSize);
  if (form == kDoubleWidth || form == kDoubleSize) c.width *= 2;
  if (form == kDoubleHeight || form == kDoubleSize) c.height *= 2;
  return c;
}

const std::vector<uint8_t>& TextCodes() {
  static const std::vector<uint8_t> codes = [] {
    std::vector<uint8_t> v;
    for (int c = 0x20; c <= 0x7F; ++c) v.push_back(static_cast<uint8_t>(c));
    // Symbols and arrows of G2.
    for (uint8_t c :
         {0x81, 0x82, 0x83, 0x84, 0x8C, 0x9C, 0xA3, 0xA7, 0xB0, 0xB1, 0xBC, 0xBD, 0xBE, 0xDF, 0xF7})
      v.push_back(c);
    // Accented letters: grave, acute, circumflex, diaeresis of AEIOU and
    // aeiou, and the two cedillas.
    for (uint8_t c :
         {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9, 0xC1, 0xC9, 0xCD, 0xD3,
          0xDA, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE,
          0xF4, 0xFB, 0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xC7, 0xE7})
      v.push_back(c);
    std::sort(v.begin(), v.end());
    return v;
  }();
  return codes;
}

const std::vector<uint8_t>& MosaicCodes() {
  static const std::vector<uint8_t> codes = [] {
    std::vector<uint8_t> v;
    for (int c = 0x20; c <= 0x7F; ++c) v.push_back(static_cast<uint8_t>(c));
    for (int c = 0xA0; c <= 0xFF; ++c) v.push_back(static_cast<uint8_t>(c));
    return v;
  }();
  return codes;
}

}  // namespace corvil::glyphs
