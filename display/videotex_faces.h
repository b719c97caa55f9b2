// The Videotex faces of the glyph source: their names, the three cell sizes
// of the 40-column mode, which face and doubling draws each character form,
// and the codes each face must hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvil::glyphs {

inline constexpr std::string_view kTextFace = "Corvil_VDTX";     // form 0
inline constexpr std::string_view kDoubleFace = "Corvil1_VDTX";  // forms 1-3
inline constexpr std::string_view kMosaicFace = "Corvil_MOSC";   // form 4

inline constexpr std::string_view kGlyphFontFile = "CVILFONT.FON";

// Character forms, as in bits 4-6 of the attribute word.
enum Form : int {
  kNormal = 0,
  kDoubleWidth = 1,
  kDoubleHeight = 2,
  kDoubleSize = 3,
  kMosaic = 4,
};

struct CellSize {
  int width;
  int height;
  bool operator==(const CellSize&) const = default;
};

// The setting FontSize as a size index 1..3: 0 or less is 1, above 3 is 3.
int ClampFontSize(int fontSize);
// 8 x 10, 12 x 15 or 16 x 20.
CellSize VideotexCell(int fontSize);

// The face that draws a form, and the size of its glyphs (the cell doubled
// across, down or both); an unknown form has an empty face name.
std::string_view FaceOfForm(int form);
CellSize FormGlyphSize(int form, int fontSize);

// The codes the decoder stores for alphanumeric cells: G0 0x20-0x7E, the
// accented letters and symbols of G2 as Windows-1252 codes, the arrows
// 0x81-0x84; and DEL, 0x7F, which the decoder writes as any byte of 0x20-0xFE
// and a Videotex terminal shows as a full block. Ascending.
const std::vector<uint8_t>& TextCodes();

// The mosaic codes: 0x20-0x7F contiguous (0x40-0x5F as 0x60-0x7F) and the
// same | 0x80 disjoint. Ascending.
const std::vector<uint8_t>& MosaicCodes();

}  // namespace corvil::glyphs
