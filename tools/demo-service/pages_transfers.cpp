// The file transfers: how to try a Kermit transfer with Corvil.
#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {

Vdt BuildKermit(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Transfert Kermit");
  int row = Paragraph(v, 6, 2, 38,
                      "Choisissez Kermit dans Options, Protocole de transfert : sa bo\xC3\xAEte "
                      "r\xC3\xA8gle la taille des paquets, le contr\xC3\xB4le et les "
                      "pr\xC3\xA9"
                      "fixes.",
                      Colour::White, 10);
  row = Paragraph(
      v, row + 1, 2, 38,
      "Reliez Corvil \xC3\xA0 un pseudo-terminal (socat) et lancez \xC3\xA0 l'autre bout :",
      Colour::White, 14);
  v.Pos(row, 2).Fg(Colour::Yellow).Text("gkermit -i -s FICHIER");
  v.Pos(row + 1, 4).Fg(Colour::White).Text("puis Alt+D pour le recevoir,");
  v.Pos(row + 2, 2).Fg(Colour::Yellow).Text("gkermit -i -r");
  v.Pos(row + 3, 4).Fg(Colour::White).Text("puis Alt+U pour envoyer.");
  Paragraph(v, row + 5, 2, 38,
            "Chaque transfert est d\xC3\xA9"
            "crit dans CORVIL.LOG.",
            Colour::Cyan, 22);
  Footer(v, {{"Menu", "SOMMAIRE"}});
  return v;
}

}  // namespace corvil::demo
