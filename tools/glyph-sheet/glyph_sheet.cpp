// Writes a PNG contact sheet of the Videotex glyphs, to look at them:
//   glyph-sheet FONT OUTPUT.png [SCALE [SIZE]]
// (SIZE 1, 2 or 3 draws that size only; every size by default.)
// For each size: the text face in its four forms and the mosaics on a grid
// (a grey line between cells, a missing glyph red), runs of mosaics side by
// side (contiguous blocks must join, disjoint ones stand apart), and lines of
// sample text.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/glyph_font.h"
#include "display/videotex_faces.h"

namespace g = corvil::glyphs;

namespace {

constexpr QRgb kGrid = 0xFF505050;

class Sheet {
 public:
  Sheet(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(QColor(24, 24, 24));
  }
  void Draw(const g::GlyphBitmap& b, int x0, int y0, QRgb fg, QRgb bg) {
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (image_.valid(x0 + x, y0 + y)) image_.setPixel(x0 + x, y0 + y, b.At(x, y) ? fg : bg);
  }
  void Fill(int x0, int y0, int w, int h, QRgb c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (image_.valid(x, y)) image_.setPixel(x, y, c);
  }
  QImage& image() { return image_; }

 private:
  QImage image_;
};

// One pass lays the sheet out and measures it; the second draws.
class Layout {
 public:
  Layout(const g::GlyphFont& font, Sheet* sheet) : font_(font), sheet_(sheet) {}

  void Text(const std::string& bytes, int form, int size, QRgb fg, QRgb bg) {
    const g::CellSize c = g::FormGlyphSize(form, size);
    int x = kMargin;
    for (unsigned char code : bytes) {
      if (const g::GlyphBitmap* b = font_.ForForm(form, code, size); b && sheet_)
        sheet_->Draw(*b, x, y_, fg, bg);
      x += c.width;
    }
    Row(x, c.height + 4);
  }

  void Grid(const std::vector<uint8_t>& codes, int form, int size, int perRow, bool gridLines) {
    const g::CellSize c = g::FormGlyphSize(form, size);
    const int pitchX = c.width + (gridLines ? 1 : 0), pitchY = c.height + (gridLines ? 1 : 0);
    const int rows = (static_cast<int>(codes.size()) + perRow - 1) / perRow;
    if (sheet_ && gridLines)
      sheet_->Fill(kMargin - 1, y_ - 1, perRow * pitchX + 1, rows * pitchY + 1, kGrid);
    for (size_t i = 0; i < codes.size(); ++i) {
      const int x = kMargin + static_cast<int>(i % perRow) * pitchX;
      const int y = y_ + static_cast<int>(i / perRow) * pitchY;
      if (const g::GlyphBitmap* b = font_.ForForm(form, codes[i], size); b && sheet_)
        sheet_->Draw(*b, x, y, 0xFFFFFFFF, 0xFF000000);
      else if (sheet_)
        sheet_->Fill(x, y, c.width, c.height, 0xFFFF0000);  // a missing glyph shows red
    }
    Row(kMargin + perRow * pitchX, rows * pitchY + 6);
  }

  void Gap(int h) { y_ += h; }
  int width() const { return width_; }
  int height() const { return y_ + kMargin; }

 private:
  static constexpr int kMargin = 8;
  void Row(int right, int h) {
    width_ = std::max(width_, right + kMargin);
    y_ += h;
  }
  const g::GlyphFont& font_;
  Sheet* sheet_;
  int y_ = kMargin;
  int width_ = 0;
};

void Compose(Layout& l, int only) {
  const std::vector<std::string> samples = {
      "ANNUAIRE \xC9LECTRONIQUE  tapez le N\xB0 choisi : 0 .puis \x83 ENVOI",
      "The quick brown fox jumps over the lazy dog. 0123456789",
      "\xE0\xE2\xE4 \xE9\xE8\xEA\xEB \xEE\xEF \xF4\xF6 \xF9\xFB\xFC \xE7 \x9C\xDF "
      "\xC0\xC9\xC8\xCA\xCB\xCE\xD4\xD9\xDB\xC7 \x8C",
      "\xA3\xA7\xB0\xB1\xF7\xBC\xBD\xBE \x81\x82\x83\x84 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\x7F",
      "jeu p\xE2tisserie qui gypse (Hello, World!) [x] {y} 3.14 \xE9t\xE9 No\xEBl",
  };
  std::vector<uint8_t> mosaics;
  for (uint8_t c : g::MosaicCodes()) mosaics.push_back(c);
  for (int size = 1; size <= 3; ++size) {
    if (only && size != only) continue;
    l.Text("TAILLE " + std::to_string(size), g::kDoubleHeight, size, 0xFFFFFF00, 0xFF000000);
    for (int form = g::kNormal; form <= g::kDoubleSize; ++form)
      l.Grid(g::TextCodes(), form, size, form == g::kNormal || form == g::kDoubleHeight ? 32 : 16,
             true);
    l.Grid(mosaics, g::kMosaic, size, 32, true);
    // Side by side: contiguous blocks must join across cells, disjoint ones not.
    for (const char* run :
         {"\x7F\x7F\x7F\x7F\x7F\x7F \xFF\xFF\xFF\xFF\xFF\xFF \x35\x35\x35\x6A\x6A\x6A",
          "\x7F\x7F\x7F\x7F\x7F\x7F \xFF\xFF\xFF\xFF\xFF\xFF \xB5\xB5\xB5\xEA\xEA\xEA"})
      l.Text(run, g::kMosaic, size, 0xFF00FFFF, 0xFF0000FF);
    for (const std::string& s : samples) l.Text(s, g::kNormal, size, 0xFF00FF00, 0xFF000000);
    l.Text("MESSAGE du", g::kDoubleWidth, size, 0xFFFFFFFF, 0xFFFF00FF);
    l.Text("Suite Retour", g::kDoubleSize, size, 0xFF0000FF, 0xFF00FFFF);
    l.Gap(12);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: glyph-sheet FONT OUTPUT.png [SCALE [SIZE]]\n");
    return 2;
  }
  g::GlyphFont font;
  if (const g::FontStatus st = font.Load(argv[1]); !st.ok()) {
    std::fprintf(stderr, "glyph-sheet: %s\n", st.detail.c_str());
    return 1;
  }
  const int scale = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  const int only = argc > 4 ? std::atoi(argv[4]) : 0;

  Layout measure(font, nullptr);
  Compose(measure, only);
  Sheet sheet(measure.width(), measure.height());
  Layout draw(font, &sheet);
  Compose(draw, only);

  QImage out = sheet.image();
  if (scale > 1)
    out = out.scaled(out.width() * scale, out.height() * scale, Qt::IgnoreAspectRatio,
                     Qt::FastTransformation);
  if (!out.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "glyph-sheet: %s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
