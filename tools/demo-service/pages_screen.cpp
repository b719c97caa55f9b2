// What the 40-column page can show: mosaics, colours, sizes and renditions,
// accented French text.
#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"
#include "tools/demo-service/pictures.h"

namespace corvil::demo {
namespace {

constexpr std::string_view kLandscape[] = {
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyybb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyyyyb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbyyyybb",
    "bbbbbbbbbbbrrbbbbbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbrrrrbbbbbbbbbbggggggbbbbbb",
    "bbbbbbbbrrrrrrrrbbbbbbbggggggggbbbbb", "bbbbbbbrrrrrrrrrrbbbbbbggggggggbbbbb",
    "bbbbbrrrrrrrrrrrrrrbbbbggggggggbbbbb", "bbbbrrrrrrrrrrrrrrrrbbbggggggggbbbbb",
    "bbbbbbwwwwwwwwwwwwbbbbbggggggggbbbbb", "bbbbbbwwwwwwwwwwwwbbbbbggggggggbbbbb",
    "bbbbbbwwccccwwwwwwbbbbbbggggggbbbbbb", "bbbbbbwwccccwmmmwwbbbbbbbrrrbbbbbbbb",
    "bbbbbbwwccccwmmmwwbbbbbbbrrrbbbbbbbb", "bbbbbbwwccccwmmmwwbbbbbbbrrrbbbbbbbb",
    "bbbbbbwwwwwwwmmmwwbbbbbbbrrrbbbbbbbb", "bbbbbbwwwwwwwmmmwwbbbbbbbrrrbbbbbbbb",
    "bbbbbbwwwwwwwmmmwwbbbbbbbrrrbbbbbbbb", "gggggggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggggggg", "gggggggggggggggggggggggggggggggggggg",
};

constexpr std::string_view kColourNames[] = {"noir", "rouge",   "vert", "jaune",
                                             "bleu", "magenta", "cyan", "blanc"};

}  // namespace

Vdt BuildMosaics(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Mosaïques");
  DrawMosaic(v, 6, 2, kLandscape);
  DrawMosaic(v, 6, 22, kLandscape, {.disjoint = true});
  v.Pos(15, 6).Fg(Colour::Cyan).Text("contiguës");
  v.Pos(15, 26).Fg(Colour::Cyan).Text("disjointes");
  Paragraph(v, 17, 2, 38,
            "Un caractère mosaïque partage sa case en six pavés, deux de large sur trois "
            "de haut. En mosaïque disjointe, un filet de la couleur du fond sépare les "
            "pavés.",
            Colour::White, 23);
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildColours(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Couleurs");
  // One band per background: a row of text, then a row of mosaic blocks,
  // in each of the eight inks; the background's name in double height.
  for (int bg = 0; bg < 8; ++bg) {
    const int row = 6 + 2 * bg;
    v.Pos(row, 8).Bg(static_cast<Colour>(bg)).Text(" ");
    for (int fg = 0; fg < 8; ++fg) v.Fg(static_cast<Colour>(fg)).Text(" Ab ");
    v.Pos(row + 1, 1).DoubleHeight().Fg(Colour::White).Text(kColourNames[bg]);
    v.Pos(row + 1, 8).Bg(static_cast<Colour>(bg)).Mosaic(0);
    for (int fg = 0; fg < 8; ++fg)
      v.Fg(static_cast<Colour>(fg)).Mosaic(0).Mosaic(0x3F, 2).Mosaic(0);
  }
  v.Pos(22, 2).Fg(Colour::Cyan).Text("En colonnes l'encre, en lignes le fond.");
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildSizes(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Tailles et attributs");
  v.Pos(6, 2).Fg(Colour::White).Text("Taille normale");
  v.Pos(8, 2).DoubleHeight().Fg(Colour::Green).Text("Double hauteur");
  v.Pos(10, 2).DoubleWidth().Fg(Colour::Cyan).Text("Double largeur");
  v.Pos(13, 2).DoubleSize().Fg(Colour::Yellow).Text("Double taille");
  // Underline is a zone: it starts at the space after the code.
  v.Pos(15, 2).Fg(Colour::White).Text("Un texte").Underline(true).Text(" souligné");
  v.Underline(false).Text(" puis normal");
  v.Pos(17, 2).Fg(Colour::White).Text("Un texte ").Fg(Colour::Magenta).Inverse(true);
  v.Text(" en vidéo inverse ").Inverse(false);
  v.Pos(19, 2).Fg(Colour::White).Text("Un texte ").Blink(true).Fg(Colour::Red).Text("clignotant");
  v.Blink(false);
  v.Pos(21, 2).Fg(Colour::White).Text("Et tout se combine : ");
  v.DoubleWidth().Inverse(true).Fg(Colour::Yellow).Text("Bravo").Inverse(false);
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildAccents(const PageContext& context) {
  Vdt v = StartPage();
  Header(v, "Accents et symboles");
  Paragraph(v, 6, 2, 38,
            "Noël approche : où irez-vous ? Peut-être à la fête du village, goûter la "
            "crème brûlée, les crêpes et le cœur d'un gâteau à l'œuf.",
            Colour::White, 9);
  v.Pos(11, 2).Fg(Colour::Cyan).Text("à â ä  é è ê ë  î ï  ô ö  ù û ü  ç");
  v.Pos(13, 2).Fg(Colour::Yellow).Text("£ § ° ± ÷ ¼ ½ ¾  œ Œ ß  ← ↑ → ↓");
  v.Pos(16, 2).Fg(Colour::White).Text("Essayez : tapez un texte, puis ");
  KeyCap(v, "ENVOI", Colour::Yellow);
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  if (!context.received.empty()) v.Raw(UpdateAccents(context).Bytes());
  v.InputField(19, 2, 38, Colour::Green);
  return v;
}

Vdt UpdateAccents(const PageContext& context) {
  Vdt v;
  v.Pos(21, 2).Fg(Colour::White).Text("Reçu : ").Fg(Colour::Yellow).Text(context.received);
  v.EraseToEndOfRow();
  return v;
}

}  // namespace corvil::demo
