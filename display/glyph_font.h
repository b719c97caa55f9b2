// CVILFONT.FON, the glyph source beside the program, and its reader.
//
// File layout (integers little-endian):
//   offset 0   8 bytes  "CVILFONT"
//          8   2        format version: 1
//          10  2        number of strikes
//          12           the strikes, one after the other:
//                         1 byte   length L of the face name (1-31)
//                         L bytes  face name, ASCII
//                         1 byte   cell width W (1-32)
//                         1 byte   cell height H (1-64)
//                         2        number of glyphs G
//                         G times: 1 byte code, then H rows of (W + 7) / 8
//                                  bytes, top row first, the most significant
//                                  bit of a row's first byte its leftmost pixel
//   last 4 bytes        CRC-32 (the IEEE polynomial, as zlib and PNG use) of
//                       every byte before it
// A face has at most one strike per cell size and a strike each code once.
// The strikes of Corvil1_VDTX hold the glyphs of the doubled forms at the
// single cell size; the reader doubles their pixels for double width, height
// and size. Nothing else is implied: a code without a glyph is simply absent.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/glyph_bitmap.h"

namespace corvil::glyphs {

struct Strike {
  std::string face;
  int width = 0;
  int height = 0;
  std::map<uint8_t, GlyphBitmap> glyphs;
};

enum class FontError {
  None,
  Missing,     // no file at that path
  Unreadable,  // it exists but cannot be read (a directory, no permission)
  NotAFont,    // not this format (wrong signature or version)
  Damaged,     // truncated, checksum wrong, or inconsistent
};

struct FontStatus {
  FontError error = FontError::None;
  std::string detail;  // English, for the log: path and what is wrong
  bool ok() const { return error == FontError::None; }
};

// The checksum of the format (CRC-32, IEEE polynomial).
uint32_t GlyphFontChecksum(std::span<const uint8_t> bytes);

// The bytes of a glyph source holding these strikes (none may be
// inconsistent: the writer is the build step, which checks its input).
std::vector<uint8_t> EncodeGlyphFont(const std::vector<Strike>& strikes);

class GlyphFont {
 public:
  // Reads the file at `path`. On failure the font is left as it was.
  FontStatus Load(const std::string& path);
  FontStatus Parse(std::span<const uint8_t> bytes);

  bool empty() const { return strikes_.empty(); }
  const std::vector<Strike>& strikes() const { return strikes_; }

  // The stored glyph of `face` at cell size width x height, or nullptr.
  const GlyphBitmap* Stored(std::string_view face, uint8_t code, int width, int height) const;

  // What a cell of character form `form` (0-4, bits 4-6 of the attribute
  // word) shows for `code` at FontSize `fontSize`: FormGlyphSize(form,
  // fontSize) pixels, doubled forms already doubled. nullptr when the font
  // has no such glyph.
  const GlyphBitmap* ForForm(int form, uint8_t code, int fontSize) const {
    if (form < 0 || form > 4 || strikes_.empty()) return nullptr;
    const GlyphBitmap& g = forms_[form][ClampedSizeIndex(fontSize)][code];
    return g.empty() ? nullptr : &g;
  }
  // Whether that glyph exists and has a lit pixel: over a filled background
  // a blank glyph (the space, the empty mosaic) has nothing to draw.
  bool HasLitPixels(int form, uint8_t code, int fontSize) const {
    return form >= 0 && form <= 4 && lit_[form][ClampedSizeIndex(fontSize)][code];
  }

  // The glyphs of one form at one size packed for drawing: `height` rows of
  // each code one after the other (code * height), blank where the font has
  // no glyph. `rows` is nullptr for an empty font.
  struct PackedForm {
    const uint32_t* rows = nullptr;
    int width = 0, height = 0;
    const std::bitset<256>* present = nullptr;
    const std::bitset<256>* lit = nullptr;
  };
  PackedForm Packed(int form, int fontSize) const {
    if (form < 0 || form > 4 || strikes_.empty()) return {};
    const int s = ClampedSizeIndex(fontSize);
    const Pack& p = packed_[form][s];
    return {p.rows.empty() ? nullptr : p.rows.data(), p.width, p.height, &p.present,
            &lit_[form][s]};
  }
  // Changes whenever the tables are built again: what was read of them
  // before is stale.
  int generation() const { return generation_; }

 private:
  void BuildFormTables();
  static int ClampedSizeIndex(int fontSize) { return fontSize <= 1 ? 0 : fontSize >= 3 ? 2 : 1; }

  std::vector<Strike> strikes_;
  // [form][fontSize - 1][code]; an empty bitmap where there is no glyph.
  std::vector<GlyphBitmap> forms_[5][3];
  std::bitset<256> lit_[5][3];
  struct Pack {
    std::vector<uint32_t> rows;
    int width = 0, height = 0;
    std::bitset<256> present;
  };
  Pack packed_[5][3];
  int generation_ = 0;
};

}  // namespace corvil::glyphs
