// The file server: behind its signature the terminal shows the server's
// folders and files as a window of icons, where the user reads
// descriptions, fills a téléliste and receives files.
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {

Vdt BuildFiles(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Serveur de fichiers");
  int row = Paragraph(v, 6, 2, 38,
                      "Corvil montre les dossiers et les fichiers du serveur dans une fenêtre "
                      "d'icônes. Ouvrez un dossier, lisez la description d'un fichier, "
                      "ajoutez-le à la téléliste puis transférez-la.");
  row = Paragraph(v, row + 1, 2, 38,
                  "Fermer la fenêtre ramène ici. Les fichiers reçus vont dans le répertoire "
                  "de travail.",
                  Colour::Cyan);
  v.Pos(row + 1, 4).Fg(Colour::Yellow).Inverse(true).Text(" 1 ").Inverse(false);
  v.Fg(Colour::White).Text("  Ouvrir le serveur de fichiers");
  v.Pos(20, 4).Fg(Colour::Cyan).Text("Votre choix :");
  v.Pos(20, 21).Fg(Colour::White).Text("puis ");
  KeyCap(v, "ENVOI", Colour::Yellow);
  Footer(v, {{"Menu", "SOMMAIRE"}, {"Fin", "CONNEXION/FIN"}});
  v.InputField(20, 18, 2, Colour::Yellow);
  return v;
}

EnvoiReply FilesEnvoi(std::string_view input, PageContext&) {
  while (!input.empty() && input.front() == ' ') input.remove_prefix(1);
  while (!input.empty() && input.back() == ' ') input.remove_suffix(1);
  if (input == "1")
    return {.status = "Ouverture du serveur de fichiers...", .transfer = Transfer::IteSession};
  return {.status = "Tapez 1 puis ENVOI"};
}

}  // namespace corvil::demo
