// Downloaded glyphs: pictures sent to the terminal as new characters of the
// alphanumeric set (G0) and of the mosaic set (G1).
#include <iterator>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"
#include "tools/demo-service/pictures.h"

namespace corvil::demo {
namespace {

// Codes 'a' to 'h' of G0 become these.
constexpr char kFirstSymbol = 'a';
constexpr GlyphArt kSymbols[] = {
    {"........", ".##..##.", "########", "########", "########", ".######.", "..####..", "...##...",
     "........", "........"},  // heart
    {"..####..", ".#....#.", "#.#..#.#", "#......#", "#.#..#.#", "#..##..#", ".#....#.", "..####..",
     "........", "........"},  // smiling face
    {"....##..", "....###.", "....#.##", "....#..#", "....#...", "..###...", ".####...", ".####...",
     "..##....", "........"},  // note
    {"........", "########", "##....##", "#.#..#.#", "#..##..#", "#......#", "#......#", "########",
     "........", "........"},  // envelope
    {"...##...", "..####..", ".######.", "########", ".#....#.", ".#.##.#.", ".#.##.#.", ".######.",
     "........", "........"},  // house
    {"...####.", "..#....#", ".#......", "######..", ".#......", "######..", ".#......", "..#....#",
     "...####.", "........"},  // euro sign
    {"...##...", "...##...", "########", ".######.", "..####..", "..####..", ".##..##.", ".#....#.",
     "........", "........"},  // star
    {"........", ".......#", "......##", ".....##.", "#...##..", "##.##...", ".###....", "..#.....",
     "........", "........"},  // tick
};

// A raven on its branch, 5 x 3 cells of the mosaic set from code 0x21.
constexpr char kFirstRaven = 0x21;
constexpr int kRavenWidth = 5;
constexpr int kRavenHeight = 3;
constexpr std::string_view kRaven[] = {
    "........................................", "........................................",
    "...........................####.........", ".........................########.......",
    "........................##########......", ".......................####.#######.....",
    ".......................##############...", "......................#################.",
    "......................##########........", ".....................##########.........",
    "...................############.........", ".................##############.........",
    "...............################.........", ".............###################........",
    "...........#####################........", ".........######################.........",
    ".......#######################..........", "......######################............",
    ".....#####################..............", "....####################................",
    "...###################..................", "..####..############....................",
    ".####.......#...#.......................", "###.........#...#.......................",
    "##..........#...#.......................", "##.........##..##.......................",
    ".......################################.", "........................................",
    "........................................", "........................................",
};

constexpr Colour kSymbolColours[] = {Colour::Red,   Colour::Yellow, Colour::Cyan,    Colour::White,
                                     Colour::Green, Colour::Yellow, Colour::Magenta, Colour::Green};

}  // namespace

Vdt BuildDownloaded(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Caractères téléchargés");
  v.DefineGlyphs(CharSet::G0, kFirstSymbol, ParseGlyphs(v, kSymbols));
  v.DefineGlyphs(CharSet::G1, kFirstRaven, SliceGlyphs(v, kRaven));
  Paragraph(v, 6, 2, 38,
            "Le service envoie au terminal le dessin de nouveaux caractères, de 8 sur 10 "
            "points, puis les écrit comme des lettres :",
            Colour::White, 9);
  v.UseDownloaded(CharSet::G0, true).UseDownloaded(CharSet::G1, true);
  const int symbols = static_cast<int>(std::size(kSymbols));
  v.Pos(11, 4);
  for (int i = 0; i < symbols; ++i) {
    v.Fg(kSymbolColours[i]).Glyph(CharSet::G0, static_cast<char>(kFirstSymbol + i));
    v.Text("   ");
  }
  v.Pos(14, 4).DoubleSize();
  for (int i = 0; i < symbols; ++i) {
    v.Fg(kSymbolColours[i]).Glyph(CharSet::G0, static_cast<char>(kFirstSymbol + i));
    if (i + 1 < symbols) v.Text(" ");
  }
  // The raven in black on a cyan sky: ink and background of mosaic cells.
  for (int y = 0; y < kRavenHeight; ++y) {
    v.Pos(17 + y, 4).Fg(Colour::Black).Bg(Colour::Cyan);
    for (int x = 0; x < kRavenWidth; ++x)
      v.Glyph(CharSet::G1, static_cast<char>(kFirstRaven + y * kRavenWidth + x));
  }
  v.UseDownloaded(CharSet::G0, false).UseDownloaded(CharSet::G1, false);
  Paragraph(v, 17, 11, 29, "Ce corbeau est fait de quinze caractères du jeu mosaïque redessinés.",
            Colour::White, 19);
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  return v;
}

}  // namespace corvil::demo
