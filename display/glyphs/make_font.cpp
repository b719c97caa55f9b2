// Build step: compiles the glyph masters (text sources) into CVILFONT.FON.
//   cvilfont-make OUTPUT SOURCE...
// The 8 x 10 masters must hold exactly the codes of the text faces. The
// 12 x 15 and 16 x 20 glyphs are derived from them (3/2 rule, doubling)
// unless a source gives a master of its own at that size. The mosaics are
// generated.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/glyph_font.h"
#include "display/glyph_source.h"
#include "display/mosaic.h"
#include "display/videotex_faces.h"

namespace g = corvil::glyphs;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "cvilfont-make: %s\n", message.c_str());
  return 1;
}

std::string Hex(int code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", code);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: cvilfont-make OUTPUT SOURCE...");

  std::map<std::pair<int, int>, g::GlyphSource> bySize;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) return Fail(std::string(argv[i]) + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    g::GlyphSource src;
    if (std::string err = g::ParseGlyphSource(text.str(), argv[i], src); !err.empty())
      return Fail(err);
    g::GlyphSource& into = bySize[{src.width, src.height}];
    into.width = src.width;
    into.height = src.height;
    for (auto& [code, bitmap] : src.glyphs)
      if (!into.glyphs.emplace(code, std::move(bitmap)).second)
        return Fail(std::string(argv[i]) + ": " + Hex(code) + " is also given in another source");
  }

  const g::CellSize base = g::VideotexCell(1);
  const g::GlyphSource& masters = bySize[{base.width, base.height}];
  std::string problems;
  for (uint8_t code : g::TextCodes())
    if (!masters.glyphs.count(code)) problems += " missing " + Hex(code);
  for (const auto& [size, src] : bySize)
    for (const auto& [code, bitmap] : src.glyphs)
      if (!std::binary_search(g::TextCodes().begin(), g::TextCodes().end(), code))
        problems += " unexpected " + Hex(code);
  if (!problems.empty()) return Fail("text masters:" + problems);

  std::vector<g::Strike> strikes;
  for (std::string_view face : {g::kTextFace, g::kDoubleFace})
    for (int size = 1; size <= 3; ++size) {
      const g::CellSize cell = g::VideotexCell(size);
      g::Strike s{std::string(face), cell.width, cell.height, {}};
      const auto own = bySize.find({cell.width, cell.height});
      for (const auto& [code, master] : masters.glyphs) {
        if (own != bySize.end() && own->second.glyphs.count(code))
          s.glyphs[code] = own->second.glyphs.at(code);
        else if (size == 1)
          s.glyphs[code] = master;
        else
          s.glyphs[code] = size == 2 ? g::ScaleThreeHalves(master) : g::DoubleSize(master);
      }
      strikes.push_back(std::move(s));
    }
  for (int size = 1; size <= 3; ++size) {
    const g::CellSize cell = g::VideotexCell(size);
    g::Strike s{std::string(g::kMosaicFace), cell.width, cell.height, {}};
    for (uint8_t code : g::MosaicCodes())
      s.glyphs[code] = g::MosaicGlyph(code, cell.width, cell.height);
    strikes.push_back(std::move(s));
  }

  // Written beside the target and renamed, so a failed build never leaves
  // half a file for the program to find.
  const std::vector<uint8_t> bytes = g::EncodeGlyphFont(strikes);
  const std::string out = argv[1], tmp = out + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) return Fail(tmp + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, out, ec);
  if (ec) return Fail(out + ": " + ec.message());
  return 0;
}
