// Transfers with DAX, the terminal's own protocol: the service sends a file
// when asked (its signature starts the download in the terminal), and asks
// for one (the terminal then lets the user choose it).
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {

Vdt BuildDax(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Transferts DAX");
  int row = Paragraph(v, 6, 2, 38,
                      "DAX est le protocole de transfert de Corvil. Le serveur démarre lui-même "
                      "le transfert : il n'y a rien à choisir dans les menus.");
  row = Paragraph(v, row + 1, 2, 38,
                  "Le fichier reçu est rangé dans le répertoire de travail (menu Fichier).",
                  Colour::Cyan);
  v.Pos(row + 1, 4).Fg(Colour::Yellow).Inverse(true).Text(" 1 ").Inverse(false);
  v.Fg(Colour::White).Text("  Recevoir un fichier");
  v.Pos(row + 2, 4).Fg(Colour::Yellow).Inverse(true).Text(" 2 ").Inverse(false);
  v.Fg(Colour::White).Text("  Envoyer un fichier");
  v.Pos(20, 4).Fg(Colour::Cyan).Text("Votre choix :");
  v.Pos(20, 21).Fg(Colour::White).Text("puis ");
  KeyCap(v, "ENVOI", Colour::Yellow);
  Footer(v, {{"Menu", "SOMMAIRE"}, {"Fin", "CONNEXION/FIN"}});
  v.InputField(20, 18, 2, Colour::Yellow);
  return v;
}

EnvoiReply DaxEnvoi(std::string_view input, PageContext&) {
  while (!input.empty() && input.front() == ' ') input.remove_prefix(1);
  while (!input.empty() && input.back() == ' ') input.remove_suffix(1);
  if (input == "1")
    return {.status = "Envoi du fichier en cours...", .transfer = Transfer::DaxDownload};
  if (input == "2")
    return {.status = "Choisissez le fichier à envoyer", .transfer = Transfer::DaxUpload};
  return {.status = "Tapez 1 ou 2 puis ENVOI"};
}

}  // namespace corvil::demo
