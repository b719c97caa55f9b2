// "Guide de Corvil": an article of three pages, read with SUITE and RETOUR.
#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {
namespace {

Vdt ArticlePage(int number, std::string_view subtitle, std::string_view text) {
  Vdt v = StartPage();
  Header(v, "Guide de Corvil", std::to_string(number) + "/3");
  v.Pos(6, 2).DoubleWidth().Fg(Colour::Cyan).Text(subtitle);
  Paragraph(v, 8, 2, 38, text, Colour::White, number < 3 ? 21 : 22);
  if (number < 3)
    Footer(v, {{"Suite", "SUITE"}, {"Retour", "RETOUR"}, {"Menu", "SOMMAIRE"}});
  else
    Footer(v, {{"Retour", "RETOUR"}, {"Menu", "SOMMAIRE"}});
  return v;
}

}  // namespace

Vdt BuildArticle1(const PageContext&) {
  return ArticlePage(
      1, "Se connecter",
      "Corvil relie votre PC à un service Vidéotex ou à un serveur en mode texte. Chaque "
      "serveur de l'annuaire a sa ligne, son modem, son mode d'affichage et sa macro de "
      "connexion.\n\n"
      "Une ligne s'appelle COM1, COM2... La section [Ports] de CORVIL.INI dit ce que "
      "désigne chaque nom : un port série, tcp:HOTE:PORT, telnet:HOTE:PORT ou "
      "ws://HOTE/ (WebSocket).\n\n"
      "Ce service-ci tourne sur votre machine : ni modem ni réseau.");
}

Vdt BuildArticle2(const PageContext&) {
  return ArticlePage(
      2, "Macros, captures",
      "Les macros, sur Maj+F1 à Maj+F10, tapent du texte, attendent une réponse du "
      "serveur et demandent des paramètres ou un mot de passe.\n\n"
      "La capture garde tout ce que le serveur envoie. Corvil la rejoue ensuite page "
      "par page : SUITE et RETOUR y passent d'une page à l'autre.\n\n"
      "L'enregistrement de pages garde le texte de chaque écran, et la page s'imprime "
      "ou se copie dans le presse-papiers.");
}

Vdt BuildArticle3(const PageContext&) {
  return ArticlePage(
      3, "Transferts",
      "Corvil échange des fichiers avec son protocole DAX, avec XModem, YModem, ZModem et "
      "Kermit, et avec un protocole simple en mode ligne.\n\n"
      "Un serveur peut lancer de lui-même un téléchargement DAX ; l'interface de "
      "téléchargement évoluée parcourt alors la liste de ses fichiers et les rassemble "
      "dans une téléliste.\n\n"
      "Les photographies JPEG reçues dans la page sont affichées par-dessus.");
}

}  // namespace corvil::demo
