// A photograph in the page: JPEG data in photographic entities, decoded by
// corvil's JPEG worker and painted band by band as the bytes arrive.
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {

// Drawn and compressed by the build (draw_photo, cjpeg).
extern const unsigned char kDemoPhoto[];
extern const std::size_t kDemoPhotoSize;

namespace {

// A photographic entity: ESC 0x70, its opening, the length of its payload
// five bits a byte (0x20 in every byte but the last), then the payload.
std::string Entity(const std::string& payload) {
  std::string e = "\x1b\x70\x23\x40\x7f";
  const size_t n = payload.size();
  e += static_cast<char>(0x60 | ((n >> 10) & 0x1F));
  e += static_cast<char>(0x60 | ((n >> 5) & 0x1F));
  e += static_cast<char>(0x40 | (n & 0x1F));
  return e + payload;
}

}  // namespace

Vdt BuildPhoto(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Photographie");
  // 256 x 150 pixels: 32 columns and 15 rows from row 4, column 5; the data
  // travel in entities of at most 4 KB ('R': picture data, 'S': the end).
  const std::string jpeg(reinterpret_cast<const char*>(kDemoPhoto), kDemoPhotoSize);
  v.Pos(4, 5);
  for (size_t at = 0; at < jpeg.size(); at += 4000) v.Raw(Entity("R" + jpeg.substr(at, 4000)));
  v.Raw(Entity("S"));
  Paragraph(v, 20, 2, 38,
            "Une photo JPEG dans la page, en gris, peinte bande par bande. Il faut une "
            "ligne de 8 bits.",
            Colour::White, 22);
  Footer(v, {{"Menu", "SOMMAIRE"}});
  return v;
}

}  // namespace corvil::demo
