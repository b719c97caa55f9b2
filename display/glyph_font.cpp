#include "display/glyph_font.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "display/videotex_faces.h"

namespace corvil::glyphs {
namespace {

constexpr std::string_view kMagic = "CVILFONT";
constexpr int kVersion = 1;
constexpr size_t kHeaderSize = 12;
constexpr size_t kCrcSize = 4;
// Far above any real glyph source (a few tens of KiB): a file this large is
// not one, and is not read into memory.
constexpr uintmax_t kMaxFileSize = 4u << 20;

}  // namespace

uint32_t GlyphFontChecksum(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

int RowBytes(int width) { return (width + 7) / 8; }

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

// Bounds-checked reading; every read past the end fails.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  bool Byte(int& v) {
    if (pos_ + 1 > bytes_.size()) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool Word(int& v) {
    if (pos_ + 2 > bytes_.size()) return false;
    v = bytes_[pos_] | bytes_[pos_ + 1] << 8;
    pos_ += 2;
    return true;
  }
  bool Take(size_t n, std::span<const uint8_t>& out) {
    if (n > bytes_.size() - pos_) return false;
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

FontStatus Fail(FontError e, std::string detail) { return {e, std::move(detail)}; }

}  // namespace

std::vector<uint8_t> EncodeGlyphFont(const std::vector<Strike>& strikes) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  Put16(out, kVersion);
  Put16(out, static_cast<unsigned>(strikes.size()));
  for (const Strike& s : strikes) {
    out.push_back(static_cast<uint8_t>(s.face.size()));
    out.insert(out.end(), s.face.begin(), s.face.end());
    out.push_back(static_cast<uint8_t>(s.width));
    out.push_back(static_cast<uint8_t>(s.height));
    Put16(out, static_cast<unsigned>(s.glyphs.size()));
    for (const auto& [code, g] : s.glyphs) {
      out.push_back(code);
      for (int y = 0; y < s.height; ++y)
        for (int b = 0; b < RowBytes(s.width); ++b)
          out.push_back(static_cast<uint8_t>(g.rows[y] >> (24 - 8 * b)));
    }
  }
  const uint32_t crc = GlyphFontChecksum(out);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return out;
}

FontStatus GlyphFont::Load(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return Fail(FontError::Missing, path + ": no such file");
  if (!std::filesystem::is_regular_file(status))
    return Fail(FontError::Unreadable, path + ": not a regular file");
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(FontError::Unreadable, path + ": " + ec.message());
  if (size > kMaxFileSize)
    return Fail(FontError::NotAFont, path + ": far too large for a glyph source");

  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(FontError::Unreadable, path + ": cannot be opened for reading");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(FontError::Unreadable, path + ": read error");

  FontStatus st = Parse(bytes);
  if (!st.ok()) st.detail = path + ": " + st.detail;
  return st;
}

FontStatus GlyphFont::Parse(std::span<const uint8_t> bytes) {
  const size_t head = std::min(bytes.size(), kMagic.size());
  if (!std::equal(bytes.begin(), bytes.begin() + head, kMagic.begin()))
    return Fail(FontError::NotAFont, "not a glyph source (no CVILFONT signature)");
  if (bytes.size() < kHeaderSize + kCrcSize) return Fail(FontError::Damaged, "truncated header");
  const int version = bytes[8] | bytes[9] << 8;
  if (version != kVersion)
    return Fail(FontError::NotAFont, "format version " + std::to_string(version) + ", expected 1");
  const auto body = bytes.first(bytes.size() - kCrcSize);
  const auto tail = bytes.last(kCrcSize);
  const uint32_t stored = tail[0] | tail[1] << 8 | tail[2] << 16 | uint32_t(tail[3]) << 24;
  if (GlyphFontChecksum(body) != stored)
    return Fail(FontError::Damaged, "checksum mismatch (truncated or altered)");

  Reader r(body.subspan(kHeaderSize));
  const int count = bytes[10] | bytes[11] << 8;
  std::vector<Strike> strikes;
  for (int i = 0; i < count; ++i) {
    const std::string where = "strike " + std::to_string(i + 1) + " of " + std::to_string(count);
    Strike s;
    int len = 0, glyphs = 0;
    std::span<const uint8_t> name;
    if (!r.Byte(len) || len < 1 || len > 31 || !r.Take(len, name))
      return Fail(FontError::Damaged, where + ": bad face name");
    s.face.assign(name.begin(), name.end());
    for (char ch : s.face)
      if (ch < 0x20 || ch > 0x7E) return Fail(FontError::Damaged, where + ": bad face name");
    if (!r.Byte(s.width) || !r.Byte(s.height) || GlyphBitmap(s.width, s.height).empty())
      return Fail(FontError::Damaged, where + ": bad cell size");
    const std::string what = where + " (" + s.face + " " + std::to_string(s.width) + " x " +
                             std::to_string(s.height) + ")";
    for (const Strike& o : strikes)
      if (o.face == s.face && o.width == s.width && o.height == s.height)
        return Fail(FontError::Damaged, what + ": the face has this size twice");
    if (!r.Word(glyphs) || glyphs > 256)
      return Fail(FontError::Damaged, what + ": bad glyph count");
    const size_t rowBytes = RowBytes(s.width);
    for (int k = 0; k < glyphs; ++k) {
      int code = 0;
      std::span<const uint8_t> data;
      if (!r.Byte(code) || !r.Take(rowBytes * s.height, data))
        return Fail(FontError::Damaged, what + ": truncated");
      if (s.glyphs.count(static_cast<uint8_t>(code)))
        return Fail(FontError::Damaged, what + ": code " + std::to_string(code) + " twice");
      GlyphBitmap g(s.width, s.height);
      // Bits right of the cell width are ignored, whatever they hold.
      const uint32_t mask = s.width == 32 ? ~0u : ~(~0u >> s.width);
      for (int y = 0; y < s.height; ++y) {
        uint32_t row = 0;
        for (size_t b = 0; b < rowBytes; ++b)
          row |= uint32_t(data[y * rowBytes + b]) << (24 - 8 * b);
        g.rows[y] = row & mask;
      }
      s.glyphs.emplace(static_cast<uint8_t>(code), std::move(g));
    }
    strikes.push_back(std::move(s));
  }
  if (!r.AtEnd()) return Fail(FontError::Damaged, "bytes left after the last strike");

  strikes_ = std::move(strikes);
  BuildFormTables();
  return {};
}

const GlyphBitmap* GlyphFont::Stored(std::string_view face, uint8_t code, int width,
                                     int height) const {
  for (const Strike& s : strikes_) {
    if (s.face != face || s.width != width || s.height != height) continue;
    const auto it = s.glyphs.find(code);
    return it == s.glyphs.end() ? nullptr : &it->second;
  }
  return nullptr;
}

void GlyphFont::BuildFormTables() {
  for (int form = 0; form < 5; ++form)
    for (int size = 1; size <= 3; ++size) {
      auto& table = forms_[form][size - 1];
      table.assign(256, GlyphBitmap());
      lit_[form][size - 1].reset();
      const CellSize cell = VideotexCell(size);
      for (int code = 0; code < 256; ++code) {
        const GlyphBitmap* g =
            Stored(FaceOfForm(form), static_cast<uint8_t>(code), cell.width, cell.height);
        if (!g) continue;
        switch (form) {
          case kDoubleWidth:
            table[code] = DoubleWidth(*g);
            break;
          case kDoubleHeight:
            table[code] = DoubleHeight(*g);
            break;
          case kDoubleSize:
            table[code] = DoubleSize(*g);
            break;
          default:
            table[code] = *g;
            break;
        }
        lit_[form][size - 1][code] = g->LitCount() > 0;
      }
      // Packed only when every glyph has the form's size, as the doubling
      // gives them; otherwise each is drawn from its own bitmap.
      Pack& pack = packed_[form][size - 1];
      const CellSize fs = FormGlyphSize(form, size);
      pack = Pack{};
      bool uniform = true;
      for (const GlyphBitmap& g : table)
        uniform &= g.empty() || (g.width == fs.width && g.height == fs.height);
      if (!uniform) continue;
      pack.width = fs.width, pack.height = fs.height;
      pack.rows.assign(static_cast<size_t>(256) * fs.height, 0);
      for (int code = 0; code < 256; ++code) {
        if (table[code].empty()) continue;
        pack.present[code] = true;
        std::copy(table[code].rows.begin(), table[code].rows.begin() + fs.height,
                  pack.rows.begin() + static_cast<ptrdiff_t>(code) * fs.height);
      }
    }
  ++generation_;
}

}  // namespace corvil::glyphs
